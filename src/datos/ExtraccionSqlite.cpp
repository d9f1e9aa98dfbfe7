#include "datos/ExtraccionSqlite.h"

#include "datos/TraductorSql.h"
#include "plataforma/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace Datos {

namespace {

enum Parametro {
    Modelo, Ejercicio, Modo, UOS, TiposPago, NIF, Nombre, Contacto, Telefono, Soporte,
    TipoDeclaracion, DeclaracionAnterior, Almacenar, Usuario, NumeroParametros
};

// Los céntimos enteros se devuelven como importe decimal exacto: -1234.56.
QString Decimal(const QString& strExpresion)
{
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
    Seleccion objSeleccion;
    objSeleccion.colUnidades = ValoresLista(colArgumentos.at(UOS));
    objSeleccion.colTipos = ValoresLista(colArgumentos.at(TiposPago));
    objSeleccion.strWhere = QStringLiteral("strEjercicio = ?");
    objSeleccion.colValores.append(colArgumentos.at(Ejercicio));
    if (objSeleccion.colUnidades.isEmpty() || objSeleccion.colTipos.isEmpty()) {
        objSeleccion.strWhere += QStringLiteral(" AND 0");
        return objSeleccion;
    }
    // Cada unidad es caja (2) + unidad organizativa; sólo crece el número de marcadores.
    QStringList colPares;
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
    objSeleccion.strWhere += QStringLiteral(" AND strTipoPago IN (%1)").arg(colMarcas.join(QStringLiteral(", ")));
    return objSeleccion;
}

QString ConsultaPerceptores(const Seleccion& objSeleccion)
{
    return QStringLiteral(
               "SELECT strNifPerceptor, MIN(strNombrePerceptor) AS strNombre, MIN(strMunicipio) AS strMunicipio, "
               "strClave, strSubclave, SUM(intCentimosIntegra) AS intIntegra, SUM(intCentimosRetenido) AS intRetenido "
               "FROM CORVANA.tbPagos WHERE %1 "
               "GROUP BY strNifPerceptor, strClave, strSubclave")
        .arg(objSeleccion.strWhere);
}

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
    Preparar(objNumero, QStringLiteral("SELECT COALESCE(MAX(strNidDeclaracion), 0) + 1 FROM tbDeclaracionesFiscales"), {});
    Ejecutar(objNumero);
    if (!objNumero.next())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No se pudo numerar la declaración"));
    const qint64 lngNid = objNumero.value(0).toLongLong();
    objNumero.finish();

    const QString strAnterior = colArgumentos.at(DeclaracionAnterior).trimmed();
    EjecutarDirecta(objBase, QStringLiteral(
        "INSERT INTO tbDeclaracionesFiscales (strNidDeclaracion, strEjercicio, strModelo, strNifPresentador, "
        "strNombrePresentador, strContactoPresentador, strTelefonoPresentador, strTipoDeclaracion, strTipoSoporte, "
        "strTipoPago, strDeclaracionAnterior, strNumeroDeclaracionAEAT, strUsuario, datFechaCreacion) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))"),
        {lngNid, colArgumentos.at(Ejercicio), colArgumentos.at(Modelo), colArgumentos.at(NIF).trimmed(),
         colArgumentos.at(Nombre).trimmed(), colArgumentos.at(Contacto).trimmed(), colArgumentos.at(Telefono).trimmed(),
         colArgumentos.at(TipoDeclaracion).trimmed(), colArgumentos.at(Soporte).trimmed(),
         objSeleccion.colTipos.join(QString()),
         strAnterior.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(strAnterior),
         colArgumentos.at(Usuario).trimmed()});
    for (const QString& strUnidad : objSeleccion.colUnidades)
        EjecutarDirecta(objBase, QStringLiteral(
            "INSERT OR IGNORE INTO tbDeclaracionFiscalCajas (strNidDeclaracion, strCodigoCaja, strCodigoUOrganizativa) "
            "VALUES (?, ?, ?)"), {lngNid, strUnidad.left(2), strUnidad.mid(2)});
    QVariantList colValores{lngNid};
    colValores += objSeleccion.colValores;
    EjecutarDirecta(objBase, QStringLiteral(
        "INSERT INTO tbDeclaracionFiscalDetalle (strNidDeclaracion, intLinea, strnifProveedor, strDenominacion, "
        "strMunicipio, strClave, strSubclave, intCentimosIntegra, intCentimosRetenido) "
        "SELECT ?, ROW_NUMBER() OVER (ORDER BY strNifPerceptor, strClave, strSubclave), strNifPerceptor, strNombre, "
        "strMunicipio, strClave, strSubclave, intIntegra, intRetenido FROM (%1)").arg(ConsultaPerceptores(objSeleccion)),
        colValores);
    return lngNid;
}

} // namespace

