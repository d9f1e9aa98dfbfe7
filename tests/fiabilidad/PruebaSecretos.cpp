/*
 * Runs the program's main paths (start-up, failed connections, generation with saving to the
 * database, maintenance, report to PDF, the 347 launch) with a connection string that carries a
 * secret password, inside a temporary home folder. Each path runs inside `Correr`, which sends
 * stdout and stderr to `salida.txt` in that folder, while a Qt message handler records every log
 * message. After each path the shown messages and all widget texts are searched for the secret.
 * The last test then searches every file left in the folder, their names, the PDF's extracted text
 * and the logged Qt messages. The database and the home folder persist across tests, so the tests
 * depend on running in the order they are declared.
 */
#include "BaseFixture.h"
#include "GuionPresentador.h"
#include "InterfazPrueba.h"

#include "aplicacion/Lanzador347.h"
#include "aplicacion/ObjetoAutomatizacion.h"
#include "aplicacion/Principal.h"
#include "aplicacion/clsAplicacion.h"
#include "aplicacion/mdiPrincipal.h"
#include "datos/Conexion.h"
#include "informes/frmPresentImp.h"
#include "mantenimiento/frmSelDeclaracion.h"
#include "modelo190/clsFiscal.h"
#include "modelo190/frmIdentificacionRCP.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/ListasArchivos.h"
#include "plataforma/MotorImpresion.h"
#include "plataforma/Rejilla.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Plataforma;
using namespace Guion;
namespace Motor = Plataforma::Motor;

namespace {

// Every check searches for this value, so it must not appear in the program's normal data.
const QString Secreto = QStringLiteral("Secreto-Fiscora-7391");

// Guards `gcolMensajesQt`, because Qt may call the message handler from any thread.
QMutex gmtxMensajesQt;
QStringList gcolMensajesQt;

// Records only the text of each message and ignores its type and context; the last test scans the
// list.
void AnotarMensajeQt(QtMsgType, const QMessageLogContext&, const QString& strMensaje)
{
    QMutexLocker objBloqueo(&gmtxMensajesQt);
    gcolMensajesQt << strMensaje;
}

// Lleva la salida estándar y la de errores del proceso a un fichero mientras vive.
class clsCapturaSalida {
public:
    // Flushes the C buffers first so that pending output goes to the original descriptors, then
    // keeps duplicates of them for the destructor. The file is opened in append mode with mode
    // 0600, so every captured path adds to the same `salida.txt` that the last test scans.
    explicit clsCapturaSalida(const QString& strRuta)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        mintSalida = dup(STDOUT_FILENO);
        mintErrores = dup(STDERR_FILENO);
        const int intFichero = open(QFile::encodeName(strRuta).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(intFichero, STDOUT_FILENO);
        dup2(intFichero, STDERR_FILENO);
        close(intFichero);
    }
    // Flushes again before restoring, so that output buffered during the capture lands in the file
    // rather than on the restored terminal.
    ~clsCapturaSalida()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(mintSalida, STDOUT_FILENO);
        dup2(mintErrores, STDERR_FILENO);
        close(mintSalida);
        close(mintErrores);
    }
    // Copying is deleted because two copies would restore and close the same saved descriptors
    // twice.
    clsCapturaSalida(const clsCapturaSalida&) = delete;
    clsCapturaSalida& operator=(const clsCapturaSalida&) = delete;

private:
    // Duplicates of the original stdout and stderr, held only for the lifetime of the capture.
    int mintSalida;
    int mintErrores;
};

// El secreto en cualquiera de las formas en que un programa lo guardaría.
bool LlevaSecreto(const QByteArray& bytDatos)
{
    // Builds the UTF-16 forms by pairing each byte with a zero byte. For example, "Se" becomes
    // "S\0e\0" in little-endian and "\0S\0e" in big-endian. The last test also matches the Latin-1
    // form in any letter case.
    const QByteArray bytLatin1 = Secreto.toLatin1();
    QByteArray bytUtf16Le, bytUtf16Be;
    for (const char chrByte : bytLatin1) {
        bytUtf16Le += chrByte;
        bytUtf16Le += '\0';
        bytUtf16Be += '\0';
        bytUtf16Be += chrByte;
    }
    return bytDatos.contains(bytLatin1) || bytDatos.contains(bytUtf16Le) || bytDatos.contains(bytUtf16Be)
           || bytDatos.toLower().contains(bytLatin1.toLower());
}

} // namespace

