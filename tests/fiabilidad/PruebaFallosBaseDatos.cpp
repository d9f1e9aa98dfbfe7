#include "BaseFixture.h"
#include "GuionPresentador.h"
#include "InterfazPrueba.h"

#include "aplicacion/Principal.h"
#include "aplicacion/clsAplicacion.h"
#include "aplicacion/mdiPrincipal.h"
#include "datos/Conexion.h"
#include "informes/Informes.h"
#include "mantenimiento/frmSelDeclaracion.h"
#include "modelo190/clsFiscal.h"
#include "modelo190/frmIdentificacionRCP.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/Error.h"
#include "plataforma/ListasArchivos.h"
#include "plataforma/MotorImpresion.h"
#include "plataforma/Rejilla.h"

#include <QLabel>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Plataforma;
using namespace Guion;

namespace {

const QString SinConexion = QStringLiteral("40002 La conexión no está abierta");

// Corta de verdad la conexión a la base justo antes de que salga la sentencia
// elegida: la n-ésima que casa con el patrón. La sentencia se envía después y
// falla como con un servidor que se ha caído; la base descarta lo que la
// transacción abierta tuviera a medias.
class clsCorte {
public:
    clsCorte()
    {
        Datos::EstablecerObservadorSentencias([this](const QString& strSentencia) { Observar(strSentencia); });
    }
    ~clsCorte() { Datos::EstablecerObservadorSentencias(nullptr); }

    // blnNuevas: sólo las conexiones abiertas después de armar (la del informe).
    void Armar(const QString& strPatron, int intVez = 1, bool blnNuevas = false)
    {
        mrexPatron = QRegularExpression(strPatron);
        mintVez = intVez;
        mblnNuevas = blnNuevas;
        mcolAntes = Conexiones();
        mblnCortada = false;
    }
    bool Cortada() const { return mblnCortada; }
    QStringList colSentencias;

private:
    static QStringList Conexiones()
    {
        return QSqlDatabase::connectionNames().filter(QRegularExpression(QStringLiteral("^fiscora-")));
    }
    void Observar(const QString& strSentencia)
    {
        colSentencias << strSentencia;
        if (mblnCortada || !mrexPatron.isValid() || mrexPatron.pattern().isEmpty()
            || !mrexPatron.match(strSentencia).hasMatch() || --mintVez > 0)
            return;
        for (const QString& strNombre : Conexiones())
            if (mcolAntes.contains(strNombre) != mblnNuevas)
                QSqlDatabase::database(strNombre, false).close();
        mblnCortada = true;
    }

    QRegularExpression mrexPatron;
    int mintVez = 1;
    bool mblnNuevas = false;
    bool mblnCortada = false;
    QStringList mcolAntes;
};

QByteArray Leer(const QString& strRuta)
{
    QFile objFichero(strRuta);
    return objFichero.open(QIODevice::ReadOnly) ? objFichero.readAll() : QByteArray();
}

// Declaraciones 12, 13 y 14 del 190 de 2008, cada una con su caja y su línea de detalle.
void GrabarDeclaraciones(const QString& strRuta)
{
    const QString strDeclaracion = QStringLiteral(
        "INSERT INTO tbDeclaracionesFiscales (strNidDeclaracion, strEjercicio, strModelo, strNifPresentador, "
        "strNombrePresentador, strTipoDeclaracion, strTipoSoporte, strTipoPago, strDeclaracionAnterior, "
        "strNumeroDeclaracionAEAT, strUsuario, datFechaCreacion) "
        "VALUES (?, '2008', '190', 'P2816600J', 'AYUNTAMIENTO', '', 'C', 'A', NULL, ?, 'DEMO', '2009-01-27 00:00:00')");
    for (const QVariantList& colFila : QList<QVariantList>{{12, QVariant()}, {13, "1902008000002"}, {14, QVariant()}}) {
        Fixture::Ejecutar(strRuta, strDeclaracion, colFila);
        Fixture::Ejecutar(strRuta, QStringLiteral("INSERT INTO tbDeclaracionFiscalCajas VALUES (?, '01', '02')"),
                          {colFila.at(0)});
        Fixture::Ejecutar(strRuta, QStringLiteral("INSERT INTO tbDeclaracionFiscalDetalle VALUES (?, 1, '12345678Z', "
                                                  "'ANA', '28079', 'A', '', 100, 1)"),
                          {colFila.at(0)});
    }
}

} // namespace

