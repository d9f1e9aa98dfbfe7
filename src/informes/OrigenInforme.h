#pragma once

#include "plataforma/MotorImpresion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Datos {
class clsConexion;
}

// El origen de datos del informe de declaraciones, sp_InformeDeclaracion: una fila
// por cosa que se imprime, con su tipo en strTipoFila:
//   P  el presentador de una declaración grabada (ninguna en una generación en curso)
//   U  cada unidad organizativa; G  cada tipo de pago; L  cada línea de perceptor
//   T  una fila con el número de líneas y los totales
// Con el parámetro 14 mayor que 0 lee la declaración grabada; con 0, la selección
// de los parámetros 3 (unidades) y 4 (tipos de pago) del ejercicio del parámetro 1.
namespace Informes {

inline const QString OrigenDeclaracion = QStringLiteral("sp_InformeDeclaracion");

// Cadena de conexión del inicio de sesión del informe: si la base de datos nombra
// un fichero, la base incrustada; si no, la fuente ODBC del servidor.
QString CadenaConexionInforme(const Plataforma::Motor::InicioSesion& udtSesion);

// Filas del informe sobre una conexión abierta; clsError si falla.
QList<Plataforma::Motor::FilaDatos> FilasInforme(Datos::clsConexion& objConexion, const QStringList& colParametros);

// El origen que usa el motor: abre su propia conexión con el inicio de sesión.
QList<Plataforma::Motor::FilaDatos> EjecutarOrigen(const QString& strOrigen, const QStringList& colParametros,
                                                   const Plataforma::Motor::InicioSesion& udtSesion);

// Importe para leer: miles con punto, coma decimal y al menos una cifra entera.
QString ImporteInforme(qint64 curCentimos);

} // namespace Informes
