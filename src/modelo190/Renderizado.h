#pragma once

#include <QString>
#include <QtGlobal>

// Los números tal como se muestran al usuario, con las convenciones españolas
// ("." entre millares, "," antes de los decimales), escritos a mano sobre
// céntimos exactos: no dependen de la configuración regional de la máquina.
// Cada cifra "#" sólo aparece si hace falta: una parte entera cero no se escribe.

// "###,###,###,###.00": 1234567,50 da 1.234.567,50; 0,25 da ,25.
QString FormatoMilesDecimales(qint64 curCentimos);

// "###,###,###,###": redondeado a entero y agrupado; 1234 da 1.234, 0 da "".
QString FormatoMiles(qint64 curCentimos);

// "#########": redondeado a entero, sólo cifras; 0 da "".
QString FormatoEntero(qint64 curCentimos);

// "############.00": sin agrupar, coma y dos decimales; 0,25 da ,25.
QString FormatoDecimales(qint64 curCentimos);

// Céntimos de un número tal como se mostró ("1.234.567,50", ",25", "1.234"):
// los puntos de millar se descartan y la coma es la decimal. Un texto vacío o de
// blancos vale 0. Texto no numérico: clsError(NumeroError::TiposNoCoinciden).
qint64 CentimosDesdeTextoMostrado(const QString& strTexto);