// La conexión con la base se pierde a mitad de cada operación que la usa: cada
// una avisa con su propio mensaje, no deja nada a medias en la base y, con la
// conexión de vuelta, la siguiente operación sale bien.
class PruebaFallosBaseDatos : public QObject {
    Q_OBJECT

    QTemporaryDir mdirEjecucion;
    std::unique_ptr<QTemporaryDir> mdirTemporal;
    QString mstrBase, mstrDestino;
    std::unique_ptr<InterfazPrueba> mobjInterfaz;
    std::unique_ptr<clsCorte> mobjCorte;

    QString RutaFichero() const { return mstrDestino + QStringLiteral("/19008.TXT"); }
    QStringList Columna(const QString& strSql) const { return Fixture::Columna(mstrBase, strSql); }
    QStringList Textos() const
    {
        QStringList colTextos;
        for (const auto& udtMensaje : mobjInterfaz->colMensajes)
            colTextos << udtMensaje.strTexto;
        return colTextos;
    }
    // Filas de cada tabla de declaraciones: "cabeceras/cajas/detalle".
    QString Recuento() const
    {
        return Columna(QStringLiteral("SELECT (SELECT COUNT(*) FROM tbDeclaracionesFiscales) || '/' || "
                                      "(SELECT COUNT(*) FROM tbDeclaracionFiscalCajas) || '/' || "
                                      "(SELECT COUNT(*) FROM tbDeclaracionFiscalDetalle)"))
            .value(0);
    }
    // Declaraciones con cabecera pero sin cajas o sin líneas, o al revés.
    QStringList Huerfanas() const
    {
        return Columna(QStringLiteral(
            "SELECT strNidDeclaracion FROM tbDeclaracionesFiscales d WHERE NOT EXISTS (SELECT 1 FROM "
            "tbDeclaracionFiscalCajas c WHERE c.strNidDeclaracion = d.strNidDeclaracion) OR NOT EXISTS (SELECT 1 FROM "
            "tbDeclaracionFiscalDetalle l WHERE l.strNidDeclaracion = d.strNidDeclaracion) "
            "UNION SELECT strNidDeclaracion FROM tbDeclaracionFiscalCajas WHERE strNidDeclaracion NOT IN "
            "(SELECT strNidDeclaracion FROM tbDeclaracionesFiscales) "
            "UNION SELECT strNidDeclaracion FROM tbDeclaracionFiscalDetalle WHERE strNidDeclaracion NOT IN "
            "(SELECT strNidDeclaracion FROM tbDeclaracionesFiscales)"));
    }
    static void Reconectar(const QString& strBase) { Principal::grdoConexion->Abrir(Fixture::Cadena(strBase)); }

    // Primera fase con las unidades 01-02 y 03-04; la segunda la lleva fnFaseDos.
    void Generar(std::function<void(frmPresentador*)> fnFaseDos)
    {
        mobjInterfaz->AlMostrarModal(PrimeraFase);
        mobjInterfaz->AlMostrarModal([fnFaseDos](QDialog* dlg) {
            frmPresentador* frm = Dialogo(dlg);
            frm->show();
            fnFaseDos(frm);
            frm->hide();
            return 0;
        });
        clsFiscal objFiscal;
        objFiscal.GenerarModelo(QVariant(), QVariant());
    }
    // El destino del próximo "Generar Fichero".
    void ElegirDestino()
    {
        mobjInterfaz->AlMostrarModal([this](QDialog* dlg) { return ElegirCarpeta(dlg, mstrDestino); });
    }
    // "Generar Fichero" con el combo dado; true si el botón quedó inhabilitado (fichero hecho).
    bool GenerarFichero(frmPresentador* frm, const QString& strAlmacenar)
    {
        ElegirDestino();
        frm->cboAlmacenarenBD->setEditText(strAlmacenar);
        frm->cmdAceptar->click();
        return !frm->cmdAceptar->isEnabled();
    }

