#pragma once

#include <QString>
#include <QtGlobal>

// Los importes se guardan como céntimos exactos (qint64), sin coma flotante.

// Céntimos del texto decimal con que la base de datos entrega un importe
// ("1234.5600", "-0.5", "12", "1e+15"); acepta también la coma decimal. Más de
// dos decimales se redondean alejándose del cero. Texto no numérico:
// clsError(NumeroError::TiposNoCoinciden); fuera de qint64: NumeroError::Desbordamiento.
qint64 CentimosDesdeTexto(const QString& strTexto);

// El importe con el formato "###########0.00": al menos una cifra entera, coma
// decimal, dos decimales y sin separador de miles (-1234,56; 0,05).
QString TextoImporte(qint64 curCentimos);
