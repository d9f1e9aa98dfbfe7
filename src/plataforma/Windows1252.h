#pragma once

#include <QChar>
#include <QString>

// La página de códigos Windows-1252 de los sistemas en español: los ficheros,
// los filtros de teclado y las mayúsculas del programa razonan sobre sus códigos
// (0 a 255) aunque QString guarde los caracteres como puntos de Unicode.
namespace Plataforma {

// Código Windows-1252 del carácter, o -1 si la página no lo tiene. Los
// caracteres de control C1 (U+0080 a U+009F) dan su propio valor, como hace
// Windows con ellos.
int CodigoWindows1252(QChar chrCaracter);

// Carácter del código 0 a 255 (U+FFFD fuera de ese intervalo). Las cinco
// posiciones sin asignar (129, 141, 143, 144, 157) dan el control C1 del mismo valor.
QChar CaracterWindows1252(int intCodigo);

// Mayúscula dentro de la página: a-z, las minúsculas acentuadas de 224 a 254
// (salvo ÷), š, œ, ž y ÿ. Los demás caracteres de la página no cambian (µ, ß);
// los que están fuera de ella siguen la mayúscula de Unicode de un solo carácter.
QChar MayusculaWindows1252(QChar chrCaracter);
QString MayusculasWindows1252(QString strTexto);

} // namespace Plataforma
