// El filtro de teclado devuelve 0 o un código que el modo admite; retroceso y
// escape pasan siempre, y un modo desconocido deja la tecla como está.
#include "Comun.h"

#include "validacion/FiltrarTecla.h"

#include <cstring>

namespace {

bool Admitido(qint16 intCodigo, qint16 intModo, qsizetype intLongitud, qsizetype intSeleccion)
{
    const auto Cifra = [&] { return intCodigo >= '0' && intCodigo <= '9'; };
    const auto Mayuscula = [&] { return intCodigo >= 'A' && intCodigo <= 'Z'; };
    switch (intModo) {
    case Principal::intModoCifras:
        return Cifra();
    case Principal::intModoPersona:
        return Mayuscula() || intCodigo == ' ' || intCodigo == '\'' || intCodigo == '_' || intCodigo == 209;
    case Principal::intModoTextoLibre:
        return intCodigo == 13 || (intCodigo >= 32 && intCodigo <= 254 && intCodigo != '\''
                                   && !(intCodigo >= 'a' && intCodigo <= 'z') && intCodigo != 241);
    case Principal::intModoNIF:
        return (Cifra() || Mayuscula()) && (intSeleccion > 0 || intLongitud <= 13);
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    if (intTamano < 8)
        return 0;
    static const qint16 arrModos[] = {Principal::intModoCifras, Principal::intModoPersona,
                                      Principal::intModoTextoLibre, Principal::intModoNIF, 7};
    qint16 intTecla = 0;
    std::memcpy(&intTecla, pDatos, sizeof intTecla);
    const qint16 intModo = arrModos[pDatos[2] % 5];
    const qsizetype intLongitud = pDatos[3] % 40;
    const qsizetype intSeleccion = pDatos[4] % 3 == 0 ? 0 : qMin<qsizetype>(pDatos[4] % 40, intLongitud);

    const qint16 intResultado = Principal::FiltrarCodigo(intTecla, intModo, intLongitud, intSeleccion);
    if (intTecla == 8 || intTecla == 27) {
        EXIGIR(intResultado == intTecla);
    } else if (intModo == 7) {
        EXIGIR(intResultado == intTecla);
    } else {
        EXIGIR(intResultado == 0 || Admitido(intResultado, intModo, intLongitud, intSeleccion));
        // Lo que pasa es la misma tecla, o su mayúscula.
        EXIGIR(intResultado == 0 || intResultado == intTecla || intResultado == intTecla - 32);
    }
    return 0;
}