    void Mantenimiento(std::function<void(QDialog*)> fnGuion)
    {
        mobjInterfaz->AlMostrarModal([fnGuion](QDialog* frmVentana) {
            frmVentana->show();
            fnGuion(frmVentana);
            frmVentana->hide();
            return 0;
        });
        clsFiscal objFiscal;
        objFiscal.MantenimientoDeclaraciones();
    }
    static clsRejilla* Rejilla(QDialog* frm) { return frm->findChild<clsRejilla*>(QStringLiteral("vaDatos")); }
    static QPushButton* Boton(QDialog* frm, const char* strNombre)
    {
        return frm->findChild<QPushButton*>(QLatin1String(strNombre));
    }
    static QStringList Identificadores(clsRejilla* grd)
    {
        QStringList colIdentificadores;
        for (int intFila = 1; intFila <= grd->MaxFilas(); ++intFila)
            colIdentificadores << grd->Texto(2, intFila);
        return colIdentificadores;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_RUNTIME_DIR", mdirEjecucion.path().toUtf8());
    }

    void init()
    {
        Principal::ReiniciarGlobales();
        mdirTemporal = std::make_unique<QTemporaryDir>();
        QVERIFY(mdirTemporal->isValid());
        mstrBase = Fixture::CrearBase(mdirTemporal->path());
        mstrDestino = mdirTemporal->filePath(QStringLiteral("Destino"));
        QVERIFY(QDir().mkpath(mstrDestino));
        GrabarDeclaraciones(mstrBase);
        Fixture::AbrirPrograma(mstrBase);
        mobjInterfaz = std::make_unique<InterfazPrueba>();
        mobjCorte = std::make_unique<clsCorte>();
    }

    void cleanup()
    {
        delete Fixture::VentanaPrincipal();
        mobjCorte.reset();
        Motor::EstablecerOrigenDatos(nullptr);
        mobjInterfaz.reset();
        Principal::ReiniciarGlobales();
        mdirTemporal.reset();
    }

    // Arranque: la conexión cae al leer el tiempo de espera o en la entrada del
    // usuario. El tiempo de espera no falla nunca, así que en ambos casos avisa la
    // entrada; un arranque posterior con la base de vuelta abre la ventana.
    void Arranque_data()
    {
        QTest::addColumn<QString>("strPatron");
        QTest::newRow("al leer el tiempo de espera") << "^SELECT strValor FROM tbConfiguracion";
        QTest::newRow("en la entrada del usuario") << "^select isnull\\(strNivel347";
    }
    void Arranque()
    {
        QFETCH(QString, strPatron);
        Principal::ReiniciarGlobales();
        auto fnArrancar = [this] {
            clsAplicacion objAplicacion;
            objAplicacion.objEjercicio = Fixture::ContextoDemo();
            QString strCadena = Fixture::Cadena(mstrBase);
            objAplicacion.Inicializar(strCadena);
        };

        mobjCorte->Armar(strPatron, 1, true);
        fnArrancar();
        QVERIFY(mobjCorte->Cortada());
        QCOMPARE(Textos(), QStringList{QStringLiteral("Error al abrir la base de datos\r") + SinConexion});
        QCOMPARE(mobjInterfaz->colMensajes.at(0).intIcono, enuIcono::Critico);
        QCOMPARE(mobjInterfaz->colMensajes.at(0).strTitulo, QStringLiteral("VXCKGYDLOSDVO DEL GASTO"));
        QVERIFY(!Fixture::VentanaPrincipal());
        QVERIFY(!Principal::gblnAcceso190);
        QVERIFY(!mobjInterfaz->blnEspera);

        mobjInterfaz->Limpiar();
        fnArrancar();
        QVERIFY(mobjInterfaz->colMensajes.isEmpty());
        QVERIFY(Fixture::VentanaPrincipal());
        QVERIFY(Principal::gblnAcceso190);
        QVERIFY(!mobjInterfaz->blnEspera);
    }

