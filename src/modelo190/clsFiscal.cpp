#include "modelo190/clsFiscal.h"

#include "aplicacion/Principal.h"
#include "plataforma/Error.h"
#include "plataforma/Interfaz.h"

using namespace Plataforma;

clsFiscal::clsFiscal() = default;
clsFiscal::~clsFiscal() = default;

void clsFiscal::GenerarModelo(const QVariant&, const QVariant&)
{
    // La generación completa llega con el diálogo del presentador.
    Interfaz().PunteroNormal();
    Interfaz().Mensaje(QStringLiteral("La generación del modelo 190 aún no está disponible en esta versión."),
                       enuBotones::Aceptar, enuIcono::Informacion, QStringLiteral("Modelo 190"));
}

QString clsFiscal::GenerarRegistroDeclarante() const
{
    return ConstruirRegistroDeclarante(mudtDeclarante, Principal::gstrEjercicio);
}

QString clsFiscal::GenerarRegistroPerceptor(qint16 i) const
{
    if (i < 1 || static_cast<size_t>(i) > marrPerceptores.size())
        throw clsError(NumeroError::SubindiceFueraDeRango, QStringLiteral("Subíndice fuera del intervalo"));
    return ConstruirRegistroPerceptor(mudtDeclarante, marrPerceptores[static_cast<size_t>(i) - 1],
                                      Principal::gstrEjercicio);
}
