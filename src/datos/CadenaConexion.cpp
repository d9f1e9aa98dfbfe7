#include "datos/CadenaConexion.h"

#include <QStringList>

namespace Datos {

QString ValorCadena(const QString& strCadena, const QString& strClave)
{
    qsizetype i = 0;
    while (i < strCadena.size()) {
        const qsizetype intIgual = strCadena.indexOf(QLatin1Char('='), i);
        if (intIgual < 0)
            break;
        const QString strNombre = strCadena.mid(i, intIgual - i).trimmed();
        qsizetype intFin;
        QString strValor;
        qsizetype j = intIgual + 1;
        while (j < strCadena.size() && strCadena.at(j) == QLatin1Char(' '))
            ++j;
        if (j < strCadena.size() && strCadena.at(j) == QLatin1Char('{')) {
            // {valor;con;puntos y comas}
            // Una llave sin cerrar deja la cadena mal formada: su valor no se da, porque
            // llegaría hasta el final y se llevaría los demás elementos (la clave también).
            const qsizetype intCierre = strCadena.indexOf(QLatin1Char('}'), j + 1);
            if (intCierre < 0)
                return QString();
            intFin = intCierre + 1;
            strValor = strCadena.mid(j + 1, intCierre - j - 1);
            const qsizetype intPuntoComa = strCadena.indexOf(QLatin1Char(';'), intFin);
            intFin = intPuntoComa < 0 ? strCadena.size() : intPuntoComa;
        } else {
            const qsizetype intPuntoComa = strCadena.indexOf(QLatin1Char(';'), intIgual + 1);
            intFin = intPuntoComa < 0 ? strCadena.size() : intPuntoComa;
            strValor = strCadena.mid(intIgual + 1, intFin - intIgual - 1).trimmed();
        }
        if (strNombre.compare(strClave, Qt::CaseInsensitive) == 0)
            return strValor;
        i = intFin + 1;
    }
    return QString();
}

} // namespace Datos
