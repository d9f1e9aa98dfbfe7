#include "modelo190/Formato.h"

#include "plataforma/Error.h"
#include "plataforma/Windows1252.h"

#include <array>

namespace Principal {

namespace {

[[noreturn]] void LanzarArgumentoNoValido()
{
    throw clsError(NumeroError::ArgumentoNoValido,
                   QStringLiteral("Llamada a procedimiento o argumento no válido"));
}

// Rellena a intLongitud por la izquierda o la derecha con el primer carácter de strRelleno.
QString Rellenar(const QString& strValor, int intLongitud,
                 const QString& strRelleno, bool blnIzquierda)
{
    const qsizetype intFaltan = qsizetype(intLongitud) - strValor.size();
    if (intFaltan < 0 || (intFaltan > 0 && strRelleno.isEmpty()))
        LanzarArgumentoNoValido();
    if (intFaltan == 0)
        return strValor;
    const QString strFaltan(intFaltan, strRelleno.at(0));
    return blnIzquierda ? strFaltan + strValor : strValor + strFaltan;
}

QString Numerico(const QString& strValor, int intLongitud, const QString& strRelleno)
{
    QString strSinComas = strValor;
    strSinComas.remove(QLatin1Char(','));
    return Rellenar(strSinComas, intLongitud, strRelleno, true);
}

QString Alfanumerico(const QString& strValor, int intLongitud,
                     const QString& strRelleno, bool blnIzquierda)
{
    if (strRelleno.isEmpty())
        return Plataforma::MayusculasWindows1252(strValor);
    return Plataforma::MayusculasWindows1252(
        Rellenar(strValor, intLongitud, strRelleno, blnIzquierda));
}

// Códigos Windows-1252 que no pasan al fichero.
constexpr std::array<bool, 256> QuitadosFichero()
{
    std::array<bool, 256> arrQuitados{};
    for (int i = 0; i < 256; ++i)
        arrQuitados[i] = (i <= 31) || (i >= 33 && i <= 37) || (i >= 40 && i <= 43)
                         || (i >= 60 && i <= 64) || (i >= 91 && i <= 94) || (i >= 96 && i <= 179)
                         || (i >= 181 && i != 199 && i != 209);
    return arrQuitados;
}
constexpr std::array<bool, 256> garrQuitados = QuitadosFichero();

} // namespace

QString FormatearCampo(const QString& strTipo, const QString& strValor, int intLongitud,
                       const QString& strRelleno, const QString& strModo)
{
    const bool blnFichero = strModo == QLatin1String("F");
    if (!blnFichero && strModo != QLatin1String("D"))
        return strValor;
    if (strTipo == QLatin1String("N"))
        return Numerico(strValor, intLongitud, strRelleno);
    if (!blnFichero)
        return strValor;
    if (strTipo == QLatin1String("AI"))
        return Alfanumerico(strValor, intLongitud, strRelleno, false);
    if (strTipo == QLatin1String("AD"))
        return Alfanumerico(strValor, intLongitud, strRelleno, true);
    return strValor;
}

QString QuitarAcentos(const QString& strTexto)
{
    QString strLimpio;
    strLimpio.reserve(strTexto.size());
    for (const QChar chrOriginal : strTexto) {
        QChar chrCaracter = Plataforma::MayusculaWindows1252(chrOriginal);
        switch (chrCaracter.unicode()) {
        case u'Á': chrCaracter = QLatin1Char('A'); break;
        case u'É': chrCaracter = QLatin1Char('E'); break;
        case u'Í': chrCaracter = QLatin1Char('I'); break;
        case u'Ó': chrCaracter = QLatin1Char('O'); break;
        case u'Ú': chrCaracter = QLatin1Char('U'); break;
        default: break;
        }
        const int intCodigo = Plataforma::CodigoWindows1252(chrCaracter);
        if (intCodigo >= 0 && garrQuitados[intCodigo])
            continue;
        strLimpio.append(chrCaracter);
    }
    return strLimpio;
}

} // namespace Principal
