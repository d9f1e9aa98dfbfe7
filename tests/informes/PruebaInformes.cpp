#include "BaseFixture.h"
#include "InterfazPrueba.h"

#include "aplicacion/Principal.h"
#include "datos/Conexion.h"
#include "informes/Informes.h"
#include "informes/OrigenInforme.h"
#include "informes/frmPresentImp.h"
#include "mantenimiento/frmSelDeclaracion.h"
#include "modelo190/clsFiscal.h"
#include "plataforma/MotorImpresion.h"
#include "plataforma/Rejilla.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Plataforma;
namespace Motor = Plataforma::Motor;

namespace {

// Declaraciones 12 (dos unidades, dos perceptores) y 70000 (más allá de 16 bits).
void GrabarDeclaraciones(const QString& strRuta)
{
    const QString strDeclaracion = QStringLiteral(
        "INSERT INTO tbDeclaracionesFiscales (strNidDeclaracion, strEjercicio, strModelo, strNifPresentador, "
        "strNombrePresentador, strContactoPresentador, strTelefonoPresentador, strTipoDeclaracion, strTipoSoporte, "
        "strTipoPago, strDeclaracionAnterior, strNumeroDeclaracionAEAT, strUsuario, datFechaCreacion) "
        "VALUES (?, '2008', '190', ?, ?, 'PEREZ LUIS', '912345678', ?, 'C', ?, NULL, NULL, 'DEMO', '2009-01-27 00:00:00')");
    Fixture::Ejecutar(strRuta, strDeclaracion, {12, "P2816600J", "AYUNTAMIENTO DE PRUEBA", "", "AJ"});
    Fixture::Ejecutar(strRuta, strDeclaracion, {70000, "B12345674", "OTRO PRESENTADOR", "C", "D"});
    for (const QVariantList& colCaja : QList<QVariantList>{{12, "01", "02"}, {12, "03", "04"}, {70000, "05", "06"}})
        Fixture::Ejecutar(strRuta, QStringLiteral("INSERT INTO tbDeclaracionFiscalCajas VALUES (?, ?, ?)"), colCaja);
    const QString strDetalle = QStringLiteral("INSERT INTO tbDeclaracionFiscalDetalle VALUES (?, ?, ?, ?, '28079', 'A', '', ?, ?)");
    Fixture::Ejecutar(strRuta, strDetalle, {12, 1, "12345678Z", "GOMEZ PENA ANA", 123456789, 1500000});
    Fixture::Ejecutar(strRuta, strDetalle, {12, 2, "X1234567L", "RUIZ SOLER EVA", 50000, 0});
    Fixture::Ejecutar(strRuta, strDetalle, {70000, 1, "00000000T", "TERCERO", 100, 1});
}

struct Llamada {
    QString strOrigen;
    QStringList colParametros;
    Motor::InicioSesion udtSesion;
};

QStringList ParametrosEsperados(const QString& strUnidades, const QString& strTipos, const QString& strDeclaracion)
{
    QStringList colParametros = {"190", "2008", "2", strUnidades, strTipos};
    for (int i = 5; i <= 13; ++i)
        colParametros << " ";
    colParametros << strDeclaracion;
    return colParametros;
}

} // namespace

class PruebaInformes : public QObject {
    Q_OBJECT

    InterfazPrueba mobjInterfaz;
    QTemporaryDir mdirTemporal;
    QString mstrRuta;
    QList<Llamada> mcolLlamadas; // lo que el motor pidió al origen de datos
    QStringList mcolMotor;       // las operaciones del motor, con su trabajo

    // Origen que anota y delega en el verdadero.
    void OrigenQueAnota()
    {
        Motor::EstablecerOrigenDatos([this](const QString& strOrigen, const QStringList& colParametros,
                                            const Motor::InicioSesion& udtSesion) {
            mcolLlamadas.append({strOrigen, colParametros, udtSesion});
            return Informes::EjecutarOrigen(strOrigen, colParametros, udtSesion);
        });
    }
    int Veces(const QString& strOperacion) const { return int(mcolMotor.filter(QRegularExpression("^" + strOperacion + " ")).size()); }

