#pragma once

#include <QString>

namespace Principal {

// Un valor como campo de ancho fijo del fichero del modelo 190.
// strTipo: "N" numérico (sin comas decimales, relleno a la izquierda), "AI" texto
// alineado a la izquierda, "AD" texto alineado a la derecha; otro tipo devuelve
// el valor tal cual. strModo: "F" (fichero) o "D"; con "D" sólo se trata "N".
// Sólo se usa el primer carácter de strRelleno; en "AI" y "AD" vacío es no rellenar.
// Nunca corta: un valor más ancho que intLongitud, o "N" con relleno vacío y
// valor más corto, lanza clsError(NumeroError::ArgumentoNoValido).
QString FormatearCampo(const QString& strTipo, const QString& strValor, int intLongitud,
                       const QString& strRelleno, const QString& strModo);

// Un nombre reducido a lo que puede llevar el fichero: mayúsculas sin tilde,
// cifras, blanco, Ç, Ñ y algunos signos. Los caracteres que no son de
// Windows-1252 se dejan (sólo pasan a mayúscula).
QString QuitarAcentos(const QString& strTexto);

} // namespace Principal
