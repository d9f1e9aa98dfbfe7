#include "OperacionesDemo.h"

#include "aplicacion/mdiPrincipal.h"
#include "modelo190/clsFiscal.h"

void InstalarOperacionesDemo()
{
    mdiPrincipal::EstablecerFabrica([]() { return std::make_unique<clsFiscal>(); });
}
