// Sustituto de la aplicación compañera Orvex (modelo 347) para la demostración y
// las pruebas. Sirve Orvex.clsAplicacion con la misma entrada que FISCORA: la
// propiedad objEjercicio (so) e Inicializar(s), que abre su ventana principal.
// Responde además a unas preguntas de las pruebas: lo que ha recibido y el estado
// de su ventana.
#include "aplicacion/AutomatizacionDBus.h"
#include "aplicacion/Lanzador347.h"
#include "plataforma/Error.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

class clsOrvex : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Orvex.clsAplicacion")
    Q_PROPERTY(ReferenciaObjeto objEjercicio READ LeerEjercicio WRITE EstablecerEjercicio)

public:
    ReferenciaObjeto LeerEjercicio() const { return mudtEjercicio; }
    void EstablecerEjercicio(const ReferenciaObjeto& udtReferencia) { mudtEjercicio = udtReferencia; }

public slots:
    Q_SCRIPTABLE void Inicializar(const QString& strCadenaConexion)
    {
        if (strCadenaConexion.isEmpty()) {
            sendErrorReply(QStringLiteral("Orvex.Error.SinConexion"), QStringLiteral("Falta la cadena de conexión"));
            return;
        }
        ++mintInicializaciones;
        mstrCadena = strCadenaConexion;
        mstrUsuario.clear();
        if (!mudtEjercicio.EsNula()) {
            try {
                mstrUsuario = clsObjetoBus(mudtEjercicio).Llamar(QStringLiteral("glbstrCodigoUsuario")).toString();
            } catch (const clsError& objError) {
                sendErrorReply(QStringLiteral("Orvex.Error.Anfitrion"), objError.Descripcion());
                return;
            }
        }
        if (!mfrmPrincipal) {
            mfrmPrincipal = new QMainWindow;
            mfrmPrincipal->setAttribute(Qt::WA_DeleteOnClose);
            mfrmPrincipal->setWindowTitle(Principal::TituloCompanero);
            auto* lblAviso = new QLabel(QStringLiteral("Modelo 347 (sustituto de demostración)"), mfrmPrincipal);
            lblAviso->setAlignment(Qt::AlignCenter);
            mfrmPrincipal->setCentralWidget(lblAviso);
            mfrmPrincipal->resize(640, 400);
        }
        mfrmPrincipal->show();
        // La ventana ya existe en el servidor X cuando quien llama recibe la respuesta.
        QGuiApplication::sync();
    }

    // Para las pruebas.
    Q_SCRIPTABLE QString CadenaRecibida() const { return mstrCadena; }
    Q_SCRIPTABLE QString UsuarioRecibido() const { return mstrUsuario; }
    Q_SCRIPTABLE int VecesInicializado() const { return mintInicializaciones; }
    Q_SCRIPTABLE QString EstadoVentana()
    {
        QGuiApplication::sync();
        if (!mfrmPrincipal)
            return QStringLiteral("sin ventana");
        QStringList colEstado;
        const Qt::WindowStates intEstado = mfrmPrincipal->windowState();
        colEstado << (intEstado & Qt::WindowMinimized   ? QStringLiteral("minimizada")
                      : intEstado & Qt::WindowMaximized ? QStringLiteral("maximizada")
                                                        : QStringLiteral("normal"));
        if (mfrmPrincipal->isActiveWindow())
            colEstado << QStringLiteral("activa");
        return colEstado.join(QLatin1Char(' '));
    }
    Q_SCRIPTABLE void Maximizar()
    {
        if (mfrmPrincipal)
            mfrmPrincipal->showMaximized();
        QGuiApplication::sync();
    }

private:
    ReferenciaObjeto mudtEjercicio;
    QMainWindow* mfrmPrincipal = nullptr;
    QString mstrCadena;
    QString mstrUsuario;
    int mintInicializaciones = 0;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    RegistrarTiposBus();
    QDBusConnection objBus = QDBusConnection::sessionBus();
    if (!objBus.isConnected()) {
        std::fprintf(stderr, "Orvex necesita el bus de sesión de D-Bus.\n");
        return 1;
    }
    clsOrvex objOrvex;
    objBus.registerObject(QStringLiteral("/clsAplicacion"), &objOrvex,
                          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties);
    const auto objRespuesta =
        objBus.interface()->registerService(Principal::ServicioCompanero, QDBusConnectionInterface::DontQueueService,
                                            QDBusConnectionInterface::DontAllowReplacement);
    if (!objRespuesta.isValid() || objRespuesta.value() != QDBusConnectionInterface::ServiceRegistered)
        return 0;
    // Sin ventana abierta todavía, el proceso espera a Inicializar.
    QApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}

#include "main.moc"
