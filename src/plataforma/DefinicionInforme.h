#pragma once

#include "plataforma/MotorImpresion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QPrinter;

// Por dentro del motor de impresión: el fichero de informe leído, el informe
// compuesto con sus datos y su dibujo en páginas.
namespace Plataforma::Motor {

enum class enuEstilo { Normal, Negrita, Titulo, Pequena };
enum class enuAlineacion { Izquierda, Centro, Derecha };

struct Columna {
    int intPeso = 1; // parte del ancho de la página
    enuAlineacion intAlineacion = enuAlineacion::Izquierda;
};

struct Elemento {
    enum class enuTipo { Linea, Filas, Vacio, Raya, Espacio } intTipo = enuTipo::Linea;
    enuEstilo intEstilo = enuEstilo::Normal;
    QString strTipoFila;  // Filas y Vacio: las filas de ese tipo
    QString strPlantilla; // celdas separadas por '|'
    QList<Columna> colColumnas;
};

struct Seccion {
    QString strNombre;
    qint16 intCodigo = 0;
    QList<Elemento> colElementos;
    QList<int> colSubinformes; // índices en Definicion::colSubinformes
};

struct Tabla {
    QString strNombre;
    InicioSesion udtSesion;
};

struct Definicion {
    QString strNombre;
    QString strOrigen;
    QStringList colParametros; // nombres, por posición
    QList<Tabla> colTablas;
    QList<Seccion> colSecciones;
    std::vector<Definicion> colSubinformes;
};

// Lee el fichero de informe; clsError si no existe o no se entiende.
Definicion LeerDefinicion(const QString& strRuta);
// Lo mismo sobre el contenido ya leído; strRuta sólo sirve para los mensajes.
Definicion InterpretarDefinicion(const QByteArray& bytContenido, const QString& strRuta);

struct LineaCompuesta {
    enuEstilo intEstilo = enuEstilo::Normal;
    QList<Columna> colColumnas;
    QStringList colCeldas;
    bool blnRaya = false;
    bool blnEspacio = false;
};

struct Documento {
    QList<LineaCompuesta> colCuerpo;
    QList<LineaCompuesta> colEncabezadoPagina;
    QList<LineaCompuesta> colPiePagina;
};

// Las filas de los datos del informe y de cada subinforme, en el orden de colSubinformes.
Documento Componer(const Definicion& udtInforme, const QStringList& colParametros, const QList<FilaDatos>& colFilas,
                   const QList<QList<FilaDatos>>& colFilasSubinformes);

// Dibuja el documento en la impresora, página a página; devuelve el número de páginas.
int Pintar(const Documento& udtDocumento, QPrinter* objImpresora);

} // namespace Plataforma::Motor
