#pragma once

#include <QString>

namespace Datos {

// Valor de un elemento CLAVE=valor de una cadena de conexión ODBC (la clave sin
// distinguir mayúsculas; un valor entre llaves se devuelve sin ellas). Vacío si no está,
// o si una llave anterior o la suya no se cierra.
QString ValorCadena(const QString& strCadena, const QString& strClave);

} // namespace Datos
