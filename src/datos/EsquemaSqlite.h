#pragma once

#include <QString>

// La base de datos incrustada: un fichero principal y, junto a él, el fichero
// del esquema CORVANA de la aplicación contable, que se adjunta con ese nombre.
namespace Datos {

// fiscora.db -> fiscora.corvana.db (misma carpeta; sin extensión, se añade).
QString RutaFicheroCorvana(const QString& strRutaPrincipal);

// Crea (o completa) los dos ficheros con las tablas del programa y del esquema
// CORVANA, y la configuración por omisión. Lanza clsError si no puede.
void CrearBaseDatosSqlite(const QString& strRutaPrincipal);

// Texto de los guiones de esquema incluidos en el programa.
QString GuionEsquemaFiscal();
QString GuionEsquemaCorvana();

} // namespace Datos
