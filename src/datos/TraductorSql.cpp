#include "datos/TraductorSql.h"

#include "plataforma/Error.h"

namespace Datos {

namespace {

bool EsLetraIdentificador(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

// Palabra (identificador) que empieza en intPos, o vacía.
QString PalabraEn(const QString& s, qsizetype intPos)
{
    qsizetype i = intPos;
    while (i < s.size() && EsLetraIdentificador(s.at(i)))
        ++i;
    return s.mid(intPos, i - intPos);
}

qsizetype SaltarBlancos(const QString& s, qsizetype i)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return i;
}

// Salta un literal que empieza en intPos (un apóstrofo); devuelve la posición tras él.
qsizetype SaltarLiteral(const QString& s, qsizetype intPos)
{
    qsizetype i = intPos + 1;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char('\'')) {
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("Literal sin cerrar en la sentencia"));
}

bool EmpiezaSentencia(const QString& strPalabra)
{
    static const QStringList colClaves = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK")};
    return colClaves.contains(strPalabra, Qt::CaseInsensitive);
}

} // namespace

QStringList DividirLote(const QString& strLote)
{
    QStringList colSentencias;
    QString strActual;
    auto fnCerrar = [&]() {
        if (!strActual.trimmed().isEmpty())
            colSentencias.append(strActual.trimmed());
        strActual.clear();
    };
    qsizetype i = 0;
    while (i < strLote.size()) {
        const QChar c = strLote.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype intFin = SaltarLiteral(strLote, i);
            strActual += strLote.mid(i, intFin - i);
            i = intFin;
            continue;
        }
        if (c == QLatin1Char(';')) {
            fnCerrar();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const qsizetype intSiguiente = SaltarBlancos(strLote, i);
            if (!strActual.trimmed().isEmpty() && EmpiezaSentencia(PalabraEn(strLote, intSiguiente))) {
                fnCerrar();
                i = intSiguiente;
                continue;
            }
        }
        strActual += c;
        ++i;
    }
    fnCerrar();
    return colSentencias;
}