    // Totales de la segunda fase: el aviso del pagador, el diálogo no vuelve a
    // mostrarse y una generación nueva, ya reconectada, llega a los totales.
    void Totales()
    {
        mobjCorte->Armar(QStringLiteral("^EXEC sp_ExtraccionDatosFiscales '190', '2008', '1'"));
        mobjInterfaz->AlMostrarModal(PrimeraFase);
        {
            clsFiscal objFiscal;
            objFiscal.GenerarModelo(QVariant(), QVariant());
        }
        QVERIFY(mobjCorte->Cortada());
        QCOMPARE(mobjInterfaz->colModales.size(), 1);
        QCOMPARE(Textos(), QStringList{QStringLiteral("Se produjo un error al obtener datos del pagador")});
        QCOMPARE(mobjInterfaz->colMensajes.at(0).intIcono, enuIcono::Informacion);
        QCOMPARE(mobjInterfaz->colMensajes.at(0).strTitulo, QString());

        Reconectar(mstrBase);
        mobjInterfaz->Limpiar();
        QString strPerceptores;
        Generar([&](frmPresentador* frm) { strPerceptores = frm->lblNumPerceptores->text(); });
        QCOMPARE(strPerceptores, QStringLiteral("3"));
        QVERIFY(mobjInterfaz->colMensajes.isEmpty());
    }

    // Carga de perceptores: su aviso, ningún fichero (el anterior ya se borró) y
    // nada grabado; en el mismo diálogo, reconectada, el botón vuelve a servir.
    void Perceptores()
    {
        {
            QFile objAnterior(RutaFichero());
            QVERIFY(objAnterior.open(QIODevice::WriteOnly));
            objAnterior.write("anterior");
        }
        bool blnPrimera = true, blnSegunda = false, blnBotonesActivos = false;
        QStringList colPrimeros;
        Generar([&](frmPresentador* frm) {
            mobjCorte->Armar(QStringLiteral("^EXEC sp_ExtraccionDatosFiscales '190', '2008', '0'"));
            blnPrimera = GenerarFichero(frm, QStringLiteral("SI"));
            colPrimeros = Textos();
            blnBotonesActivos = frm->fmeBotones->isEnabled() && frm->cboAlmacenarenBD->isEnabled();
            Reconectar(mstrBase);
            QCOMPARE(Recuento(), QStringLiteral("3/3/3"));
            QVERIFY(!QFile::exists(RutaFichero()));
            blnSegunda = GenerarFichero(frm, QStringLiteral("SI"));
        });
        QVERIFY(mobjCorte->Cortada());
        QVERIFY(!blnPrimera);
        QVERIFY(blnBotonesActivos);
        // El aviso de sobrescribir el fichero anterior, y el del fallo.
        QCOMPARE(colPrimeros.size(), 2);
        QCOMPARE(colPrimeros.at(1), QStringLiteral("Se produjo un error al obtener datos de los perceptores"));
        QCOMPARE(mobjInterfaz->colMensajes.at(1).intIcono, enuIcono::Critico);
        QCOMPARE(mobjInterfaz->colMensajes.at(1).strTitulo, QString());
        QVERIFY(blnSegunda);
        QCOMPARE(Leer(RutaFichero()).size(), 502 * 4);
        QCOMPARE(Recuento(), QStringLiteral("4/5/6"));
        QVERIFY(Huerfanas().isEmpty());
    }

