#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class clsObjetoLocal;
class mdiPrincipal;

// Base de datos incrustada pequeña y conocida, en una carpeta temporal de la prueba.
namespace Fixture {

// Crea la base (y su fichero CORVANA) en strCarpeta y devuelve la ruta principal.
// Datos: ejercicio 2008, instalación 01, unidades 01-02, 03-04 y 05-06; cuatro
// perceptores en 2008 y un pago de 2009; usuario DEMO con clave DEMO y ambos accesos.
QString CrearBase(const QString& strCarpeta);

// Deja el programa como tras entrar el usuario DEMO: la conexión abierta sobre la
// base y las globales del modelo 190, ejercicio 2008, instalación 01.
void AbrirPrograma(const QString& strRuta);

// El objeto de contexto de un anfitrión: ese usuario y esa clave, ejercicio 2008,
// instalación 01, euros.
std::shared_ptr<clsObjetoLocal> ContextoDemo(const QString& strUsuario = QStringLiteral("demo"),
                                             const QString& strClave = QStringLiteral("demo"));

// La ventana principal abierta, o nada.
mdiPrincipal* VentanaPrincipal();

// Cadena de conexión incrustada para una ruta.
QString Cadena(const QString& strRuta);

// Ejecuta una sentencia con valores enlazados en la base (CORVANA adjunta).
void Ejecutar(const QString& strRuta, const QString& strSql, const QVariantList& colValores = {});
// Primera columna de cada fila de una consulta.
QStringList Columna(const QString& strRuta, const QString& strSql, const QVariantList& colValores = {});

} // namespace Fixture
