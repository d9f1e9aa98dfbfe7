#include "BaseFixture.h"
#include "InterfazPrueba.h"

#include "aplicacion/Principal.h"
#include "aplicacion/mdiPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Plataforma;

namespace {
// Un clsFiscal de prueba: anota las llamadas y el puntero que había durante ellas.
struct Llamada {
    QString strOperacion;
    QVariant varModelo, varEjercicio;
    bool blnEspera;
};
QList<Llamada> gcolLlamadas;
InterfazPrueba* gobjInterfaz = nullptr;

class FiscalPrueba final : public IOperacionesFiscales {
public:
    void GenerarModelo(const QVariant& strModelo, const QVariant& strEjercicio) override
    {
        gcolLlamadas.append({"GenerarModelo", strModelo, strEjercicio, gobjInterfaz->blnEspera});
    }
    void MantenimientoDeclaraciones() override
    {
        gcolLlamadas.append({"MantenimientoDeclaraciones", {}, {}, gobjInterfaz->blnEspera});
    }
};

QStringList VisiblesEnBarra(mdiPrincipal& frm)
{
    QStringList colVisibles;
    for (QAction* act : frm.menuBar()->actions())
        if (act->isVisible())
            colVisibles.append(act->text());
    return colVisibles;
}
} // namespace

class PruebaVentanaPrincipal : public QObject {
    Q_OBJECT

    InterfazPrueba mobjInterfaz;
    std::unique_ptr<mdiPrincipal> mfrm;

    QAction* Accion(const char* strNombre) { return mfrm->findChild<QAction*>(QLatin1String(strNombre)); }
    QLabel* Etiqueta(const char* strNombre) { return mfrm->findChild<QLabel*>(QLatin1String(strNombre)); }

    void Crear(bool bln190 = true, bool bln347 = true)
    {
        Principal::gblnAcceso190 = bln190;
        Principal::gblnAcceso347 = bln347;
        mfrm = std::make_unique<mdiPrincipal>();
        mfrm->show();
    }

private slots:
    void initTestCase()
    {
        gobjInterfaz = &mobjInterfaz;
        mdiPrincipal::EstablecerFabrica([]() { return std::make_unique<FiscalPrueba>(); });
    }

    void init()
    {
        Principal::ReiniciarGlobales();
        mobjInterfaz.Limpiar();
        gcolLlamadas.clear();
    }

    void cleanup() { mfrm.reset(); }

    void AccesoAlCargar_data()
    {
        QTest::addColumn<bool>("bln190");
        QTest::addColumn<bool>("bln347");
        QTest::newRow("ambos") << true << true;
        QTest::newRow("sólo 190") << true << false;
        QTest::newRow("sólo 347") << false << true;
        QTest::newRow("ninguno: sólo se puede salir") << false << false;
    }
    void AccesoAlCargar()
    {
        QFETCH(bool, bln190);
        QFETCH(bool, bln347);
        Crear(bln190, bln347);
        QCOMPARE(Accion("mnu190")->isEnabled(), bln190);
        QCOMPARE(Accion("mnu347")->isEnabled(), bln347);
        QCOMPARE(Accion("mnu190")->text(), QStringLiteral("AEAT - 190"));
        QCOMPARE(Accion("mnu347")->text(), QStringLiteral("AEAT - 347"));
        QCOMPARE(VisiblesEnBarra(*mfrm), (QStringList{"Modelo", "Salir"}));
        QCOMPARE(mfrm->windowTitle(), QStringLiteral("EXTRACCION DE INFORMACION DE CARACTER FISCAL"));
    }

    void EstadosDelMenu()
    {
        Crear();
        QLabel* lbl = Etiqueta("lblModelo");
        QVERIFY(lbl && Etiqueta("ImgSalir"));
        QCOMPARE(lbl->palette().color(QPalette::Window), QColor(224, 224, 224));

        Accion("mnu190")->trigger();
        QCOMPARE(Principal::gstrModelo, QStringLiteral("190"));
        QCOMPARE(VisiblesEnBarra(*mfrm), (QStringList{"Modelo", QString::fromUtf8("Declaración"), "Volver"}));
        QVERIFY(!Accion("mnuModelo")->isEnabled());
        QVERIFY(Accion("mnuGenerar190")->isVisible());
        QVERIFY(!Accion("mnuSalir")->isVisible());
        QCOMPARE(lbl->text(), QStringLiteral(" 190 "));
        QCOMPARE(lbl->palette().color(QPalette::Window), QColor(113, 247, 255));

        Accion("mnuVolver")->trigger();
        QVERIFY(Principal::gstrModelo.isEmpty());
        QCOMPARE(VisiblesEnBarra(*mfrm), (QStringList{"Modelo", "Salir"}));
        QVERIFY(Accion("mnuModelo")->isEnabled());
        QCOMPARE(lbl->text(), QString());
        QCOMPARE(lbl->palette().color(QPalette::Window), QColor(224, 224, 224));

        // Abrir "Modelo" vuelve al estado neutro.
        Principal::gstrModelo = QStringLiteral("190");
        emit mfrm->findChild<QMenu*>(QStringLiteral("mnuModelo"))->aboutToShow();
        QVERIFY(Principal::gstrModelo.isEmpty());
    }

