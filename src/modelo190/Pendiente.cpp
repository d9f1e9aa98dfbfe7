#include "modelo190/Pendiente.h"

#include "plataforma/Interfaz.h"

using namespace Plataforma;

void AvisarOperacionPendiente(const QString& strOperacion)
{
    Interfaz().PunteroNormal();
    Interfaz().Mensaje(strOperacion + QStringLiteral(" aún no está disponible en esta versión."), enuBotones::Aceptar,
                       enuIcono::Informacion, QStringLiteral("Modelo 190"));
}
