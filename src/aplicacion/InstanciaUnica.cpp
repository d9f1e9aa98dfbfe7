#include "aplicacion/InstanciaUnica.h"

#include "aplicacion/VentanasX11.h"
#include "aplicacion/mdiPrincipal.h"
#include "plataforma/Interfaz.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace Principal {

namespace {
bool TomarNombreEnBus(QDBusConnection& objBus)
{
    const QString strNombre = QStringLiteral("FISCORA.clsAplicacion");
    QDBusConnectionInterface* objDemonio = objBus.interface();
    if (!objDemonio)
        return false;
    if (objDemonio->serviceOwner(strNombre).value() == objBus.baseService())
        return true;
    // Sin cola ni relevo: el segundo que lo pide recibe la negativa en el acto.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> objRespuesta = objDemonio->registerService(
        strNombre, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return objRespuesta.isValid() && objRespuesta.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool TomarFicheroBloqueo()
{
    static std::unique_ptr<QLockFile> objBloqueo;
    if (objBloqueo && objBloqueo->isLocked())
        return true;
    auto objNuevo = std::make_unique<QLockFile>(RutaBloqueoInstancia());
    // Sólo se da por abandonado el bloqueo cuyo proceso ya no vive, nunca por antigüedad.
    objNuevo->setStaleLockTime(0);
    if (!objNuevo->tryLock(0))
        return false;
    objBloqueo = std::move(objNuevo);
    return true;
}
} // namespace

QString RutaBloqueoInstancia()
{
    QString strCarpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strCarpeta.isEmpty())
        strCarpeta = QDir::tempPath();
    return QDir(strCarpeta).filePath(QStringLiteral("fiscora.lock"));
}

bool TomarInstanciaUnica()
{
    QDBusConnection objBus = QDBusConnection::sessionBus();
    if (objBus.isConnected())
        return TomarNombreEnBus(objBus);
    return TomarFicheroBloqueo();
}

void AvisarOtraInstancia()
{
    using namespace Plataforma;
    Interfaz().Mensaje(QStringLiteral("Ya hay una aplicación Fiscora en ejecución"), enuBotones::Aceptar,
                       enuIcono::Critico, QStringLiteral("VXCKGYDLOSDVO DEL GASTO"));
}

void TraerAlFrenteInstanciaEnMarcha()
{
    VentanaX11 lngVentana = 0;
    if (HayPantallaX11() && BuscarVentana(mdiPrincipal::Titulo(), lngVentana))
        ActivarVentana(lngVentana);
}

void AvisarOtraInstanciaSinBloquear()
{
    using namespace Plataforma;
    // La ventana principal al frente, y el aviso encima de ella sin parar nada.
    if (QWidget* frmVentana = VentanaPrincipalAbierta(); frmVentana && frmVentana->isVisible()) {
        frmVentana->raise();
        frmVentana->activateWindow();
        if (HayPantallaX11())
            ActivarVentana(frmVentana->winId());
    }
    Interfaz().Aviso(QStringLiteral("Ya hay una aplicación Fiscora en ejecución"), enuIcono::Critico,
                     QStringLiteral("VXCKGYDLOSDVO DEL GASTO"));
}

} // namespace Principal
