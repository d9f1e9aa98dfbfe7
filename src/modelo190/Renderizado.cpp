#include "modelo190/Renderizado.h"

#include "modelo190/Importe.h"

namespace {

quint64 Magnitud(qint64 curCentimos)
{
    return curCentimos < 0 ? 0 - quint64(curCentimos) : quint64(curCentimos);
}

// Unidades enteras redondeadas alejándose del cero en la mitad.
quint64 EnterosRedondeados(qint64 curCentimos)
{
    return (Magnitud(curCentimos) + 50) / 100;
}

QString Cifras(quint64 intValor, bool blnAgrupar)
{
    if (intValor == 0)
        return QString();
    QString strCifras = QString::number(intValor);
    if (blnAgrupar) {
        for (qsizetype i = strCifras.size() - 3; i > 0; i -= 3)
            strCifras.insert(i, QLatin1Char('.'));
    }
    return strCifras;
}

QString ConDecimales(qint64 curCentimos, bool blnAgrupar)
{
    const quint64 intMagnitud = Magnitud(curCentimos);
    const quint64 intDecimales = intMagnitud % 100;
    QString strTexto = curCentimos < 0 ? QStringLiteral("-") : QString();
    strTexto += Cifras(intMagnitud / 100, blnAgrupar);
    strTexto += QLatin1Char(',');
    strTexto += QLatin1Char(char('0' + intDecimales / 10));
    strTexto += QLatin1Char(char('0' + intDecimales % 10));
    return strTexto;
}

QString SinDecimales(qint64 curCentimos, bool blnAgrupar)
{
    const quint64 intEnteros = EnterosRedondeados(curCentimos);
    if (intEnteros == 0)
        return QString();
    return (curCentimos < 0 ? QStringLiteral("-") : QString()) + Cifras(intEnteros, blnAgrupar);
}

} // namespace

QString FormatoMilesDecimales(qint64 curCentimos)
{
    return ConDecimales(curCentimos, true);
}

QString FormatoMiles(qint64 curCentimos)
{
    return SinDecimales(curCentimos, true);
}

QString FormatoEntero(qint64 curCentimos)
{
    return SinDecimales(curCentimos, false);
}

QString FormatoDecimales(qint64 curCentimos)
{
    return ConDecimales(curCentimos, false);
}

qint64 CentimosDesdeTextoMostrado(const QString& strTexto)
{
    QString strNumero = strTexto;
    strNumero.remove(QLatin1Char('.'));
    if (strNumero.trimmed().isEmpty())
        return 0;
    return CentimosDesdeTexto(strNumero);
}
