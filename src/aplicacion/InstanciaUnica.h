#pragma once

#include <QString>

// Reconoce otra copia del programa en marcha, de cualquier proceso del usuario:
// un fichero de bloqueo en la carpeta de ejecución del usuario. El bloqueo de un
// proceso que ya no existe no cuenta.
namespace Principal {

// Toma el bloqueo para este proceso hasta que termine. Falso si lo tiene otro
// proceso vivo. Si este proceso ya lo tiene, verdadero.
bool TomarInstanciaUnica();

QString RutaBloqueoInstancia();

} // namespace Principal
