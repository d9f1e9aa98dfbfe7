#pragma once

#include "plataforma/MotorImpresion.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Módulo Informes: lo que la impresión de declaraciones pide al motor de impresión.
namespace Informes {

// Servidor con el que el informe inicia sesión: el origen de datos de los informes.
inline const QString ServidorInformes = QStringLiteral("InformesCorvana");

// Ruta del fichero de informe, en la carpeta Informes junto al programa.
QString RutaInforme();

// Valor de un elemento CLAVE=valor de gstrCadenaConexion. La clave se busca tal
// cual, distinguiendo mayúsculas; si no está, texto vacío.
QString ValorCadenaConexion(const QString& strNombre);
// Lo mismo sobre una cadena dada (función pura).
QString ValorCadenaConexion(const QString& strCadena, const QString& strNombre);

// Da el inicio de sesión a cada subinforme del trabajo; true si todos lo aceptaron.
// Un subinforme que falla no detiene el recorrido.
bool ConectarSubinformes(qint16 intTrabajo, const QString& strServidor, const QString& strBaseDatos,
                         const QString& strUsuario, const QString& strClave);

// Los quince parámetros del informe, por posición. strUOS y strTiposPago tal como
// los guarda clsFiscal (con los apóstrofos duplicados).
QStringList ParametrosInforme(const QString& strModelo, const QString& strEjercicio, const QString& strUOS,
                              const QString& strTiposPago, qint64 lngDeclaracion);

} // namespace Informes
