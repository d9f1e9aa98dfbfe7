// QuitarAcentos: nunca alarga el texto, no deja minúsculas de la A a la Z ni
// vocales con tilde aguda, y aplicarla dos veces es lo mismo que una.
#include "Comun.h"

#include "modelo190/Formato.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    const QString strTexto = Fuzz::Texto(pDatos, intTamano);
    const QString strLimpio = Principal::QuitarAcentos(strTexto);
    EXIGIR(strLimpio.size() <= strTexto.size());
    for (const QChar chrCaracter : strLimpio) {
        EXIGIR(!(chrCaracter >= QLatin1Char('a') && chrCaracter <= QLatin1Char('z')));
        EXIGIR(!QStringLiteral("ÁÉÍÓÚáéíóú").contains(chrCaracter));
    }
    EXIGIR(Principal::QuitarAcentos(strLimpio) == strLimpio);
    return 0;
}
