#include "modelo190/clsFiscal.h"
#include "modelo190/Pendiente.h"

bool clsFiscal::ObtenerFichero()
{
    AvisarOperacionPendiente(QStringLiteral("La generación del fichero"));
    return false;
}
