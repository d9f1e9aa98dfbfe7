/*
 * Runs the real application in its own process, started by a private D-Bus session daemon as a
 * host would start it, and checks that a password stored in its INI configuration never leaks.
 * HOME, the XDG directories and TMPDIR all point into one temporary directory, so everything the
 * daemon and the application write lands there. The test serves a host context object on the bus
 * and passes it to the application as objEjercicio. It then calls Inicializar, kills the
 * application by PID and stops the daemon. Finally it searches the combined output, and every file
 * under the temporary home except the configuration, for the secret.
 */
#include "BaseFixture.h"

#include "aplicacion/AutomatizacionDBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QByteArray Secreto = "Secreto-Fiscora-7391";

// Looks for the secret case-insensitively as single bytes, and case-sensitively as UTF-16 little-
// and big-endian; for example, "Se" is also sought as S,0,e,0 and 0,S,0,e.
bool LlevaSecreto(const QByteArray& bytDatos)
{
    QByteArray bytUtf16Le, bytUtf16Be;
    for (const char chrByte : Secreto) {
        bytUtf16Le += chrByte;
        bytUtf16Le += '\0';
        bytUtf16Be += '\0';
        bytUtf16Be += chrByte;
    }
    return bytDatos.toLower().contains(Secreto.toLower()) || bytDatos.contains(bytUtf16Le)
           || bytDatos.contains(bytUtf16Be);
}

} // namespace

// El objeto de contexto de un anfitrión, servido por la propia prueba.
class clsContextoSecretos : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Anfitrion.Ejercicio")

public slots:
    // Each value is wrapped in QDBusVariant so the caller receives a variant. Only these
    // Q_SCRIPTABLE slots are exported, because registration uses ExportScriptableSlots.
    Q_SCRIPTABLE QDBusVariant EsTerminal() const { return QDBusVariant(false); }
    Q_SCRIPTABLE QDBusVariant glbstrCodigoUsuario() const { return QDBusVariant(QStringLiteral("demo")); }
    Q_SCRIPTABLE QDBusVariant glbstrClaveUsuario() const { return QDBusVariant(QStringLiteral("demo")); }
    Q_SCRIPTABLE QDBusVariant DevuelveEjercicio() const { return QDBusVariant(QStringLiteral("2008")); }
    Q_SCRIPTABLE QDBusVariant DevuelveNumeroInstalacion() const { return QDBusVariant(QStringLiteral("01")); }
    Q_SCRIPTABLE QDBusVariant DevuelveMonedaBase() const { return QDBusVariant(QStringLiteral("EUR")); }
    Q_SCRIPTABLE QDBusVariant DevuelveValorEuro() const { return QDBusVariant(1); }
};

// El programa de verdad, en su propio proceso, arrancado por el bus como lo
// arranca un anfitrión: lo que escribe en su salida y lo que deja en disco no
// lleva la clave que la configuración pone en su cadena de conexión.
class PruebaSecretosProcesos : public QObject {
    Q_OBJECT

    QTemporaryDir mdirPersonal;
    QProcess mprcBus;
    clsContextoSecretos mobjContexto;

    QString Personal(const QString& strRuta) const { return mdirPersonal.filePath(strRuta); }

private slots:
    void ArranqueEnOtroProceso()
    {
        QVERIFY(mdirPersonal.isValid());
        for (const char* strCarpeta : {"run", "tmp", "datos", ".config"})
            QVERIFY(QDir().mkpath(Personal(QLatin1String(strCarpeta))));
        // The XDG base directory rules expect the runtime directory to be accessible only by its
        // owner.
        QFile::setPermissions(Personal(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString strBase = Fixture::CrearBase(Personal(QStringLiteral("datos")));
        const QString strConfiguracion = Personal(QStringLiteral(".config/Fiscora/Fiscora.ini"));
        {
            QSettings objConfiguracion(strConfiguracion, QSettings::IniFormat);
            // The inner scope destroys the QSettings object, which writes the file before the
            // daemon or the application start.
            objConfiguracion.setValue(QStringLiteral("Conexion/ClavePrograma"), QByteArray("PWD=") + Secreto);
        }

        QProcessEnvironment objEntorno = QProcessEnvironment::systemEnvironment();
        objEntorno.insert(QStringLiteral("HOME"), mdirPersonal.path());
        objEntorno.insert(QStringLiteral("XDG_CONFIG_HOME"), Personal(QStringLiteral(".config")));
        objEntorno.insert(QStringLiteral("XDG_CACHE_HOME"), Personal(QStringLiteral(".cache")));
        objEntorno.insert(QStringLiteral("XDG_DATA_HOME"), Personal(QStringLiteral(".local/share")));
        objEntorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), Personal(QStringLiteral("run")));
        objEntorno.insert(QStringLiteral("TMPDIR"), Personal(QStringLiteral("tmp")));
        // The session daemon looks for its service activation files under the XDG data
        // directories, so the build's servicios directory comes first.
        objEntorno.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(FISCORA_BUILD "/servicios:/usr/share"));
        // With the offscreen platform and no DISPLAY, the application can open its main window
        // without a display server.
        objEntorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        objEntorno.remove(QStringLiteral("DISPLAY"));
        // Si la prueba muere, el bus muere con ella.
        mprcBus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        mprcBus.setProcessEnvironment(objEntorno);
        mprcBus.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        // Because of --print-address, the first line the daemon writes is its bus address.
        QVERIFY(mprcBus.waitForReadyRead(20000));
        const QString strDireccion = QString::fromUtf8(mprcBus.readLine().trimmed());
        // A partir de aquí, lo que escriban el bus y los programas que arranca.
        QByteArray bytSalida;
        // These handlers are connected only after the address is read, so bytSalida holds just
        // what follows it.
        QObject::connect(&mprcBus, &QProcess::readyReadStandardOutput, this,
                         [&] { bytSalida += mprcBus.readAllStandardOutput(); });
        QObject::connect(&mprcBus, &QProcess::readyReadStandardError, this,
                         [&] { bytSalida += mprcBus.readAllStandardError(); });

