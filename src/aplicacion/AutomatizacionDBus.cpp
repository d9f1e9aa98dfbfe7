#include "aplicacion/AutomatizacionDBus.h"

#include "aplicacion/Acceso.h"
#include "aplicacion/InstanciaUnica.h"
#include "aplicacion/mdiPrincipal.h"
#include "plataforma/Error.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <QWindow>
#include <QXmlStreamReader>

namespace {
constexpr long ServidorNoDisponible = 462; // el objeto remoto ya no existe o no responde

QVariant ValorSimple(const QVariant& varValor)
{
    if (varValor.metaType() == QMetaType::fromType<QDBusVariant>())
        return ValorSimple(qvariant_cast<QDBusVariant>(varValor).variant());
    return varValor;
}
} // namespace

QDBusArgument& operator<<(QDBusArgument& objArgumento, const ReferenciaObjeto& udtReferencia)
{
    objArgumento.beginStructure();
    // Una ruta vacía no es una ruta del bus: la referencia vacía lleva la raíz.
    objArgumento << udtReferencia.strServicio
                 << (udtReferencia.objRuta.path().isEmpty() ? QDBusObjectPath(QStringLiteral("/"))
                                                            : udtReferencia.objRuta);
    objArgumento.endStructure();
    return objArgumento;
}

const QDBusArgument& operator>>(const QDBusArgument& objArgumento, ReferenciaObjeto& udtReferencia)
{
    objArgumento.beginStructure();
    objArgumento >> udtReferencia.strServicio >> udtReferencia.objRuta;
    objArgumento.endStructure();
    return objArgumento;
}

void RegistrarTiposBus()
{
    static const bool blnHecho = [] {
        qDBusRegisterMetaType<ReferenciaObjeto>();
        return true;
    }();
    Q_UNUSED(blnHecho);
}

clsError ErrorDeBus(const QDBusError& objError)
{
    long lngNumero = NumeroError::ErrorAutomatizacion;
    switch (objError.type()) {
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownProperty:
        lngNumero = NumeroError::ObjetoNoAdmiteMiembro;
        break;
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::NoReply:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        lngNumero = ServidorNoDisponible;
        break;
    default:
        break;
    }
    QString strDescripcion = objError.message();
    if (strDescripcion.isEmpty())
        strDescripcion = objError.name();
    return clsError(lngNumero, strDescripcion);
}

clsObjetoBus::clsObjetoBus(ReferenciaObjeto udtReferencia, QDBusConnection objConexion, QString strInterfaz)
    : mudtReferencia(std::move(udtReferencia)), mobjConexion(std::move(objConexion)), mstrInterfaz(std::move(strInterfaz))
{
    RegistrarTiposBus();
}

namespace {
// Lo que se sabe de cada objeto del bus: qué interfaz declara cada miembro. Un
// objeto que no se pudo describir queda con la lista vacía y se le llama sin interfaz.
QHash<QString, QHash<QString, QString>>& Descripciones()
{
    static QHash<QString, QHash<QString, QString>> gcolDescripciones;
    return gcolDescripciones;
}

QHash<QString, QString> LeerDescripcion(const QString& strXml)
{
    QHash<QString, QString> colMiembros;
    QXmlStreamReader objLector(strXml);
    QString strInterfaz;
    while (!objLector.atEnd()) {
        objLector.readNext();
        if (!objLector.isStartElement())
            continue;
        const QString strNombre = objLector.attributes().value(QStringLiteral("name")).toString();
        if (objLector.name() == QLatin1String("interface")) {
            strInterfaz = strNombre;
        } else if ((objLector.name() == QLatin1String("method") || objLector.name() == QLatin1String("property"))
                   && !strInterfaz.startsWith(QLatin1String("org.freedesktop.DBus."))
                   && !colMiembros.contains(strNombre)) {
            colMiembros.insert(strNombre, strInterfaz);
        }
    }
    return colMiembros;
}
} // namespace