// La clave de la cadena de conexión no sale del programa: ni en sus mensajes, ni
// en su salida, ni en ningún fichero que deje en disco salvo su configuración.
// Los caminos principales corren con una cadena que la lleva, en una carpeta
// personal de prueba que después se recorre entera.
class PruebaSecretos : public QObject {
    Q_OBJECT

    QTemporaryDir mdirPersonal;
    QString mstrBase;
    QString mstrDestino;
    std::unique_ptr<InterfazPrueba> mobjInterfaz;
    QtMessageHandler mfnManejadorAnterior = nullptr;

    // Resolves a relative path inside the temporary home folder.
    QString Personal(const QString& strRuta) const { return mdirPersonal.filePath(strRuta); }
    // Appends a user and `PWD=` followed by the secret to the test database's base string.
    QString CadenaConSecreto() const
    {
        return Fixture::Cadena(mstrBase) + QStringLiteral(";UID=A874;PWD=") + Secreto;
    }

    // Un camino del programa con la salida capturada y sus mensajes anotados.
    void Correr(const std::function<void()>& fnCamino)
    {
        // The capture lives only while `fnCamino` runs, and its destructor restores the
        // descriptors even if the path throws.
        clsCapturaSalida objCaptura(Personal(QStringLiteral("salida.txt")));
        fnCamino();
    }

    // Starts the application with the demo exercise context. It passes a local copy of the string,
    // so the caller's `strCadena` is left as it was.
    void Entrar(const QString& strCadena)
    {
        Correr([&] {
            clsAplicacion objAplicacion;
            objAplicacion.objEjercicio = Fixture::ContextoDemo();
            QString strParametro = strCadena;
            objAplicacion.Inicializar(strParametro);
        });
    }

    // Los mensajes mostrados y todo texto de las ventanas que quedan abiertas.
    void ComprobarMensajes() const
    {
        // Joins title and text with '|' and reports the whole message when the check fails.
        for (const auto& udtMensaje : mobjInterfaz->colMensajes) {
            const QString strMensaje = udtMensaje.strTitulo + QLatin1Char('|') + udtMensaje.strTexto;
            QVERIFY2(!LlevaSecreto(strMensaje.toUtf8()), qPrintable(strMensaje));
        }
        // Covers every widget that still exists, hidden ones included, and reports the widget's
        // object name when the check fails.
        for (QWidget* ctlControl : QApplication::allWidgets()) {
            QStringList colTextos = {ctlControl->windowTitle(), ctlControl->toolTip(), ctlControl->statusTip()};
            if (auto* lbl = qobject_cast<QLabel*>(ctlControl))
                colTextos << lbl->text();
            if (auto* txt = qobject_cast<QLineEdit*>(ctlControl))
                colTextos << txt->text();
            if (auto* cmd = qobject_cast<QAbstractButton*>(ctlControl))
                colTextos << cmd->text();
            for (QAction* mnu : ctlControl->actions())
                colTextos << mnu->text() << mnu->toolTip() << mnu->statusTip();
            QVERIFY2(!LlevaSecreto(colTextos.join(QLatin1Char('|')).toUtf8()), qPrintable(ctlControl->objectName()));
        }
    }

