#include "FiscalBus.h"

#include "aplicacion/AutomatizacionDBus.h"
#include "aplicacion/Principal.h"
#include "modelo190/clsFiscal.h"

clsFiscalBus::clsFiscalBus(QObject* parent)
    : QObject(parent)
{
}

clsFiscalBus::~clsFiscalBus() = default;

QString clsFiscalBus::LeerUOS() const
{
    Automatizacion::AnotarLlamada(*this);
    return mobjFiscal ? mobjFiscal->mstrUOS : mstrUOS;
}

void clsFiscalBus::EstablecerUOS(const QString& strUOS)
{
    Automatizacion::AnotarLlamada(*this);
    mstrUOS = strUOS;
    if (mobjFiscal)
        mobjFiscal->mstrUOS = strUOS;
}

// Mientras una generación lee los perceptores en otro hilo, la conexión no admite
// nada más: el anfitrión lo sabe en vez de recibir un mensaje de error en pantalla.
bool clsFiscalBus::Ocupado()
{
    if (!Principal::grdoConexion || !Principal::grdoConexion->Ocupada())
        return false;
    sendErrorReply(QStringLiteral("FISCORA.Error.Ocupado"),
                   QStringLiteral("Fiscora está leyendo la base de datos; vuelva a intentarlo cuando acabe"));
    return true;
}

bool clsFiscalBus::PuedeEmpezar()
{
    Automatizacion::AnotarLlamada(*this);
    // Sin Inicializar no hay conexión ni usuario sobre los que trabajar.
    if (!Principal::grdoConexion) {
        sendErrorReply(QStringLiteral("FISCORA.Error.SinIniciar"),
                       QStringLiteral("Fiscora no se ha inicializado"));
        return false;
    }
    if (mblnAbierta) {
        sendErrorReply(QStringLiteral("FISCORA.Error.OperacionAbierta"),
                       QStringLiteral("Ya hay una operación abierta"));
        return false;
    }
    return !Ocupado();
}

clsFiscal* clsFiscalBus::Abierto()
{
    Automatizacion::AnotarLlamada(*this);
    if (!mblnAbierta || !mobjFiscal) {
        sendErrorReply(QStringLiteral("FISCORA.Error.SinOperacion"),
                       QStringLiteral("No hay ninguna generación ni mantenimiento abierto"));
        return nullptr;
    }
    if (Ocupado())
        return nullptr;
    return mobjFiscal.get();
}

void clsFiscalBus::GenerarModelo(const QString& strModelo, const QString& strEjercicio)
{
    if (!PuedeEmpezar())
        return;
    mobjFiscal = std::make_unique<clsFiscal>();
    mobjFiscal->mstrUOS = mstrUOS;
    mblnAbierta = true;
    Automatizacion::clsAnfitriones::Instancia().EmpezarOperacion();
    mobjFiscal->GenerarModelo(strModelo, strEjercicio);
    mblnAbierta = false;
    Automatizacion::clsAnfitriones::Instancia().TerminarOperacion();
}

void clsFiscalBus::MantenimientoDeclaraciones()
{
    if (!PuedeEmpezar())
        return;
    mobjFiscal = std::make_unique<clsFiscal>();
    mblnAbierta = true;
    Automatizacion::clsAnfitriones::Instancia().EmpezarOperacion();
    mobjFiscal->MantenimientoDeclaraciones();
    mblnAbierta = false;
    Automatizacion::clsAnfitriones::Instancia().TerminarOperacion();
}

bool clsFiscalBus::ValidarDatosPresentador()
{
    clsFiscal* objFiscal = Abierto();
    return objFiscal && objFiscal->ValidarDatosPresentador();
}

bool clsFiscalBus::ObtenerFichero()
{
    clsFiscal* objFiscal = Abierto();
    return objFiscal && objFiscal->ObtenerFichero();
}

void clsFiscalBus::ModificarDeclaracion()
{
    if (clsFiscal* objFiscal = Abierto())
        objFiscal->ModificarDeclaracion();
}

void clsFiscalBus::GrabarModificacion(bool blnEliminar)
{
    if (clsFiscal* objFiscal = Abierto())
        objFiscal->GrabarModificacion(blnEliminar);
}

// Fuera del modelo 190 imprimir no hace nada, como en la ventana.
void clsFiscalBus::Imprimir()
{
    Automatizacion::AnotarLlamada(*this);
    if (Principal::gstrModelo != QLatin1String("190"))
        return;
    if (clsFiscal* objFiscal = Abierto())
        objFiscal->Imprimir();
}

void clsFiscalBus::ImprimirGeneracion()
{
    Automatizacion::AnotarLlamada(*this);
    if (Principal::gstrModelo != QLatin1String("190"))
        return;
    if (clsFiscal* objFiscal = Abierto())
        objFiscal->ImprimirGeneracion();
}