    // Una lectura que falla cuando ya han llegado filas (lo que ve el programa si
    // la conexión cae a mitad de recorrer un resultado) ha de ser un error y no el
    // final de los datos: si no, la carga de perceptores escribe un fichero con
    // menos perceptores y el informe sale incompleto, sin aviso.
    void LecturaQueFallaALaMitad()
    {
        auto rdoFilas = Principal::grdoConexion->AbrirResultado(QStringLiteral(
            "SELECT abs(x) AS v FROM (SELECT 1 AS x UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 "
            "UNION ALL SELECT -9223372036854775807 - 1 UNION ALL SELECT 6)"));
        QStringList colLeidas;
        QString strError;
        try {
            while (!rdoFilas->Fin()) {
                colLeidas << rdoFilas->Campo(QStringLiteral("v")).toString();
                rdoFilas->MoverSiguiente();
            }
        } catch (const clsError& objError) {
            strError = objError.Descripcion();
        }
        QVERIFY(colLeidas.startsWith(QStringLiteral("1")));
        QVERIFY2(!strError.isEmpty(), qPrintable(colLeidas.join(QLatin1Char(' '))));
    }

    // Grabar la declaración (modo 2). La conexión cae justo antes de la llamada: el
    // fichero ya está guardado, el aviso general y nada en la base; el mismo botón,
    // reconectada, la graba entera.
    void GrabarDeclaracionSinConexion()
    {
        bool blnPrimera = true, blnSegunda = false;
        QStringList colPrimeros;
        QByteArray bytPrimero;
        Generar([&](frmPresentador* frm) {
            mobjCorte->Armar(QStringLiteral("^EXEC sp_ExtraccionDatosFiscales '190', '2008', '2'"));
            blnPrimera = GenerarFichero(frm, QStringLiteral("SI"));
            colPrimeros = Textos();
            bytPrimero = Leer(RutaFichero());
            Reconectar(mstrBase);
            QCOMPARE(Recuento(), QStringLiteral("3/3/3"));
            mobjInterfaz->Limpiar();
            blnSegunda = GenerarFichero(frm, QStringLiteral("SI"));
        });
        QVERIFY(mobjCorte->Cortada());
        QVERIFY(!blnPrimera);
        QCOMPARE(colPrimeros, QStringList{QStringLiteral("No se pudo grabar el fichero")});
        QCOMPARE(bytPrimero.size(), 502 * 4);
        QVERIFY(blnSegunda);
        // La segunda vez el fichero ya existe: primero la pregunta de sobrescribir.
        QCOMPARE(Textos().last(), QStringLiteral("Se almacenó en base de datos\rEl fichero se almacenó en la ruta\r")
                                      + RutaFichero());
        QCOMPARE(Leer(RutaFichero()), bytPrimero);
        QCOMPARE(Recuento(), QStringLiteral("4/5/6"));
        QVERIFY(Huerfanas().isEmpty());
    }

    // Un fallo dentro de la transacción del procedimiento, con la cabecera y las
    // cajas ya escritas: no queda nada de la declaración, el fichero sí, y el aviso
    // del procedimiento. Quitado el fallo, la generación siguiente la graba entera.
    void GrabarDeclaracionFallaDentro()
    {
        Fixture::Ejecutar(mstrBase, QStringLiteral("CREATE TRIGGER trCortar BEFORE INSERT ON tbDeclaracionFiscalDetalle "
                                                   "BEGIN SELECT RAISE(ABORT, 'conexión perdida'); END"));
        bool blnHecho = false;
        Generar([&](frmPresentador* frm) { blnHecho = GenerarFichero(frm, QStringLiteral("SI")); });
        QVERIFY(blnHecho);
        QCOMPARE(Textos(), QStringList({QStringLiteral("se produjo un error"),
                                        QStringLiteral("El fichero se almacenó en la ruta\r") + RutaFichero()}));
        QCOMPARE(Leer(RutaFichero()).size(), 502 * 4);
        QCOMPARE(Recuento(), QStringLiteral("3/3/3"));
        QVERIFY(Huerfanas().isEmpty());

        Fixture::Ejecutar(mstrBase, QStringLiteral("DROP TRIGGER trCortar"));
        mobjInterfaz->Limpiar();
        Generar([&](frmPresentador* frm) { blnHecho = GenerarFichero(frm, QStringLiteral("SI")); });
        QVERIFY(blnHecho);
        QVERIFY(Textos().last().startsWith(QStringLiteral("Se almacenó en base de datos\r")));
        QCOMPARE(Recuento(), QStringLiteral("4/5/6"));
        QVERIFY(Huerfanas().isEmpty());
    }

