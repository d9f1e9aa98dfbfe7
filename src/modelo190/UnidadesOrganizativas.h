#pragma once

#include <QString>

namespace Principal {

// Sentencia de las unidades organizativas de una instalación y ejercicio; los
// apóstrofos de los valores van duplicados para que no cierren el literal.
QString SentenciaUnidadesOrganizativas(const QString& strNumeroInstalacion, const QString& strEjercicio);

// Carga en garrUnidadesOrganizativas las unidades de gstrNumeroInstalacion y
// gstrEjercicio ("cuo", tres blancos, descripción). Sin filas deja la lista como
// estaba. Cierto si leyó al menos una. Avisa ella misma de sus fallos.
bool CargarUnidadesOrganizativas();

} // namespace Principal
