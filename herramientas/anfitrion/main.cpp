// Anfitrión de demostración: hace de aplicación contable. Tiene el objeto de
// contexto (usuario, clave, ejercicio, instalación) y arranca Fiscora con la
// cadena de conexión de la base de demostración.
#include "aplicacion/clsAplicacion.h"
#include "aplicacion/mdiPrincipal.h"
#include "OperacionesDemo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fiscora"));

    QCommandLineParser objOpciones;
    objOpciones.setApplicationDescription(QStringLiteral("Anfitrión de demostración de Fiscora"));
    objOpciones.addHelpOption();
    const QCommandLineOption optBase(QStringLiteral("base-datos"), QStringLiteral("Base de datos SQLite."),
                                     QStringLiteral("fichero"));
    const QCommandLineOption optUsuario(QStringLiteral("usuario"), QStringLiteral("Código de usuario."),
                                        QStringLiteral("código"), QStringLiteral("demo"));
    const QCommandLineOption optClave(QStringLiteral("clave"), QStringLiteral("Clave del usuario."),
                                      QStringLiteral("clave"), QStringLiteral("demo"));
    const QCommandLineOption optEjercicio(QStringLiteral("ejercicio"), QStringLiteral("Ejercicio fiscal."),
                                          QStringLiteral("año"), QStringLiteral("2008"));
    const QCommandLineOption optInstalacion(QStringLiteral("instalacion"), QStringLiteral("Número de instalación."),
                                            QStringLiteral("número"), QStringLiteral("01"));
    objOpciones.addOptions({optBase, optUsuario, optClave, optEjercicio, optInstalacion});
    objOpciones.process(app);

    const QString strBase = objOpciones.value(optBase);
    if (strBase.isEmpty() || !QFileInfo(strBase).isFile()) {
        std::fprintf(stderr, "Falta la base de datos de demostración: %s\n", qPrintable(strBase));
        return 2;
    }

    auto objContexto = std::make_shared<clsObjetoLocal>();
    objContexto->Establecer(QStringLiteral("EsTerminal"), false);
    objContexto->Establecer(QStringLiteral("glbstrCodigoUsuario"), objOpciones.value(optUsuario));
    objContexto->Establecer(QStringLiteral("glbstrClaveUsuario"), objOpciones.value(optClave));
    objContexto->Establecer(QStringLiteral("DevuelveEjercicio"), objOpciones.value(optEjercicio));
    objContexto->Establecer(QStringLiteral("DevuelveNumeroInstalacion"), objOpciones.value(optInstalacion));
    objContexto->Establecer(QStringLiteral("DevuelveMonedaBase"), QStringLiteral("EUR"));
    objContexto->Establecer(QStringLiteral("DevuelveValorEuro"), 1);

    InstalarOperacionesDemo();

    // La aplicación contable entra con su propio usuario; Fiscora lo cambia por el suyo.
    QString strCadena = QStringLiteral("DRIVER=SQLite3;DATABASE=%1;UID=A874;PWD=718").arg(strBase);
    {
        clsAplicacion objAplicacion;
        objAplicacion.objEjercicio = objContexto;
        objAplicacion.Inicializar(strCadena);
    }
    if (QApplication::topLevelWidgets().isEmpty())
        return 1;
    return app.exec();
}
