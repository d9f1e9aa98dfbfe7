#include "datos/Conexion.h"

#include "datos/CadenaConexion.h"
#include "datos/EsquemaSqlite.h"
#include "datos/ExtraccionSqlite.h"
#include "plataforma/Error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace Datos {

namespace {

ObservadorSentencias gfnObservador;

long NumeroDe(const QSqlError& objError)
{
    bool blnNumero = false;
    const long lngNumero = objError.nativeErrorCode().toLong(&blnNumero);
    return blnNumero && lngNumero != 0 ? lngNumero : NumeroError::ErrorBaseDatos;
}

QString DescripcionDe(const QSqlError& objError)
{
    QString strTexto = objError.text().trimmed();
    return strTexto.isEmpty() ? QStringLiteral("Error del origen de datos") : strTexto;
}

// QODBC antepone "DSN=" a toda cadena sin DRIVER= ni SERVER=: se le da la fuente
// de datos primero y sin su clave, para que la cadena llegue a ODBC tal cual.
QString CadenaParaQodbc(const QString& strCadena)
{
    if (strCadena.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        || strCadena.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
        || strCadena.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return strCadena;
    QStringList colResto;
    QString strFuente;
    for (const QString& strElemento : strCadena.split(QLatin1Char(';'))) {
        const QString strClave = strElemento.section(QLatin1Char('='), 0, 0).trimmed();
        if (strFuente.isNull() && strClave.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0)
            strFuente = strElemento.section(QLatin1Char('='), 1);
        else
            colResto.append(strElemento);
    }
    if (strFuente.isNull())
        return strCadena;
    colResto.prepend(strFuente);
    return colResto.join(QLatin1Char(';'));
}

bool EsControlTransaccion(const QString& strSql)
{
    const QString strInicio = strSql.trimmed().section(QLatin1Char(' '), 0, 0);
    return strInicio.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0
           || strInicio.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
           || strInicio.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0;
}

template <typename T>
bool ManejadorOdbc(const QVariant& varHandle, T& hManejador)
{
    if (!varHandle.isValid() || varHandle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return false;
    hManejador = *static_cast<const SQLHANDLE*>(varHandle.constData());
    return hManejador != nullptr;
}

// Los nombres de las columnas, en minúsculas, con su posición.
int PosicionColumna(const QHash<QString, int>& colColumnas, const QString& strNombre)
{
    const auto it = colColumnas.constFind(strNombre.toLower());
    if (it == colColumnas.constEnd())
        throw clsError(NumeroError::ErrorBaseDatos,
                       QStringLiteral("No se encuentra la columna %1 en el resultado").arg(strNombre));
    return *it;
}

// La marca de un lector abierto sobre la conexión, mientras dura el lector.
class clsMarcaLectura {
public:
    explicit clsMarcaLectura(std::shared_ptr<int> objLecturas) : mobjLecturas(std::move(objLecturas))
    {
        ++*mobjLecturas;
    }
    ~clsMarcaLectura() { --*mobjLecturas; }
    clsMarcaLectura(const clsMarcaLectura&) = delete;
    clsMarcaLectura& operator=(const clsMarcaLectura&) = delete;

private:
    std::shared_ptr<int> mobjLecturas;
};

// Una consulta de Qt SQL leída hacia delante: cada valor pasa a texto UTF-8 una vez.
class clsLectorConsulta final : public clsLectorFilas {
public:
    clsLectorConsulta(QSqlQuery objConsulta, std::shared_ptr<int> objLecturas)
        : mobjMarca(std::move(objLecturas)), mobjConsulta(std::move(objConsulta))
    {
        const QSqlRecord objRegistro = mobjConsulta.record();
        for (int i = 0; i < objRegistro.count(); ++i)
            mcolColumnas.insert(objRegistro.fieldName(i).toLower(), i);
        mcolValores.resize(objRegistro.count());
        mcolNulos.resize(objRegistro.count());
    }

    bool Siguiente() override
    {
        if (!mobjConsulta.isActive())
            return false;
        if (!mobjConsulta.next()) {
            // Una lectura que falla a mitad no es el final de los datos.
            const QSqlError objError = mobjConsulta.lastError();
            mobjConsulta.finish();
            if (objError.isValid())
                throw clsError(NumeroDe(objError), DescripcionDe(objError));
            return false;
        }
        for (int i = 0; i < int(mcolValores.size()); ++i) {
            const QVariant varValor = mobjConsulta.value(i);
            mcolNulos[i] = varValor.isNull();
            mcolValores[i] = mcolNulos[i] ? QByteArray() : varValor.toString().toUtf8();
        }
        return true;
    }
    int Columna(const QString& strNombre) const override { return PosicionColumna(mcolColumnas, strNombre); }
    int Columnas() const override { return int(mcolValores.size()); }
    QByteArrayView Texto(int intColumna) const override
    {
        if (mcolNulos[intColumna])
            return QByteArrayView();
        const QByteArray& bytValor = mcolValores[intColumna];
        return bytValor.isNull() ? QByteArrayView("", 0) : QByteArrayView(bytValor);
    }
    bool LeeEnOtroHilo() const override { return false; }
    void Cerrar() override
    {
        mobjConsulta.finish();
        mobjConsulta = QSqlQuery();
    }

private:
    clsMarcaLectura mobjMarca;
    QSqlQuery mobjConsulta;
    QHash<QString, int> mcolColumnas;
    std::vector<QByteArray> mcolValores;
    std::vector<bool> mcolNulos;
};

// Una consulta de la base incrustada leída con la propia SQLite, sobre la conexión
// que ya tiene abierta Qt: sin copiar cada valor a un QVariant ni a UTF-16.
class clsLectorSqlite final : public clsLectorFilas {
public:
    clsLectorSqlite(sqlite3* objBase, const SentenciaSqlite& udtSentencia, std::shared_ptr<int> objLecturas)
        : mobjMarca(std::move(objLecturas)), mobjBase(objBase)
    {
        const QByteArray bytSql = udtSentencia.strSql.toUtf8();
        sqlite3_stmt* objSentencia = nullptr;
        const int intPreparada =
            sqlite3_prepare_v2(mobjBase, bytSql.constData(), int(bytSql.size()), &objSentencia, nullptr);
        mobjSentencia.reset(objSentencia);
        if (intPreparada != SQLITE_OK)
            LanzarError();
        int intMarcador = 1;
        for (const QVariant& varValor : udtSentencia.colValores) {
            int intResultado = SQLITE_OK;
            if (varValor.isNull()) {
                intResultado = sqlite3_bind_null(objSentencia, intMarcador);
            } else if (varValor.metaType() == QMetaType::fromType<qint64>()
                       || varValor.metaType() == QMetaType::fromType<int>()) {
                intResultado = sqlite3_bind_int64(objSentencia, intMarcador, varValor.toLongLong());
            } else {
                const QByteArray bytTexto = varValor.toString().toUtf8();
                intResultado = sqlite3_bind_text64(objSentencia, intMarcador, bytTexto.constData(),
                                                   sqlite3_uint64(bytTexto.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            if (intResultado != SQLITE_OK)
                LanzarError();
            ++intMarcador;
        }
        mintColumnas = sqlite3_column_count(objSentencia);
        for (int i = 0; i < mintColumnas; ++i)
            mcolColumnas.insert(QString::fromUtf8(sqlite3_column_name(objSentencia, i)).toLower(), i);
    }

    // Al acabar, bien o mal, la sentencia se finaliza en el acto: vuelta a pedir,
    // SQLite la empezaría de nuevo.
    bool Siguiente() override
    {
        if (!mobjSentencia)
            return false;
        const int intResultado = sqlite3_step(mobjSentencia.get());
        if (intResultado == SQLITE_ROW)
            return true;
        if (intResultado == SQLITE_DONE) {
            mobjSentencia.reset();
            return false;
        }
        LanzarError();
    }
    int Columna(const QString& strNombre) const override { return PosicionColumna(mcolColumnas, strNombre); }
    int Columnas() const override { return mintColumnas; }
    QByteArrayView Texto(int intColumna) const override
    {
        sqlite3_stmt* objSentencia = mobjSentencia.get();
        if (sqlite3_column_type(objSentencia, intColumna) == SQLITE_NULL)
            return QByteArrayView();
        const auto* chrTexto = reinterpret_cast<const char*>(sqlite3_column_text(objSentencia, intColumna));
        const int intBytes = sqlite3_column_bytes(objSentencia, intColumna);
        return chrTexto ? QByteArrayView(chrTexto, intBytes) : QByteArrayView("", 0);
    }
    bool LeeEnOtroHilo() const override { return true; }
    void Cerrar() override { mobjSentencia.reset(); }

private:
    [[noreturn]] void LanzarError()
    {
        const clsError objError(NumeroError::ErrorBaseDatos, QString::fromUtf8(sqlite3_errmsg(mobjBase)));
        mobjSentencia.reset();
        throw objError;
    }

    struct FinalizarSentencia {
        void operator()(sqlite3_stmt* objSentencia) const { sqlite3_finalize(objSentencia); }
    };

    // La marca se suelta la última, con la sentencia ya finalizada.
    clsMarcaLectura mobjMarca;
    sqlite3* mobjBase;
    std::unique_ptr<sqlite3_stmt, FinalizarSentencia> mobjSentencia;
    int mintColumnas = 0;
    QHash<QString, int> mcolColumnas;
};

// Si el controlador de Qt usa la misma biblioteca SQLite que este programa. Un Qt
// con su propia copia de SQLite dentro del controlador daría el manejador de otra
// biblioteca, que la nuestra no sabe tratar: entonces se lee por Qt SQL.
bool MismaSqlite(const QSqlDriver& objControlador)
{
    // Su metaobjeto está dentro de la biblioteca del controlador.
    Dl_info udtInfo{};
    if (!dladdr(objControlador.metaObject(), &udtInfo) || !udtInfo.dli_fname)
        return false;
    void* objBiblioteca = dlopen(udtInfo.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!objBiblioteca)
        return false;
    // Buscado desde el controlador, el símbolo es el de la SQLite que él usa.
    const bool blnMisma = dlsym(objBiblioteca, "sqlite3_step") == reinterpret_cast<void*>(&sqlite3_step);
    dlclose(objBiblioteca);
    return blnMisma;
}

// La conexión de SQLite que hay debajo de una base de QSQLITE.
sqlite3* ManejadorSqlite(const QSqlDatabase& objBase)
{
    const QVariant varHandle = objBase.driver()->handle();
    if (!varHandle.isValid() || qstrcmp(varHandle.typeName(), "sqlite3*") != 0 || !MismaSqlite(*objBase.driver()))
        return nullptr;
    return *static_cast<sqlite3* const*>(varHandle.constData());
}

} // namespace

void EstablecerObservadorSentencias(ObservadorSentencias fnObservador)
{
    gfnObservador = std::move(fnObservador);
}

// ---------------------------------------------------------------- clsResultado

clsResultado::clsResultado(QSqlQuery objConsulta)
    : mobjConsulta(std::move(objConsulta))
{
    const QSqlRecord objRegistro = mobjConsulta.record();
    for (int i = 0; i < objRegistro.count(); ++i)
        mcolColumnas.insert(objRegistro.fieldName(i).toLower(), i);
    mblnFila = LeerFilaConsulta(mcolFila);
    LeerAdelantada();
}

// Se lee siempre una fila por delante: en cuanto la consulta se agota se suelta,
// y con ella los bloqueos de lectura, aunque el conjunto siga abierto.
void clsResultado::LeerAdelantada()
{
    if (!mblnFila || !mcolPendientes.empty())
        return;
    QVector<QVariant> colSiguiente;
    if (LeerFilaConsulta(colSiguiente))
        mcolPendientes.push_back(std::move(colSiguiente));
}

bool clsResultado::LeerFilaConsulta(QVector<QVariant>& colFila)
{
    if (mblnAgotada || !mobjConsulta.isActive())
        return false;
    if (!mobjConsulta.next()) {
        mblnAgotada = true;
        // Una lectura que falla (la conexión perdida a mitad) no es el final de los
        // datos: se darían por buenas las filas leídas hasta entonces.
        const QSqlError objError = mobjConsulta.lastError();
        mobjConsulta.finish();
        if (objError.isValid())
            throw clsError(NumeroDe(objError), DescripcionDe(objError));
        return false;
    }
    const int intColumnas = int(mcolColumnas.size());
    colFila.resize(intColumnas);
    for (int i = 0; i < intColumnas; ++i)
        colFila[i] = mobjConsulta.value(i);
    ++mlngLeidas;
    return true;
}

QVariant clsResultado::Campo(const QString& strNombre) const
{
    if (!mblnFila)
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No hay fila actual"));
    return mcolFila.at(Columna(strNombre));
}

int clsResultado::Columna(const QString& strNombre) const
{
    return PosicionColumna(mcolColumnas, strNombre);
}

QVariant clsResultado::Campo(int intColumna) const
{
    if (!mblnFila)
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No hay fila actual"));
    return mcolFila.at(intColumna);
}

void clsResultado::MoverSiguiente()
{
    if (!mblnFila)
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No hay fila actual"));
    if (!mcolPendientes.empty()) {
        mcolFila = std::move(mcolPendientes.front());
        mcolPendientes.pop_front();
    } else {
        mblnFila = LeerFilaConsulta(mcolFila);
    }
    LeerAdelantada();
}

long clsResultado::NumeroFilas()
{
    QVector<QVariant> colFila;
    while (LeerFilaConsulta(colFila))
        mcolPendientes.push_back(std::move(colFila));
    return mlngLeidas;
}

void clsResultado::Cerrar()
{
    mobjConsulta.finish();
    mobjConsulta = QSqlQuery();
    mcolPendientes.clear();
    mblnFila = false;
    mblnAgotada = true;
}

// ---------------------------------------------------------------- clsConexion

clsConexion::clsConexion()
    : mstrNombre(QStringLiteral("fiscora-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

clsConexion::~clsConexion()
{
    // Una conexión global que se destruye al salir del proceso, cuando Qt ya ha
    // desmontado sus registros de conexiones: no hay nada que cerrar con cuidado.
    if (!QCoreApplication::instance())
        return;
    try {
        Cerrar();
    } catch (const clsError&) {
        // Al destruir ya no hay a quién avisar.
    }
}

bool clsConexion::EstaAbierta() const
{
    return QSqlDatabase::contains(mstrNombre) && QSqlDatabase::database(mstrNombre, false).isOpen();
}

void clsConexion::LanzarError(const QSqlError& objError) const
{
    throw clsError(NumeroDe(objError), DescripcionDe(objError));
}

void clsConexion::Abrir(const QString& strCadenaConexion)
{
    Cerrar();
    const QString strDriver = ValorCadena(strCadenaConexion, QStringLiteral("DRIVER"));
    mblnOdbc = strDriver.compare(QLatin1String("SQLite3"), Qt::CaseInsensitive) != 0;
    QString strRutaSqlite;
    {
        QSqlDatabase objBase;
        if (mblnOdbc) {
            objBase = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), mstrNombre);
            objBase.setConnectOptions(QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3"));
            objBase.setDatabaseName(CadenaParaQodbc(strCadenaConexion));
        } else {
            strRutaSqlite = ValorCadena(strCadenaConexion, QStringLiteral("DATABASE"));
            if (strRutaSqlite.isEmpty() || !QFileInfo(strRutaSqlite).isFile()) {
                QSqlDatabase::removeDatabase(mstrNombre);
                throw clsError(NumeroError::ErrorBaseDatos,
                               QStringLiteral("No existe la base de datos %1").arg(strRutaSqlite));
            }
            objBase = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mstrNombre);
            objBase.setDatabaseName(strRutaSqlite);
        }
        if (!objBase.open()) {
            const QSqlError objError = objBase.lastError();
            objBase = QSqlDatabase();
            QSqlDatabase::removeDatabase(mstrNombre);
            LanzarError(objError);
        }
    }
    QSqlDatabase objBase = QSqlDatabase::database(mstrNombre, false);
    mstrGestor = QStringLiteral("SQLite");
    if (mblnOdbc) {
        SQLHDBC hConexion = nullptr;
        if (ManejadorOdbc(objBase.driver()->handle(), hConexion)) {
            SQLCHAR strNombre[256] = {};
            SQLSMALLINT intLongitud = 0;
            if (SQL_SUCCEEDED(SQLGetInfo(hConexion, SQL_DBMS_NAME, strNombre, sizeof strNombre, &intLongitud)))
                mstrGestor = QString::fromLatin1(reinterpret_cast<const char*>(strNombre));
        }
    }
    mintDialecto = mstrGestor.contains(QLatin1String("SQLite"), Qt::CaseInsensitive) ? enuDialecto::Sqlite
                                                                                    : enuDialecto::SqlServer;
    try {
        if (mintDialecto == enuDialecto::Sqlite) {
            if (strRutaSqlite.isEmpty()) {
                auto objLista = AbrirResultado(QStringLiteral("PRAGMA database_list"));
                while (!objLista.get()->Fin()) {
                    if (objLista->Campo(QStringLiteral("name")).toString() == QLatin1String("main"))
                        strRutaSqlite = objLista->Campo(QStringLiteral("file")).toString();
                    objLista->MoverSiguiente();
                }
                objLista->Cerrar();
            }
            AdjuntarCorvana(strRutaSqlite);
        }
    } catch (...) {
        Cerrar();
        throw;
    }
}

void clsConexion::AdjuntarCorvana(const QString& strRutaPrincipal)
{
    const QString strRuta = RutaFicheroCorvana(strRutaPrincipal);
    if (!QFileInfo(strRuta).isFile())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("No existe la base de datos %1").arg(strRuta));
    QSqlQuery objConsulta(QSqlDatabase::database(mstrNombre, false));
    if (!objConsulta.prepare(QStringLiteral("ATTACH DATABASE ? AS CORVANA")))
        LanzarError(objConsulta.lastError());
    objConsulta.addBindValue(strRuta);
    if (!objConsulta.exec())
        LanzarError(objConsulta.lastError());
}

void clsConexion::ComprobarLibre() const
{
    if (Ocupada())
        throw clsError(NumeroError::ErrorBaseDatos,
                       QStringLiteral("La conexión está ocupada con la lectura de otra consulta"));
}

void clsConexion::Cerrar()
{
    if (!QSqlDatabase::contains(mstrNombre))
        return;
    ComprobarLibre();
    {
        QSqlDatabase objBase = QSqlDatabase::database(mstrNombre, false);
        objBase.close();
        if (objBase.isOpen())
            throw clsError(NumeroError::ErrorBaseDatos, DescripcionDe(objBase.lastError()));
    }
    QSqlDatabase::removeDatabase(mstrNombre);
}

void clsConexion::EstablecerTiempoEspera(int intSegundos)
{
    ComprobarLibre();
    mintTiempoEspera = intSegundos;
    if (!mblnOdbc && EstaAbierta()) {
        // Dentro del proceso la espera es la de los bloqueos del fichero.
        QSqlQuery objConsulta(QSqlDatabase::database(mstrNombre, false));
        if (!objConsulta.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(qint64(intSegundos) * 1000)))
            LanzarError(objConsulta.lastError());
    }
}

QSqlQuery clsConexion::EjecutarUna(const QString& strSentencia, bool blnResultado, const QVariantList& colValores)
{
    if (!EstaAbierta())
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("La conexión no está abierta"));
    ComprobarLibre();
    // Un carácter nulo corta el texto de la sentencia en el gestor, siempre dentro
    // de un literal: el error que diera repetiría el trozo anterior, que puede ser
    // una clave. Se rechaza antes de enviarla.
    if (strSentencia.contains(QChar(0)))
        throw clsError(NumeroError::ErrorBaseDatos, QStringLiteral("La sentencia contiene un carácter nulo"));
    QSqlDatabase objBase = QSqlDatabase::database(mstrNombre, false);

    QString strSql = strSentencia;
    if (mintDialecto == enuDialecto::Sqlite) {
        if (const auto objLlamada = AnalizarLlamada(strSentencia)) {
            QString strNombre = objLlamada->strNombre.section(QLatin1Char('.'), -1);
            if (strNombre.compare(QLatin1String(NombreProcedimientoExtraccion), Qt::CaseInsensitive) != 0)
                throw clsError(NumeroError::ErrorBaseDatos,
                               QStringLiteral("No existe el procedimiento %1").arg(objLlamada->strNombre));
            return EjecutarExtraccionSqlite(objBase, objLlamada->colArgumentos);
        }
        strSql = TraducirSentencia(strSentencia, mintDialecto);
    }

    QSqlQuery objConsulta(objBase);
    objConsulta.setForwardOnly(true);
    objConsulta.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // El control de transacciones va en ejecución directa: preparado, algunos
    // servidores lo envuelven en un procedimiento y la transacción no sobrevive.
    if (mblnOdbc && EsControlTransaccion(strSql)) {
        if (!objConsulta.exec(strSql))
            LanzarError(objConsulta.lastError());
        return objConsulta;
    }
    if (!objConsulta.prepare(strSql))
        LanzarError(objConsulta.lastError());
    for (const QVariant& varValor : colValores)
        objConsulta.addBindValue(varValor);
    if (mblnOdbc && mintTiempoEspera > 0) {
        // QODBC no tiene opción de tiempo de espera: se fija en la sentencia preparada.
        SQLHSTMT hSentencia = nullptr;
        if (ManejadorOdbc(objConsulta.result()->handle(), hSentencia))
            SQLSetStmtAttr(hSentencia, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(mintTiempoEspera)), SQL_IS_UINTEGER);
    }
    if (!objConsulta.exec())
        LanzarError(objConsulta.lastError());
    if (blnResultado) {
        // Un procedimiento puede dar recuentos de filas antes de sus filas.
        while (!objConsulta.isSelect() && objConsulta.nextResult()) {
        }
    } else if (mblnOdbc) {
        // Sin resultado que leer se recorren todos: en ODBC el error de una parte
        // posterior de la ejecución sólo llega al pedir el resultado siguiente.
        while (objConsulta.nextResult()) {
        }
        if (objConsulta.lastError().isValid())
            LanzarError(objConsulta.lastError());
    }
    return objConsulta;
}

std::unique_ptr<clsResultado> clsConexion::AbrirResultado(const QString& strSql, enuTipoResultado intTipo)
{
    return AbrirResultado(strSql, QVariantList(), intTipo);
}

std::unique_ptr<clsResultado> clsConexion::AbrirResultado(const QString& strSql, const QVariantList& colValores,
                                                          enuTipoResultado)
{
    if (gfnObservador)
        gfnObservador(strSql);
    return std::make_unique<clsResultado>(EjecutarUna(strSql, true, colValores));
}

void clsConexion::Ejecutar(const QString& strSql)
{
    if (gfnObservador)
        gfnObservador(strSql);
    // El lote se parte y cada sentencia va sola, en cualquier gestor: enviado entero,
    // el error de la segunda sólo se vería leyendo los resultados que siguen a la
    // primera, y la transacción seguiría como si nada.
    const QStringList colSentencias = DividirLote(strSql);
    for (const QString& strSentencia : colSentencias) {
        QSqlQuery objConsulta = EjecutarUna(strSentencia, false);
        objConsulta.finish();
    }
}

std::unique_ptr<clsLectorFilas> clsConexion::AbrirLectura(const QString& strSql)
{
    ComprobarLibre();
    if (gfnObservador)
        gfnObservador(strSql);
    if (!mblnOdbc && mintDialecto == enuDialecto::Sqlite && EstaAbierta()) {
        if (const auto objLlamada = AnalizarLlamada(strSql)) {
            const QString strNombre = objLlamada->strNombre.section(QLatin1Char('.'), -1);
            if (strNombre.compare(QLatin1String(NombreProcedimientoExtraccion), Qt::CaseInsensitive) == 0) {
                if (const auto udtSentencia = SentenciaExtraccionSqlite(objLlamada->colArgumentos)) {
                    if (sqlite3* objBase = ManejadorSqlite(QSqlDatabase::database(mstrNombre, false)))
                        return std::make_unique<clsLectorSqlite>(objBase, *udtSentencia, mobjLecturas);
                }
            }
        }
    }
    return std::make_unique<clsLectorConsulta>(EjecutarUna(strSql, true), mobjLecturas);
}

std::unique_ptr<clsConexion> clsEntorno::AbrirConexion(const QString& strCadenaConexion) const
{
    auto objConexion = std::make_unique<clsConexion>();
    objConexion->Abrir(strCadenaConexion);
    return objConexion;
}

} // namespace Datos