QSqlQuery EjecutarExtraccionSqlite(QSqlDatabase& objBase, const QStringList& colArgumentos)
{
    if (colArgumentos.size() != NumeroParametros)
        throw clsError(NumeroError::ErrorBaseDatos,
                       QStringLiteral("%1 espera %2 argumentos y recibió %3")
                           .arg(QLatin1String(NombreProcedimientoExtraccion)).arg(int(NumeroParametros))
                           .arg(colArgumentos.size()));
    const QString strModo = colArgumentos.at(Modo);
    const Seleccion objSeleccion = PrepararSeleccion(colArgumentos);

    if (strModo == QLatin1String("0") || strModo == QLatin1String("1")) {
        QString strSql;
        if (strModo == QLatin1String("0"))
            strSql = QStringLiteral(
                         "SELECT strNifPerceptor AS strnifProveedor, strNombre AS strDenominacion, strMunicipio, strClave, "
                         "strSubclave, %1 AS curPercepcion_Integra, %2 AS curRetenido FROM (%3) "
                         "ORDER BY strNifPerceptor, strClave, strSubclave")
                         .arg(Decimal(QStringLiteral("intIntegra")), Decimal(QStringLiteral("intRetenido")),
                              ConsultaPerceptores(objSeleccion));
        else
            strSql = QStringLiteral(
                         "SELECT COUNT(*) AS NRegistros, %1 AS Total_Percepcion_Integra, %2 AS Total_Retenido FROM (%3)")
                         .arg(Decimal(QStringLiteral("COALESCE(SUM(intIntegra), 0)")),
                              Decimal(QStringLiteral("COALESCE(SUM(intRetenido), 0)")),
                              ConsultaPerceptores(objSeleccion));
        QSqlQuery objConsulta(objBase);
        objConsulta.setForwardOnly(true);
        objConsulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
        Preparar(objConsulta, strSql, objSeleccion.colValores);
        Ejecutar(objConsulta);
        return objConsulta;
    }

    if (strModo == QLatin1String("2")) {
        if (colArgumentos.at(Almacenar) != QLatin1String("S"))
            return ConsultaResultado(objBase, 0);
        if (objSeleccion.colUnidades.isEmpty())
            return ConsultaResultado(objBase, -1);
        // Un punto de salvaguarda vale dentro y fuera de una transacción abierta.
        EjecutarDirecta(objBase, QStringLiteral("SAVEPOINT extraccion"));
        qint64 lngResultado = -1;
        try {
            lngResultado = GrabarDeclaracion(objBase, colArgumentos, objSeleccion);
            EjecutarDirecta(objBase, QStringLiteral("RELEASE extraccion"));
        } catch (const clsError&) {
            EjecutarDirecta(objBase, QStringLiteral("ROLLBACK TO extraccion"));
            EjecutarDirecta(objBase, QStringLiteral("RELEASE extraccion"));
            lngResultado = -1;
        }
        return ConsultaResultado(objBase, lngResultado);
    }
    return ConsultaResultado(objBase, -1);
}

} // namespace Datos