QString clsObjetoBus::InterfazDe(const QString& strMiembro)
{
    if (!mstrInterfaz.isEmpty())
        return mstrInterfaz;
    const QString strClave = mudtReferencia.strServicio + QLatin1Char('\n') + mudtReferencia.objRuta.path();
    auto itDescripcion = Descripciones().constFind(strClave);
    if (itDescripcion == Descripciones().constEnd()) {
        const QDBusMessage objPregunta = QDBusMessage::createMethodCall(
            mudtReferencia.strServicio, mudtReferencia.objRuta.path(),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        const QDBusMessage objRespuesta =
            mobjConexion.call(objPregunta, QDBus::BlockWithGui, Principal::LeerEsperaAnfitrionMs());
        QHash<QString, QString> colMiembros;
        if (objRespuesta.type() == QDBusMessage::ReplyMessage && !objRespuesta.arguments().isEmpty())
            colMiembros = LeerDescripcion(objRespuesta.arguments().first().toString());
        itDescripcion = Descripciones().insert(strClave, colMiembros);
    }
    // Un objeto que se describe y no tiene el miembro no lo tiene: el error de siempre
    // de un miembro que falta, sin llamar.
    if (!itDescripcion->isEmpty() && !itDescripcion->contains(strMiembro))
        throw clsError(NumeroError::ObjetoNoAdmiteMiembro,
                       QStringLiteral("El objeto no admite la propiedad o el método %1").arg(strMiembro));
    return itDescripcion->value(strMiembro);
}

QVariant clsObjetoBus::Llamar(const QString& strMiembro)
{
    return Llamar(strMiembro, {});
}

QVariant clsObjetoBus::Llamar(const QString& strMiembro, const QVariantList& colArgumentos, int intEsperaMs)
{
    if (mudtReferencia.EsNula())
        throw clsError(NumeroError::ObjetoNoEstablecido,
                       QStringLiteral("Variable de objeto o de bloque With no establecida"));
    QDBusMessage objLlamada = QDBusMessage::createMethodCall(mudtReferencia.strServicio, mudtReferencia.objRuta.path(),
                                                             InterfazDe(strMiembro), strMiembro);
    objLlamada.setArguments(colArgumentos);
    const QDBusMessage objRespuesta = mobjConexion.call(
        objLlamada, QDBus::BlockWithGui, intEsperaMs < 0 ? Principal::LeerEsperaAnfitrionMs() : intEsperaMs);
    if (objRespuesta.type() != QDBusMessage::ReplyMessage)
        throw ErrorDeBus(QDBusError(objRespuesta));
    return objRespuesta.arguments().isEmpty() ? QVariant() : ValorSimple(objRespuesta.arguments().first());
}

void clsObjetoBus::EstablecerPropiedad(const QString& strInterfaz, const QString& strPropiedad,
                                       const QVariant& varValor)
{
    if (mudtReferencia.EsNula())
        throw clsError(NumeroError::ObjetoNoEstablecido,
                       QStringLiteral("Variable de objeto o de bloque With no establecida"));
    QDBusMessage objLlamada =
        QDBusMessage::createMethodCall(mudtReferencia.strServicio, mudtReferencia.objRuta.path(),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    objLlamada << strInterfaz << strPropiedad << QVariant::fromValue(QDBusVariant(varValor));
    const QDBusMessage objRespuesta = mobjConexion.call(objLlamada, QDBus::BlockWithGui, Principal::LeerEsperaAnfitrionMs());
    if (objRespuesta.type() != QDBusMessage::ReplyMessage)
        throw ErrorDeBus(QDBusError(objRespuesta));
}

ReferenciaObjeto ReferenciaDe(const ObjetoAutomatizacion& objObjeto)
{
    if (const auto* objBus = dynamic_cast<const clsObjetoBus*>(objObjeto.get()))
        return objBus->Referencia();
    return {};
}

ObjetoAutomatizacion ObjetoDe(const ReferenciaObjeto& udtReferencia)
{
    if (udtReferencia.EsNula())
        return {};
    return std::make_shared<clsObjetoBus>(udtReferencia);
}

bool HayVentanaPrincipal()
{
    return VentanaPrincipalAbierta() != nullptr;
}

namespace Automatizacion {

clsAnfitriones& clsAnfitriones::Instancia()
{
    static clsAnfitriones* gobjAnfitriones = new clsAnfitriones;
    return *gobjAnfitriones;
}

void clsAnfitriones::Vigilar(const QDBusConnection& objConexion)
{
    if (mobjVigilante)
        return;
    mobjVigilante = new QDBusServiceWatcher(this);
    mobjVigilante->setConnection(objConexion);
    mobjVigilante->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(mobjVigilante, &QDBusServiceWatcher::serviceUnregistered, this, &clsAnfitriones::Ido);
    // Arrancado por el bus y sin que nadie llame (quien lo arrancó sólo miró su
    // descripción, o se fue antes de llamar): no se queda esperando para siempre.
    QTimer::singleShot(60000, this, [this] {
        if (!mblnAlguno)
            Revisar();
    });
}

void clsAnfitriones::Anotar(const QString& strServicio)
{
    if (strServicio.isEmpty() || !mobjVigilante)
        return;
    mblnAlguno = true;
    if (mcolAnfitriones.contains(strServicio))
        return;
    mcolAnfitriones.insert(strServicio);
    mobjVigilante->addWatchedService(strServicio);
    // Quien ya se ha ido no avisará de que se va.
    if (!mobjVigilante->connection().interface()->isServiceRegistered(strServicio))
        QMetaObject::invokeMethod(this, [this, strServicio] { Ido(strServicio); }, Qt::QueuedConnection);
}

void clsAnfitriones::TerminarOperacion()
{
    --mintOperaciones;
    Revisar();
}

void clsAnfitriones::Ido(const QString& strServicio)
{
    mcolAnfitriones.remove(strServicio);
    mobjVigilante->removeWatchedService(strServicio);
    Revisar();
}

void clsAnfitriones::Revisar()
{
    if (mcolAnfitriones.isEmpty() && mintOperaciones == 0 && !HayVentanaPrincipal())
        QCoreApplication::quit();
}

void AnotarLlamada(const QDBusContext& objContexto)
{
    if (objContexto.calledFromDBus())
        clsAnfitriones::Instancia().Anotar(objContexto.message().service());
}

} // namespace Automatizacion

namespace {
// Espera a que una ventana esté en la pantalla (expuesta) y llama entonces, una vez,
// a su función; si no llega a estarlo en el plazo, la llama igual.
class clsAlVerse final : public QObject {
public:
    clsAlVerse(QWidget* frmVentana, std::function<void()> fnAlVerse)
        : QObject(frmVentana), mfnAlVerse(std::move(fnAlVerse))
    {
        frmVentana->windowHandle()->installEventFilter(this);
        QTimer::singleShot(10000, this, [this] { Hecho(); });
        if (frmVentana->windowHandle()->isExposed())
            QMetaObject::invokeMethod(this, [this] { Hecho(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* objOrigen, QEvent* objEvento) override
    {
        if (objEvento->type() == QEvent::Expose && static_cast<QWindow*>(objOrigen)->isExposed())
            QMetaObject::invokeMethod(this, [this] { Hecho(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Hecho()
    {
        if (!mfnAlVerse)
            return;
        const auto fnAlVerse = std::move(mfnAlVerse);
        mfnAlVerse = nullptr;
        fnAlVerse();
        deleteLater();
    }

    std::function<void()> mfnAlVerse;
};
} // namespace

clsAplicacionBus::clsAplicacionBus(QObject* parent)
    : QObject(parent)
{
    RegistrarTiposBus();
}

bool clsAplicacionBus::Publicar(QDBusConnection objConexion)
{
    Automatizacion::clsAnfitriones::Instancia().Vigilar(objConexion);
    return objConexion.registerObject(Automatizacion::RutaAplicacion, this,
                                      QDBusConnection::ExportScriptableSlots
                                          | QDBusConnection::ExportScriptableProperties);
}

ReferenciaObjeto clsAplicacionBus::LeerEjercicio() const
{
    Automatizacion::AnotarLlamada(*this);
    return mudtEjercicio;
}

void clsAplicacionBus::EstablecerEjercicio(const ReferenciaObjeto& udtReferencia)
{
    Automatizacion::AnotarLlamada(*this);
    // El dueño del objeto de contexto es el anfitrión, aunque la propiedad la haya
    // puesto otra conexión suya.
    Automatizacion::clsAnfitriones::Instancia().Anotar(udtReferencia.strServicio);
    mudtEjercicio = udtReferencia;
}

QString clsAplicacionBus::LeerBaseDatos() const
{
    Automatizacion::AnotarLlamada(*this);
    return mobjAplicacion.mstrBaseDatos;
}

void clsAplicacionBus::EstablecerBaseDatos(const QString& strBaseDatos)
{
    Automatizacion::AnotarLlamada(*this);
    mobjAplicacion.mstrBaseDatos = strBaseDatos;
}

void clsAplicacionBus::Inicializar(const QString& strCadenaConexion)
{
    Automatizacion::AnotarLlamada(*this);
    if (mblnEnCurso || HayVentanaPrincipal()) {
        sendErrorReply(QStringLiteral("FISCORA.Error.OtraInstancia"),
                       QStringLiteral("Ya hay una aplicación Fiscora en ejecución"));
        // El aviso se muestra cuando el anfitrión ya tiene su respuesta, sin parar la
        // instancia en marcha, cuya ventana pasa al frente.
        QMetaObject::invokeMethod(this, [] { Principal::AvisarOtraInstanciaSinBloquear(); }, Qt::QueuedConnection);
        return;
    }
    auto& objAnfitriones = Automatizacion::clsAnfitriones::Instancia();
    // Tras un arranque fallido puede haber una generación o un mantenimiento abiertos
    // por el bus sobre la conexión de entonces, que no se puede cambiar debajo de ellos.
    if (objAnfitriones.HayOperaciones()) {
        sendErrorReply(QStringLiteral("FISCORA.Error.OperacionAbierta"), QStringLiteral("Ya hay una operación abierta"));
        return;
    }
    objAnfitriones.EmpezarOperacion();
    mblnEnCurso = true;
    mobjAplicacion.objEjercicio = ObjetoDe(mudtEjercicio);
    QString strCadena = strCadenaConexion;
    mobjAplicacion.Inicializar(strCadena);
    mblnEnCurso = false;
    if (mobjAplicacion.FalloArranque()) {
        sendErrorReply(QStringLiteral("FISCORA.Error.Arranque"),
                       QStringLiteral("%1 %2").arg(mobjAplicacion.FalloArranque()->Numero())
                           .arg(mobjAplicacion.FalloArranque()->Descripcion()));
    } else if (VentanaPrincipalAbierta()) {
        ResponderCuandoSeVea(message());
        setDelayedReply(true);
    } else {
        // Sin cadena de conexión no se abre nada (ni se dice nada al usuario): el
        // anfitrión sí ha de saber que no hay ventana.
        sendErrorReply(QStringLiteral("FISCORA.Error.Arranque"),
                       QStringLiteral("%1 La cadena de conexión está vacía").arg(NumeroError::ArgumentoNoValido));
    }
    objAnfitriones.TerminarOperacion();
}

void clsAplicacionBus::ResponderCuandoSeVea(const QDBusMessage& objLlamada)
{
    QWidget* frmPrincipal = VentanaPrincipalAbierta();
    const QDBusConnection objConexion = connection();
    new clsAlVerse(frmPrincipal, [objLlamada, objConexion] { objConexion.send(objLlamada.createReply()); });
}
