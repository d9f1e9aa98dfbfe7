#pragma once

#include <QString>
#include <QtGlobal>

// Comprobación del NIF español y cálculo de sus caracteres de control.
// No cambian mayúsculas ni quitan blancos: quien llama pasa el texto ya en mayúsculas.
namespace Comprobaciones {

// Cierto si el NIF tiene 9 caracteres, su primer carácter es de una forma
// admitida y el noveno es el de control de esa forma. intForma recibe la forma
// (1 a 8) siempre que se llega a comparar el noveno carácter; si no, no cambia.
bool ValidarNIF(const QString& strNIF, qint16& intForma);

// El número que lleva el NIF: las cifras seguidas del principio, o de detrás
// del primer carácter cuando éste no es una cifra.
double ObtenerNumeroNIF(const QString& strNIF);

// Letra de control del NIF de persona (número módulo 23). Un número que no
// cabe en 32 bits lanza clsError(NumeroError::Desbordamiento).
QString CalcularLetraNIF(const QString& strNIF);

// Dígito ("0" a "9") y letra ("J", "A" a "I") de control de una entidad,
// sobre las cifras de las posiciones 2 a 8.
QString CalcularDigitoCIF(const QString& strNIF);
QString CalcularLetraCIF(const QString& strNIF);

} // namespace Comprobaciones
