/*
 * Runs the extraction procedure inside the program when the database is SQLite. It reads
 * CORVANA.tbPagos, where amounts are stored as integer cents. Callers pass the procedure's
 * fourteen text arguments in Parametro order, and the mode argument picks the work: "0" lists one
 * row per payee, "1" gives the count and totals, and "2" records a declaration with its units and
 * detail lines. PrepararSeleccion turns the unit and payment-type arguments into one WHERE
 * condition with bound values, and every mode uses it. SentenciaExtraccionSqlite only builds the
 * SQL for modes 0 and 1, while EjecutarExtraccionSqlite runs any mode and returns a live query;
 * mode 2 and the early exits answer with a one-row "resultado" query.
 */
#include "datos/ExtraccionSqlite.h"

#include "datos/TraductorSql.h"
#include "plataforma/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace Datos {

namespace {

// Argument positions: each name indexes colArgumentos, and NumeroParametros, the last entry,
// equals the count of 14 that ComprobarArgumentos requires.
enum Parametro {
    Modelo, Ejercicio, Modo, UOS, TiposPago, NIF, Nombre, Contacto, Telefono, Soporte,
    TipoDeclaracion, DeclaracionAnterior, Almacenar, Usuario, NumeroParametros
};

// Los céntimos enteros se devuelven como importe decimal exacto: -1234.56.
QString Decimal(const QString& strExpresion)
{
    // The expression text is inserted three times and evaluated each time. Example: -123456 gives
    // the sign '-', then 1234 and 56, so -1234.56; 5 gives 0.05, because %02d pads the cents.
    return QStringLiteral("printf('%s%d.%02d', CASE WHEN (%1) < 0 THEN '-' ELSE '' END, abs(%1) / 100, abs(%1) % 100)")
        .arg(strExpresion);
}

struct Seleccion {
    QString strWhere;          // condición sobre CORVANA.tbPagos
    QVariantList colValores;   // valores enlazados, en orden
    QStringList colUnidades;   // "0102"...
    QStringList colTipos;      // "A"...
};

Seleccion PrepararSeleccion(const QStringList& colArgumentos)
{
    // Bound values follow the order of their markers: ejercicio first, then each unit's caja and
    // unidad, then each payment type.
    Seleccion objSeleccion;
    objSeleccion.colUnidades = ValoresLista(colArgumentos.at(UOS));
    objSeleccion.colTipos = ValoresLista(colArgumentos.at(TiposPago));
    objSeleccion.strWhere = QStringLiteral("strEjercicio = ?");
    objSeleccion.colValores.append(colArgumentos.at(Ejercicio));
    // With no units or no types nothing can match. ' AND 0' still makes a valid condition whose
    // single marker pairs with the one bound value, so callers need no special case.
    if (objSeleccion.colUnidades.isEmpty() || objSeleccion.colTipos.isEmpty()) {
        objSeleccion.strWhere += QStringLiteral(" AND 0");
        return objSeleccion;
    }
    // Cada unidad es caja (2) + unidad organizativa (2): partida de otra forma daría
    // la unidad de otra caja, y callarla dejaría fuera una elegida. Se rechaza.
    for (const QString& strUnidad : objSeleccion.colUnidades)
        if (strUnidad.size() != 4)
            throw clsError(NumeroError::ErrorBaseDatos,
                           QStringLiteral("Código de unidad organizativa no válido: %1 (se esperan dos caracteres de "
                                          "caja y dos de unidad)")
                               .arg(strUnidad));
    // Sólo crece el número de marcadores.
    QStringList colPares;
    // Example: units 0102 and 0305 give (?, ?), (?, ?), bound to 01, 02, 03 and 05 and compared as
    // row values against caja and unidad together.
    for (const QString& strUnidad : objSeleccion.colUnidades) {
        colPares.append(QStringLiteral("(?, ?)"));
        objSeleccion.colValores.append(strUnidad.left(2));
        objSeleccion.colValores.append(strUnidad.mid(2));
    }
    objSeleccion.strWhere += QStringLiteral(" AND (strCodigoCaja, strCodigoUOrganizativa) IN (VALUES %1)")
                                 .arg(colPares.join(QStringLiteral(", ")));
    QStringList colMarcas;
    for (const QString& strTipo : objSeleccion.colTipos) {
        colMarcas.append(QStringLiteral("?"));
        objSeleccion.colValores.append(strTipo);
    }
    // Example: types A and B give strTipoPago IN (?, ?).
    objSeleccion.strWhere += QStringLiteral(" AND strTipoPago IN (%1)").arg(colMarcas.join(QStringLiteral(", ")));
    return objSeleccion;
}

// NIF, clave y subclave se agrupan como en el servidor, cuya intercalación no
// distingue mayúsculas ni cuenta los blancos finales: 12345678z y "12345678Z " son
// el mismo perceptor, que sale en mayúsculas y sin blancos finales en los dos sitios.
const QString AgrupacionPerceptores =
    QStringLiteral("upper(rtrim(strNifPerceptor)), upper(rtrim(strClave)), upper(rtrim(strSubclave))");

// Per-payee totals in raw cents, under the column names that GrabarDeclaracion and mode 1 read.
// MIN picks one name and one municipality when a group holds different spellings. Rows come out in
// no set order.
QString ConsultaPerceptores(const Seleccion& objSeleccion)
{
    return QStringLiteral(
               "SELECT upper(rtrim(strNifPerceptor)) AS strNifPerceptor, MIN(strNombrePerceptor) AS strNombre, "
               "MIN(strMunicipio) AS strMunicipio, upper(rtrim(strClave)) AS strClave, "
               "upper(rtrim(strSubclave)) AS strSubclave, SUM(intCentimosIntegra) AS intIntegra, "
               "SUM(intCentimosRetenido) AS intRetenido "
               "FROM CORVANA.tbPagos WHERE %1 GROUP BY %2")
        .arg(objSeleccion.strWhere, AgrupacionPerceptores);
}

// Las filas del modo "0" en una sola consulta agrupada y ordenada por lo mismo que
// agrupa: SQLite agrupa y ordena con una sola ordenación, y las filas salen en
// cuanto está hecha (con la consulta agrupada dentro de otra ordenada eran dos).
QString ConsultaModoCero(const Seleccion& objSeleccion)
{
    // The aliases name the mode 0 columns, and the amounts come out as exact decimal text, not
    // cents.
    return QStringLiteral(
               "SELECT upper(rtrim(strNifPerceptor)) AS strnifProveedor, MIN(strNombrePerceptor) AS strDenominacion, "
               "MIN(strMunicipio) AS strMunicipio, upper(rtrim(strClave)) AS strClave, "
               "upper(rtrim(strSubclave)) AS strSubclave, %1 AS curPercepcion_Integra, %2 AS curRetenido "
               "FROM CORVANA.tbPagos WHERE %3 GROUP BY %4 ORDER BY %4")
        .arg(Decimal(QStringLiteral("SUM(intCentimosIntegra)")), Decimal(QStringLiteral("SUM(intCentimosRetenido)")),
             objSeleccion.strWhere, AgrupacionPerceptores);
}

// Values are bound by position, so the list must match the '?' markers in count and order. A
// prepare failure throws with the driver's text.
void Preparar(QSqlQuery& objConsulta, const QString& strSql, const QVariantList& colValores)
{
    if (!objConsulta.prepare(strSql))
        throw clsError(NumeroError::ErrorBaseDatos, objConsulta.lastError().text());
    for (const QVariant& varValor : colValores)
        objConsulta.addBindValue(varValor);
}

void Ejecutar(QSqlQuery& objConsulta)
{
    if (!objConsulta.exec())
        throw clsError(NumeroError::ErrorBaseDatos, objConsulta.lastError().text());
}

void EjecutarDirecta(QSqlDatabase& objBase, const QString& strSql, const QVariantList& colValores = {})
{
    QSqlQuery objConsulta(objBase);
    Preparar(objConsulta, strSql, colValores);
    Ejecutar(objConsulta);
}

// Wraps a number in a one-row, one-column result named resultado, so that mode 2 and the early
// exits answer like a query.
QSqlQuery ConsultaResultado(QSqlDatabase& objBase, qint64 lngResultado)
{
    QSqlQuery objConsulta(objBase);
    objConsulta.setForwardOnly(true);
    Preparar(objConsulta, QStringLiteral("SELECT ? AS resultado"), {lngResultado});
    Ejecutar(objConsulta);
    return objConsulta;
}

qint64 GrabarDeclaracion(QSqlDatabase& objBase, const QStringList& colArgumentos, const Seleccion& objSeleccion)
{
    QSqlQuery objNumero(objBase);
    // The next number is the highest stored one plus one, or 1 in an empty table. It is read
    // inside the caller's savepoint, before any insert.
    Preparar(objNumero, QStringLiteral("SELECT COALESCE(MAX(strNidDeclaracion), 0) + 1 FROM tbDeclaracionesFiscales"), {});
    Ejecutar(objNumero);
    if (!objNumero.next())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No se pudo numerar la declaración"));
    const qint64 lngNid = objNumero.value(0).toLongLong();
    // finish releases the numbering statement before the inserts that follow on the same
    // connection.
    objNumero.finish();

    // Lo que el servidor recorta se recorta; el resto se graba tal como llega. Un
    // número anterior en blanco es nulo (en el servidor '  ' = '').
    const QString strAnterior = colArgumentos.at(DeclaracionAnterior);
    // Twelve bound values fill eleven markers before the NULL and one after it. The AEAT number
    // starts empty and the creation time comes from the local clock. strTipoPago stores the types
    // joined together, so A and B give AB.
    EjecutarDirecta(objBase, QStringLiteral(
        "INSERT INTO tbDeclaracionesFiscales (strNidDeclaracion, strEjercicio, strModelo, strNifPresentador, "
        "strNombrePresentador, strContactoPresentador, strTelefonoPresentador, strTipoDeclaracion, strTipoSoporte, "
        "strTipoPago, strDeclaracionAnterior, strNumeroDeclaracionAEAT, strUsuario, datFechaCreacion) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))"),
        {lngNid, colArgumentos.at(Ejercicio), colArgumentos.at(Modelo), QuitarBlancos(colArgumentos.at(NIF)),
         QuitarBlancos(colArgumentos.at(Nombre)), QuitarBlancos(colArgumentos.at(Contacto)), colArgumentos.at(Telefono),
         colArgumentos.at(TipoDeclaracion), colArgumentos.at(Soporte), objSeleccion.colTipos.join(QString()),
         QuitarBlancos(strAnterior).isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(strAnterior),
         QuitarBlancos(colArgumentos.at(Usuario))});
    // One row per chosen unit; OR IGNORE skips any row the table's constraints reject, such as a
    // repeated unit if its key covers it.
    for (const QString& strUnidad : objSeleccion.colUnidades)
        EjecutarDirecta(objBase, QStringLiteral(
            "INSERT OR IGNORE INTO tbDeclaracionFiscalCajas (strNidDeclaracion, strCodigoCaja, strCodigoUOrganizativa) "
            "VALUES (?, ?, ?)"), {lngNid, strUnidad.left(2), strUnidad.mid(2)});
    // The declaration number comes first because its marker comes before those of the selection in
    // the statement below.
    QVariantList colValores{lngNid};
    colValores += objSeleccion.colValores;
    // Detail lines are numbered from 1 in NIF, clave and subclave order, whatever order the
    // subquery yields its rows in.
    EjecutarDirecta(objBase, QStringLiteral(
        "INSERT INTO tbDeclaracionFiscalDetalle (strNidDeclaracion, intLinea, strnifProveedor, strDenominacion, "
        "strMunicipio, strClave, strSubclave, intCentimosIntegra, intCentimosRetenido) "
        "SELECT ?, ROW_NUMBER() OVER (ORDER BY strNifPerceptor, strClave, strSubclave), strNifPerceptor, strNombre, "
        "strMunicipio, strClave, strSubclave, intIntegra, intRetenido FROM (%1)").arg(ConsultaPerceptores(objSeleccion)),
        colValores);
    return lngNid;
}

void ComprobarArgumentos(const QStringList& colArgumentos)
{
    // Exactly 14 arguments are accepted; any other count throws, and the message names the
    // procedure.
    if (colArgumentos.size() != NumeroParametros)
        throw clsError(NumeroError::ErrorBaseDatos,
                       QStringLiteral("%1 espera %2 argumentos y recibió %3")
                           .arg(QLatin1String(NombreProcedimientoExtraccion)).arg(int(NumeroParametros))
                           .arg(colArgumentos.size()));
}

// La consulta de los modos "0" y "1" sobre una selección ya preparada; nada en otro modo.
std::optional<SentenciaSqlite> SentenciaConsulta(const QString& strModo, const Seleccion& objSeleccion)
{
    if (strModo == QLatin1String("0"))
        return SentenciaSqlite{ConsultaModoCero(objSeleccion), objSeleccion.colValores};
    // Count of payee groups and their totals; COALESCE makes an empty selection report 0 and 0.00
    // rather than NULL.
    if (strModo == QLatin1String("1"))
        return SentenciaSqlite{QStringLiteral("SELECT COUNT(*) AS NRegistros, %1 AS Total_Percepcion_Integra, "
                                              "%2 AS Total_Retenido FROM (%3)")
                                   .arg(Decimal(QStringLiteral("COALESCE(SUM(intIntegra), 0)")),
                                        Decimal(QStringLiteral("COALESCE(SUM(intRetenido), 0)")),
                                        ConsultaPerceptores(objSeleccion)),
                               objSeleccion.colValores};
    return std::nullopt;
}

} // namespace

