#include "BaseFixture.h"
#include "GuionPresentador.h"
#include "InterfazPrueba.h"

#include "aplicacion/Principal.h"
#include "datos/Conexion.h"
#include "modelo190/clsFiscal.h"
#include "modelo190/frmIdentificacionRCP.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/Error.h"
#include "plataforma/ListasArchivos.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QProgressBar>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Plataforma;
using namespace Guion;

namespace {
QByteArray Leer(const QString& strRuta)
{
    QFile objFichero(strRuta);
    return objFichero.open(QIODevice::ReadOnly) ? objFichero.readAll() : QByteArray();
}
} // namespace

// De "Generar" al fichero: primera fase, segunda fase, "Generar Fichero", el
// destino, el fichero comparado byte a byte y la declaración grabada o no.
class PruebaFichero : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mdirTemporal;
    QString mstrBase, mstrDestino;
    QStringList mcolSentencias;
    std::unique_ptr<InterfazPrueba> mobjInterfaz;
    bool mblnObtenido = false;

    QString Ruta() const { return mstrDestino + QStringLiteral("/19008.TXT"); }

    QStringList Sentencias(const char* strModo) const
    {
        QStringList colHalladas;
        const QString strMarca = QStringLiteral("EXEC sp_ExtraccionDatosFiscales '190', '2008', '%1'").arg(QLatin1String(strModo));
        for (const QString& strSentencia : mcolSentencias)
            if (strSentencia.startsWith(strMarca))
                colHalladas.append(strSentencia);
        return colHalladas;
    }

    // Primera fase (unidades 01-02 y 03-04, los tres tipos, el presentador dado), la
    // segunda con el texto del combo y "Generar Fichero", y el destino elegido por
    // fnDestino. Antes de generar se ejecuta fnAntes.
    void Generar(const Presentador& udt, const QString& strAlmacenar,
                 std::function<void()> fnAntes = {}, std::function<int(QDialog*)> fnDestino = {})
    {
        mobjInterfaz->AlMostrarModal([=](QDialog* dlg) {
            frmPresentador* frm = Dialogo(dlg);
            frm->show();
            Mover(frm->lstOpciones[0], {0, 1}, frm->cmdAñadirCriterio[0]);
            Rellenar(frm, udt);
            frm->cmdAceptar->click();
            frm->hide();
            return 0;
        });
        mobjInterfaz->AlMostrarModal([=, this](QDialog* dlg) {
            frmPresentador* frm = Dialogo(dlg);
            frm->show();
            frm->cboAlmacenarenBD->setEditText(strAlmacenar);
            if (fnAntes)
                fnAntes();
            frm->cmdAceptar->click();
            mblnObtenido = !frm->cmdAceptar->isEnabled();
            frm->cmdCancelar->click();
            frm->hide();
            return 0;
        });
        mobjInterfaz->AlMostrarModal(fnDestino ? fnDestino : [this](QDialog* dlg) { return ElegirCarpeta(dlg, mstrDestino); });
        clsFiscal objFiscal;
        objFiscal.GenerarModelo(QVariant(), QVariant());
    }

    static Presentador Complementaria()
    {
        Presentador udt;
        udt.intCasilla = 0;
        udt.strAnterior = QStringLiteral("12");
        return udt;
    }

    // Tantos perceptores más, con NIF de ocho cifras y su letra, en la unidad 03-04.
    void AnadirPerceptores(int intPerceptores) const
    {
        Fixture::Ejecutar(mstrBase, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) SELECT '2008', '03', '04', 'D', "
            "printf('%08d', i) || substr('TRWAGMYFPDXBNJZSQVHLCKE', i % 23 + 1, 1), 'Perceptor', '28079', 'A', '', "
            "i, 0 FROM n"), {intPerceptores});
    }

    QString UltimoMensaje() const
    {
        return mobjInterfaz->colMensajes.isEmpty() ? QString() : mobjInterfaz->colMensajes.last().strTexto;
    }

