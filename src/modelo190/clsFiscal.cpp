#include "modelo190/clsFiscal.h"

#include "aplicacion/Principal.h"
#include "plataforma/Error.h"

clsFiscal::clsFiscal() = default;
clsFiscal::~clsFiscal() = default;

QString clsFiscal::GenerarRegistroDeclarante() const
{
    return ConstruirRegistroDeclarante(mudtDeclarante, Principal::gstrEjercicio);
}

QString clsFiscal::GenerarRegistroPerceptor(qint64 i) const
{
    if (i < 1 || static_cast<size_t>(i) > marrPerceptores.size())
        throw clsError(NumeroError::SubindiceFueraDeRango, QStringLiteral("Subíndice fuera del intervalo"));
    return ConstruirRegistroPerceptor(mudtDeclarante, marrPerceptores[static_cast<size_t>(i) - 1],
                                      Principal::gstrEjercicio);
}
