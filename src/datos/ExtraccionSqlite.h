#pragma once

#include <QSqlQuery>
#include <QStringList>

class QSqlDatabase;

// El procedimiento de extracción de datos fiscales en la base incrustada, con el
// mismo contrato que el procedimiento almacenado de SQL Server:
//  modo "0": una fila por perceptor (NIF, clave y subclave) de la selección;
//  modo "1": una fila con NRegistros, Total_Percepcion_Integra y Total_Retenido;
//  modo "2": graba la declaración y devuelve una fila con resultado (-1 si falla).
// Todos los valores van enlazados; las listas de unidades y tipos se separan en valores.
namespace Datos {

inline constexpr const char* NombreProcedimientoExtraccion = "sp_ExtraccionDatosFiscales";

// Ejecuta la llamada con sus 14 argumentos y deja la consulta antes de su primera fila.
// Lanza clsError si los argumentos no son 14 o la base falla.
QSqlQuery EjecutarExtraccionSqlite(QSqlDatabase& objBase, const QStringList& colArgumentos);

} // namespace Datos
