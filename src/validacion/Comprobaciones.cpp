/*
 * Checks nine-character NIF and CIF identifiers and computes their control character. ValidarNIF
 * chooses the scheme from the first character. A digit, K, L, X or M gives the number read by
 * ObtenerNumeroNIF modulo 23, used as an index into garrLetrasNIF. The other accepted letters use
 * ValorControlCIF over positions 2 to 8, written either as a digit or as an index into
 * garrLetrasCIF.
 */
#include "validacion/Comprobaciones.h"

#include "plataforma/Error.h"

namespace Comprobaciones {

namespace {

constexpr char16_t garrLetrasNIF[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
constexpr char16_t garrLetrasCIF[] = u"JABCDEFGHI";

bool EsCifra(QChar chrCaracter)
{
    return chrCaracter >= QLatin1Char('0') && chrCaracter <= QLatin1Char('9');
}

// Cifra de la posición (desde 1); lo que no es cifra, o no existe, cuenta 0.
int CifraEn(const QString& strNIF, qsizetype intPosicion)
{
    // Positions past the end count as 0, so a short string still yields a checksum.
    if (intPosicion > strNIF.size())
        return 0;
    const QChar chrCaracter = strNIF.at(intPosicion - 1);
    return EsCifra(chrCaracter) ? chrCaracter.unicode() - u'0' : 0;
}

int ValorControlCIF(const QString& strNIF)
{
    int intSumaImpares = 0;
    for (qsizetype intPosicion : {3, 5, 7})
        intSumaImpares += CifraEn(strNIF, intPosicion);
    int intSumaPares = 0;
    for (qsizetype intPosicion : {2, 4, 6, 8}) {
        const int intDoble = 2 * CifraEn(strNIF, intPosicion);
        // A doubled digit above 9 adds its two digits: 7 doubles to 14 and adds 5.
        intSumaPares += intDoble < 10 ? intDoble : 1 + intDoble % 10;
    }
    // For A58818501 the odd positions sum to 14 and the even ones to 15, so the result is (10 - 29
    // % 10) % 10 = 1. The value always lies between 0 and 9.
    return (10 - (intSumaImpares + intSumaPares) % 10) % 10;
}

} // namespace

double ObtenerNumeroNIF(const QString& strNIF)
{
    // One leading non-digit, such as the X of X1234567L, is skipped. Reading stops at the next
    // non-digit.
    qsizetype i = (!strNIF.isEmpty() && !EsCifra(strNIF.at(0))) ? 1 : 0;
    double dblNumero = 0;
    for (; i < strNIF.size() && EsCifra(strNIF.at(i)); ++i)
        dblNumero = dblNumero * 10 + (strNIF.at(i).unicode() - u'0');
    return dblNumero;
}

QString CalcularLetraNIF(const QString& strNIF)
{
    const double dblNumero = ObtenerNumeroNIF(strNIF);
    // ValidarNIF reads at most nine digits and stays below this limit, so only direct calls can
    // throw.
    if (!(dblNumero <= 2147483647.0))
        throw clsError(NumeroError::Desbordamiento, QStringLiteral("Desbordamiento"));
    const auto lngNumero = static_cast<qint32>(dblNumero);
    // 12345678 leaves remainder 14, which selects Z.
    return QString(QChar(garrLetrasNIF[lngNumero % 23]));
}

QString CalcularDigitoCIF(const QString& strNIF)
{
    return QString(QChar(char16_t(u'0' + ValorControlCIF(strNIF))));
}

QString CalcularLetraCIF(const QString& strNIF)
{
    return QString(QChar(garrLetrasCIF[ValorControlCIF(strNIF)]));
}

bool ValidarNIF(const QString& strNIF, qint16& intForma)
{
    if (strNIF.size() != 9)
        return false;
    const QChar chrPrimero = strNIF.at(0);
    const QChar chrControl = strNIF.at(8);
    QString strEsperado;
    qint16 intFormaHallada = 0;
    if (EsCifra(chrPrimero)) {
        strEsperado = CalcularLetraNIF(strNIF);
        intFormaHallada = 1;
    } else {
        switch (chrPrimero.unicode()) {
        case u'K':
            strEsperado = CalcularLetraNIF(strNIF);
            intFormaHallada = 2;
            break;
        case u'A': case u'B': case u'C': case u'D':
        case u'E': case u'F': case u'G': case u'H':
            if (EsCifra(chrControl)) {
                strEsperado = CalcularDigitoCIF(strNIF);
                intFormaHallada = 3;
            } else {
                strEsperado = CalcularLetraCIF(strNIF);
                intFormaHallada = 4;
            }
            break;
        case u'L':
            strEsperado = CalcularLetraNIF(strNIF);
            intFormaHallada = 5;
            break;
        case u'X': case u'M':
            strEsperado = CalcularLetraNIF(strNIF);
            intFormaHallada = 6;
            break;
        case u'S':
            strEsperado = CalcularLetraCIF(strNIF);
            intFormaHallada = 7;
            break;
        case u'P': case u'Q': case u'N':
            strEsperado = CalcularLetraCIF(strNIF);
            intFormaHallada = 8;
            break;
        default:
            return false;
        }
    }
    intForma = intFormaHallada;
    // intForma is written whenever the scheme is recognised, even if the control does not match. A
    // wrong length or an unknown first character leaves it unchanged.
    return chrControl == strEsperado.at(0);
}

} // namespace Comprobaciones
