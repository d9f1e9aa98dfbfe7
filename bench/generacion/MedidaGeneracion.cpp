// Lo que hace "Generar Fichero", sin ventanas: el modo "0" por la capa de datos
// sobre la base incrustada, los perceptores, los registros y la escritura atómica.
// Llama a las operaciones del propio programa.
// Uso: bench_generacion <base.db> <fichero de salida>
// Escribe una línea: perceptores, segundos de carga, de escritura y en total, y la
// memoria máxima del proceso en MiB.
#include "aplicacion/Principal.h"
#include "datos/Conexion.h"
#include "modelo190/clsFiscal.h"
#include "plataforma/Error.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

class MedidaGeneracion {
public:
    static int Ejecutar(const QString& strBase, const QString& strSalida)
    {
        using namespace Principal;
        grdoConexion = std::make_unique<Datos::clsConexion>();
        grdoConexion->Abrir(QStringLiteral("DRIVER=SQLite3;DATABASE=") + strBase);
        gstrModelo = QStringLiteral("190");
        gstrEjercicio = QStringLiteral("2008");
        gstrCodigoUsuario = AnchoFijo(QStringLiteral("DEMO"), 8);

        clsFiscal objFiscal;
        // Todas las unidades de la instalación 01, como si se hubieran elegido.
        auto rdoUnidades = grdoConexion->AbrirResultado(QStringLiteral(
            "Select strCodigoCaja + strCodigoUOrganizativa cuo from tbUnidadesOrganizativas "
            "where strNumeroInstalacion='01' AND strEjercicio='2008'"));
        QStringList colUnidades;
        for (; !rdoUnidades->Fin(); rdoUnidades->MoverSiguiente())
            colUnidades.append(QStringLiteral("''") + rdoUnidades->Campo(QStringLiteral("cuo")).toString() + QStringLiteral("''"));
        rdoUnidades->Cerrar();
        objFiscal.mstrUOS = colUnidades.join(QLatin1Char(','));
        objFiscal.mstrTiposPago = QStringLiteral("''A'', ''J'', ''D''");
        objFiscal.mudtDeclarante.strNIF = QStringLiteral("P2816600C");
        objFiscal.mudtDeclarante.strNombre = QStringLiteral("AYUNTAMIENTO DE DEMOSTRACION");

        QElapsedTimer objReloj;
        objReloj.start();
        if (!objFiscal.CargarPerceptores())
            return 1;
        const double dblCarga = objReloj.nsecsElapsed() / 1e9;
        objFiscal.EscribirFichero(strSalida);
        const double dblTotal = objReloj.nsecsElapsed() / 1e9;

        rusage udtUso{};
        getrusage(RUSAGE_SELF, &udtUso);
        std::printf("%zu %.3f %.3f %.3f %.1f\n", objFiscal.marrPerceptores.size(), dblCarga, dblTotal - dblCarga,
                    dblTotal, udtUso.ru_maxrss / 1024.0);
        return 0;
    }
};

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "Uso: %s <base.db> <fichero de salida>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv); // los mensajes, si los hay, pasan por la interfaz
    try {
        return MedidaGeneracion::Ejecutar(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const clsError& objError) {
        std::fprintf(stderr, "%ld %s\n", objError.Numero(), qPrintable(objError.Descripcion()));
        return 1;
    }
}
