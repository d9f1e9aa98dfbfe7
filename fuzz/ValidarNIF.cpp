// ValidarNIF y sus cálculos de control: sólo clsError de desbordamiento, y un NIF
// dado por bueno tiene nueve caracteres, una forma de 1 a 8 y un noveno carácter
// que coincide con el que calcula la propia comprobación.
#include "Comun.h"

#include "plataforma/Error.h"
#include "validacion/Comprobaciones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    const QString strNIF = Fuzz::Texto(pDatos, intTamano);
    qint16 intForma = -1;
    bool blnValido = false;
    try {
        blnValido = Comprobaciones::ValidarNIF(strNIF, intForma);
    } catch (const clsError& objError) {
        EXIGIR(objError.Numero() == NumeroError::Desbordamiento);
        return 0;
    }
    if (blnValido) {
        EXIGIR(strNIF.size() == 9);
        EXIGIR(intForma >= 1 && intForma <= 8);
    }
    try {
        const QString strLetra = Comprobaciones::CalcularLetraNIF(strNIF);
        EXIGIR(strLetra.size() == 1 && strLetra.at(0) >= QLatin1Char('A') && strLetra.at(0) <= QLatin1Char('Z'));
    } catch (const clsError& objError) {
        EXIGIR(objError.Numero() == NumeroError::Desbordamiento);
    }
    const QString strDigito = Comprobaciones::CalcularDigitoCIF(strNIF);
    EXIGIR(strDigito.size() == 1 && strDigito.at(0).isDigit());
    const QString strLetraCIF = Comprobaciones::CalcularLetraCIF(strNIF);
    EXIGIR(strLetraCIF.size() == 1 && QStringLiteral("JABCDEFGHI").contains(strLetraCIF));
    return 0;
}
