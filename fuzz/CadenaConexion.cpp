// ValorCadenaConexion: el valor es un trozo de la cadena que sigue a un "=" y no
// lleva ";"; un nombre que no está da vacío.
#include "Comun.h"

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
    return 0;
}