    // El mantenimiento abierto con las filas marcadas; el guion pulsa "Imprimir".
    // fnVistas pone después los guiones de las vistas previas, que se muestran más tarde.
    void ImprimirMarcadas(const QList<int>& colFilas, std::function<void(Plataforma::clsRejilla*)> fnAntes = {},
                          std::function<void()> fnVistas = {})
    {
        mobjInterfaz.AlMostrarModal([&, colFilas, fnAntes](QDialog* frmVentana) {
            auto* grd = frmVentana->findChild<clsRejilla*>(QStringLiteral("vaDatos"));
            if (fnAntes)
                fnAntes(grd);
            for (int intFila : colFilas)
                grd->EstablecerValor(1, intFila, 1);
            frmVentana->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
            frmVentana->hide();
            return 0;
        });
        if (fnVistas)
            fnVistas();
        clsFiscal objFiscal;
        objFiscal.MantenimientoDeclaraciones();
    }

    // Guion de una vista previa: anota lo que muestra y la cierra con la caja de cierre.
    void CerrarVista(QStringList* pcolVistas = nullptr)
    {
        mobjInterfaz.AlMostrarModal([pcolVistas](QDialog* frmVentana) {
            auto* frmVista = qobject_cast<frmPresentImp*>(frmVentana);
            if (pcolVistas && frmVista)
                *pcolVistas << frmVista->windowTitle() + " " + Motor::Parametros(frmVista->mintImpresion).value(14);
            frmVentana->show();
            frmVentana->close();
            return 0;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mdirTemporal.isValid());
        Motor::EstablecerObservador([this](const QString& strOperacion, qint16 intTrabajo) {
            mcolMotor << strOperacion + " " + QString::number(intTrabajo);
        });
    }
    void cleanupTestCase() { Motor::EstablecerObservador(nullptr); }

    void init()
    {
        Principal::ReiniciarGlobales();
        mobjInterfaz.Limpiar();
        mcolLlamadas.clear();
        mcolMotor.clear();
        OrigenQueAnota();
        static int intBase = 0;
        const QString strCarpeta = mdirTemporal.filePath(QString::number(++intBase));
        QVERIFY(QDir().mkpath(strCarpeta));
        mstrRuta = Fixture::CrearBase(strCarpeta);
        GrabarDeclaraciones(mstrRuta);
        Fixture::AbrirPrograma(mstrRuta);
        Principal::gstrCadenaConexion = Fixture::Cadena(mstrRuta) + QStringLiteral(";UID=VXCKGYDLOSDVO;PWD=wz");
    }

    void cleanup()
    {
        Motor::EstablecerOrigenDatos(nullptr);
        QVERIFY(!Motor::MotorAbierto());
        Principal::ReiniciarGlobales();
    }

    void ValorCadenaConexion_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::addColumn<QString>("strNombre");
        QTest::addColumn<QString>("strValor");
        const QString strCadena = QStringLiteral("DSN=Corvana;UID=VXCKGYDLOSDVO;PWD=wz;DATABASE=Fiscal2008");
        QTest::newRow("DSN") << strCadena << "DSN" << "Corvana";
        QTest::newRow("UID") << strCadena << "UID" << "VXCKGYDLOSDVO";
        QTest::newRow("PWD") << strCadena << "PWD" << "wz";
        QTest::newRow("último hasta el final") << strCadena << "DATABASE" << "Fiscal2008";
        QTest::newRow("ausente") << strCadena << "SERVER" << "";
        QTest::newRow("minúsculas") << strCadena.toLower() << "UID" << "";
        QTest::newRow("minúsculas DATABASE") << strCadena.toLower() << "DATABASE" << "";
        QTest::newRow("vacía") << "" << "PWD" << "";
        QTest::newRow("sin igual") << "DSN=x;PWD" << "PWD" << "";
        QTest::newRow("valor tal cual") << "PWD= wz ;UID=u" << "PWD" << " wz ";
        QTest::newRow("llaves sin interpretar") << "PWD={a;b}" << "PWD" << "{a";
        QTest::newRow("primera aparición, aunque esté en otro valor") << "DSN=XUIDS;UID=u" << "UID" << "u";
    }
    void ValorCadenaConexion()
    {
        QFETCH(QString, strCadena);
        QFETCH(QString, strNombre);
        QFETCH(QString, strValor);
        QCOMPARE(Informes::ValorCadenaConexion(strCadena, strNombre), strValor);
        Principal::gstrCadenaConexion = strCadena;
        QCOMPARE(Informes::ValorCadenaConexion(strNombre), strValor);
    }

