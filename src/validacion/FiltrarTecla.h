#pragma once

#include <QtGlobal>

class QWidget;

namespace Principal {

// Modos de los filtros de teclado.
inline constexpr qint16 intModoCifras = 0;     // sólo cifras
inline constexpr qint16 intModoPersona = 3;    // nombre de persona, en mayúsculas
inline constexpr qint16 intModoTextoLibre = 16; // texto libre en mayúsculas
inline constexpr qint16 intModoNIF = 23;       // identificador fiscal

// La decisión del filtro, sin pitido: el código (Windows-1252) que recibe el
// control, o 0 si la tecla se rechaza. 8 (retroceso) y 27 (escape) pasan en todos
// los modos; un modo desconocido deja pasar la tecla sin cambios.
qint16 FiltrarCodigo(qint16 intTecla, qint16 intModo, qsizetype intLongitudTexto,
                     qsizetype intLongitudSeleccion);

// Filtro de la pulsación de una tecla: lee el texto y la selección del control
// (un QLineEdit, o el editor QLineEdit abierto en una vista de elementos), deja
// en intTecla el código que ha de recibir el control y, si la rechaza, la pone
// a 0 y suena el pitido.
void FiltrarTecla(QWidget* ctlControl, qint16& intTecla, qint16 intModo);

// Pone el filtro del modo en el control con un filtro de eventos hijo suyo. Las
// teclas que escriben un carácter, y retroceso, escape e intro, pasan por
// FiltrarTecla; el carácter que devuelve se escribe en lugar del pulsado. Las
// demás (flechas, Supr, Tab, atajos con Ctrl) no se tocan. En un QLineEdit, lo
// pegado (Ctrl+V, Mayús+Insert, menú contextual, botón central) y lo que llega
// de un método de entrada pasa carácter a carácter por el mismo filtro; soltar
// texto arrastrado no se admite.
void InstalarFiltroTecla(QWidget* ctlControl, qint16 intModo);

} // namespace Principal
