#include "plataforma/Interfaz.h"
#include "plataforma/InterfazQt.h"

namespace Plataforma {

namespace {
IInterfaz* gobjInterfaz = nullptr;
}

IInterfaz& Interfaz()
{
    if (gobjInterfaz)
        return *gobjInterfaz;
    static InterfazQt objQt;
    return objQt;
}

void EstablecerInterfaz(IInterfaz* objInterfaz)
{
    gobjInterfaz = objInterfaz;
}

} // namespace Plataforma