    void ParametrosDeLaGeneracionEnCurso()
    {
        QStringList colVistas;
        CerrarVista(&colVistas);
        clsFiscal objFiscal;
        objFiscal.mstrUOS = QStringLiteral("''0102'',''0304''");
        objFiscal.mstrTiposPago = QStringLiteral("''A'', ''J'', ''D''");
        objFiscal.ImprimirGeneracion();

        QCOMPARE(mobjInterfaz.colMensajes.size(), 0);
        QCOMPARE(colVistas, QStringList({"Presentación Preliminar - Informe 0"}));
        // El informe y su subinforme, cada uno con el inicio de sesión del programa.
        QCOMPARE(mcolLlamadas.size(), 2);
        for (const Llamada& udtLlamada : mcolLlamadas) {
            QCOMPARE(udtLlamada.strOrigen, QStringLiteral("sp_InformeDeclaracion"));
            QCOMPARE(udtLlamada.colParametros, ParametrosEsperados("0102,0304", "'A', 'J', 'D'", "0"));
            QCOMPARE(udtLlamada.udtSesion.strServidor, QStringLiteral("InformesCorvana"));
            QCOMPARE(udtLlamada.udtSesion.strBaseDatos, mstrRuta);
            QCOMPARE(udtLlamada.udtSesion.strUsuario, QStringLiteral("VXCKGYDLOSDVO"));
            QCOMPARE(udtLlamada.udtSesion.strClave, QStringLiteral("wz"));
        }
        QVERIFY(!mobjInterfaz.blnEspera);
    }

    void ParametrosDeUnaDeclaracionGrabada()
    {
        QStringList colVistas;
        ImprimirMarcadas({2}, {}, [&] { CerrarVista(&colVistas); });
        QCOMPARE(colVistas, QStringList({"Presentación Preliminar - Informe 70000"}));
        QCOMPARE(mcolLlamadas.size(), 2);
        // El objeto del mantenimiento no tiene selección: unidades y tipos vacíos.
        QCOMPARE(mcolLlamadas.first().colParametros, ParametrosEsperados("", "", "70000"));
    }

    void ModeloDistintoDe190NoHaceNada()
    {
        Principal::gstrModelo.clear();
        clsFiscal objFiscal;
        objFiscal.ImprimirGeneracion();
        objFiscal.Imprimir();
        QVERIFY(mcolMotor.isEmpty());
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
        QVERIFY(mobjInterfaz.colModales.isEmpty());
        QCOMPARE(mobjInterfaz.intCambiosPuntero, 0);
    }

