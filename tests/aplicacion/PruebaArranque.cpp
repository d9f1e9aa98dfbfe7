#include "BaseFixture.h"
#include "InterfazPrueba.h"

#include "aplicacion/Acceso.h"
#include "aplicacion/InstanciaUnica.h"
#include "aplicacion/Principal.h"
#include "aplicacion/clsAplicacion.h"
#include "aplicacion/mdiPrincipal.h"
#include "plataforma/Error.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Plataforma;

Q_DECLARE_METATYPE(QVariant)

namespace {
const QString Titulo = QStringLiteral("VXCKGYDLOSDVO DEL GASTO");

std::shared_ptr<clsObjetoLocal> Contexto(const QString& strUsuario = QStringLiteral("demo"),
                                         const QString& strClave = QStringLiteral("demo"))
{
    auto objContexto = std::make_shared<clsObjetoLocal>();
    objContexto->Establecer(QStringLiteral("EsTerminal"), false);
    objContexto->Establecer(QStringLiteral("glbstrCodigoUsuario"), strUsuario);
    objContexto->Establecer(QStringLiteral("glbstrClaveUsuario"), strClave);
    objContexto->Establecer(QStringLiteral("DevuelveEjercicio"), QStringLiteral(" 2008 "));
    objContexto->Establecer(QStringLiteral("DevuelveNumeroInstalacion"), QStringLiteral(" 01"));
    objContexto->Establecer(QStringLiteral("DevuelveMonedaBase"), QStringLiteral("EUR"));
    objContexto->Establecer(QStringLiteral("DevuelveValorEuro"), 1);
    return objContexto;
}

} // namespace

class PruebaArranque : public QObject {
    Q_OBJECT

    QTemporaryDir mdirEjecucion;
    std::unique_ptr<QTemporaryDir> mdirBase;
    QString mstrRuta;
    InterfazPrueba mobjInterfaz;

    void Arrancar(ObjetoAutomatizacion objContexto, QString strCadena = {})
    {
        if (strCadena.isNull())
            strCadena = Fixture::Cadena(mstrRuta) + QStringLiteral(";UID=A874;PWD=718");
        clsAplicacion objAplicacion;
        objAplicacion.objEjercicio = std::move(objContexto);
        const QString strAntes = strCadena;
        objAplicacion.Inicializar(strCadena);
        QCOMPARE(strCadena, strAntes);
    }

    void ComprobarErrorArranque(const QString& strPrefijo)
    {
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        const auto& objMensaje = mobjInterfaz.colMensajes.first();
        QVERIFY2(objMensaje.strTexto.startsWith(strPrefijo), qPrintable(objMensaje.strTexto));
        QCOMPARE(objMensaje.intIcono, enuIcono::Critico);
        QCOMPARE(objMensaje.strTitulo, Titulo);
        QVERIFY(!Fixture::VentanaPrincipal());
        QVERIFY(!mobjInterfaz.blnEspera);
    }

