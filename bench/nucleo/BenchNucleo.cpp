// Velocidad de las funciones puras del fichero: formato de campos, limpieza de
// nombres, los dos registros y la comprobación del NIF (elementos por segundo).
#include "modelo190/Formato.h"
#include "modelo190/Registros.h"
#include "validacion/Comprobaciones.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

const QStringList gcolNombres = {
    QStringLiteral("Gómez Peña, Ana María"), QStringLiteral("Hermanos O'Neill, S.L."),
    QStringLiteral("Müller (Ärzte) & Cía."), QStringLiteral("Construcciones y Contratas del Mediterráneo Sociedad Anónima"),
    QStringLiteral("Ruiz"), QStringLiteral("Fundación Çelik para la Cultura")};

void FormatearCampoNumerico(benchmark::State& objEstado)
{
    const QString strTipo = QStringLiteral("N"), strValor = QStringLiteral("1234,56"), strRelleno = QStringLiteral("0"),
                  strModo = QStringLiteral("F");
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(Principal::FormatearCampo(strTipo, strValor, 13, strRelleno, strModo));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(FormatearCampoNumerico);

void FormatearCampoTexto(benchmark::State& objEstado)
{
    const QString strTipo = QStringLiteral("AI"), strValor = QStringLiteral("garcía lópez, josé"),
                  strRelleno = QStringLiteral(" "), strModo = QStringLiteral("F");
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(Principal::FormatearCampo(strTipo, strValor, 40, strRelleno, strModo));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(FormatearCampoTexto);

void QuitarAcentos(benchmark::State& objEstado)
{
    qsizetype i = 0;
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(Principal::QuitarAcentos(gcolNombres.at(i++ % gcolNombres.size())));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(QuitarAcentos);

RegistroDeclarante Declarante()
{
    RegistroDeclarante udtDeclarante;
    udtDeclarante.strNIF = QStringLiteral("P2816600C");
    udtDeclarante.strNombre = QStringLiteral("AYUNTAMIENTO DE EJEMPLO");
    udtDeclarante.strSoporte = QStringLiteral("T");
    udtDeclarante.strNumeroPercepciones = QStringLiteral("000001000");
    return udtDeclarante;
}

void RegistroDeclaranteCompleto(benchmark::State& objEstado)
{
    const RegistroDeclarante udtDeclarante = Declarante();
    const QString strEjercicio = QStringLiteral("2008");
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(ConstruirRegistroDeclarante(udtDeclarante, strEjercicio));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(RegistroDeclaranteCompleto);

void RegistroPerceptorCompleto(benchmark::State& objEstado)
{
    const RegistroDeclarante udtDeclarante = Declarante();
    const RegistroPerceptor udtPerceptor =
        CrearRegistroPerceptor(QStringLiteral("12345678Z"), QStringLiteral("Gómez Peña, Ana"), QStringLiteral("28079"),
                               QStringLiteral("A"), QString(), -123456, 18518);
    const QString strEjercicio = QStringLiteral("2008");
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(ConstruirRegistroPerceptor(udtDeclarante, udtPerceptor, strEjercicio));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(RegistroPerceptorCompleto);

// Lo que hace la carga por cada fila: limpiar el nombre y llenar el perceptor.
void CrearPerceptorDesdeFila(benchmark::State& objEstado)
{
    qsizetype i = 0;
    for (auto _ : objEstado)
        benchmark::DoNotOptimize(CrearRegistroPerceptor(QStringLiteral("ES12345678Z"), gcolNombres.at(i++ % gcolNombres.size()),
                                                        QStringLiteral("28079"), QStringLiteral("G"), QStringLiteral("01"),
                                                        123456, 18518));
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(CrearPerceptorDesdeFila);

void ValidarNIF(benchmark::State& objEstado)
{
    const QStringList colNifs = {QStringLiteral("12345678Z"), QStringLiteral("X1234567L"), QStringLiteral("B12345674"),
                                 QStringLiteral("S1234567D"), QStringLiteral("Y1234567X")};
    qsizetype i = 0;
    for (auto _ : objEstado) {
        qint16 intForma = 0;
        benchmark::DoNotOptimize(Comprobaciones::ValidarNIF(colNifs.at(i++ % colNifs.size()), intForma));
    }
    objEstado.SetItemsProcessed(objEstado.iterations());
}
BENCHMARK(ValidarNIF);

} // namespace

BENCHMARK_MAIN();