    // Carga de la rejilla de mantenimiento: el aviso con la descripción del error,
    // sin ventana; reconectada, la ventana se abre con todas las declaraciones.
    void CargaDelMantenimiento()
    {
        mobjCorte->Armar(QStringLiteral("^SELECT tbDeclaracionesFiscales.strNidDeclaracion"));
        Mantenimiento([](QDialog*) { QFAIL("La ventana no debía mostrarse"); });
        QVERIFY(mobjCorte->Cortada());
        QCOMPARE(Textos(), QStringList{QStringLiteral("La conexión no está abierta")});
        QCOMPARE(mobjInterfaz->colMensajes.at(0).intIcono, enuIcono::Critico);
        QVERIFY(!mobjInterfaz->blnEspera);

        Reconectar(mstrBase);
        mobjInterfaz->Limpiar();
        QStringList colFilas;
        Mantenimiento([&](QDialog* frm) { colFilas = Identificadores(Rejilla(frm)); });
        QCOMPARE(colFilas, QStringList({"12", "13", "14"}));
        QVERIFY(mobjInterfaz->colMensajes.isEmpty());
    }

    // Grabar números de la AEAT y eliminar, con la conexión perdida en cada paso de
    // la segunda fila: la primera queda hecha entera, la segunda y la tercera como
    // estaban. En la misma ventana, reconectada, el mismo botón termina el trabajo.
    void ModificarYEliminar_data()
    {
        QTest::addColumn<bool>("blnEliminar");
        QTest::addColumn<QString>("strPatron");
        QTest::addColumn<int>("intVez");
        for (const bool blnEliminar : {false, true}) {
            const char* strOperacion = blnEliminar ? "eliminar" : "grabar";
            QTest::addRow("%s, al abrir la transacción", strOperacion) << blnEliminar << "^BEGIN TRAN$" << 2;
            QTest::addRow("%s, en la sentencia", strOperacion)
                << blnEliminar
                << (blnEliminar ? "^DELETE tbDeclaracionFiscalDetalle +WHERE strNidDeclaracion = 13\\r"
                                : "^UPDATE .* = 13$")
                << 1;
            QTest::addRow("%s, antes de confirmar", strOperacion) << blnEliminar << "^COMMIT TRAN$" << 2;
        }
    }
    void ModificarYEliminar()
    {
        QFETCH(bool, blnEliminar);
        QFETCH(QString, strPatron);
        QFETCH(int, intVez);
        const QString strNumeros = QStringLiteral("SELECT strNidDeclaracion || ':' || ifnull(strNumeroDeclaracionAEAT, "
                                                  "'NULL') FROM tbDeclaracionesFiscales ORDER BY strNidDeclaracion");
        QStringList colTrasFallo, colRejillaTrasFallo, colMensajesTrasFallo;
        bool blnEsperaTrasFallo = true;
        QString strBoton;
        Mantenimiento([&](QDialog* frm) {
            clsRejilla* grd = Rejilla(frm);
            QPushButton* cmd = Boton(frm, blnEliminar ? "cmdEliminar" : "cmdModificar");
            if (!blnEliminar) {
                cmd->click();
                for (int intFila = 1; intFila <= 3; ++intFila)
                    grd->EstablecerTexto(12, intFila, QString::number(intFila * 111));
            }
            for (int intFila = 1; intFila <= 3; ++intFila)
                grd->EstablecerValor(1, intFila, 1);
            mobjCorte->Armar(strPatron, intVez);
            cmd->click();
            colTrasFallo = Columna(strNumeros);
            colRejillaTrasFallo = Identificadores(grd);
            colMensajesTrasFallo = Textos();
            blnEsperaTrasFallo = mobjInterfaz->blnEspera;

            Reconectar(mstrBase);
            mobjInterfaz->Limpiar();
            cmd->click();
            strBoton = cmd->text();
        });
        QVERIFY(mobjCorte->Cortada());
        QVERIFY(!blnEsperaTrasFallo);
        QCOMPARE(colMensajesTrasFallo.size(), 1);
        QCOMPARE(colMensajesTrasFallo.at(0),
                 (blnEliminar ? QStringLiteral("No se pudo eliminar la declaración 13\r")
                              : QStringLiteral("No se pudo grabar el número de la declaración 13\r"))
                     + SinConexion);
        if (blnEliminar) {
            QCOMPARE(colTrasFallo, QStringList({"13:1902008000002", "14:NULL"}));
            QCOMPARE(colRejillaTrasFallo, QStringList({"13", "14"}));
            QCOMPARE(Recuento(), QStringLiteral("0/0/0"));
        } else {
            QCOMPARE(colTrasFallo, QStringList({"12:111", "13:1902008000002", "14:NULL"}));
            QCOMPARE(colRejillaTrasFallo, QStringList({"12", "13", "14"}));
            QCOMPARE(Columna(strNumeros), QStringList({"12:111", "13:222", "14:333"}));
            QCOMPARE(strBoton, QStringLiteral("Grabar"));
            QCOMPARE(Recuento(), QStringLiteral("3/3/3"));
        }
        QVERIFY(Huerfanas().isEmpty());
        QCOMPARE(Textos(), QStringList{QStringLiteral("Se almacenaron los datos")});
    }

