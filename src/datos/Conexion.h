#pragma once

#include "datos/LecturaFilas.h"
#include "datos/TraductorSql.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>

// Acceso a la base de datos sobre la única conexión del programa: abrir desde una
// cadena de conexión ODBC sin preguntar nada, tiempo de espera de las consultas,
// conjuntos de resultados de sólo lectura y sentencias sin resultado. Cada fallo
// es un clsError con número y descripción.
//
// Una cadena con DRIVER=SQLite3 se atiende dentro del proceso (QSQLITE); cualquier
// otra va tal cual a unixODBC (QODBC). Si el gestor es SQLite, por una vía o por
// la otra, las sentencias pasan por el traductor y el procedimiento de extracción
// se ejecuta en el propio programa.
namespace Datos {

enum class enuTipoResultado { Estatico, Conjunto }; // static y keyset: ambos de sólo lectura

class clsResultado {
public:
    explicit clsResultado(QSqlQuery objConsulta);
    clsResultado(const clsResultado&) = delete;
    clsResultado& operator=(const clsResultado&) = delete;

    bool Fin() const { return !mblnFila; } // fin de los datos (EOF)
    // Valor de una columna de la fila actual, por nombre sin distinguir mayúsculas.
    // Los importes llegan como texto decimal exacto. Sin fila o sin columna: clsError.
    QVariant Campo(const QString& strNombre) const;
    // Para recorrer muchas filas: la posición de una columna se busca una vez
    // (clsError si no está) y después se lee por posición.
    int Columna(const QString& strNombre) const;
    QVariant Campo(int intColumna) const;
    void MoverSiguiente();
    // Número de filas del conjunto; las lee todas la primera vez que se pide.
    long NumeroFilas();
    void Cerrar();

private:
    bool LeerFilaConsulta(QVector<QVariant>& colFila);
    void LeerAdelantada();

    QSqlQuery mobjConsulta;
    QHash<QString, int> mcolColumnas;
    QVector<QVariant> mcolFila;
    std::deque<QVector<QVariant>> mcolPendientes;
    bool mblnFila = false;
    bool mblnAgotada = false;
    long mlngLeidas = 0;
};

// Quien quiera ver cada sentencia que el programa envía, tal como la envía (antes de
// traducirla). Sirve a las pruebas; sin observador no cuesta nada.
using ObservadorSentencias = std::function<void(const QString& strSentencia)>;
void EstablecerObservadorSentencias(ObservadorSentencias fnObservador);

class clsConexion {
public:
    clsConexion();
    ~clsConexion();
    clsConexion(const clsConexion&) = delete;
    clsConexion& operator=(const clsConexion&) = delete;

    void Abrir(const QString& strCadenaConexion);
    void Cerrar();
    bool EstaAbierta() const;

    void EstablecerTiempoEspera(int intSegundos);
    int TiempoEspera() const { return mintTiempoEspera; }
    enuDialecto Dialecto() const { return mintDialecto; }
    // Nombre del gestor según la propia conexión (SQL_DBMS_NAME en ODBC).
    QString Gestor() const { return mstrGestor; }

    // Abre un conjunto de resultados de sólo lectura con ejecución directa.
    std::unique_ptr<clsResultado> AbrirResultado(const QString& strSql,
                                                 enuTipoResultado intTipo = enuTipoResultado::Estatico);
    // Lo mismo con valores enlazados a los marcadores "?" de la sentencia, en orden.
    std::unique_ptr<clsResultado> AbrirResultado(const QString& strSql, const QVariantList& colValores,
                                                 enuTipoResultado intTipo = enuTipoResultado::Estatico);
    // Ejecuta una sentencia (o un lote) sin resultado.
    void Ejecutar(const QString& strSql);
    // Abre una consulta larga para leerla hacia delante, fila a fila, sin guardar nada.
    // En la base incrustada, la llamada al procedimiento de extracción se lee
    // directamente con SQLite, y se puede leer desde otro hilo; lo demás, por Qt SQL
    // en este hilo. Mientras el lector exista la conexión está ocupada.
    std::unique_ptr<clsLectorFilas> AbrirLectura(const QString& strSql);
    // Verdadero mientras haya un lector abierto: el hilo que lo lee usa la misma
    // conexión de SQLite, que no admite dos hilos a la vez, así que entretanto la
    // conexión no ejecuta nada más ni se cierra (clsError).
    bool Ocupada() const { return *mobjLecturas > 0; }

private:
    QSqlQuery EjecutarUna(const QString& strSentencia, bool blnResultado, const QVariantList& colValores = {});
    void AdjuntarCorvana(const QString& strRutaPrincipal);
    [[noreturn]] void LanzarError(const class QSqlError& objError) const;
    void ComprobarLibre() const;

    QString mstrNombre;
    bool mblnOdbc = false;
    enuDialecto mintDialecto = enuDialecto::SqlServer;
    QString mstrGestor;
    int mintTiempoEspera = 0;
    // Cuántos lectores abiertos hay; cada uno guarda una copia y la descuenta al
    // destruirse, aunque la conexión ya no exista.
    std::shared_ptr<int> mobjLecturas = std::make_shared<int>(0);
};

// Entorno de la base de datos: crea las conexiones. El programa usa uno solo,
// sin nombre, usuario ni clave propios; el acceso va en la cadena de conexión.
class clsEntorno {
public:
    // Abre una conexión sin preguntar nada al usuario; clsError si no puede.
    std::unique_ptr<clsConexion> AbrirConexion(const QString& strCadenaConexion) const;
};

} // namespace Datos
