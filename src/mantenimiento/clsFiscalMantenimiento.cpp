#include "modelo190/clsFiscal.h"

#include "plataforma/Interfaz.h"

using namespace Plataforma;

void clsFiscal::MantenimientoDeclaraciones()
{
    // La rejilla de declaraciones llega con el mantenimiento.
    Interfaz().PunteroNormal();
    Interfaz().Mensaje(QStringLiteral("El mantenimiento de declaraciones aún no está disponible en esta versión."),
                       enuBotones::Aceptar, enuIcono::Informacion, QStringLiteral("Modelo 190"));
}
