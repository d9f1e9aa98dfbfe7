#include "informes/OrigenInforme.h"

#include "datos/Conexion.h"
#include "modelo190/Importe.h"
#include "plataforma/Error.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace Informes {

using Plataforma::Motor::FilaDatos;
using Plataforma::Motor::InicioSesion;

namespace {

enum Parametro { Modelo = 0, Ejercicio = 1, Unidades = 3, TiposPago = 4, Declaracion = 14, NumeroParametros = 15 };

const QStringList gcolColumnas = {
    QStringLiteral("strTipoFila"), QStringLiteral("strNif"), QStringLiteral("strNombre"),
    QStringLiteral("strContacto"), QStringLiteral("strTelefono"), QStringLiteral("strMunicipio"),
    QStringLiteral("strClave"), QStringLiteral("strSubclave"), QStringLiteral("strCodigo"),
    QStringLiteral("strDescripcion"), QStringLiteral("strTipoDeclaracion"), QStringLiteral("strTipoSoporte"),
    QStringLiteral("strDeclaracionAnterior"), QStringLiteral("strNumeroAEAT"), QStringLiteral("strUsuario"),
    QStringLiteral("datFechaCreacion"), QStringLiteral("curPercepcion_Integra"), QStringLiteral("curRetenido")};

QString Texto(const QVariant& varValor)
{
    return varValor.isNull() ? QString() : varValor.toString().trimmed();
}

QString TextoCadena(QString strValor)
{
    if (strValor.contains(QLatin1Char(';')) || strValor.startsWith(QLatin1Char('{')))
        return QLatin1Char('{') + strValor.replace(QLatin1Char('}'), QLatin1String("}}")) + QLatin1Char('}');
    return strValor;
}

// Literal de T-SQL: entre apóstrofos, con los de dentro duplicados.
QString Literal(QString strValor)
{
    return QLatin1Char('\'') + strValor.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Sólo entran en una sentencia valores de forma conocida: cifras, códigos de unidad
// de cuatro letras o cifras y letras de tipo de pago.
bool EsEntero(const QString& strTexto) { return QRegularExpression(QStringLiteral("^[0-9]{1,18}$")).match(strTexto).hasMatch(); }

QStringList CodigosUnidad(const QString& strLista)
{
    static const QRegularExpression rexCodigo(QStringLiteral("^[0-9A-Za-z]{4}$"));
    QStringList colCodigos;
    for (const QString& strTrozo : strLista.split(QLatin1Char(','))) {
        const QString strCodigo = strTrozo.trimmed().remove(QLatin1Char('\''));
        if (rexCodigo.match(strCodigo).hasMatch())
            colCodigos.append(strCodigo);
    }
    return colCodigos;
}

QStringList LetrasTipo(const QString& strLista)
{
    QStringList colLetras;
    for (const QString& strTrozo : strLista.split(QLatin1Char(','))) {
        const QString strLetra = strTrozo.trimmed().remove(QLatin1Char('\''));
        if (strLetra == QLatin1String("A") || strLetra == QLatin1String("J") || strLetra == QLatin1String("D"))
            colLetras.append(strLetra);
    }
    return colLetras;
}

QString DescripcionTipo(const QString& strLetra)
{
    if (strLetra == QLatin1String("A"))
        return QStringLiteral("Anticipo de Caja Fija");
    if (strLetra == QLatin1String("J"))
        return QStringLiteral("Pagos a Justificar");
    return QStringLiteral("Pago Directo");
}

FilaDatos Fila(const QString& strTipo)
{
    FilaDatos colFila;
    colFila.insert(QStringLiteral("strtipofila"), strTipo);
    return colFila;
}

void AnadirTipos(QList<FilaDatos>& colFilas, const QStringList& colLetras)
{
    for (const QString& strLetra : colLetras) {
        FilaDatos colFila = Fila(QStringLiteral("G"));
        colFila.insert(QStringLiteral("strcodigo"), strLetra);
        colFila.insert(QStringLiteral("strdescripcion"), DescripcionTipo(strLetra));
        colFilas.append(colFila);
    }
}

QString TextoSoporte(const QString& strCodigo)
{
    return strCodigo == QLatin1String("C") ? QStringLiteral("CD-R") : QStringLiteral("T. telemática");
}

QString TextoDeclaracion(const QString& strCodigo)
{
    if (strCodigo == QLatin1String("C"))
        return QStringLiteral("Complementaria");
    if (strCodigo == QLatin1String("S"))
        return QStringLiteral("Sustitutiva");
    return QStringLiteral("Normal");
}

// Base incrustada: las mismas filas que el procedimiento de SQL Server.
QList<FilaDatos> FilasIncrustadas(Datos::clsConexion& objConexion, const QStringList& colParametros)
{
    QList<FilaDatos> colFilas;
    const QString strDeclaracion = colParametros.at(Declaracion).trimmed();
    if (!EsEntero(strDeclaracion))
        throw clsError(NumeroError::TiposNoCoinciden, QStringLiteral("Declaración no válida: %1").arg(strDeclaracion));

    if (strDeclaracion.toLongLong() > 0) {
        auto rdoDeclaracion = objConexion.AbrirResultado(
            QStringLiteral("SELECT strNifPresentador, strNombrePresentador, strContactoPresentador, "
                           "strTelefonoPresentador, strTipoDeclaracion, strTipoSoporte, strTipoPago, "
                           "strDeclaracionAnterior, strNumeroDeclaracionAEAT, strUsuario, datFechaCreacion "
                           "FROM tbDeclaracionesFiscales WHERE strNidDeclaracion = ?"),
            {strDeclaracion.toLongLong()});
        QString strTiposPago;
        if (!rdoDeclaracion->Fin()) {
            FilaDatos colFila = Fila(QStringLiteral("P"));
            colFila.insert(QStringLiteral("strcodigo"), strDeclaracion);
            colFila.insert(QStringLiteral("strnif"), Texto(rdoDeclaracion->Campo(QStringLiteral("strNifPresentador"))));
            colFila.insert(QStringLiteral("strnombre"), Texto(rdoDeclaracion->Campo(QStringLiteral("strNombrePresentador"))));
            colFila.insert(QStringLiteral("strcontacto"), Texto(rdoDeclaracion->Campo(QStringLiteral("strContactoPresentador"))));
            colFila.insert(QStringLiteral("strtelefono"), Texto(rdoDeclaracion->Campo(QStringLiteral("strTelefonoPresentador"))));
            colFila.insert(QStringLiteral("strtipodeclaracion"), Texto(rdoDeclaracion->Campo(QStringLiteral("strTipoDeclaracion"))));
            colFila.insert(QStringLiteral("strtiposoporte"), Texto(rdoDeclaracion->Campo(QStringLiteral("strTipoSoporte"))));
            colFila.insert(QStringLiteral("strdeclaracionanterior"), Texto(rdoDeclaracion->Campo(QStringLiteral("strDeclaracionAnterior"))));
            colFila.insert(QStringLiteral("strnumeroaeat"), Texto(rdoDeclaracion->Campo(QStringLiteral("strNumeroDeclaracionAEAT"))));
            colFila.insert(QStringLiteral("strusuario"), Texto(rdoDeclaracion->Campo(QStringLiteral("strUsuario"))));
            colFila.insert(QStringLiteral("datfechacreacion"), Texto(rdoDeclaracion->Campo(QStringLiteral("datFechaCreacion"))));
            strTiposPago = Texto(rdoDeclaracion->Campo(QStringLiteral("strTipoPago")));
            colFilas.append(colFila);
        }
        rdoDeclaracion->Cerrar();

        auto rdoUnidades = objConexion.AbrirResultado(
            QStringLiteral("SELECT c.strCodigoCaja, c.strCodigoUOrganizativa, u.strdescripcion "
                           "FROM tbDeclaracionFiscalCajas c INNER JOIN tbDeclaracionesFiscales d "
                           "ON d.strNidDeclaracion = c.strNidDeclaracion "
                           "LEFT JOIN CORVANA.tbUnidadesOrganizativas u ON u.strCodigoCaja = c.strCodigoCaja "
                           "AND u.strCodigoUOrganizativa = c.strCodigoUOrganizativa AND u.strEjercicio = d.strEjercicio "
                           "WHERE c.strNidDeclaracion = ? ORDER BY c.strCodigoCaja, c.strCodigoUOrganizativa"),
            {strDeclaracion.toLongLong()});
        while (!rdoUnidades->Fin()) {
            FilaDatos colFila = Fila(QStringLiteral("U"));
            colFila.insert(QStringLiteral("strcodigo"), Texto(rdoUnidades->Campo(QStringLiteral("strCodigoCaja"))) + QLatin1Char('-')
                                                            + Texto(rdoUnidades->Campo(QStringLiteral("strCodigoUOrganizativa"))));
            colFila.insert(QStringLiteral("strdescripcion"), Texto(rdoUnidades->Campo(QStringLiteral("strdescripcion"))));
            colFilas.append(colFila);
            rdoUnidades->MoverSiguiente();
        }
        rdoUnidades->Cerrar();

        QStringList colLetras;
        for (const QChar chrLetra : strTiposPago)
            colLetras.append(QString(chrLetra));
        AnadirTipos(colFilas, LetrasTipo(colLetras.join(QLatin1Char(','))));

        // El detalle guarda céntimos enteros.
        auto rdoLineas = objConexion.AbrirResultado(
            QStringLiteral("SELECT strnifProveedor, strDenominacion, strMunicipio, strClave, strSubclave, "
                           "intCentimosIntegra, intCentimosRetenido FROM tbDeclaracionFiscalDetalle "
                           "WHERE strNidDeclaracion = ? ORDER BY intLinea"),
            {strDeclaracion.toLongLong()});
        while (!rdoLineas->Fin()) {
            FilaDatos colFila = Fila(QStringLiteral("L"));
            colFila.insert(QStringLiteral("strnif"), Texto(rdoLineas->Campo(QStringLiteral("strnifProveedor"))));
            colFila.insert(QStringLiteral("strnombre"), Texto(rdoLineas->Campo(QStringLiteral("strDenominacion"))));
            colFila.insert(QStringLiteral("strmunicipio"), Texto(rdoLineas->Campo(QStringLiteral("strMunicipio"))));
            colFila.insert(QStringLiteral("strclave"), Texto(rdoLineas->Campo(QStringLiteral("strClave"))));
            colFila.insert(QStringLiteral("strsubclave"), Texto(rdoLineas->Campo(QStringLiteral("strSubclave"))));
            colFila.insert(QStringLiteral("curpercepcion_integra"),
                           TextoImporte(Texto(rdoLineas->Campo(QStringLiteral("intCentimosIntegra"))).toLongLong()));
            colFila.insert(QStringLiteral("curretenido"),
                           TextoImporte(Texto(rdoLineas->Campo(QStringLiteral("intCentimosRetenido"))).toLongLong()));
            colFilas.append(colFila);
            rdoLineas->MoverSiguiente();
        }
        rdoLineas->Cerrar();
        return colFilas;
    }

    // Generación en curso: la selección de los parámetros.
    const QStringList colCodigos = CodigosUnidad(colParametros.at(Unidades));
    const QStringList colLetras = LetrasTipo(colParametros.at(TiposPago));
    const QString strEjercicio = colParametros.at(Ejercicio).trimmed();
    if (EsEntero(strEjercicio)) {
        auto rdoUnidades = objConexion.AbrirResultado(
            QStringLiteral("SELECT strCodigoCaja, strCodigoUOrganizativa, strdescripcion "
                           "FROM CORVANA.tbUnidadesOrganizativas WHERE strEjercicio = ?"),
            {strEjercicio});
        QHash<QString, QString> colDescripciones;
        while (!rdoUnidades->Fin()) {
            colDescripciones.insert(Texto(rdoUnidades->Campo(QStringLiteral("strCodigoCaja")))
                                        + Texto(rdoUnidades->Campo(QStringLiteral("strCodigoUOrganizativa"))),
                                    Texto(rdoUnidades->Campo(QStringLiteral("strdescripcion"))));
            rdoUnidades->MoverSiguiente();
        }
        rdoUnidades->Cerrar();
        for (const QString& strCodigo : colCodigos) {
            FilaDatos colFila = Fila(QStringLiteral("U"));
            colFila.insert(QStringLiteral("strcodigo"), strCodigo.left(2) + QLatin1Char('-') + strCodigo.mid(2));
            colFila.insert(QStringLiteral("strdescripcion"), colDescripciones.value(strCodigo));
            colFilas.append(colFila);
        }
    }
    AnadirTipos(colFilas, colLetras);
    if (colCodigos.isEmpty() || colLetras.isEmpty() || !EsEntero(strEjercicio))
        return colFilas;

    // Las percepciones de la selección, del procedimiento de extracción (modo "0").
    QStringList colUnidades, colTipos;
    for (const QString& strCodigo : colCodigos)
        colUnidades.append(QStringLiteral("''") + strCodigo + QStringLiteral("''"));
    for (const QString& strLetra : colLetras)
        colTipos.append(QStringLiteral("''") + strLetra + QStringLiteral("''"));
    const QString strSentencia =
        QStringLiteral("EXEC sp_ExtraccionDatosFiscales %1, %2, '0', '%3', '%4', '', '', '', '', '', ' ', '', '', ''")
            .arg(Literal(colParametros.at(Modelo).trimmed().left(3).remove(QRegularExpression(QStringLiteral("[^0-9]")))),
                 Literal(strEjercicio), colUnidades.join(QLatin1Char(',')), colTipos.join(QStringLiteral(", ")));
    auto rdoLineas = objConexion.AbrirResultado(strSentencia, Datos::enuTipoResultado::Conjunto);
    while (!rdoLineas->Fin()) {
        FilaDatos colFila = Fila(QStringLiteral("L"));
        colFila.insert(QStringLiteral("strnif"), Texto(rdoLineas->Campo(QStringLiteral("strnifProveedor"))));
        colFila.insert(QStringLiteral("strnombre"), Texto(rdoLineas->Campo(QStringLiteral("strDenominacion"))));
        colFila.insert(QStringLiteral("strmunicipio"), Texto(rdoLineas->Campo(QStringLiteral("strMunicipio"))));
        colFila.insert(QStringLiteral("strclave"), Texto(rdoLineas->Campo(QStringLiteral("strClave"))));
        colFila.insert(QStringLiteral("strsubclave"), Texto(rdoLineas->Campo(QStringLiteral("strSubclave"))));
        colFila.insert(QStringLiteral("curpercepcion_integra"), Texto(rdoLineas->Campo(QStringLiteral("curPercepcion_Integra"))));
        colFila.insert(QStringLiteral("curretenido"), Texto(rdoLineas->Campo(QStringLiteral("curRetenido"))));
        colFilas.append(colFila);
        rdoLineas->MoverSiguiente();
    }
    rdoLineas->Cerrar();
    return colFilas;
}

QList<FilaDatos> FilasProcedimiento(Datos::clsConexion& objConexion, const QStringList& colParametros)
{
    // La llamada de ODBC con los quince parámetros enlazados.
    QStringList colMarcas;
    QVariantList colValores;
    for (const QString& strParametro : colParametros) {
        colMarcas.append(QStringLiteral("?"));
        colValores.append(strParametro);
    }
    auto rdoFilas = objConexion.AbrirResultado(
        QStringLiteral("{CALL sp_InformeDeclaracion(") + colMarcas.join(QStringLiteral(", ")) + QStringLiteral(")}"),
        colValores, Datos::enuTipoResultado::Conjunto);
    QList<FilaDatos> colFilas;
    while (!rdoFilas->Fin()) {
        FilaDatos colFila;
        for (const QString& strColumna : gcolColumnas)
            colFila.insert(strColumna.toLower(), Texto(rdoFilas->Campo(strColumna)));
        colFilas.append(colFila);
        rdoFilas->MoverSiguiente();
    }
    rdoFilas->Cerrar();
    return colFilas;
}

// Textos para leer y la fila de totales, iguales para los dos gestores.
void Completar(QList<FilaDatos>& colFilas)
{
    qint64 curIntegra = 0;
    qint64 curRetenido = 0;
    int intLineas = 0;
    for (FilaDatos& colFila : colFilas) {
        const QString strTipo = colFila.value(QStringLiteral("strtipofila"));
        if (strTipo == QLatin1String("P")) {
            colFila.insert(QStringLiteral("strsoporte"), TextoSoporte(colFila.value(QStringLiteral("strtiposoporte"))));
            colFila.insert(QStringLiteral("strdeclaracion"),
                           TextoDeclaracion(colFila.value(QStringLiteral("strtipodeclaracion"))));
        } else if (strTipo == QLatin1String("L")) {
            const qint64 curLineaIntegra = CentimosDesdeTexto(colFila.value(QStringLiteral("curpercepcion_integra")));
            const qint64 curLineaRetenido = CentimosDesdeTexto(colFila.value(QStringLiteral("curretenido")));
            colFila.insert(QStringLiteral("strintegra"), ImporteInforme(curLineaIntegra));
            colFila.insert(QStringLiteral("strretenido"), ImporteInforme(curLineaRetenido));
            curIntegra += curLineaIntegra;
            curRetenido += curLineaRetenido;
            ++intLineas;
        }
    }
    FilaDatos colTotal = Fila(QStringLiteral("T"));
    colTotal.insert(QStringLiteral("intlineas"), QString::number(intLineas));
    colTotal.insert(QStringLiteral("strintegra"), ImporteInforme(curIntegra));
    colTotal.insert(QStringLiteral("strretenido"), ImporteInforme(curRetenido));
    colFilas.append(colTotal);
}

} // namespace

QString ImporteInforme(qint64 curCentimos)
{
    const bool blnNegativo = curCentimos < 0;
    const quint64 lngAbsoluto = blnNegativo ? quint64(0) - quint64(curCentimos) : quint64(curCentimos);
    QString strEnteros = QString::number(lngAbsoluto / 100);
    for (qsizetype i = strEnteros.size() - 3; i > 0; i -= 3)
        strEnteros.insert(i, QLatin1Char('.'));
    return (blnNegativo ? QStringLiteral("-") : QString()) + strEnteros + QLatin1Char(',')
           + QStringLiteral("%1").arg(lngAbsoluto % 100, 2, 10, QLatin1Char('0'));
}

QString CadenaConexionInforme(const InicioSesion& udtSesion)
{
    if (!udtSesion.strBaseDatos.isEmpty() && QFileInfo(udtSesion.strBaseDatos).isFile())
        return QStringLiteral("DRIVER=SQLite3;DATABASE=") + TextoCadena(udtSesion.strBaseDatos);
    return QStringLiteral("DSN=%1;DATABASE=%2;UID=%3;PWD=%4")
        .arg(TextoCadena(udtSesion.strServidor), TextoCadena(udtSesion.strBaseDatos),
             TextoCadena(udtSesion.strUsuario), TextoCadena(udtSesion.strClave));
}

QList<FilaDatos> FilasInforme(Datos::clsConexion& objConexion, const QStringList& colParametros)
{
    if (colParametros.size() != NumeroParametros)
        throw clsError(NumeroError::ArgumentoNoValido,
                       QStringLiteral("El informe espera %1 parámetros y recibió %2")
                           .arg(int(NumeroParametros))
                           .arg(colParametros.size()));
    QList<FilaDatos> colFilas = objConexion.Dialecto() == Datos::enuDialecto::Sqlite
                                    ? FilasIncrustadas(objConexion, colParametros)
                                    : FilasProcedimiento(objConexion, colParametros);
    Completar(colFilas);
    return colFilas;
}

QList<FilaDatos> EjecutarOrigen(const QString& strOrigen, const QStringList& colParametros,
                                const InicioSesion& udtSesion)
{
    if (strOrigen.compare(OrigenDeclaracion, Qt::CaseInsensitive) != 0)
        throw clsError(NumeroError::ArgumentoNoValido, QStringLiteral("Origen de datos desconocido: %1").arg(strOrigen));
    if (udtSesion.strServidor.isEmpty())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("El informe no ha iniciado sesión"));
    Datos::clsConexion objConexion;
    objConexion.Abrir(CadenaConexionInforme(udtSesion));
    QList<FilaDatos> colFilas = FilasInforme(objConexion, colParametros);
    objConexion.Cerrar();
    return colFilas;
}

} // namespace Informes
