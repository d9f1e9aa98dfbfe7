// Anfitrión de demostración: hace de aplicación contable. Publica en el bus de
// sesión su objeto de contexto (usuario, clave, ejercicio, instalación), crea
// FISCORA.clsAplicacion por su nombre en el bus, le pasa el objeto y llama a
// Inicializar con la cadena de conexión de la base de demostración. Sigue en
// marcha, atendiendo a su objeto, hasta que Fiscora termina.
//
// Fiscora llama al objeto de contexto mientras atiende Inicializar: la llamada se
// espera atendiendo al bus (BlockWithGui), o las dos partes se esperarían hasta
// agotar el tiempo.
#include "aplicacion/AutomatizacionDBus.h"
#include "plataforma/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFileInfo>

#include <cstdio>
#include <limits>

class clsContextoDemo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Anfitrion.Ejercicio")

public:
    QString mstrUsuario, mstrClave, mstrEjercicio, mstrInstalacion;

public slots:
    Q_SCRIPTABLE QDBusVariant EsTerminal() const { return QDBusVariant(false); }
    Q_SCRIPTABLE QDBusVariant glbstrCodigoUsuario() const { return QDBusVariant(mstrUsuario); }
    Q_SCRIPTABLE QDBusVariant glbstrClaveUsuario() const { return QDBusVariant(mstrClave); }
    Q_SCRIPTABLE QDBusVariant DevuelveEjercicio() const { return QDBusVariant(mstrEjercicio); }
    Q_SCRIPTABLE QDBusVariant DevuelveNumeroInstalacion() const { return QDBusVariant(mstrInstalacion); }
    Q_SCRIPTABLE QDBusVariant DevuelveMonedaBase() const { return QDBusVariant(QStringLiteral("EUR")); }
    Q_SCRIPTABLE QDBusVariant DevuelveValorEuro() const { return QDBusVariant(1); }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fiscora-anfitrion-demo"));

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
    QDBusConnection objBus = QDBusConnection::sessionBus();
    if (!objBus.isConnected()) {
        std::fprintf(stderr, "No hay bus de sesión de D-Bus (pruebe con dbus-run-session).\n");
        return 2;
    }

    clsContextoDemo objContexto;
    objContexto.mstrUsuario = objOpciones.value(optUsuario);
    objContexto.mstrClave = objOpciones.value(optClave);
    objContexto.mstrEjercicio = objOpciones.value(optEjercicio);
    objContexto.mstrInstalacion = objOpciones.value(optInstalacion);
    const QString strRutaContexto = QStringLiteral("/Ejercicio");
    objBus.registerObject(strRutaContexto, &objContexto, QDBusConnection::ExportScriptableSlots);

    // Se vigila a Fiscora desde antes de arrancarlo, para no perder su final.
    QDBusServiceWatcher objVigilante(Automatizacion::ServicioAplicacion, objBus,
                                     QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&objVigilante, &QDBusServiceWatcher::serviceUnregistered, &app, &QCoreApplication::quit);

    // La aplicación contable entra con su propio usuario; Fiscora lo cambia por el suyo.
    const QString strCadena = QStringLiteral("DRIVER=SQLite3;DATABASE=%1;UID=A874;PWD=718").arg(strBase);
    try {
        clsObjetoBus objFiscora(ReferenciaObjeto{Automatizacion::ServicioAplicacion,
                                                 QDBusObjectPath(Automatizacion::RutaAplicacion)});
        objFiscora.EstablecerPropiedad(
            Automatizacion::ServicioAplicacion, QStringLiteral("objEjercicio"),
            QVariant::fromValue(ReferenciaObjeto{objBus.baseService(), QDBusObjectPath(strRutaContexto)}));
        // Inicializar vuelve cuando la ventana está abierta, o tras los mensajes del arranque.
        objFiscora.Llamar(QStringLiteral("Inicializar"), {strCadena}, std::numeric_limits<int>::max());
    } catch (const clsError& objError) {
        std::fprintf(stderr, "Fiscora: %ld %s\n", objError.Numero(), qPrintable(objError.Descripcion()));
        return 1;
    }
    if (!objBus.interface()->isServiceRegistered(Automatizacion::ServicioAplicacion).value())
        return 0;
    return app.exec();
}

#include "main.moc"