private slots:
    void init()
    {
        Principal::ReiniciarGlobales();
        mdirTemporal = std::make_unique<QTemporaryDir>();
        mstrBase = Fixture::CrearBase(mdirTemporal->path());
        mstrDestino = mdirTemporal->filePath(QStringLiteral("Destino"));
        QVERIFY(QDir().mkpath(mstrDestino));
        Fixture::AbrirPrograma(mstrBase);
        mcolSentencias.clear();
        Datos::EstablecerObservadorSentencias([this](const QString& strSentencia) { mcolSentencias.append(strSentencia); });
        mobjInterfaz = std::make_unique<InterfazPrueba>();
        mblnObtenido = false;
    }

    void cleanup()
    {
        Datos::EstablecerObservadorSentencias(nullptr);
        mobjInterfaz.reset();
        Principal::ReiniciarGlobales();
        mdirTemporal.reset();
    }

    // "SI": el fichero de referencia, la declaración en las tablas y el mensaje final.
    void FicheroYDeclaracion()
    {
        Generar(Complementaria(), QStringLiteral("SI"));
        QVERIFY(mblnObtenido);
        const QByteArray bytFichero = Leer(Ruta());
        QCOMPARE(bytFichero.size(), 502 * 4);
        QCOMPARE(bytFichero, Leer(QStringLiteral(FISCORA_RAIZ "/tests/fichero/datos/19008-complementaria.TXT")));
        QCOMPARE(UltimoMensaje(), QStringLiteral("Se almacenó en base de datos\rEl fichero se almacenó en la ruta\r") + Ruta());
        QCOMPARE(mobjInterfaz->colMensajes.last().intIcono, enuIcono::Informacion);
        QCOMPARE(mobjInterfaz->colMensajes.last().strTitulo, QStringLiteral(" "));
        QCOMPARE(Sentencias("0"), QStringList({"EXEC sp_ExtraccionDatosFiscales '190', '2008', '0', '''0102'',''0304''', "
                                               "'''A'', ''J'', ''D''', '', '', '', '', '', ' C', '', '', 'DEMO    '"}));
        QCOMPARE(Sentencias("2"),
                 QStringList({"EXEC sp_ExtraccionDatosFiscales '190', '2008', '2', '''0102'',''0304''', "
                              "'''A'', ''J'', ''D''', 'B12345674', 'AYUNTAMIENTO DE PRUEBA                  ', "
                              "'GMEZ ANA                                ', '091234567', 'C', 'C', '0000000000012', 'S', "
                              "'DEMO    '"}));
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT strTipoDeclaracion || strTipoSoporte || '|' || strDeclaracionAnterior "
                                            "|| '|' || strTipoPago FROM tbDeclaracionesFiscales"),
                 QStringList{"CC|0000000000012|AJD"});
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT COUNT(*) FROM tbDeclaracionFiscalDetalle"), QStringList{"3"});
    }

    // Un perceptor con el NIF mal escrito: el fichero se escribe y se graba igual, y el
    // mensaje final gana una línea con lo que ha encontrado la comprobación y la orden
    // que lo lista.
    void HallazgosEnElMensaje()
    {
        Fixture::Ejecutar(mstrBase, QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES ('2008', '01', '02', 'A', '50123456B', 'Navarro Ruiz, Tomás', '28079', "
            "'A', '', 185000, 27750)"));
        Generar(Complementaria(), QStringLiteral("SI"));
        QVERIFY(mblnObtenido);
        QCOMPARE(Leer(Ruta()).size(), 502 * 5);
        QCOMPARE(UltimoMensaje(), QStringLiteral("Se almacenó en base de datos\rEl fichero se almacenó en la ruta\r")
                                      + Ruta()
                                      + QStringLiteral("\rAtención: la comprobación del fichero ha encontrado 1 error "
                                                       "y 0 avisos; para verlos: fiscora-comprobar ")
                                      + Ruta());
        QCOMPARE(mobjInterfaz->colMensajes.last().intIcono, enuIcono::Informacion);
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT COUNT(*) FROM tbDeclaracionFiscalDetalle"), QStringList{"4"});
    }

    // Con otro texto que "SI" no se graba nada; el fichero es el mismo.
    void SinGrabar_data()
    {
        QTest::addColumn<QString>("strAlmacenar");
        QTest::newRow("NO") << "NO";
        QTest::newRow("si en minúsculas") << "si";
    }
    void SinGrabar()
    {
        QFETCH(QString, strAlmacenar);
        Generar(Complementaria(), strAlmacenar);
        QVERIFY(mblnObtenido);
        QCOMPARE(Leer(Ruta()), Leer(QStringLiteral(FISCORA_RAIZ "/tests/fichero/datos/19008-complementaria.TXT")));
        QCOMPARE(UltimoMensaje(), QStringLiteral("El fichero se almacenó en la ruta\r") + Ruta());
        QVERIFY(Sentencias("2").isEmpty());
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT COUNT(*) FROM tbDeclaracionesFiscales"), QStringList{"0"});
    }

    void ComboVacio()
    {
        Generar(Complementaria(), QString());
        QVERIFY(!mblnObtenido);
        QCOMPARE(UltimoMensaje(), QStringLiteral("Debe indicar si se almacenará en la base de datos"));
        QCOMPARE(mobjInterfaz->colMensajes.last().strTitulo, QStringLiteral(" "));
        QCOMPARE(mobjInterfaz->colModales.size(), 2); // no se llegó a elegir destino
        QVERIFY(Sentencias("0").isEmpty());
    }

    void CancelarDestino()
    {
        Generar(Complementaria(), QStringLiteral("SI"), {}, [](QDialog* dlg) {
            dlg->show();
            dlg->findChild<QPushButton*>("cmdCancelar")->click();
            return 0;
        });
        QVERIFY(!mblnObtenido);
        QVERIFY(mobjInterfaz->colMensajes.isEmpty());
        QVERIFY(Sentencias("0").isEmpty());
        QVERIFY(!QFile::exists(Ruta()));
        QVERIFY(!mobjInterfaz->blnEspera);
    }

    // Sin perceptores al generar: el aviso, y el fichero anterior ya no está.
    void SinDatos()
    {
        QFile objAnterior(Ruta());
        QVERIFY(objAnterior.open(QIODevice::WriteOnly));
        objAnterior.close();
        mobjInterfaz->Responder(enuRespuesta::Si); // sobrescribir
        Generar(Complementaria(), QStringLiteral("SI"),
                [this] { Fixture::Ejecutar(mstrBase, QStringLiteral("DELETE FROM CORVANA.tbPagos")); });
        QVERIFY(!mblnObtenido);
        QCOMPARE(UltimoMensaje(), QStringLiteral("No existen datos     "));
        QCOMPARE(mobjInterfaz->colMensajes.last().strTitulo, QStringLiteral("Modelo 190"));
        QVERIFY(!QFile::exists(Ruta()));
    }

    // La carpeta desaparece antes de escribir: el error de fichero con su descripción.
    void CarpetaInaccesible()
    {
        Generar(Complementaria(), QStringLiteral("SI"), {}, [this](QDialog* dlg) {
            ElegirCarpeta(dlg, mstrDestino);
            QDir(mstrDestino).removeRecursively();
            return 0;
        });
        QVERIFY(!mblnObtenido);
        QCOMPARE(UltimoMensaje(), QStringLiteral("No se ha encontrado la ruta de acceso\rNo se pudo grabar el fichero"));
        QCOMPARE(mobjInterfaz->colMensajes.last().intIcono, enuIcono::Critico);
        QCOMPARE(mobjInterfaz->colMensajes.last().strTitulo, QStringLiteral("Fiscora"));
        QVERIFY(Sentencias("2").isEmpty());
    }

    // El procedimiento no graba: su aviso, el fichero queda y el mensaje final sin su primera línea.
    void ProcedimientoFalla()
    {
        Generar(Complementaria(), QStringLiteral("SI"),
                [this] { Fixture::Ejecutar(mstrBase, QStringLiteral("DROP TABLE tbDeclaracionFiscalDetalle")); });
        QVERIFY(mblnObtenido);
        QCOMPARE(mobjInterfaz->colMensajes.size(), 2);
        QCOMPARE(mobjInterfaz->colMensajes[0].strTexto, QStringLiteral("se produjo un error"));
        QCOMPARE(mobjInterfaz->colMensajes[0].intIcono, enuIcono::Ninguno);
        QCOMPARE(mobjInterfaz->colMensajes[0].strTitulo, QStringLiteral("Fiscora"));
        QCOMPARE(UltimoMensaje(), QStringLiteral("El fichero se almacenó en la ruta\r") + Ruta());
        QCOMPARE(Leer(Ruta()).size(), 502 * 4);
    }

    // Un apóstrofo en los textos del presentador no cambia la forma de la sentencia.
    void ApostrofoEnElContacto()
    {
        Presentador udt;
        udt.strContacto = QStringLiteral("O'Neill Ana");
        Generar(udt, QStringLiteral("SI"));
        QVERIFY(mblnObtenido);
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT strContactoPresentador || '|' || strTipoDeclaracion || '|' || "
                                            "ifnull(strDeclaracionAnterior, 'nulo') FROM tbDeclaracionesFiscales"),
                 QStringList{"O'NEILL ANA||nulo"});
    }

    // Lo que cambia entre los totales y el fichero lo señala la comprobación del fichero:
    // el número de perceptores y el importe de las percepciones no cuadran.
    void ResumenQueNoCuadra()
    {
        Generar(Complementaria(), QStringLiteral("NO"), [this] {
            Fixture::Ejecutar(mstrBase, QStringLiteral(
                "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
                "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
                "intCentimosRetenido) VALUES ('2008', '01', '02', 'A', '99999999R', 'Nuevo', '28079', 'A', '', 100, 0)"));
        });
        QVERIFY(mblnObtenido);
        QCOMPARE(UltimoMensaje(), QStringLiteral("El fichero se almacenó en la ruta\r") + Ruta()
                                      + QStringLiteral("\rAtención: la comprobación del fichero ha encontrado 2 errores "
                                                       "y 0 avisos; para verlos: fiscora-comprobar ")
                                      + Ruta());
    }

    // La lectura de los perceptores falla cuando ya se han escrito miles de registros:
    // el perceptor 50000000A suma el menor entero y su importe no se puede calcular
    // (en el total de la segunda fase, el 90000000A lo compensa). Ni fichero ni
    // temporal en la carpeta, el aviso de la carga, nada grabado y el botón activo.
    void LecturaQueFallaTrasEscribir()
    {
        Fixture::Ejecutar(mstrBase, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) SELECT '2008', '01', '02', 'A', printf('1%07dX', i), 'Perceptor', '28079', 'A', '', "
            "1, 0 FROM n"));
        Fixture::Ejecutar(mstrBase, QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES "
            "('2008', '01', '02', 'A', '50000000A', 'Menor', '28079', 'A', '', -9223372036854775807 - 1, 0), "
            "('2008', '01', '02', 'A', '90000000A', 'Mayor', '28079', 'A', '', 9223372036854775807, 0)"));
        Generar(Complementaria(), QStringLiteral("SI"));
        QVERIFY(!mblnObtenido);
        QCOMPARE(UltimoMensaje(), QStringLiteral("Se produjo un error al obtener datos de los perceptores"));
        QCOMPARE(mobjInterfaz->colMensajes.last().intIcono, enuIcono::Critico);
        QVERIFY(!QFile::exists(Ruta()));
        QCOMPARE(QDir(mstrDestino).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QCOMPARE(Fixture::Columna(mstrBase, "SELECT COUNT(*) FROM tbDeclaracionesFiscales"), QStringList{"0"});
    }

    // Un fichero largo muestra su progreso mientras se escribe (aquí desde el primer
    // momento): la barra dice la fase y el porcentaje sobre el número de percepciones
    // de los totales, los botones no se pueden pulsar y la pantalla se atiende; al
    // acabar, la barra se va y los botones vuelven.
    void ProgresoMientrasSeEscribe()
    {
        AnadirPerceptores(40000);
        const int intAntes = clsFiscal::gintEsperaProgresoMs;
        clsFiscal::gintEsperaProgresoMs = -1;
        // Cada vez que el programa atiende la pantalla: barra visible, su texto y
        // si los botones se pueden pulsar.
        QStringList colVistas;
        // Lo que encontraría otra operación que llegara entretanto (una llamada del
        // anfitrión): la conexión, que lee otro hilo, ocupada y sin tocar.
        QStringList colOtraOperacion;
        mobjInterfaz->fnAlProcesarEventos = [&] {
            try {
                Principal::grdoConexion->AbrirResultado(QStringLiteral("SELECT COUNT(*) FROM tbDeclaracionesFiscales"));
                colOtraOperacion << QStringLiteral("ejecutada");
            } catch (const clsError& objError) {
                colOtraOperacion << objError.Descripcion();
            }
            for (QWidget* frm : QApplication::topLevelWidgets())
                if (auto* frmVisto = qobject_cast<frmPresentador*>(frm); frmVisto && frmVisto->isVisible())
                    colVistas << QStringLiteral("%1 %2 %3")
                                     .arg(int(frmVisto->pgrProgreso->isVisible()))
                                     .arg(frmVisto->pgrProgreso->text())
                                     .arg(int(frmVisto->fmeBotones->isEnabled()));
        };
        Generar(Presentador(), QStringLiteral("NO"));
        clsFiscal::gintEsperaProgresoMs = intAntes;
        mobjInterfaz->fnAlProcesarEventos = nullptr;
        QVERIFY(mblnObtenido);
        QVERIFY2(colVistas.contains(QStringLiteral("1 Escribiendo 40% 0")), qPrintable(colVistas.join(QLatin1Char('|'))));
        QVERIFY2(colVistas.contains(QStringLiteral("1 Escribiendo 81% 0")), qPrintable(colVistas.join(QLatin1Char('|'))));
        for (const QString& strVista : colVistas)
            QVERIFY2(strVista.startsWith(QLatin1String("1 ")) && strVista.endsWith(QLatin1String(" 0")), qPrintable(strVista));
        colOtraOperacion.removeDuplicates();
        QCOMPARE(colOtraOperacion, QStringList{QStringLiteral("La conexión está ocupada con la lectura de otra consulta")});
        QVERIFY(!Principal::grdoConexion->Ocupada());
        QVERIFY(Principal::grdoConexion->AbrirResultado(QStringLiteral("SELECT COUNT(*) FROM tbDeclaracionesFiscales")));
    }

    // Más perceptores de los que caben en 16 bits: el fichero sale entero.
    void MuchosPerceptores()
    {
        AnadirPerceptores(40000);
        Generar(Presentador(), QStringLiteral("NO"));
        QVERIFY(mblnObtenido);
        QCOMPARE(Leer(Ruta()).size(), 502 * (40003 + 1));
        QVERIFY2(!UltimoMensaje().contains(QStringLiteral("Atención")), qPrintable(UltimoMensaje()));
    }
};

QTEST_MAIN(PruebaFichero)
#include "PruebaFichero.moc"
