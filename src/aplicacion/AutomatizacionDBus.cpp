#include "aplicacion/AutomatizacionDBus.h"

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

clsObjetoBus::clsObjetoBus(ReferenciaObjeto udtReferencia, QDBusConnection objConexion)
    : mudtReferencia(std::move(udtReferencia)), mobjConexion(std::move(objConexion))
{
    RegistrarTiposBus();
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
                                                             QString(), strMiembro);
    objLlamada.setArguments(colArgumentos);
    const QDBusMessage objRespuesta = mobjConexion.call(objLlamada, QDBus::BlockWithGui, intEsperaMs);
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
    const QDBusMessage objRespuesta = mobjConexion.call(objLlamada, QDBus::BlockWithGui);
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
    for (QWidget* frmVentana : QApplication::topLevelWidgets())
        if (qobject_cast<mdiPrincipal*>(frmVentana))
            return true;
    return false;
}

clsAplicacionBus::clsAplicacionBus(QObject* parent)
    : QObject(parent)
{
    RegistrarTiposBus();
}

bool clsAplicacionBus::Publicar(QDBusConnection objConexion)
{
    if (!mobjVigilante) {
        mobjVigilante = new QDBusServiceWatcher(this);
        mobjVigilante->setConnection(objConexion);
        mobjVigilante->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(mobjVigilante, &QDBusServiceWatcher::serviceUnregistered, this, &clsAplicacionBus::AnfitrionIdo);
    }
    return objConexion.registerObject(Automatizacion::RutaAplicacion, this,
                                      QDBusConnection::ExportScriptableSlots
                                          | QDBusConnection::ExportScriptableProperties);
}

void clsAplicacionBus::Inicializar(const QString& strCadenaConexion)
{
    if (mblnEnCurso || HayVentanaPrincipal()) {
        sendErrorReply(QStringLiteral("FISCORA.Error.OtraInstancia"),
                       QStringLiteral("Ya hay una aplicación Fiscora en ejecución"));
        // El aviso se muestra cuando el anfitrión ya tiene su respuesta.
        QMetaObject::invokeMethod(this, [] { Principal::AvisarOtraInstancia(); }, Qt::QueuedConnection);
        return;
    }
    VigilarAnfitrion(message().service());
    mblnEnCurso = true;
    mobjAplicacion.objEjercicio = ObjetoDe(mudtEjercicio);
    QString strCadena = strCadenaConexion;
    mobjAplicacion.Inicializar(strCadena);
    // La ventana ya está en la pantalla cuando el anfitrión recibe la respuesta.
    QGuiApplication::sync();
    mblnEnCurso = false;
    // Si el anfitrión se fue mientras tanto y no hay ventana, nadie más vendrá.
    if (mcolAnfitriones.isEmpty() && !HayVentanaPrincipal())
        QCoreApplication::quit();
}

void clsAplicacionBus::VigilarAnfitrion(const QString& strServicio)
{
    if (strServicio.isEmpty() || mcolAnfitriones.contains(strServicio))
        return;
    mcolAnfitriones.insert(strServicio);
    mobjVigilante->addWatchedService(strServicio);
}

void clsAplicacionBus::AnfitrionIdo(const QString& strServicio)
{
    mcolAnfitriones.remove(strServicio);
    mobjVigilante->removeWatchedService(strServicio);
    if (mcolAnfitriones.isEmpty() && !mblnEnCurso && !HayVentanaPrincipal())
        QCoreApplication::quit();
}
