// Las dos lecturas de la cadena de conexión. ValorCadenaConexion (la del informe):
// un trozo de la cadena que sigue a un "=" y no lleva ";", o vacío si el nombre no
// está. ValorCadena (la de la conexión): un valor sin llaves es un trozo sin ";";
// sin llave de cierre ningún valor lleva ";" (se llevaría el resto, clave incluida).
#include "Comun.h"

#include "datos/CadenaConexion.h"
#include "informes/Informes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    const QStringList colPartes = Fuzz::Partes(pDatos, intTamano, 2);
    const QString& strCadena = colPartes.at(0);
    const QString& strNombre = colPartes.at(1);

    const QString strValor = Informes::ValorCadenaConexion(strCadena, strNombre);
    EXIGIR(!strValor.contains(QLatin1Char(';')));
    if (!strValor.isEmpty()) {
        EXIGIR(strCadena.contains(strNombre));
        EXIGIR(strCadena.contains(QLatin1Char('=') + strValor));
    }
    if (strNombre.isEmpty() || !strCadena.contains(strNombre))
        EXIGIR(strValor.isEmpty());

    const QString strElemento = Datos::ValorCadena(strCadena, strNombre);
    EXIGIR(strElemento.isEmpty() || strCadena.contains(strElemento));
    if (!strElemento.contains(QLatin1Char('{')) && !strElemento.contains(QLatin1Char('}')))
        EXIGIR(!strElemento.contains(QLatin1Char(';')) || strCadena.contains(QLatin1Char('{') + strElemento + QLatin1Char('}')));
    // Sin ninguna llave de cierre no hay valor que pueda llevar un ";".
    if (!strCadena.contains(QLatin1Char('}')))
        EXIGIR(!strElemento.contains(QLatin1Char(';')));
    return 0;
}
