#include "modelo190/clsFiscal.h"
#include "modelo190/Pendiente.h"

void clsFiscal::GenerarModelo(const QVariant&, const QVariant&)
{
    AvisarOperacionPendiente(QStringLiteral("La generación del modelo 190"));
}