QString TraducirSentencia(const QString& strSentencia, enuDialecto intDialecto)
{
    if (intDialecto == enuDialecto::SqlServer)
        return strSentencia;

    const qsizetype intInicio = SaltarBlancos(strSentencia, 0);
    const QString strPrimera = PalabraEn(strSentencia, intInicio);
    const qsizetype intTrasPrimera = SaltarBlancos(strSentencia, intInicio + strPrimera.size());
    const QString strSegunda = PalabraEn(strSentencia, intTrasPrimera);

    // BEGIN TRAN / COMMIT TRAN / ROLLBACK TRAN [nombre]
    const bool blnTran = strSegunda.compare(QLatin1String("TRAN"), Qt::CaseInsensitive) == 0
                         || strSegunda.compare(QLatin1String("TRANSACTION"), Qt::CaseInsensitive) == 0;
    const bool blnOrdenTran = strPrimera.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0
                              || strPrimera.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
                              || strPrimera.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
    if (blnTran && blnOrdenTran) {
        // Tras TRAN sólo cabe el nombre de la transacción: lo demás se perdería.
        qsizetype intResto = SaltarBlancos(strSentencia, intTrasPrimera + strSegunda.size());
        intResto = SaltarBlancos(strSentencia, intResto + PalabraEn(strSentencia, intResto).size());
        if (intResto < strSentencia.size())
            throw clsError(NumeroError::ErrorBaseDatos,
                           QStringLiteral("Sentencia de transacción no reconocida"));
    }
    if (blnTran && strPrimera.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("BEGIN TRANSACTION");
    if (blnTran && strPrimera.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("COMMIT TRANSACTION");
    if (blnTran && strPrimera.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ROLLBACK TRANSACTION");

    QString strResultado;
    strResultado.reserve(strSentencia.size() + 16);
    qsizetype i = 0;
    // DELETE tabla ... -> DELETE FROM tabla ...
    if (strPrimera.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0
        && strSegunda.compare(QLatin1String("FROM"), Qt::CaseInsensitive) != 0 && !strSegunda.isEmpty()) {
        strResultado += strSentencia.left(intTrasPrimera) + QStringLiteral("FROM ");
        i = intTrasPrimera;
    }
    while (i < strSentencia.size()) {
        const QChar c = strSentencia.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype intFin = SaltarLiteral(strSentencia, i);
            strResultado += strSentencia.mid(i, intFin - i);
            i = intFin;
        } else if (c == QLatin1Char('+')) {
            // En las sentencias del programa '+' sólo concatena textos.
            strResultado += QStringLiteral("||");
            ++i;
        } else if (EsLetraIdentificador(c)) {
            const QString strPalabra = PalabraEn(strSentencia, i);
            const qsizetype intTras = SaltarBlancos(strSentencia, i + strPalabra.size());
            if (strPalabra.compare(QLatin1String("isnull"), Qt::CaseInsensitive) == 0
                && intTras < strSentencia.size() && strSentencia.at(intTras) == QLatin1Char('('))
                strResultado += QStringLiteral("ifnull");
            else
                strResultado += strPalabra;
            i += strPalabra.size();
        } else {
            strResultado += c;
            ++i;
        }
    }
    return strResultado;
}

std::optional<LlamadaProcedimiento> AnalizarLlamada(const QString& strSentencia)
{
    qsizetype i = SaltarBlancos(strSentencia, 0);
    const QString strOrden = PalabraEn(strSentencia, i);
    if (strOrden.compare(QLatin1String("EXEC"), Qt::CaseInsensitive) != 0
        && strOrden.compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    i = SaltarBlancos(strSentencia, i + strOrden.size());
    LlamadaProcedimiento objLlamada;
    // El nombre puede llevar esquema: dbo.sp_...
    while (i < strSentencia.size() && (EsLetraIdentificador(strSentencia.at(i)) || strSentencia.at(i) == QLatin1Char('.')))
        objLlamada.strNombre += strSentencia.at(i++);
    if (objLlamada.strNombre.isEmpty())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("Llamada a procedimiento sin nombre"));
    i = SaltarBlancos(strSentencia, i);
    while (i < strSentencia.size()) {
        if (strSentencia.at(i) != QLatin1Char('\''))
            throw clsError(NumeroError::ErrorBaseDatos,
                           QStringLiteral("Argumento no literal en la llamada a %1").arg(objLlamada.strNombre));
        const qsizetype intFin = SaltarLiteral(strSentencia, i);
        QString strValor = strSentencia.mid(i + 1, intFin - i - 2);
        strValor.replace(QLatin1String("''"), QLatin1String("'"));
        objLlamada.colArgumentos.append(strValor);
        i = SaltarBlancos(strSentencia, intFin);
        if (i < strSentencia.size()) {
            if (strSentencia.at(i) != QLatin1Char(','))
                throw clsError(NumeroError::ErrorBaseDatos,
                               QStringLiteral("Falta una coma en la llamada a %1").arg(objLlamada.strNombre));
            i = SaltarBlancos(strSentencia, i + 1);
            if (i >= strSentencia.size())
                throw clsError(NumeroError::ErrorBaseDatos,
                               QStringLiteral("Falta un argumento en la llamada a %1").arg(objLlamada.strNombre));
        }
    }
    return objLlamada;
}

QString Literal(QString strValor)
{
    return strValor.replace(QLatin1Char('\''), QLatin1String("''"));
}

QStringList ValoresLista(const QString& strLista)
{
    QStringList colValores;
    for (QString strPieza : strLista.split(QLatin1Char(','))) {
        strPieza.remove(QLatin1Char('\''));
        strPieza = strPieza.trimmed();
        if (!strPieza.isEmpty())
            colValores.append(strPieza);
    }
    return colValores;
}

QString QuitarBlancos(const QString& strTexto)
{
    qsizetype intInicio = 0;
    qsizetype intFin = strTexto.size();
    while (intInicio < intFin && strTexto.at(intInicio) == QLatin1Char(' '))
        ++intInicio;
    while (intFin > intInicio && strTexto.at(intFin - 1) == QLatin1Char(' '))
        --intFin;
    return strTexto.mid(intInicio, intFin - intInicio);
}

} // namespace Datos
