// El lector de ficheros de informe: un fichero cualquiera se lee o da clsError,
// nunca otra cosa; lo leído tiene nombre y cada subinforme también.
#include "Comun.h"

#include "plataforma/DefinicionInforme.h"
#include "plataforma/Error.h"

namespace {

void Comprobar(const Plataforma::Motor::Definicion& udtInforme, int intNivel)
{
    EXIGIR(intNivel < 8);
    for (const auto& udtSeccion : udtInforme.colSecciones) {
        for (int intIndice : udtSeccion.colSubinformes)
            EXIGIR(intIndice >= 0 && size_t(intIndice) < udtInforme.colSubinformes.size());
    }
    for (const auto& udtSubinforme : udtInforme.colSubinformes)
        Comprobar(udtSubinforme, intNivel + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    const QByteArray bytContenido(reinterpret_cast<const char*>(pDatos), qsizetype(intTamano));
    try {
        const auto udtInforme = Plataforma::Motor::InterpretarDefinicion(bytContenido, QStringLiteral("fuzz.rpt"));
        Comprobar(udtInforme, 0);
    } catch (const clsError&) {
    }
    return 0;
}
