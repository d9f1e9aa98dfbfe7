#include "aplicacion/Lanzador347.h"

#include "aplicacion/Acceso.h"
#include "aplicacion/AutomatizacionDBus.h"
#include "aplicacion/Principal.h"
#include "aplicacion/VentanasX11.h"
#include "plataforma/Error.h"
#include "plataforma/Interfaz.h"

#include <limits>

using namespace Plataforma;

namespace Principal {

namespace {
// Crea el compañero (el bus lo arranca si no está en marcha) y lo inicializa.
void IniciarCompanero(const QString& strCadena)
{
    clsObjetoBus objCompanero(ReferenciaObjeto{ServicioCompanero, QDBusObjectPath(QStringLiteral("/clsAplicacion"))});
    objCompanero.EstablecerPropiedad(ServicioCompanero, QStringLiteral("objEjercicio"),
                                     QVariant::fromValue(ReferenciaDe(gobjEjercicio)));
    // Su arranque puede preguntar al usuario: se espera lo que haga falta.
    objCompanero.Llamar(QStringLiteral("Inicializar"), {strCadena}, std::numeric_limits<int>::max());
}
} // namespace

void OrdenModelo347()
{
    // Una segunda búsqueda tras arrancarlo, y no más: si su ventana sigue sin
    // aparecer no se arranca otra vez.
    for (int intVuelta = 0; intVuelta < 2; ++intVuelta) {
        const QString strCadena = SustituirAccesoInverso(gstrCadenaConexion, LeerParesAcceso());
        VentanaX11 lngVentana = 0;
        if (BuscarVentana(TituloCompanero, lngVentana)) {
            ActivarVentana(lngVentana);
            return;
        }
        if (intVuelta > 0)
            return;

        Interfaz().PunteroEspera();
        Interfaz().ProcesarEventos();
        try {
            IniciarCompanero(strCadena);
        } catch (const clsError& objError) {
            Interfaz().PunteroNormal();
            Interfaz().Mensaje(QStringLiteral("No se puede abrir la aplicación del modelo 347\r%1 %2")
                                   .arg(objError.Numero())
                                   .arg(objError.Descripcion()),
                               enuBotones::Aceptar, enuIcono::Critico, QStringLiteral("AEAT - 347"));
            return;
        }
        Interfaz().PunteroNormal();
        Interfaz().ProcesarEventos();
    }
}

} // namespace Principal
