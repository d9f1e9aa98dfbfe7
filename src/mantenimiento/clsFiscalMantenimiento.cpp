#include "modelo190/clsFiscal.h"
#include "modelo190/Pendiente.h"

void clsFiscal::MantenimientoDeclaraciones()
{
    AvisarOperacionPendiente(QStringLiteral("El mantenimiento de declaraciones"));
}

void clsFiscal::ModificarDeclaracion() {}

void clsFiscal::GrabarModificacion(bool) {}