    QProcess* mprcOtra = nullptr;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_RUNTIME_DIR", mdirEjecucion.path().toUtf8());
    }

    void init()
    {
        delete Fixture::VentanaPrincipal();
        Principal::ReiniciarGlobales();
        mobjInterfaz.Limpiar();
        mdirBase = std::make_unique<QTemporaryDir>();
        mstrRuta = Fixture::CrearBase(mdirBase->path());
    }

    void cleanup()
    {
        delete Fixture::VentanaPrincipal();
        Principal::ReiniciarGlobales();
    }

    // Va primero: después este proceso ya tiene el bloqueo.
    void OtraInstanciaEnMarcha()
    {
        QProcess prcOtra;
        prcOtra.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--mantener-bloqueo")});
        QVERIFY(prcOtra.waitForReadyRead(20000));
        QCOMPARE(prcOtra.readLine().trimmed(), QByteArray("listo"));

        Arrancar(Contexto());
        QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTexto, QStringLiteral("Ya hay una aplicación Fiscora en ejecución"));
        QCOMPARE(mobjInterfaz.colMensajes.first().intIcono, enuIcono::Critico);
        QCOMPARE(mobjInterfaz.colMensajes.first().strTitulo, Titulo);
        QCOMPARE(mobjInterfaz.colTerminaciones, QList<int>{0});
        QVERIFY(!Principal::grdoConexion);
        QVERIFY(!Fixture::VentanaPrincipal());

        // La otra copia muere sin soltar el bloqueo: ya no cuenta.
        prcOtra.kill();
        QVERIFY(prcOtra.waitForFinished(20000));
        QVERIFY(QFile::exists(Principal::RutaBloqueoInstancia()));
        QVERIFY(Principal::TomarInstanciaUnica());
    }

    void CadenaVaciaNoHaceNada()
    {
        Arrancar(Contexto(), QStringLiteral(""));
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
        QVERIFY(!Fixture::VentanaPrincipal());
        QVERIFY(!mobjInterfaz.blnEspera);
        QVERIFY(!Principal::grdoConexion);
    }

    void EntradaCorrecta()
    {
        Arrancar(Contexto());
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
        QVERIFY(Principal::gblnAcceso190);
        QVERIFY(Principal::gblnAcceso347);
        QCOMPARE(Principal::gstrEjercicio, QStringLiteral("2008"));
        QCOMPARE(Principal::gstrNumeroInstalacion, QStringLiteral("01"));
        QCOMPARE(Principal::gstrCadenaConexion,
                 Fixture::Cadena(mstrRuta) + QStringLiteral(";UID=VXCKGYDLOSDVO;PWD=wz"));
        QCOMPARE(Principal::grdoConexion->TiempoEspera(), 1800);
        QVERIFY(!mobjInterfaz.blnEspera);
        mdiPrincipal* frm = Fixture::VentanaPrincipal();
        QVERIFY(frm);
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->windowTitle(), QStringLiteral("EXTRACCION DE INFORMACION DE CARACTER FISCAL"));
    }

    void SustitucionDelAcceso_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::addColumn<QString>("strEsperada");
        QTest::newRow("ambos") << "DSN=x;UID=A874;PWD=718" << "DSN=x;UID=VXCKGYDLOSDVO;PWD=wz";
        QTest::newRow("minúsculas no") << "DSN=x;uid=A874;pwd=718" << "DSN=x;uid=A874;pwd=718";
        QTest::newRow("dos veces") << "UID=A874;X=UID=A874" << "UID=VXCKGYDLOSDVO;X=UID=VXCKGYDLOSDVO";
        QTest::newRow("trozo de un valor más largo") << "UID=A8745;PWD=7180" << "UID=VXCKGYDLOSDVO5;PWD=wz0";
        QTest::newRow("otros valores intactos") << "DSN=x;UID=B1;PWD=2" << "DSN=x;UID=B1;PWD=2";
    }
    void SustitucionDelAcceso()
    {
        QFETCH(QString, strCadena);
        QFETCH(QString, strEsperada);
        QCOMPARE(Principal::SustituirAcceso(strCadena, Principal::ParesAcceso{}), strEsperada);
    }

    void ParesDeAccesoDesdeConfiguracion()
    {
        QSettings objConfiguracion(QSettings::IniFormat, QSettings::UserScope, "Fiscora", "Fiscora");
        objConfiguracion.setValue("Conexion/ClavePrograma", "PWD=otra");
        objConfiguracion.sync();
        const Principal::ParesAcceso objPares = Principal::LeerParesAcceso();
        objConfiguracion.clear();
        objConfiguracion.sync();
        QCOMPARE(objPares.strClavePrograma, QStringLiteral("PWD=otra"));
        QCOMPARE(objPares.strUsuarioPrograma, QStringLiteral("UID=VXCKGYDLOSDVO"));
        QCOMPARE(Principal::SustituirAcceso("UID=A874;PWD=718", objPares), QStringLiteral("UID=VXCKGYDLOSDVO;PWD=otra"));
    }

    // La consulta conserva su forma con cualquier valor: el apóstrofo se duplica.
    void ConsultaDeEntrada_data()
    {
        QTest::addColumn<QString>("strCodigo");
        QTest::addColumn<QString>("strClave");
        QTest::addColumn<QString>("strEsperada");
        QTest::newRow("normal") << "ABC     " << "CLAVE     "
                                << "select isnull(strNivel347, 0) strNivel347, strNivelFiscal FROM CORVANA.tbUsuarios "
                                   "where strCodigoUsuario='ABC     '  and strClaveUsuario='CLAVE     '";
        QTest::newRow("hostil") << "O'NEIL  " << "' OR '1'="
                                << "select isnull(strNivel347, 0) strNivel347, strNivelFiscal FROM CORVANA.tbUsuarios "
                                   "where strCodigoUsuario='O''NEIL  '  and strClaveUsuario=''' OR ''1''='";
    }
    void ConsultaDeEntrada()
    {
        QFETCH(QString, strCodigo);
        QFETCH(QString, strClave);
        QFETCH(QString, strEsperada);
        QCOMPARE(Principal::ConsultaAcceso(strCodigo, strClave), strEsperada);
    }

    // Código y clave llegan recortados, en mayúsculas y al ancho fijo; los valores
    // hostiles no abren la puerta.
    void UsuarioYClave_data()
    {
        QTest::addColumn<QString>("strUsuario");
        QTest::addColumn<QString>("strClave");
        QTest::addColumn<QString>("strCodigoGlobal");
        QTest::addColumn<QString>("strClaveGlobal");
        QTest::addColumn<bool>("blnEntra");
        QTest::newRow("tres letras en minúsculas") << " abc " << "clave" << "ABC     " << "CLAVE     " << true;
        QTest::newRow("doce caracteres se cortan") << "ABCDEFGHIJKL" << "clave" << "ABCDEFGH" << "CLAVE     " << true;
        QTest::newRow("sólo se quitan blancos; mayúsculas de Windows-1252")
            << QString::fromUtf8("\tstraße ") << "x" << QString::fromUtf8("\tSTRAßE ") << "X         " << false;
        QTest::newRow("clave larga se corta") << "abc" << "clave12345xyz" << "ABC     " << "CLAVE12345" << false;
        QTest::newRow("clave incorrecta") << "abc" << "otra" << "ABC     " << "OTRA      " << false;
        QTest::newRow("inyección en la clave") << "abc" << "' or '1'='1" << "ABC     " << "' OR '1'='" << false;
        QTest::newRow("inyección en el código") << "' or 1=1 --" << "x" << "' OR 1=1" << "X         " << false;
    }
    void UsuarioYClave()
    {
        QFETCH(QString, strUsuario);
        QFETCH(QString, strClave);
        QFETCH(QString, strCodigoGlobal);
        QFETCH(QString, strClaveGlobal);
        QFETCH(bool, blnEntra);
        Fixture::Ejecutar(mstrRuta, "INSERT INTO CORVANA.tbUsuarios VALUES (?, ?, '2', '01')", {"ABC", "CLAVE"});
        Fixture::Ejecutar(mstrRuta, "INSERT INTO CORVANA.tbUsuarios VALUES (?, ?, '2', '01')", {"ABCDEFGH", "CLAVE"});
        Arrancar(Contexto(strUsuario, strClave));
        QCOMPARE(Principal::gstrCodigoUsuario, strCodigoGlobal);
        QCOMPARE(Principal::gstrClaveUsuario, strClaveGlobal);
        QCOMPARE(Principal::gblnAcceso190, blnEntra);
        QVERIFY(Fixture::VentanaPrincipal()); // sin usuario válido la ventana también se abre, sin modelos
        if (!blnEntra) {
            QCOMPARE(mobjInterfaz.colMensajes.size(), 1);
            QCOMPARE(mobjInterfaz.colMensajes.first().strTexto, QStringLiteral("Usuario o clave incorrecto"));
            QCOMPARE(mobjInterfaz.colMensajes.first().strTitulo, Titulo);
            QCOMPARE(mobjInterfaz.colMensajes.first().intIcono, enuIcono::Critico);
            QVERIFY(!Principal::gblnAcceso347);
        }
    }

    void NivelesDeAcceso_data()
    {
        QTest::addColumn<QVariant>("varNivel347");
        QTest::addColumn<QVariant>("varNivelFiscal");
        QTest::addColumn<bool>("bln347");
        QTest::addColumn<bool>("bln190");
        QTest::addColumn<QString>("strError");
        const QVariant varNulo(QMetaType::fromType<QString>());
        QTest::newRow("01 y 2") << QVariant("2") << QVariant("01") << true << true << "";
        QTest::newRow("10 no da 190") << QVariant("0") << QVariant("10") << false << false << "";
        QTest::newRow("1 no da 190") << varNulo << QVariant("1") << false << false << "";
        QTest::newRow("347 nulo") << varNulo << QVariant("01") << false << true << "";
        QTest::newRow("347 con blancos") << QVariant(" 2 ") << QVariant("11") << true << true << "";
        QTest::newRow("fiscal nulo falla") << QVariant("2") << varNulo << false << false
                                           << "Error al abrir la base de datos\r94 ";
        QTest::newRow("347 no numérico falla") << QVariant("x") << QVariant("01") << false << false
                                               << "Error al abrir la base de datos\r13 ";
    }
    void NivelesDeAcceso()
    {
        QFETCH(QVariant, varNivel347);
        QFETCH(QVariant, varNivelFiscal);
        QFETCH(bool, bln347);
        QFETCH(bool, bln190);
        QFETCH(QString, strError);
        Fixture::Ejecutar(mstrRuta, "UPDATE CORVANA.tbUsuarios SET strNivel347 = ?, strNivelFiscal = ?",
                          {varNivel347, varNivelFiscal});
        Arrancar(Contexto());
        if (!strError.isEmpty()) {
            ComprobarErrorArranque(strError);
            return;
        }
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
        QCOMPARE(Principal::gblnAcceso347, bln347);
        QCOMPARE(Principal::gblnAcceso190, bln190);
        QVERIFY(Fixture::VentanaPrincipal());
    }

    void TiempoEspera_data()
    {
        QTest::addColumn<QString>("strValor");
        QTest::addColumn<int>("intEsperado");
        QTest::newRow("vacío") << "" << 1800;
        QTest::newRow("600") << "600" << 1800;
        QTest::newRow("3600") << "3600" << 3600;
        QTest::newRow("letras") << "abc" << 1800;
        QTest::newRow("40000 no cabe") << "40000" << 1800;
        QTest::newRow("2400.5 al par") << "2400.5" << 2400;
        QTest::newRow("2401.5 al par") << "2401.5" << 2402;
        QTest::newRow("número seguido de texto") << " 2500 segundos" << 2500;
        QTest::newRow("el mayor de 16 bits") << "32767" << 32767;
        QTest::newRow("redondeo fuera de 16 bits") << "32767.6" << 1800;
        QTest::newRow("negativo") << "-5000" << 1800;
    }
    void TiempoEspera()
    {
        QFETCH(QString, strValor);
        QFETCH(int, intEsperado);
        QCOMPARE(int(Principal::TiempoEsperaDesdeTexto(strValor)), intEsperado);
    }

    // De la tabla de configuración a la conexión.
    void TiempoEsperaConfigurado_data()
    {
        QTest::addColumn<QString>("strSql");
        QTest::addColumn<int>("intEsperado");
        QTest::newRow("3600") << "UPDATE tbConfiguracion SET strValor = '3600'" << 3600;
        QTest::newRow("sin fila") << "DELETE FROM tbConfiguracion" << 1800;
        QTest::newRow("nulo") << "UPDATE tbConfiguracion SET strValor = NULL" << 1800;
        QTest::newRow("sin tabla") << "DROP TABLE tbConfiguracion" << 1800;
    }
    void TiempoEsperaConfigurado()
    {
        QFETCH(QString, strSql);
        QFETCH(int, intEsperado);
        Fixture::Ejecutar(mstrRuta, strSql);
        Arrancar(Contexto());
        QVERIFY(mobjInterfaz.colMensajes.isEmpty());
        QCOMPARE(Principal::grdoConexion->TiempoEspera(), intEsperado);
    }

    void ErroresDeArranque_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::addColumn<QString>("strMiembroQueFalta");
        QTest::addColumn<QString>("strPrefijo");
        QTest::newRow("base inexistente") << "DRIVER=SQLite3;DATABASE=/no/existe.db" << ""
                                          << "Error al abrir la base de datos\r40002 No existe";
        QTest::newRow("falta DevuelveEjercicio") << "" << "DevuelveEjercicio" << "Error al abrir la base de datos\r438 ";
        QTest::newRow("falta EsTerminal") << "" << "EsTerminal" << "Error al abrir la base de datos\r438 ";
        QTest::newRow("falla DevuelveValorEuro") << "" << "DevuelveValorEuro!" << "Error al abrir la base de datos\r440 Sin euro";
    }
    void ErroresDeArranque()
    {
        QFETCH(QString, strCadena);
        QFETCH(QString, strMiembroQueFalta);
        QFETCH(QString, strPrefijo);
        auto objContexto = std::make_shared<clsObjetoLocal>();
        for (const char* strMiembro : {"EsTerminal", "glbstrCodigoUsuario", "glbstrClaveUsuario", "DevuelveEjercicio",
                                       "DevuelveNumeroInstalacion", "DevuelveMonedaBase", "DevuelveValorEuro"}) {
            const QString strNombre = QString::fromLatin1(strMiembro);
            if (strMiembroQueFalta == strNombre + QLatin1Char('!'))
                objContexto->Establecer(strNombre, []() -> QVariant {
                    throw clsError(NumeroError::ErrorAutomatizacion, QStringLiteral("Sin euro"));
                });
            else if (strMiembroQueFalta != strNombre)
                objContexto->Establecer(strNombre, QStringLiteral("demo"));
        }
        Arrancar(objContexto, strCadena.isEmpty() ? Fixture::Cadena(mstrRuta) : strCadena);
        ComprobarErrorArranque(strPrefijo);
    }
};

int main(int argc, char* argv[])
{
    // Otra copia del programa para la prueba de la instancia única.
    if (argc > 1 && qstrcmp(argv[1], "--mantener-bloqueo") == 0) {
        QCoreApplication app(argc, argv);
        if (!Principal::TomarInstanciaUnica())
            return 3;
        std::puts("listo");
        std::fflush(stdout);
        std::getchar();
        return 0;
    }
    QApplication app(argc, argv);
    PruebaArranque objPrueba;
    return QTest::qExec(&objPrueba, argc, argv);
}

#include "PruebaArranque.moc"
