#include "modelo190/clsFiscal.h"

bool clsFiscal::ValidarDatosPresentador()
{
    return false;
}
