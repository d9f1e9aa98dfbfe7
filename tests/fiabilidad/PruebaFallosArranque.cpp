/*
 * Checks that a program instance killed with SIGKILL does not block the next one. The test starts
 * its own `dbus-daemon` and gives each launched program an environment that points at that bus and
 * at temporary XDG and HOME folders. `Arrancar` launches the program and returns the unique bus
 * name that owns `ServicioAplicacion`. The test kills the first instance and waits for its name to
 * be released, then starts a second instance. It expects a different owner, and checks that a
 * standard Properties Set and Get on that owner round-trips a value.
 */
#include "aplicacion/AutomatizacionDBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/prctl.h>

namespace {
// Timeout in milliseconds, used for every wait on a process or on the bus.
constexpr int Espera = 30000;
}

// Una instancia del programa muere de golpe (SIGKILL) sin soltar nada: la
// siguiente arranca, toma los nombres del bus y atiende al anfitrión.
class PruebaFallosArranque : public QObject {
    Q_OBJECT

    QTemporaryDir mdirTemporal;
    // The private session bus daemon, started in `initTestCase` and killed in `cleanupTestCase`.
    QProcess mprcBus;
    QProcessEnvironment mobjEntorno;
    // Starts unconnected. `initTestCase` replaces it with a connection to the private bus.
    QDBusConnection mobjBus{QString()};

    // Arranca el programa y espera a que sea dueño de sus dos nombres del bus.
    QString Arrancar(QProcess& prcFiscora)
    {
        // The watcher and spy exist before `start`, so a registration that happens right after
        // launch is still recorded.
        QDBusServiceWatcher objVigilante(Automatizacion::ServicioFiscal, mobjBus,
                                         QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy objRegistro(&objVigilante, &QDBusServiceWatcher::serviceRegistered);
        prcFiscora.setProcessEnvironment(mobjEntorno);
        prcFiscora.setProcessChannelMode(QProcess::ForwardedChannels);
        // PR_SET_PDEATHSIG has the kernel send SIGKILL to the child if the test process dies, so
        // no program outlives a crashed test.
        prcFiscora.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        prcFiscora.start(QStringLiteral(FISCORA_BUILD "/programa/fiscora"), QStringList());
        // If the name is already owned, there is nothing to wait for. Otherwise it waits up to
        // `Espera`, and an empty string reports a timeout.
        if (!mobjBus.interface()->isServiceRegistered(Automatizacion::ServicioFiscal).value()
            && !objRegistro.wait(Espera))
            return QString();
        // The unique owner name tells one instance from another. Callers treat an empty result as
        // a failed start.
        return mobjBus.interface()->serviceOwner(Automatizacion::ServicioAplicacion).value();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mdirTemporal.isValid());
        mprcBus.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // `--print-address` writes the bus address on stdout, and `--nofork` keeps the daemon as
        // this child, so `kill` reaches it.
        mprcBus.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        QVERIFY(mprcBus.waitForReadyRead(Espera));
        // The first line the daemon writes is the address that clients connect to.
        const QString strDireccion = QString::fromUtf8(mprcBus.readLine().trimmed());
        // The connection is named so that `cleanupTestCase` can disconnect it by that same name.
        mobjBus = QDBusConnection::connectToBus(strDireccion, QStringLiteral("prueba-fallos-arranque"));
        QVERIFY(mobjBus.isConnected());
        mobjEntorno = QProcessEnvironment::systemEnvironment();
        // Pointing the children at the private bus, the offscreen platform and temporary folders
        // keeps them away from the user's own session, settings and cache.
        mobjEntorno.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), strDireccion);
        mobjEntorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mobjEntorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), mdirTemporal.path());
        mobjEntorno.insert(QStringLiteral("XDG_CONFIG_HOME"), mdirTemporal.filePath(QStringLiteral("configuracion")));
        mobjEntorno.insert(QStringLiteral("XDG_CACHE_HOME"), mdirTemporal.filePath(QStringLiteral("cache")));
        mobjEntorno.insert(QStringLiteral("HOME"), mdirTemporal.path());
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("prueba-fallos-arranque"));
        mprcBus.kill();
        mprcBus.waitForFinished(Espera);
    }

    void InstanciaMuertaNoImpideArrancar()
    {
        QProcess prcPrimera;
        const QString strPrimera = Arrancar(prcPrimera);
        QVERIFY(!strPrimera.isEmpty());

        QDBusServiceWatcher objVigilante(Automatizacion::ServicioAplicacion, mobjBus,
                                         QDBusServiceWatcher::WatchForUnregistration);
        QSignalSpy objBaja(&objVigilante, &QDBusServiceWatcher::serviceUnregistered);
        // `QProcess::kill` sends SIGKILL, so the program gets no chance to release its bus names
        // itself, and its exit status must be `CrashExit`.
        prcPrimera.kill();
        QVERIFY(prcPrimera.waitForFinished(Espera));
        QCOMPARE(prcPrimera.exitStatus(), QProcess::CrashExit);
        // The bus may already have dropped the name. Waiting only while it is still registered
        // avoids waiting on a signal that already went by.
        if (mobjBus.interface()->isServiceRegistered(Automatizacion::ServicioAplicacion).value())
            QVERIFY(objBaja.wait(Espera));

        QProcess prcSegunda;
        const QString strSegunda = Arrancar(prcSegunda);
        QVERIFY(!strSegunda.isEmpty());
        // A different owner proves the name belongs to the new process and not to a leftover of
        // the first.
        QVERIFY(strSegunda != strPrimera);

        // Atiende al anfitrión: guarda y devuelve una propiedad de su clase.
        auto fnPropiedad = [this](const QString& strMetodo, const QVariantList& colArgumentos) {
            QDBusMessage objLlamada = QDBusMessage::createMethodCall(
                Automatizacion::ServicioAplicacion, Automatizacion::RutaAplicacion,
                QStringLiteral("org.freedesktop.DBus.Properties"), strMetodo);
            // The standard Properties arguments are the interface name (`ServicioAplicacion` is
            // used here) and the property `mstrBaseDatos`, followed by the value when the call is
            // Set.
            objLlamada.setArguments(QVariantList{Automatizacion::ServicioAplicacion, QStringLiteral("mstrBaseDatos")}
                                    + colArgumentos);
            return mobjBus.call(objLlamada, QDBus::Block, Espera);
        };
        const QDBusMessage objEscrita =
            fnPropiedad(QStringLiteral("Set"), {QVariant::fromValue(QDBusVariant(QStringLiteral("FISCAL")))});
        QVERIFY2(objEscrita.type() == QDBusMessage::ReplyMessage, qPrintable(objEscrita.errorMessage()));
        const QDBusMessage objLeida = fnPropiedad(QStringLiteral("Get"), {});
        QVERIFY2(objLeida.type() == QDBusMessage::ReplyMessage, qPrintable(objLeida.errorMessage()));
        // The Get reply carries its value as a `QDBusVariant` in the first argument, which has to
        // be unwrapped before comparing.
        QCOMPARE(objLeida.arguments().value(0).value<QDBusVariant>().variant().toString(), QStringLiteral("FISCAL"));
        QCOMPARE(prcSegunda.state(), QProcess::Running);

        // Killing the second instance as well leaves no program running on the bus before cleanup.
        prcSegunda.kill();
        QVERIFY(prcSegunda.waitForFinished(Espera));
    }
};

QTEST_GUILESS_MAIN(PruebaFallosArranque)
#include "PruebaFallosArranque.moc"
