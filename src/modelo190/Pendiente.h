#pragma once

#include <QString>

// Aviso de una operación que esta versión aún no ofrece.
void AvisarOperacionPendiente(const QString& strOperacion);