    void SinFilasMarcadasAvisa_data()
    {
        QTest::addColumn<bool>("blnSinFilas");
        QTest::newRow("todas sin marcar") << false;
        QTest::newRow("rejilla sin filas") << true;
    }
    void SinFilasMarcadasAvisa()
    {
        QFETCH(bool, blnSinFilas);
        ImprimirMarcadas({}, [blnSinFilas](clsRejilla* grd) {
            if (blnSinFilas)
                grd->EstablecerMaxFilas(0);
        });
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTexto, QStringLiteral("Debe seleccionar alguna fila"));
        QCOMPARE(mobjInterfaz.colMensajes.first().intIcono, enuIcono::Informacion);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTitulo, QString());
        QCOMPARE(mobjInterfaz.colModales.size(), 1); // sólo el mantenimiento
        QVERIFY(mcolMotor.isEmpty());
    }

    void DosFilasDosVistasEnOrden()
    {
        QStringList colVistas;
        bool blnPrimeraCerradaAntes = false;
        auto fnVistas = [&] {
            CerrarVista(&colVistas);
            mobjInterfaz.AlMostrarModal([&](QDialog* frmVentana) {
                // La segunda se abre cuando la primera ya cerró su trabajo y el motor.
                blnPrimeraCerradaAntes = Veces("CerrarTrabajo") == 1 && Veces("CerrarMotor") == 1;
                auto* frmVista = qobject_cast<frmPresentImp*>(frmVentana);
                colVistas << frmVista->windowTitle() + " " + Motor::Parametros(frmVista->mintImpresion).value(14);
                frmVentana->hide();
                return 0;
            });
        };
        ImprimirMarcadas({1, 2}, {}, fnVistas);
        QCOMPARE(colVistas, QStringList({"Presentación Preliminar - Informe 12", "Presentación Preliminar - Informe 70000"}));
        QVERIFY(blnPrimeraCerradaAntes);
        QCOMPARE(Veces("CerrarTrabajo"), 2);
        QCOMPARE(Veces("CerrarMotor"), 2);
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
    }

    void CerrarLaVistaCierraTrabajoYMotorUnaVez()
    {
        qint16 intTrabajo = 0;
        bool blnVistaEnPicture1 = false;
        bool blnCerradoAlCerrar = false;
        QString strTitulo;
        mobjInterfaz.AlMostrarModal([&](QDialog* frmVentana) {
            auto* frmVista = qobject_cast<frmPresentImp*>(frmVentana);
            intTrabajo = frmVista->mintImpresion;
            // La vista del motor vive dentro de Picture1, con sus controles.
            QWidget* ctlVista = Motor::VistaPrevia(intTrabajo);
            blnVistaEnPicture1 = ctlVista && ctlVista->parentWidget() == frmVista->Picture1
                                 && ctlVista->findChild<QAction*>(QStringLiteral("cmdGuardarPdf"));
            strTitulo = frmVista->mstrTitulo;
            frmVentana->show();
            frmVentana->close();
            blnCerradoAlCerrar = !Motor::MotorAbierto();
            return 0;
        });
        clsFiscal objFiscal;
        objFiscal.ImprimirInforme(12);
        QVERIFY(intTrabajo != 0);
        QVERIFY(blnVistaEnPicture1);
        QVERIFY(blnCerradoAlCerrar);
        QCOMPARE(strTitulo, QStringLiteral("Informe"));
        QCOMPARE(Veces("CerrarTrabajo"), 1);
        QCOMPARE(mcolMotor.filter(QStringLiteral("CerrarTrabajo")).first(), QStringLiteral("CerrarTrabajo %1").arg(intTrabajo));
        QCOMPARE(Veces("CerrarMotor"), 1);
        QCOMPARE(mcolMotor.last(), QStringLiteral("CerrarMotor 0"));
        QVERIFY(!mobjInterfaz.blnEspera);
    }

    void FicheroDeInformeInexistente()
    {
        const QString strRuta = Informes::RutaInforme();
        QVERIFY(QFile::exists(strRuta));
        QVERIFY(QFile::rename(strRuta, strRuta + ".apartado"));
        clsFiscal objFiscal;
        objFiscal.ImprimirInforme(12);
        QVERIFY(QFile::rename(strRuta + ".apartado", strRuta));

        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTexto,
                 QStringLiteral("Ocurrió un error durante la impresión ") + strRuta);
        QVERIFY(strRuta.endsWith("/Informes/Detalle.rpt") && QDir::isAbsolutePath(strRuta));
        QCOMPARE(mobjInterfaz.colMensajes.first().intIcono, enuIcono::Exclamacion);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTitulo, QStringLiteral("Error"));
        QVERIFY(mobjInterfaz.colModales.isEmpty());
        QVERIFY(mcolLlamadas.isEmpty());
        QVERIFY(!mobjInterfaz.blnEspera);
    }

    void FalloDelOrigenAvisaYNoMuestraNada()
    {
        // Una cadena sin DATABASE: el informe no encuentra la base.
        Principal::gstrCadenaConexion = QStringLiteral("DRIVER=SQLite3;UID=VXCKGYDLOSDVO;PWD=wz");
        clsFiscal objFiscal;
        objFiscal.ImprimirInforme(12);
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QVERIFY(mobjInterfaz.colMensajes.first().strTexto.startsWith("Ocurrió un error durante la impresión /"));
        QVERIFY(mobjInterfaz.colModales.isEmpty());
        QCOMPARE(Veces("CerrarMotor"), 1);
    }

    void IdentificadorNoEnteroAvisaYNoImprime()
    {
        ImprimirMarcadas({1, 2}, [](clsRejilla* grd) { grd->EstablecerTexto(2, 2, QStringLiteral("7x")); });
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QVERIFY(mobjInterfaz.colMensajes.first().strTexto.contains("7x"));
        QCOMPARE(mobjInterfaz.colModales.size(), 1);
        QVERIFY(mcolMotor.isEmpty());
    }

    void FilasDeLaGeneracionEnCurso()
    {
        QStringList colParametros = ParametrosEsperados("0102,0304", "'A', 'J'", "0");
        const QList<Motor::FilaDatos> colFilas = Informes::FilasInforme(*Principal::grdoConexion, colParametros);
        QStringList colTexto;
        for (const Motor::FilaDatos& colFila : colFilas)
            colTexto << colFila.value("strtipofila") + ":" + colFila.value("strcodigo") + colFila.value("strnif") + ":"
                            + colFila.value("strdescripcion") + colFila.value("strintegra");
        // Sin presentador; unidades y tipos de la selección; perceptores del ejercicio; totales.
        QVERIFY(colTexto.filter(QRegularExpression("^P:")).isEmpty());
        QCOMPARE(colTexto.filter(QRegularExpression("^[UG]:")).size(), 4);
        QVERIFY(colTexto.contains("U:01-02:Servicio de Cultura"));
        QVERIFY(colTexto.contains("G:J:Pagos a Justificar"));
        QVERIFY(!colTexto.filter(QRegularExpression("^L:12345678Z:")).isEmpty());
        QCOMPARE(colFilas.last().value("strtipofila"), QStringLiteral("T"));
        QCOMPARE(colFilas.last().value("intlineas").toInt(), colTexto.filter(QRegularExpression("^L:")).size());
    }

    void InformeGuardadoComoPdf()
    {
        const QString strPdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (strPdftotext.isEmpty())
            QFAIL("Falta pdftotext (paquete poppler-utils)");
        const QString strPdf = mdirTemporal.filePath(QStringLiteral("informe.pdf"));
        mobjInterfaz.AlMostrarModal([&](QDialog* frmVentana) {
            auto* frmVista = qobject_cast<frmPresentImp*>(frmVentana);
            frmVentana->show();
            // El usuario pulsa "Guardar PDF" y elige el fichero.
            Motor::VistaPrevia(frmVista->mintImpresion)->findChild<QAction*>(QStringLiteral("cmdGuardarPdf"))->trigger();
            frmVentana->close();
            return 0;
        });
        mobjInterfaz.AlMostrarModal([&](QDialog* dlgGuardar) {
            auto* dlgFichero = qobject_cast<QFileDialog*>(dlgGuardar);
            dlgFichero->selectFile(strPdf);
            static_cast<QDialog*>(dlgFichero)->accept();
            return int(QDialog::Accepted);
        });
        clsFiscal objFiscal;
        objFiscal.ImprimirInforme(12);
        QVERIFY(QFile::exists(strPdf));

        QProcess prcTexto;
        prcTexto.start(strPdftotext, {QStringLiteral("-layout"), strPdf, QStringLiteral("-")});
        QVERIFY(prcTexto.waitForFinished(30000));
        const QString strTexto = QString::fromUtf8(prcTexto.readAllStandardOutput());
        for (const char* strEsperado :
             {"Declaración nº 12", "P2816600J", "AYUNTAMIENTO DE PRUEBA", "01-02", "Servicio de Cultura",
              "Anticipo de Caja Fija", "Pagos a Justificar", "12345678Z", "GOMEZ PENA ANA", "1.234.567,89", "15.000,00", "X1234567L",
              "RUIZ SOLER EVA", "500,00", "1.235.067,89", "Página 1 de 1"})
            QVERIFY2(strTexto.contains(QString::fromUtf8(strEsperado)), strEsperado);
    }
};

QTEST_MAIN(PruebaInformes)
#include "PruebaInformes.moc"
