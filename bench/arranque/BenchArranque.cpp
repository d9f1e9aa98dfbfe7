// Arranque: de Inicializar a la ventana principal mostrada, sobre una base de
// demostración. Uso: bench_arranque <fichero.db> [opciones de Google Benchmark]
#include "aplicacion/Principal.h"
#include "aplicacion/clsAplicacion.h"
#include "aplicacion/mdiPrincipal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {

QString gstrBase;

void Arranque(benchmark::State& objEstado)
{
    auto objContexto = std::make_shared<clsObjetoLocal>();
    objContexto->Establecer(QStringLiteral("EsTerminal"), false);
    objContexto->Establecer(QStringLiteral("glbstrCodigoUsuario"), QStringLiteral("demo"));
    objContexto->Establecer(QStringLiteral("glbstrClaveUsuario"), QStringLiteral("demo"));
    objContexto->Establecer(QStringLiteral("DevuelveEjercicio"), QStringLiteral("2008"));
    objContexto->Establecer(QStringLiteral("DevuelveNumeroInstalacion"), QStringLiteral("01"));
    objContexto->Establecer(QStringLiteral("DevuelveMonedaBase"), QStringLiteral("EUR"));
    objContexto->Establecer(QStringLiteral("DevuelveValorEuro"), 1);
    for (auto _ : objEstado) {
        QString strCadena = QStringLiteral("DRIVER=SQLite3;DATABASE=%1;UID=A874;PWD=718").arg(gstrBase);
        clsAplicacion objAplicacion;
        objAplicacion.objEjercicio = objContexto;
        objAplicacion.Inicializar(strCadena);
        QApplication::processEvents(); // la ventana llega a pintarse
        objEstado.PauseTiming();
        if (!Principal::gblnAcceso190) {
            objEstado.SkipWithError("el usuario de demostración no entró");
            break;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent())
                w->deleteLater();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Principal::ReiniciarGlobales();
        objEstado.ResumeTiming();
    }
}
BENCHMARK(Arranque)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Uso: %s <base de demostración> [opciones]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    gstrBase = QString::fromLocal8Bit(argv[1]);
    int intArgumentos = argc - 1;
    argv[1] = argv[0];
    benchmark::Initialize(&intArgumentos, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