    void OrdenesDelModelo()
    {
        Crear();
        Principal::gstrEjercicio = QStringLiteral("2008");
        Accion("mnu190")->trigger();
        Accion("mnuGenerar190")->trigger();
        Accion("mnuMantenimiento190")->trigger();
        QCOMPARE(gcolLlamadas.size(), 2);
        QCOMPARE(gcolLlamadas[0].strOperacion, QStringLiteral("GenerarModelo"));
        QCOMPARE(gcolLlamadas[0].varModelo.toString(), QStringLiteral("190"));
        QCOMPARE(gcolLlamadas[0].varEjercicio.toString(), QStringLiteral("2008"));
        QVERIFY(gcolLlamadas[0].blnEspera);
        QCOMPARE(gcolLlamadas[1].strOperacion, QStringLiteral("MantenimientoDeclaraciones"));
        QVERIFY(gcolLlamadas[1].blnEspera);
        QVERIFY(!mobjInterfaz.blnEspera);
    }

    void Salida_data()
    {
        QTest::addColumn<QString>("strComo");
        QTest::addColumn<bool>("blnSi");
        QTest::newRow("Salir, no") << "mnuSalir" << false;
        QTest::newRow("Salir, sí") << "mnuSalir" << true;
        QTest::newRow("imagen, sí") << "ImgSalir" << true;
        QTest::newRow("cierre de la ventana, no") << "cerrar" << false;
        QTest::newRow("cierre de la ventana, sí") << "cerrar" << true;
    }
    void Salida()
    {
        QFETCH(QString, strComo);
        QFETCH(bool, blnSi);
        QTemporaryDir dirBase;
        Principal::grdoConexion = std::make_unique<Datos::clsConexion>();
        Principal::grdoConexion->Abrir(Fixture::Cadena(Fixture::CrearBase(dirBase.path())));
        auto objContexto = std::make_shared<clsObjetoLocal>();
        Principal::gobjEjercicio = objContexto;
        Crear();
        mobjInterfaz.Responder(blnSi ? enuRespuesta::Si : enuRespuesta::No);
        if (strComo == QLatin1String("mnuSalir"))
            Accion("mnuSalir")->trigger();
        else if (strComo == QLatin1String("ImgSalir"))
            QTest::mouseClick(Etiqueta("ImgSalir"), Qt::LeftButton);
        else
            mfrm->close();

        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes[0].strTexto, QString::fromUtf8("¿Desea salir de la aplicación?"));
        QCOMPARE(mobjInterfaz.colMensajes[0].intBotones, enuBotones::SiNo);
        QCOMPARE(mobjInterfaz.colMensajes[0].intIcono, enuIcono::Pregunta);
        QCOMPARE(mobjInterfaz.colMensajes[0].strTitulo, QString());
        // La orden de salida suelta el objeto del anfitrión antes de preguntar.
        QCOMPARE(Principal::gobjEjercicio == nullptr, strComo != QLatin1String("cerrar"));
        QCOMPARE(mfrm->isVisible(), !blnSi);
        QCOMPARE(Principal::grdoConexion->EstaAbierta(), !blnSi);
        QCOMPARE(mobjInterfaz.colTerminaciones, blnSi ? QList<int>{0} : QList<int>{});
    }

    void CentrarFormulario()
    {
        QWidget frm;
        frm.resize(300, 200);
        Principal::CentrarFormulario(&frm);
        const QRect rctPantalla = frm.screen()->geometry();
        QCOMPARE(frm.frameGeometry().center().x(), rctPantalla.center().x());
        QVERIFY(qAbs(frm.frameGeometry().center().y() - rctPantalla.center().y()) <= 1);
    }
};

QTEST_MAIN(PruebaVentanaPrincipal)
#include "PruebaVentanaPrincipal.moc"