std::optional<SentenciaSqlite> SentenciaExtraccionSqlite(const QStringList& colArgumentos)
{
    ComprobarArgumentos(colArgumentos);
    const QString strModo = QuitarBlancos(colArgumentos.at(Modo));
    // Other modes return nullopt before the selection is built, so a bad unit code throws here
    // only in modes 0 and 1.
    if (strModo != QLatin1String("0") && strModo != QLatin1String("1"))
        return std::nullopt;
    return SentenciaConsulta(strModo, PrepararSeleccion(colArgumentos));
}

QSqlQuery EjecutarExtraccionSqlite(QSqlDatabase& objBase, const QStringList& colArgumentos)
{
    ComprobarArgumentos(colArgumentos);
    // El servidor compara sin contar los blancos finales.
    const QString strModo = QuitarBlancos(colArgumentos.at(Modo));
    // Mode 2 without S in Almacenar records nothing and answers 0. Almacenar is compared exactly,
    // without trimming.
    if (strModo == QLatin1String("2") && colArgumentos.at(Almacenar) != QLatin1String("S"))
        return ConsultaResultado(objBase, 0);
    Seleccion objSeleccion;
    try {
        objSeleccion = PrepararSeleccion(colArgumentos);
    } catch (const clsError&) {
        // La grabación no lanza errores: devuelve -1, como en el servidor.
        if (strModo == QLatin1String("2"))
            return ConsultaResultado(objBase, -1);
        // Every mode except 2 rethrows the bad unit code to the caller.
        throw;
    }

    if (const auto udtSentencia = SentenciaConsulta(strModo, objSeleccion)) {
        QSqlQuery objConsulta(objBase);
        objConsulta.setForwardOnly(true);
        // HighPrecision keeps numeric columns from being turned into doubles; the amounts already
        // come as decimal text from Decimal.
        objConsulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
        Preparar(objConsulta, udtSentencia->strSql, udtSentencia->colValores);
        Ejecutar(objConsulta);
        return objConsulta;
    }

    if (strModo == QLatin1String("2")) {
        // No units means nothing to record, so it answers -1 without opening the savepoint.
        if (objSeleccion.colUnidades.isEmpty())
            return ConsultaResultado(objBase, -1);
        // Un punto de salvaguarda vale dentro y fuera de una transacción abierta.
        EjecutarDirecta(objBase, QStringLiteral("SAVEPOINT extraccion"));
        qint64 lngResultado = -1;
        try {
            lngResultado = GrabarDeclaracion(objBase, colArgumentos, objSeleccion);
            EjecutarDirecta(objBase, QStringLiteral("RELEASE extraccion"));
        } catch (const clsError&) {
            // On failure the savepoint undoes the number, unit and detail rows together, then is
            // released so that an enclosing transaction can go on. An error in the rollback itself
            // propagates to the caller.
            EjecutarDirecta(objBase, QStringLiteral("ROLLBACK TO extraccion"));
            EjecutarDirecta(objBase, QStringLiteral("RELEASE extraccion"));
            lngResultado = -1;
        }
        return ConsultaResultado(objBase, lngResultado);
    }
    // Any unknown mode answers -1.
    return ConsultaResultado(objBase, -1);
}

} // namespace Datos
