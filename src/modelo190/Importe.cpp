#include "modelo190/Importe.h"

#include "plataforma/Error.h"

#include <limits>

namespace {

[[noreturn]] void LanzarNoNumerico()
{
    throw clsError(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}

[[noreturn]] void LanzarDesbordamiento()
{
    throw clsError(NumeroError::Desbordamiento, QStringLiteral("Desbordamiento"));
}

bool EsCifra(QChar chrCaracter)
{
    return chrCaracter >= QLatin1Char('0') && chrCaracter <= QLatin1Char('9');
}

} // namespace

qint64 CentimosDesdeTexto(const QString& strTexto)
{
    const QStringView strNumero = QStringView(strTexto).trimmed();
    qsizetype i = 0;
    const qsizetype intLongitud = strNumero.size();
    bool blnNegativo = false;
    if (i < intLongitud && (strNumero[i] == QLatin1Char('-') || strNumero[i] == QLatin1Char('+')))
        blnNegativo = strNumero[i++] == QLatin1Char('-');

    // Cifras significativas y cuántas de ellas van delante del separador decimal.
    QString strCifras;
    strCifras.reserve(intLongitud);
    qint64 intEnteras = 0;
    bool blnHayCifra = false;
    bool blnSeparador = false;
    for (; i < intLongitud; ++i) {
        const QChar chrCaracter = strNumero[i];
        if (EsCifra(chrCaracter)) {
            blnHayCifra = true;
            if (strCifras.isEmpty() && chrCaracter == QLatin1Char('0')) {
                if (blnSeparador)
                    --intEnteras;
                continue;
            }
            strCifras.append(chrCaracter);
            if (!blnSeparador)
                ++intEnteras;
        } else if (!blnSeparador && (chrCaracter == QLatin1Char('.') || chrCaracter == QLatin1Char(','))) {
            blnSeparador = true;
        } else {
            break;
        }
    }
    if (!blnHayCifra)
        LanzarNoNumerico();

    if (i < intLongitud) {
        if (strNumero[i] != QLatin1Char('e') && strNumero[i] != QLatin1Char('E'))
            LanzarNoNumerico();
        ++i;
        bool blnExponenteNegativo = false;
        if (i < intLongitud && (strNumero[i] == QLatin1Char('-') || strNumero[i] == QLatin1Char('+')))
            blnExponenteNegativo = strNumero[i++] == QLatin1Char('-');
        if (i == intLongitud)
            LanzarNoNumerico();
        qint64 intExponente = 0;
        for (; i < intLongitud; ++i) {
            if (!EsCifra(strNumero[i]))
                LanzarNoNumerico();
            // Más allá de unos miles el resultado ya es cero o desbordamiento.
            if (intExponente < 100000)
                intExponente = intExponente * 10 + (strNumero[i].unicode() - u'0');
        }
        intEnteras += blnExponenteNegativo ? -intExponente : intExponente;
    }
    if (strCifras.isEmpty())
        return 0;

    // Las cifras que forman los céntimos enteros; la siguiente decide el redondeo.
    const qint64 intCentimos = intEnteras + 2;
    if (intCentimos < 0)
        return 0;
    if (intCentimos > 19)
        LanzarDesbordamiento();
    quint64 intValor = 0;
    for (qint64 j = 0; j < intCentimos; ++j) {
        const unsigned intCifra = j < strCifras.size() ? strCifras[j].unicode() - u'0' : 0;
        intValor = intValor * 10 + intCifra;
    }
    if (intCentimos < strCifras.size() && strCifras[intCentimos] >= QLatin1Char('5'))
        ++intValor;
    const quint64 intLimite = blnNegativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                          : quint64(std::numeric_limits<qint64>::max());
    if (intValor > intLimite)
        LanzarDesbordamiento();
    return blnNegativo ? qint64(0 - intValor) : qint64(intValor);
}

QString TextoImporte(qint64 curCentimos)
{
    const bool blnNegativo = curCentimos < 0;
    quint64 intMagnitud = blnNegativo ? 0 - quint64(curCentimos) : quint64(curCentimos);
    char16_t arrTexto[24];
    int intInicio = 24;
    for (int j = 0; j < 2; ++j) {
        arrTexto[--intInicio] = char16_t(u'0' + intMagnitud % 10);
        intMagnitud /= 10;
    }
    arrTexto[--intInicio] = u',';
    do {
        arrTexto[--intInicio] = char16_t(u'0' + intMagnitud % 10);
        intMagnitud /= 10;
    } while (intMagnitud != 0);
    if (blnNegativo)
        arrTexto[--intInicio] = u'-';
    return QString(reinterpret_cast<const QChar*>(arrTexto + intInicio), 24 - intInicio);
}
