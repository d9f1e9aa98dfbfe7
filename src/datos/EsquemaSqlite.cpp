/*
 * Creates the embedded SQLite database as two files, the main one and its CORVANA companion, from
 * schema scripts bundled as Qt resources. CrearBaseDatosSqlite reads each script with LeerRecurso,
 * then CrearFichero opens the file on a private connection and runs the script through
 * EjecutarGuion one statement at a time. The main file also gets the default TimeOut setting. Any
 * failure to read, open or execute throws clsError and stops before the second file is made.
 */
#include "datos/EsquemaSqlite.h"

#include "plataforma/Error.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Datos {

namespace {

QString LeerRecurso(const QString& strRuta)
{
    QFile objFichero(strRuta);
    if (!objFichero.open(QIODevice::ReadOnly))
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No se encuentra el guion %1").arg(strRuta));
    return QString::fromUtf8(objFichero.readAll());
}

// Ejecuta un guion de sentencias separadas por ';' (sin ';' dentro de literales).
void EjecutarGuion(QSqlDatabase& objBase, const QString& strGuion)
{
    // Comment lines are dropped before splitting on ';', so a ';' inside a '--' line cannot cut a
    // statement in two; a comment written after code on the same line is kept.
    QString strLimpio;
    for (const QString& strLinea : strGuion.split(QLatin1Char('\n'))) {
        if (!strLinea.trimmed().startsWith(QLatin1String("--")))
            strLimpio += strLinea + QLatin1Char('\n');
    }
    for (const QString& strSentencia : strLimpio.split(QLatin1Char(';'))) {
        if (strSentencia.trimmed().isEmpty())
            continue;
        QSqlQuery objConsulta(objBase);
        if (!objConsulta.exec(strSentencia))
            throw clsError(NumeroError::ErrorBaseDatos, objConsulta.lastError().text());
    }
}

void CrearFichero(const QString& strRuta, const QString& strGuion, bool blnConfiguracion)
{
    // A unique connection name keeps this temporary connection apart from the program's own
    // connection and from those of earlier calls.
    const QString strNombre = QStringLiteral("esquema-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase objBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), strNombre);
        objBase.setDatabaseName(strRuta);
        if (!objBase.open())
            throw clsError(NumeroError::ErrorBaseDatos, objBase.lastError().text());
        EjecutarGuion(objBase, strGuion);
        if (blnConfiguracion) {
            QSqlQuery objConsulta(objBase);
            // INSERT OR IGNORE leaves a stored TimeOut untouched wherever the table's constraints
            // reject a second row, so running this on an existing file does not reset it.
            objConsulta.exec(QStringLiteral(
                "INSERT OR IGNORE INTO tbConfiguracion (strParametro, strValor) VALUES ('TimeOut', '1800')"));
        }
        objBase.close();
    }
    // Runs only after the inner block has destroyed every handle to the connection, as
    // removeDatabase requires.
    QSqlDatabase::removeDatabase(strNombre);
}

} // namespace

QString RutaFicheroCorvana(const QString& strRutaPrincipal)
{
    const QFileInfo objInfo(strRutaPrincipal);
    const QString strSufijo = objInfo.suffix();
    // Example: /datos/fiscora.db has suffix db and base fiscora, which gives
    // /datos/fiscora.corvana.db; with no suffix, fiscora gives fiscora.corvana. Only the last
    // suffix is split off, so a.tar.gz gives a.tar.corvana.gz.
    const QString strBase = strSufijo.isEmpty()
                                ? objInfo.fileName()
                                : objInfo.fileName().left(objInfo.fileName().size() - strSufijo.size() - 1);
    QString strNombre = strBase + QStringLiteral(".corvana");
    if (!strSufijo.isEmpty())
        strNombre += QLatin1Char('.') + strSufijo;
    return objInfo.dir().filePath(strNombre);
}

QString GuionEsquemaFiscal() { return LeerRecurso(QStringLiteral(":/sql/sqlite/fiscal.sql")); }
QString GuionEsquemaCorvana() { return LeerRecurso(QStringLiteral(":/sql/sqlite/corvana.sql")); }

void CrearBaseDatosSqlite(const QString& strRutaPrincipal)
{
    CrearFichero(strRutaPrincipal, GuionEsquemaFiscal(), true);
    CrearFichero(RutaFicheroCorvana(strRutaPrincipal), GuionEsquemaCorvana(), false);
}

} // namespace Datos