    // El informe pierde su propia conexión al leer: su aviso, sin vista previa y con
    // el motor cerrado; desde la misma ventana, el informe siguiente se muestra.
    void Informe()
    {
        Principal::gstrCadenaConexion = Fixture::Cadena(mstrBase) + QStringLiteral(";UID=VXCKGYDLOSDVO;PWD=wz");
        QStringList colTrasFallo;
        qsizetype intModalesTrasFallo = -1, intModalesAlFinal = -1;
        bool blnMotorTrasFallo = true, blnEsperaTrasFallo = true;
        Mantenimiento([&](QDialog* frm) {
            Rejilla(frm)->EstablecerValor(1, 1, 1);
            mobjCorte->Armar(QStringLiteral("."), 1, true);
            Boton(frm, "cmdImprimir")->click();
            colTrasFallo = Textos();
            intModalesTrasFallo = mobjInterfaz->colModales.size();
            blnMotorTrasFallo = Motor::MotorAbierto();
            blnEsperaTrasFallo = mobjInterfaz->blnEspera;

            mobjInterfaz->AlMostrarModal([](QDialog* frmVista) {
                frmVista->show();
                frmVista->close();
                return 0;
            });
            Boton(frm, "cmdImprimir")->click();
            intModalesAlFinal = mobjInterfaz->colModales.size();
        });
        QVERIFY(mobjCorte->Cortada());
        QCOMPARE(colTrasFallo, QStringList{QStringLiteral("Ocurrió un error durante la impresión ") + Informes::RutaInforme()});
        QCOMPARE(mobjInterfaz->colMensajes.at(0).intIcono, enuIcono::Exclamacion);
        QCOMPARE(mobjInterfaz->colMensajes.at(0).strTitulo, QStringLiteral("Error"));
        QCOMPARE(intModalesTrasFallo, 1); // sólo la ventana de mantenimiento
        QVERIFY(!blnMotorTrasFallo);
        QVERIFY(!blnEsperaTrasFallo);
        QCOMPARE(intModalesAlFinal, 2);
        QCOMPARE(mobjInterfaz->colMensajes.size(), 1);
        QVERIFY(!Motor::MotorAbierto());
    }
};

QTEST_MAIN(PruebaFallosBaseDatos)
#include "PruebaFallosBaseDatos.moc"
