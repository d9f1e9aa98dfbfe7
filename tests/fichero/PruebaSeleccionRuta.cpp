#include "InterfazPrueba.h"

#include "modelo190/frmIdentificacionRCP.h"
#include "plataforma/ListasArchivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Plataforma;

namespace {
const QString Pregunta = QStringLiteral("El fichero ya existe en la unidad de destino  \r            ¿Desea sobreescribirlo?");

void Crear(const QString& strRuta)
{
    QFile objFichero(strRuta);
    objFichero.open(QIODevice::WriteOnly);
    objFichero.write("anterior");
}

// Lo que haría el usuario: entrar en una carpeta y pulsar un botón.
InterfazPrueba::GuionModal Elegir(const QString& strCarpeta, const char* strBoton = "cmdAceptar")
{
    return [strCarpeta, strBoton](QDialog* dlg) {
        auto* frm = qobject_cast<frmIdentificacionRCP*>(dlg);
        frm->show(); // como la presentación modal: activa los botones según blnDonde
        if (!strCarpeta.isEmpty())
            frm->Carpetas()->EstablecerRuta(strCarpeta);
        frm->findChild<QPushButton*>(QLatin1String(strBoton))->click();
        return 0;
    };
}
} // namespace

class PruebaSeleccionRuta : public QObject {
    Q_OBJECT

    InterfazPrueba mobjInterfaz;
    QTemporaryDir mdirTemporal;
    QString mstrA, mstrB;

private slots:
    void init()
    {
        mobjInterfaz.Limpiar();
        mstrA = mdirTemporal.filePath("Destino A");
        mstrB = mdirTemporal.filePath("destino-b");
        QDir(mstrA).removeRecursively();
        QDir(mstrB).removeRecursively();
        QVERIFY(QDir().mkpath(mstrA));
        QVERIFY(QDir().mkpath(mstrB));
    }

