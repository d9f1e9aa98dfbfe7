// Los dos registros del fichero: siempre 500 caracteres, o clsError si un importe
// no cabe; el tipo de registro y el modelo en su sitio.
#include "Comun.h"

#include "modelo190/Registros.h"
#include "plataforma/Error.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    if (intTamano < 16)
        return 0;
    qint64 curIntegra = 0;
    qint64 curRetenido = 0;
    std::memcpy(&curIntegra, pDatos, 8);
    std::memcpy(&curRetenido, pDatos + 8, 8);
    const QStringList colTextos = Fuzz::Partes(pDatos + 16, intTamano - 16, 18);

    RegistroDeclarante udtDeclarante;
    udtDeclarante.strNIF = colTextos.at(0);
    udtDeclarante.strNombre = colTextos.at(1);
    udtDeclarante.strSoporte = colTextos.at(2);
    udtDeclarante.strTelefono = colTextos.at(3);
    udtDeclarante.strContacto = colTextos.at(4);
    udtDeclarante.strNumeroJustificante = colTextos.at(5);
    udtDeclarante.strComplementaria = colTextos.at(6);
    udtDeclarante.strSustitutiva = colTextos.at(7);
    udtDeclarante.strJustificanteAnterior = colTextos.at(8);
    udtDeclarante.strNumeroPercepciones = colTextos.at(9);
    udtDeclarante.strImportePercepciones = colTextos.at(10);
    udtDeclarante.strImporteRetenciones = colTextos.at(11);
    const QString strEjercicio = colTextos.at(12);

    const QString strTipo1 = ConstruirRegistroDeclarante(udtDeclarante, strEjercicio);
    EXIGIR(strTipo1.size() == 500);
    EXIGIR(strTipo1.startsWith(QLatin1String("1190")));

    try {
        const RegistroPerceptor udtPerceptor = CrearRegistroPerceptor(
            colTextos.at(13), colTextos.at(14), colTextos.at(15), colTextos.at(16), colTextos.at(17),
            curIntegra, curRetenido);
        const QString strTipo2 = ConstruirRegistroPerceptor(udtDeclarante, udtPerceptor, strEjercicio);
        EXIGIR(strTipo2.size() == 500);
        EXIGIR(strTipo2.startsWith(QLatin1String("2190")));
    } catch (const clsError& objError) {
        EXIGIR(objError.Numero() == NumeroError::ArgumentoNoValido);
    }
    return 0;
}
