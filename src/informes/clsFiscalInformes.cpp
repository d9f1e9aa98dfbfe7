#include "modelo190/clsFiscal.h"
#include "modelo190/Pendiente.h"

void clsFiscal::Imprimir()
{
    AvisarOperacionPendiente(QStringLiteral("La impresión de declaraciones"));
}

void clsFiscal::ImprimirGeneracion()
{
    AvisarOperacionPendiente(QStringLiteral("La impresión de la generación"));
}