        // The connection is named so it can be closed by that name once the application is killed.
        QDBusConnection objBus = QDBusConnection::connectToBus(strDireccion, QStringLiteral("secretos"));
        QVERIFY(objBus.isConnected());
        QVERIFY(objBus.registerObject(QStringLiteral("/Ejercicio"), &mobjContexto, QDBusConnection::ExportScriptableSlots));

        clsObjetoBus objFiscora(ReferenciaObjeto{Automatizacion::ServicioAplicacion,
                                                 QDBusObjectPath(Automatizacion::RutaAplicacion)},
                                objBus);
        // Points the application's objEjercicio at the object this test registered under its own
        // unique bus name.
        objFiscora.EstablecerPropiedad(Automatizacion::ServicioAplicacion, QStringLiteral("objEjercicio"),
                                       QVariant::fromValue(ReferenciaObjeto{objBus.baseService(),
                                                                            QDBusObjectPath(QStringLiteral("/Ejercicio"))}));
        // El programa lo arranca el bus, no la prueba: si algo falla por el camino
        // (un mensaje que nadie contesta), se termina igualmente al salir.
        struct Guardia {
            QDBusConnection& objBus;
            // Runs on every way out of the function, including a failed QVERIFY. The PID must be
            // positive, because kill with 0 would signal the whole process group.
            ~Guardia()
            {
                const auto objPid = objBus.interface()->servicePid(Automatizacion::ServicioAplicacion);
                if (objPid.isValid() && objPid.value() > 0)
                    ::kill(static_cast<pid_t>(objPid.value()), SIGKILL);
            }
        } objGuardia{objBus};
        // Waits up to 60 seconds. The secret is not in this connection string; it lives only in
        // the configuration file.
        objFiscora.Llamar(QStringLiteral("Inicializar"), {Fixture::Cadena(strBase) + QStringLiteral(";UID=A874;PWD=718")},
                          60000);

        // La ventana principal está abierta: el programa se termina por su número.
        const auto objPid = objBus.interface()->servicePid(Automatizacion::ServicioAplicacion);
        QVERIFY(objPid.isValid() && objPid.value() > 0);
        ::kill(static_cast<pid_t>(objPid.value()), SIGKILL);
        QDBusConnection::disconnectFromBus(QStringLiteral("secretos"));
        mprcBus.terminate();
        QVERIFY(mprcBus.waitForFinished(20000));
        // Collects whatever the daemon left in its buffers after it exits.
        bytSalida += mprcBus.readAllStandardOutput() + mprcBus.readAllStandardError();
        // Proves the application really was activated and its output captured; otherwise an empty
        // output would pass the secret check.
        QVERIFY(bytSalida.contains("Successfully activated service 'FISCORA.clsAplicacion'"));
        QVERIFY2(!LlevaSecreto(bytSalida), bytSalida.constData());

        int intFicheros = 0;
        QDirIterator itFicheros(mdirPersonal.path(), QDir::Files | QDir::Hidden | QDir::System,
                                QDirIterator::Subdirectories);
        while (itFicheros.hasNext()) {
            const QString strRuta = itFicheros.next();
            // The configuration file is skipped because it legitimately holds the secret.
            if (QFileInfo(strRuta).absoluteFilePath() == QFileInfo(strConfiguracion).absoluteFilePath())
                continue;
            QFile objFichero(strRuta);
            if (!objFichero.open(QIODevice::ReadOnly))
                continue; // un enchufe del bus
            QVERIFY2(!LlevaSecreto(objFichero.readAll()), qPrintable(strRuta));
            ++intFicheros;
        }
        // Requires at least two files to have been read, so the check cannot pass on an empty
        // scan.
        QVERIFY(intFicheros >= 2);
    }
};

QTEST_MAIN(PruebaSecretosProcesos)
#include "PruebaSecretosProcesos.moc"
