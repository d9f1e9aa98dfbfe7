// fiscora-datos-demo: crea la base de datos SQLite de demostración (--demo) o una
// de volumen para medir tiempos (--perceptores N). No escribe claves en la salida.

#include "DatosDemo.h"

#include "datos/EsquemaSqlite.h"
#include "plataforma/Error.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

void MostrarUso(QTextStream& objSalida)
{
    objSalida << "Uso: fiscora-datos-demo --demo <fichero>\n"
                 "     fiscora-datos-demo --perceptores <N> <fichero>\n"
                 "Crea <fichero> y su compañero CORVANA; no sobrescribe ficheros que ya existan.\n";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication objAplicacion(argc, argv);
    const QStringList colArgumentos = QCoreApplication::arguments().mid(1);
    QTextStream objSalida(stdout);
    QTextStream objErrores(stderr);

    QString strRuta;
    qint64 lngPerceptores = 0;
    if (colArgumentos.size() == 2 && colArgumentos.at(0) == QLatin1String("--demo")) {
        strRuta = colArgumentos.at(1);
    } else if (colArgumentos.size() == 3 && colArgumentos.at(0) == QLatin1String("--perceptores")) {
        bool blnNumero = false;
        lngPerceptores = colArgumentos.at(1).toLongLong(&blnNumero);
        if (!blnNumero || lngPerceptores < 1 || lngPerceptores > DatosDemo::glngMaximoPerceptores) {
            objErrores << "El número de perceptores ha de ser un entero entre 1 y "
                       << DatosDemo::glngMaximoPerceptores << ".\n";
            return 2;
        }
        strRuta = colArgumentos.at(2);
    } else {
        MostrarUso(objErrores);
        return 2;
    }

    try {
        const DatosDemo::Resumen udtResumen = lngPerceptores > 0
                                                  ? DatosDemo::CrearBaseVolumen(strRuta, lngPerceptores)
                                                  : DatosDemo::CrearBaseDemo(strRuta);
        objSalida << "Base de datos creada: " << strRuta << " y " << Datos::RutaFicheroCorvana(strRuta)
                  << "\n" << udtResumen.lngPerceptores << " perceptores, " << udtResumen.lngPagos << " pagos.\n";
        return 0;
    } catch (const clsError& objError) {
        objErrores << objError.Descripcion() << "\n";
        return 1;
    }
}