    void Cancelar()
    {
        Crear(mstrA + "/19008.TXT");
        mobjInterfaz.AlMostrarModal(Elegir(mstrA, "cmdCancelar"));
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), QString());
        QVERIFY(QFile::exists(mstrA + "/19008.TXT"));
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
    }

    // La carpeta conserva sus mayúsculas (el sistema de ficheros las distingue).
    void CarpetaSinFichero()
    {
        mobjInterfaz.AlMostrarModal([this](QDialog* dlg) {
            auto* frm = qobject_cast<frmIdentificacionRCP*>(dlg);
            frm->show();
            frm->Carpetas()->EstablecerRuta(mstrA);
            // Al cambiar de carpeta: etiqueta y lista de ficheros la siguen; ésta, inhabilitada.
            [&] {
                QCOMPARE(frm->findChild<QLabel*>("Label1")->text(), mstrA);
                QCOMPARE(frm->RutaFicheros(), mstrA);
                QVERIFY(!frm->findChild<QWidget*>("boxID")->isEnabled());
                QCOMPARE(frm->windowTitle(), QStringLiteral("Seleccione la ruta donde almacenar el fichero"));
            }();
            frm->findChild<QPushButton*>("cmdAceptar")->click();
            return 0;
        });
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), mstrA + "/19008.TXT");
    }

    void SobrescribirSi()
    {
        Crear(mstrA + "/19008.TXT");
        mobjInterfaz.AlMostrarModal(Elegir(mstrA));
        mobjInterfaz.Responder(enuRespuesta::Si);
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), mstrA + "/19008.TXT");
        QVERIFY(!QFile::exists(mstrA + "/19008.TXT"));
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes[0].strTexto, Pregunta);
        QCOMPARE(mobjInterfaz.colMensajes[0].intBotones, enuBotones::SiNo);
        QCOMPARE(mobjInterfaz.colMensajes[0].intIcono, enuIcono::Pregunta);
        QCOMPARE(mobjInterfaz.colMensajes[0].strTitulo, QString());
    }

    void SobrescribirNoYCancelar()
    {
        Crear(mstrA + "/19008.TXT");
        mobjInterfaz.AlMostrarModal(Elegir(mstrA));
        mobjInterfaz.Responder(enuRespuesta::No);
        mobjInterfaz.AlMostrarModal(Elegir(QString(), "cmdCancelar"));
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), QString());
        QVERIFY(QFile::exists(mstrA + "/19008.TXT"));
        QCOMPARE(mobjInterfaz.colModales.size(), 2);
        QCOMPARE(mobjInterfaz.colModales[0], mobjInterfaz.colModales[1]); // la misma ventana, otra vez
    }

    // No, y otra carpeta donde también está: se pregunta de nuevo por la nueva ruta.
    void SobrescribirNoOtraCarpeta()
    {
        Crear(mstrA + "/19008.TXT");
        Crear(mstrB + "/19008.TXT");
        mobjInterfaz.AlMostrarModal(Elegir(mstrA));
        mobjInterfaz.Responder(enuRespuesta::No);
        mobjInterfaz.AlMostrarModal(Elegir(mstrB));
        mobjInterfaz.Responder(enuRespuesta::Si);
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), mstrB + "/19008.TXT");
        QCOMPARE(mobjInterfaz.colMensajes.size(), 2);
        QVERIFY(QFile::exists(mstrA + "/19008.TXT"));
        QVERIFY(!QFile::exists(mstrB + "/19008.TXT"));
    }

    // La carpeta del programa y las de debajo se rechazan; el diálogo sigue abierto.
    void CarpetaDelPrograma()
    {
        mobjInterfaz.AlMostrarModal([](QDialog* dlg) {
            auto* frm = qobject_cast<frmIdentificacionRCP*>(dlg);
            frm->show();
            frm->Carpetas()->EstablecerRuta(QCoreApplication::applicationDirPath());
            frm->findChild<QPushButton*>("cmdAceptar")->click();
            [&] { QCOMPARE(frm->Tag, QString()); }();
            frm->findChild<QPushButton*>("cmdCancelar")->click();
            return 0;
        });
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), QString());
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes[0].strTexto, QStringLiteral("La ruta seleccionada no es válida para esta operación"));
        QCOMPARE(mobjInterfaz.colMensajes[0].intIcono, enuIcono::Exclamacion);
    }

    // Lo que no se puede borrar: el mensaje con la descripción del error, y vacío.
    void NoSePuedeBorrar()
    {
        QVERIFY(QDir(mstrA).mkdir("19008.TXT"));
        mobjInterfaz.AlMostrarModal(Elegir(mstrA));
        mobjInterfaz.Responder(enuRespuesta::Si);
        QCOMPARE(Principal::SeleccionarRutaFichero("19008.TXT", true), QString());
        QCOMPARE(mobjInterfaz.colMensajes.size(), 2);
        QVERIFY(!mobjInterfaz.colMensajes[1].strTexto.isEmpty());
        QCOMPARE(mobjInterfaz.colMensajes[1].intIcono, enuIcono::Exclamacion);
        QCOMPARE(mobjInterfaz.colMensajes[1].strTitulo, QStringLiteral("Fiscora"));
    }

    // Sin cambiar de carpeta la etiqueta está vacía: la raíz.
    void SinCambiarDeCarpeta()
    {
        mobjInterfaz.AlMostrarModal(Elegir(QString()));
        QCOMPARE(Principal::SeleccionarRutaFichero("NOEXISTE-FISCORA.TXT", true), QStringLiteral("/NOEXISTE-FISCORA.TXT"));
    }

    // Elegir otra unidad lleva la lista de carpetas a su raíz, y la etiqueta la sigue.
    void CambioDeUnidad()
    {
        mobjInterfaz.AlMostrarModal([](QDialog* dlg) {
            auto* frm = qobject_cast<frmIdentificacionRCP*>(dlg);
            frm->show();
            auto* drv = frm->findChild<clsListaUnidades*>("drvID");
            const int intCasa = drv->findText(QDir::homePath());
            [&] { QVERIFY(intCasa > 0); }();
            drv->setCurrentIndex(intCasa);
            emit drv->activated(intCasa);
            frm->findChild<QPushButton*>("cmdAceptar")->click();
            return 0;
        });
        QCOMPARE(Principal::SeleccionarRutaFichero("NOEXISTE-FISCORA.TXT", true),
                 QDir::homePath() + QStringLiteral("/NOEXISTE-FISCORA.TXT"));
    }

    void UnidadDeUnaRuta_data()
    {
        QTest::addColumn<QString>("strRuta");
        QTest::addColumn<QString>("strUnidad");
        QTest::newRow("raíz") << "/usr/lib" << "/";
        QTest::newRow("volumen") << "/media/usb/datos" << "/media/usb";
        QTest::newRow("prefijo que no es carpeta") << "/media/usb2/datos" << "/";
        QTest::newRow("el propio volumen") << "/media/usb" << "/media/usb";
    }
    void UnidadDeUnaRuta()
    {
        QFETCH(QString, strRuta);
        QFETCH(QString, strUnidad);
        QCOMPARE(UnidadDeRuta(strRuta, {"/", "/media/usb", "/home/ana"}), strUnidad);
    }
};

QTEST_MAIN(PruebaSeleccionRuta)
#include "PruebaSeleccionRuta.moc"
