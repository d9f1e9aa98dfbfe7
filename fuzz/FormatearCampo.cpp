// FormatearCampo: devuelve el campo o un clsError, nunca otra cosa; en el fichero,
// un campo que rellena tiene exactamente la longitud pedida y conserva el valor.
#include "Comun.h"

#include "modelo190/Formato.h"
#include "plataforma/Error.h"
#include "plataforma/Windows1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    if (intTamano < 3)
        return 0;
    static const char* const arrTipos[] = {"N", "AI", "AD", "X", ""};
    static const char* const arrRellenos[] = {"", "0", " ", "*0"};
    const QString strTipo = QString::fromLatin1(arrTipos[pDatos[0] % 5]);
    const QString strModo = (pDatos[0] & 0x80) ? QStringLiteral("D") : QStringLiteral("F");
    const int intLongitud = pDatos[1] % 80;
    const QString strRelleno = QString::fromLatin1(arrRellenos[pDatos[2] % 4]);
    const QString strValor = Fuzz::Texto(pDatos + 3, intTamano - 3);

    QString strCampo;
    try {
        strCampo = Principal::FormatearCampo(strTipo, strValor, intLongitud, strRelleno, strModo);
    } catch (const clsError& objError) {
        EXIGIR(objError.Numero() == NumeroError::ArgumentoNoValido);
        return 0;
    }
    const bool blnFichero = strModo == QLatin1String("F");
    if (strTipo == QLatin1String("N")) {
        QString strCifras = strValor;
        strCifras.remove(QLatin1Char(','));
        EXIGIR(strCampo.size() == intLongitud);
        EXIGIR(strCampo.endsWith(strCifras));
    } else if (blnFichero && (strTipo == QLatin1String("AI") || strTipo == QLatin1String("AD"))) {
        const QString strMayusculas = Plataforma::MayusculasWindows1252(strValor);
        if (strRelleno.isEmpty()) {
            EXIGIR(strCampo == strMayusculas);
        } else {
            EXIGIR(strCampo.size() == intLongitud);
            EXIGIR(strTipo == QLatin1String("AI") ? strCampo.startsWith(strMayusculas)
                                                  : strCampo.endsWith(strMayusculas));
        }
    } else {
        EXIGIR(strCampo == strValor);
    }
    return 0;
}