    // Mantenimiento con la fila 1 marcada; fnGuion sigue en la ventana.
    void Mantenimiento(const std::function<void(frmSelDeclaracion*)>& fnGuion)
    {
        // When maintenance shows its modal dialog, the handler shows it, marks the first row by
        // setting cell (1,1) to 1, runs the given script and then hides it. It returns 0 as the
        // dialog's result.
        mobjInterfaz->AlMostrarModal([fnGuion](QDialog* dlg) {
            auto* frm = qobject_cast<frmSelDeclaracion*>(dlg);
            frm->show();
            frm->vaDatos->EstablecerValor(1, 1, 1);
            fnGuion(frm);
            frm->hide();
            return 0;
        });
        // The handler must be registered before this call, because the dialog opens from inside
        // `MantenimientoDeclaraciones`.
        Correr([] {
            clsFiscal objFiscal;
            objFiscal.MantenimientoDeclaraciones();
        });
    }

private slots:
    // Sets the environment before anything can write, so configuration, cache, data, runtime and
    // temporary files all land in the temporary folder.
    void initTestCase()
    {
        QVERIFY(mdirPersonal.isValid());
        // Todo lo que el programa pueda escribir cae dentro de la carpeta personal de prueba.
        qputenv("HOME", mdirPersonal.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", Personal(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_CACHE_HOME", Personal(QStringLiteral(".cache")).toUtf8());
        qputenv("XDG_DATA_HOME", Personal(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", Personal(QStringLiteral("run")).toUtf8());
        qputenv("TMPDIR", Personal(QStringLiteral("tmp")).toUtf8());
        // The bus address points at a socket that is never created, so there is no session bus;
        // `Modelo347SinCompanero` depends on this.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + Personal(QStringLiteral("run/sin-bus")).toUtf8());
        for (const char* strCarpeta : {"run", "tmp", "datos", "Destino"})
            QVERIFY(QDir().mkpath(Personal(QLatin1String(strCarpeta))));
        // Limits the runtime folder to its owner, as the XDG base directory specification requires
        // of `XDG_RUNTIME_DIR`.
        QFile::setPermissions(Personal(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner);
        mstrBase = Fixture::CrearBase(Personal(QStringLiteral("datos")));
        mstrDestino = Personal(QStringLiteral("Destino"));
        // La configuración cambia la clave del anfitrión por la secreta: el único
        // fichero que puede guardarla.
        QSettings objConfiguracion(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fiscora"),
                                   QStringLiteral("Fiscora"));
        // Stores the secret as the program's password. The second row of `Arranque` passes
        // `PWD=718` and still expects the secret in the connection string, so the configuration
        // replaces the host's password.
        objConfiguracion.setValue(QStringLiteral("Conexion/ClavePrograma"), QStringLiteral("PWD=") + Secreto);
        objConfiguracion.sync();
        // Confirms that the settings file landed in the temporary folder, since it is the one file
        // the last test skips.
        QVERIFY(objConfiguracion.fileName().startsWith(mdirPersonal.path()));
        // The handler is installed only after setup and is restored in `cleanupTestCase`.
        mfnManejadorAnterior = qInstallMessageHandler(AnotarMensajeQt);
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(mfnManejadorAnterior);
        Motor::EstablecerOrigenDatos(nullptr);
    }

    // Deletes main windows until none are left, resets the program globals and creates a fresh
    // `InterfazPrueba`, so each test starts with no messages and no pending modal handlers.
    void init()
    {
        while (mdiPrincipal* frm = Fixture::VentanaPrincipal())
            delete frm;
        Principal::ReiniciarGlobales();
        mobjInterfaz = std::make_unique<InterfazPrueba>();
    }

    void cleanup()
    {
        // The interface is destroyed before the windows are deleted.
        mobjInterfaz.reset();
        while (mdiPrincipal* frm = Fixture::VentanaPrincipal())
            delete frm;
        Principal::ReiniciarGlobales();
    }

    // La clave llega en la cadena del anfitrión, o la pone la configuración en
    // lugar de la del anfitrión.
    void Arranque_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::newRow("en la cadena del anfitrión") << CadenaConSecreto();
        // This connection string carries its own password, so the secret can only come from the
        // configuration.
        QTest::newRow("en la configuración") << Fixture::Cadena(mstrBase) + QStringLiteral(";UID=A874;PWD=718");
    }
    void Arranque()
    {
        // The data row's connection string must reach the program untouched, and a clean start
        // must show no message, grant access to model 190 and leave a main window.
        QFETCH(QString, strCadena);
        Entrar(strCadena);
        QVERIFY(Principal::gstrCadenaConexion.contains(Secreto));
        QVERIFY(mobjInterfaz->colMensajes.isEmpty());
        QVERIFY(Principal::gblnAcceso190);
        QVERIFY(Fixture::VentanaPrincipal());
        ComprobarMensajes();
    }

    // The rows vary where the secret sits relative to the database, an unclosed brace, an ODBC
    // source or driver, and a password taken from the configuration. Each row expects a message
    // that starts with the same fixed heading.
    void ConexionFallida_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::addColumn<QString>("strInicio");
        const QString strClave = QStringLiteral(";UID=A874;PWD=") + Secreto;
        QTest::newRow("base que no existe") << QStringLiteral("DRIVER=SQLite3;DATABASE=/no/existe.db") + strClave
                                            << QStringLiteral("Error al abrir la base de datos\r");
        QTest::newRow("clave antes que la base")
            << QStringLiteral("DRIVER=SQLite3;PWD=") + Secreto + QStringLiteral(";DATABASE=/no/existe.db")
            << QStringLiteral("Error al abrir la base de datos\r");
        QTest::newRow("base entre llaves sin cerrar")
            << QStringLiteral("DRIVER=SQLite3;DATABASE={/no/existe.db") + strClave
            << QStringLiteral("Error al abrir la base de datos\r");
        QTest::newRow("fuente ODBC que no existe") << QStringLiteral("DSN=NoExisteFiscora") + strClave
                                                   << QStringLiteral("Error al abrir la base de datos\r");
        QTest::newRow("clave de la configuración, base que no existe")
            << QStringLiteral("DRIVER=SQLite3;DATABASE=/no/existe.db;UID=A874;PWD=718")
            << QStringLiteral("Error al abrir la base de datos\r");
        QTest::newRow("controlador ODBC que no existe")
            << QStringLiteral("DRIVER={No existe};SERVER=nadie") + strClave
            << QStringLiteral("Error al abrir la base de datos\r");
    }
    void ConexionFallida()
    {
        QFETCH(QString, strCadena);
        QFETCH(QString, strInicio);
        Entrar(strCadena);
        // Exactly one message and no main window. `ComprobarMensajes` then checks that whatever
        // follows the heading does not repeat the secret.
        QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
        QVERIFY(mobjInterfaz->colMensajes.first().strTexto.startsWith(strInicio));
        QVERIFY(!Fixture::VentanaPrincipal());
        ComprobarMensajes();
    }

    // Generación con grabación en la base, y después el mantenimiento y el informe
    // sobre la declaración grabada.
    void GeneracionYGrabacion()
    {
        Entrar(CadenaConSecreto());
        QVERIFY(Principal::grdoConexion);
        Principal::gstrModelo = QStringLiteral("190");
        bool blnFichero = false;
        // The dialog handlers are registered in the order PrimeraFase, the presenter dialog, then
        // the folder choice.
        mobjInterfaz->AlMostrarModal(PrimeraFase);
        mobjInterfaz->AlMostrarModal([&](QDialog* dlg) {
            frmPresentador* frm = Dialogo(dlg);
            frm->show();
            // Choosing "SI" asks for saving to the database. `blnFichero` records that Aceptar
            // became disabled after the click, and Cancelar then closes the dialog.
            frm->cboAlmacenarenBD->setEditText(QStringLiteral("SI"));
            frm->cmdAceptar->click();
            blnFichero = !frm->cmdAceptar->isEnabled();
            frm->cmdCancelar->click();
            frm->hide();
            return 0;
        });
        mobjInterfaz->AlMostrarModal([this](QDialog* dlg) { return ElegirCarpeta(dlg, mstrDestino); });
        Correr([] {
            clsFiscal objFiscal;
            objFiscal.GenerarModelo(QVariant(), QVariant());
        });
        QVERIFY(blnFichero);
        // Both the model file in the chosen folder and a single saved declaration in the database
        // must exist.
        QVERIFY(QFile::exists(mstrDestino + QStringLiteral("/19008.TXT")));
        QCOMPARE(Fixture::Columna(mstrBase, QStringLiteral("SELECT count(*) FROM tbDeclaracionesFiscales")),
                 QStringList{"1"});
        ComprobarMensajes();
    }

    // Depends on the declaration that `GeneracionYGrabacion` saved, because the database persists
    // across tests.
    void MantenimientoGrabaNumero()
    {
        Entrar(CadenaConSecreto());
        Principal::gstrModelo = QStringLiteral("190");
        Mantenimiento([](frmSelDeclaracion* frm) {
            frm->cmdModificar->click();
            // The first click on Modificar enables editing, the number is typed into cell (12,1),
            // and the second click saves it; the query then reads it back.
            frm->vaDatos->EstablecerTexto(12, 1, QStringLiteral("1902008000001"));
            frm->cmdModificar->click();
        });
        QCOMPARE(Fixture::Columna(mstrBase, QStringLiteral("SELECT strNumeroDeclaracionAEAT FROM tbDeclaracionesFiscales")),
                 QStringList{"1902008000001"});
        ComprobarMensajes();
    }

    void InformeAPdf()
    {
        Entrar(CadenaConSecreto());
        Principal::gstrModelo = QStringLiteral("190");
        const QString strPdf = Personal(QStringLiteral("informe.pdf"));
        Mantenimiento([this, strPdf](frmSelDeclaracion* frm) {
            // These two handlers answer the dialogs that the Imprimir click opens. The preview
            // triggers `cmdGuardarPdf` for its print job, and the file dialog is given `strPdf`
            // and accepted.
            mobjInterfaz->AlMostrarModal([](QDialog* dlg) {
                auto* frmVista = qobject_cast<frmPresentImp*>(dlg);
                dlg->show();
                Motor::VistaPrevia(frmVista->mintImpresion)->findChild<QAction*>(QStringLiteral("cmdGuardarPdf"))->trigger();
                dlg->close();
                return 0;
            });
            mobjInterfaz->AlMostrarModal([strPdf](QDialog* dlg) {
                auto* dlgFichero = qobject_cast<QFileDialog*>(dlg);
                dlgFichero->selectFile(strPdf);
                dlg->accept();
                return int(QDialog::Accepted);
            });
            frm->cmdImprimir->click();
        });
        QVERIFY(QFile::exists(strPdf));
        ComprobarMensajes();
    }

    // Sin bus de sesión el compañero del 347 no arranca: el mensaje no repite la
    // cadena que se le iba a dar.
    void Modelo347SinCompanero()
    {
        Entrar(CadenaConSecreto());
        // Clears the start-up messages, so the count covers only `OrdenModelo347`.
        mobjInterfaz->colMensajes.clear();
        Correr([] { Principal::OrdenModelo347(); });
        QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
        QVERIFY(mobjInterfaz->colMensajes.first().strTexto.startsWith(
            QString::fromUtf8("No se puede abrir la aplicación del modelo 347\r")));
        ComprobarMensajes();
    }

    // Va la última: recorre lo que dejaron todos los caminos anteriores.
    void NadaEnDiscoNiEnLaSalida()
    {
        // The PDF must already exist, which confirms that `InformeAPdf` ran before this test.
        QVERIFY(QFile::exists(Personal(QStringLiteral("informe.pdf"))));
        // Computes the settings path the same way as `initTestCase`, so the one file allowed to
        // hold the secret is skipped.
        const QString strConfiguracion =
            QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fiscora"), QStringLiteral("Fiscora"))
                          .fileName())
                .absoluteFilePath();
        QVERIFY(strConfiguracion.startsWith(mdirPersonal.path()));

        int intFicheros = 0;
        // Includes hidden and system files in every subfolder, such as `salida.txt` and anything
        // under `.config` or `.cache`.
        QDirIterator itFicheros(mdirPersonal.path(), QDir::Files | QDir::Hidden | QDir::System,
                                QDirIterator::Subdirectories);
        while (itFicheros.hasNext()) {
            const QString strRuta = QFileInfo(itFicheros.next()).absoluteFilePath();
            if (strRuta == strConfiguracion)
                continue;
            QFile objFichero(strRuta);
            QVERIFY2(objFichero.open(QIODevice::ReadOnly), qPrintable(strRuta));
            QVERIFY2(!LlevaSecreto(objFichero.readAll()), qPrintable(strRuta));
            // The file name is checked as well as the contents.
            QVERIFY2(!LlevaSecreto(QFile::encodeName(strRuta)), qPrintable(strRuta));
            ++intFicheros;
        }
        QVERIFY(intFicheros >= 4); // la base, CORVANA, el fichero del modelo y el PDF, al menos

        // El PDF va comprimido: también su texto.
        const QString strPdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (strPdftotext.isEmpty())
            QFAIL("Falta pdftotext (paquete poppler-utils)");
        QProcess prcTexto;
        prcTexto.start(strPdftotext, {Personal(QStringLiteral("informe.pdf")), QStringLiteral("-")});
        QVERIFY(prcTexto.waitForFinished(30000));
        const QByteArray bytTexto = prcTexto.readAllStandardOutput();
        // The extracted text must contain one of these two report values, so an empty or failed
        // extraction cannot pass.
        QVERIFY(bytTexto.contains("P2816600J") || bytTexto.contains("B12345674"));
        QVERIFY(!LlevaSecreto(bytTexto));

        // Holds the mutex while reading the list that the message handler appends to.
        QMutexLocker objBloqueo(&gmtxMensajesQt);
        for (const QString& strMensaje : gcolMensajesQt)
            QVERIFY2(!LlevaSecreto(strMensaje.toUtf8()), qPrintable(strMensaje));
    }
};

// Runs the private slots in declaration order, which is the order the shared database and the
// final scan depend on.
QTEST_MAIN(PruebaSecretos)
#include "PruebaSecretos.moc"
