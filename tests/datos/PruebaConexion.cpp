/*
 * Qt Test suite that drives clsConexion against one temporary SQLite file, both in-process and
 * through unixODBC configured with private ini files written at start-up. initTestCase writes the
 * driver and data-source ini files and points the ODBC environment variables at them. init
 * rebuilds the database before every test, so each test starts from the same seeded data. Most
 * tests take a blnOdbc column from ConVias and open through CadenaVia, so the same assertions run
 * on both paths. Calls are built with Exec in the text form sent to sp_ExtraccionDatosFiscales,
 * and results are checked through clsConexion result sets or directly on the file with Fixture
 * helpers.
 */
#include "BaseFixture.h"

#include "datos/Conexion.h"
#include "datos/ExtraccionSqlite.h"
#include "plataforma/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

using namespace Datos;

// Cada prueba corre por las dos vías: SQLite dentro del proceso y SQLite a través
// de unixODBC con el controlador de Debian (ficheros ini privados).
class PruebaConexion : public QObject {
    Q_OBJECT

    QTemporaryDir mdirTemporal;
    // Path of fiscal.db inside the temporary directory, set in initTestCase. The embedded
    // connection string and the odbc.ini Database entry both use it, so both paths open the same
    // file.
    QString mstrRuta;

    // The ODBC branch names the data source that initTestCase declares in odbc.ini. It only
    // resolves after initTestCase has exported ODBCSYSINI and ODBCINI.
    QString CadenaVia(bool blnOdbc) const
    {
        return blnOdbc ? QStringLiteral("DSN=PruebaFiscora") : Fixture::Cadena(mstrRuta);
    }

    // strResto supplies the nine trailing arguments; the default leaves eight empty and passes the
    // padded user 'DEMO    '. The unit and type lists arrive already quoted, so they must be
    // escaped before being wrapped in another pair of quotes.
    static QString Exec(const QString& strModo, const QString& strUOS, const QString& strTipos,
                        const QString& strResto = QStringLiteral("'', '', '', '', '', '', '', '', 'DEMO    '"))
    {
        // Como la arma el programa: las listas llevan los apóstrofos duplicados.
        QString strU = strUOS, strT = strTipos;
        // Worked example: "'0102','0304'" becomes "''0102'',''0304''" inside '%2'. The
        // replacements act on the local copies strU and strT because the parameters are const. A
        // single multi-argument arg() fills %1 to %4 in one pass, so a '%' inside a value is not
        // substituted again.
        return QStringLiteral("EXEC sp_ExtraccionDatosFiscales '190', '2008', '%1', '%2', '%3', %4")
            .arg(strModo, strU.replace("'", "''"), strT.replace("'", "''"), strResto);
    }

    // Shared by every _data function that needs only the path: one row embedded and one through
    // ODBC. The row names label each run in the test output.
    static void ConVias()
    {
        QTest::addColumn<bool>("blnOdbc");
        QTest::newRow("incrustada") << false;
        QTest::newRow("odbc") << true;
    }

private slots:
    void initTestCase()
    {
        // Everything below writes into this directory, so the suite stops here if it could not be
        // created.
        QVERIFY(mdirTemporal.isValid());
        const QString strIni = mdirTemporal.path();
        mstrRuta = strIni + QStringLiteral("/fiscal.db");
        // odbcinst.ini defines a driver called SQLite3. odbc.ini below refers to it by that
        // section name.
        QFile objDrivers(strIni + QStringLiteral("/odbcinst.ini"));
        QVERIFY(objDrivers.open(QIODevice::WriteOnly));
        // DontDLClose: el controlador queda cargado hasta el final, así lo que
        // el propio controlador no libera se ve con su nombre y no como anónimo.
        objDrivers.write("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n"
                         "Setup=libsqlite3odbc.so\nDontDLClose=1\n");
        objDrivers.close();
        QFile objFuentes(strIni + QStringLiteral("/odbc.ini"));
        QVERIFY(objFuentes.open(QIODevice::WriteOnly));
        // Maps the data source PruebaFiscora to that driver and to the same database file that the
        // embedded path uses.
        objFuentes.write(QStringLiteral("[PruebaFiscora]\nDriver=SQLite3\nDatabase=%1\n").arg(mstrRuta).toUtf8());
        objFuentes.close();
        // In unixODBC, ODBCSYSINI is the directory searched for odbcinst.ini and ODBCINI is the
        // path of the user odbc.ini. Both are set here, before any test opens an ODBC connection.
        qputenv("ODBCSYSINI", strIni.toUtf8());
        qputenv("ODBCINI", (strIni + QStringLiteral("/odbc.ini")).toUtf8());
    }

    void init()
    {
        // Deletes every .db file first, so rows inserted or tables dropped by one test (for
        // example the DROP TABLE in GrabarDeclaracionFallidaNoDejaRastro) never reach the next.
        QDir objCarpeta(mdirTemporal.path());
        for (const QString& strFichero : objCarpeta.entryList({"*.db"}, QDir::Files))
            objCarpeta.remove(strFichero);
        // CrearBase must return mstrRuta; otherwise the DSN would point at a different file from
        // the one just rebuilt.
        QCOMPARE(Fixture::CrearBase(mdirTemporal.path()), mstrRuta);
    }

    void AperturaFallida_data()
    {
        QTest::addColumn<QString>("strCadena");
        // An embedded-style string naming a missing file, and an unknown data source whose string
        // carries a password.
        QTest::newRow("fichero incrustado inexistente") << "DRIVER=SQLite3;DATABASE=/no/existe/fiscal.db";
        QTest::newRow("fuente ODBC desconocida") << "DSN=NoExisteFiscora;UID=A;PWD=secreto";
    }
    void AperturaFallida()
    {
        QFETCH(QString, strCadena);
        clsConexion objConexion;
        try {
            // Abrir must throw a clsError. QFAIL runs only if it returns normally.
            objConexion.Abrir(strCadena);
            QFAIL("debía fallar");
        } catch (const clsError& objError) {
            QVERIFY(objError.Numero() != 0);
            QVERIFY(!objError.Descripcion().isEmpty());
            // The error text must not echo the PWD value from the connection string.
            QVERIFY(!objError.Descripcion().contains(QLatin1String("secreto")));
        }
        // A failed Abrir must leave the connection closed.
        QVERIFY(!objConexion.EstaAbierta());
    }

    void Gestor_data() { ConVias(); }
    void Gestor()
    {
        QFETCH(bool, blnOdbc);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        // Both paths must report a manager name containing SQLite and the Sqlite dialect, and the
        // timeout set must be read back unchanged.
        QVERIFY(objConexion.Gestor().contains(QLatin1String("SQLite")));
        QCOMPARE(objConexion.Dialecto(), enuDialecto::Sqlite);
        objConexion.EstablecerTiempoEspera(1800);
        QCOMPARE(objConexion.TiempoEspera(), 1800);
        objConexion.Cerrar();
        QVERIFY(!objConexion.EstaAbierta());
    }

    // Lectura: columnas sin distinguir mayúsculas, fin, recuento y cierre.
    void LecturaDeResultados_data() { ConVias(); }
    void LecturaDeResultados()
    {
        QFETCH(bool, blnOdbc);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        // The query uses '+' for concatenation and a bare alias. The expected '01-02' requires
        // both paths to return the joined text under the alias cuo.
        auto objResultado = objConexion.AbrirResultado(QStringLiteral(
            "Select strCodigoCaja + '-' + strCodigoUOrganizativa  cuo, strDescripcion from tbUnidadesOrganizativas "
            "where strNumeroInstalacion='01' AND strEjercicio='2008' order by 1"));
        QVERIFY(!objResultado->Fin());
        // Column lookup ignores case: the alias is cuo but CUO is requested.
        QCOMPARE(objResultado->Campo(QStringLiteral("CUO")).toString(), QStringLiteral("01-02"));
        objResultado->MoverSiguiente();
        // Checked after one move, so NumeroFilas is the total row count (3), not the current
        // position.
        QCOMPARE(objResultado->NumeroFilas(), 3L);
        QCOMPARE(objResultado->Campo(QStringLiteral("cuo")).toString(), QStringLiteral("03-04"));
        QCOMPARE(objResultado->Campo(QStringLiteral("strdescripcion")).toString(), QString::fromUtf8("Área de Deportes"));
        // An unknown column throws instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(clsError, objResultado->Campo(QStringLiteral("noexiste")));
        objResultado->MoverSiguiente();
        objResultado->MoverSiguiente();
        // Three rows: two moves reach the third row, and the third move passes the end.
        QVERIFY(objResultado->Fin());
        // Reading a field once Fin is true also throws.
        QVERIFY_THROWS_EXCEPTION(clsError, objResultado->Campo(QStringLiteral("cuo")));
        objResultado->Cerrar();

        // Schema-qualified table, isnull, and fixed-width padded values. The literals must match
        // the stored padding for the user row to be found.
        auto objUsuario = objConexion.AbrirResultado(QStringLiteral(
            "select isnull(strNivel347, 0) strNivel347, strNivelFiscal FROM CORVANA.tbUsuarios where "
            "strCodigoUsuario='DEMO    '  and strClaveUsuario='DEMO      '"));
        QVERIFY(!objUsuario->Fin());
        QCOMPARE(objUsuario->Campo(QStringLiteral("strNivelFiscal")).toString(), QStringLiteral("01"));
        objUsuario->Cerrar();
    }

    // La lectura hacia delante de la extracción da las mismas filas que el conjunto de
    // resultados, por lotes de cualquier tamaño; en la base incrustada la lee SQLite
    // en otro hilo. Una fila que falla a mitad (abs del menor entero, en el último
    // perceptor) llega como error después de las anteriores, no como el final.
    void LecturaHaciaDelante_data()
    {
        QTest::addColumn<bool>("blnOdbc");
        QTest::addColumn<int>("intPorLote");
        QTest::newRow("incrustada, de uno en uno") << false << 1;
        QTest::newRow("incrustada, de tres en tres") << false << 3;
        QTest::newRow("odbc, de uno en uno") << true << 1;
        QTest::newRow("odbc, de tres en tres") << true << 3;
    }
    void LecturaHaciaDelante()
    {
        QFETCH(bool, blnOdbc);
        QFETCH(int, intPorLote);
        // Mode 0 call over three units and three payment types. Both the reference read and the
        // batched read send this same text.
        const QString strLlamada = Exec(QStringLiteral("0"), QStringLiteral("'0102','0304','0506'"),
                                        QStringLiteral("'A', 'J', 'D'"));
        // Reference rows from the ordinary result set: seven columns per row joined with '|'.
        const auto Filas = [&](clsConexion& objConexion) {
            QStringList colFilas;
            auto objResultado = objConexion.AbrirResultado(strLlamada);
            for (; !objResultado->Fin(); objResultado->MoverSiguiente()) {
                QStringList colValores;
                for (const char* strColumna : {"strnifProveedor", "strDenominacion", "strMunicipio", "strClave",
                                               "strSubclave", "curPercepcion_Integra", "curRetenido"})
                    colValores << objResultado->Campo(QLatin1String(strColumna)).toString();
                colFilas << colValores.join(QLatin1Char('|'));
            }
            return colFilas;
        };
        // Batched forward read of the same call. Its rows are appended to colFilas one by one, so
        // rows read before an exception are kept for the caller.
        const auto Leer = [&](clsConexion& objConexion, QStringList& colFilas) {
            auto objLector = objConexion.AbrirLectura(strLlamada);
            // Only the embedded path reads on another thread.
            QCOMPARE(objLector->LeeEnOtroHilo(), !blnOdbc);
            // clsLecturaPorLotes takes ownership of the reader and returns up to intPorLote rows
            // per call to Siguiente.
            clsLecturaPorLotes objLectura(std::move(objLector), intPorLote);
            clsLoteFilas objLote;
            // Siguiente refills objLote and returns false once no rows remain.
            while (objLectura.Siguiente(objLote)) {
                for (int f = 0; f < objLote.Filas(); ++f) {
                    QStringList colValores;
                    for (int c = 0; c < 7; ++c)
                        colValores << TextoUtf8(objLote.Texto(f, objLectura.Lector().Columna(
                            QStringList{"strnifProveedor", "strDenominacion", "strMunicipio", "strClave",
                                        "strSubclave", "curPercepcion_Integra", "curRetenido"}.at(c))));
                    colFilas << colValores.join(QLatin1Char('|'));
                }
            }
        };
        // Un nombre guardado con bytes que no son UTF-8 (de otra codificación, cortado o
        // más largo de lo que cabe): se ha de leer como lo lee Qt.
        Fixture::Ejecutar(mstrRuta, QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES ('2008', '01', '02', 'A', '00000001R', "
            "CAST(X'4EFA6E657A20BA20C341E180F09F9880F888808080C2' AS TEXT), '28079', 'A', '', 100, 0)"));
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        // Five rows in all, including the payment just inserted, whose unit 0102 and type A are in
        // the call.
        const QStringList colEsperadas = Filas(objConexion);
        QCOMPARE(colEsperadas.size(), 5);
        QStringList colLeidas;
        Leer(objConexion, colLeidas);
        QCOMPARE(colLeidas, colEsperadas);

        // The smallest 64-bit integer is written as -9223372036854775807 - 1 because SQLite reads
        // the literal 9223372036854775808 as a real number. The NIF ZZZZZZZZZ makes this payee's
        // row come last.
        Fixture::Ejecutar(mstrRuta, QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES ('2008', '01', '02', 'A', 'ZZZZZZZZZ', 'Ultimo', '28079', 'A', '', "
            "-9223372036854775807 - 1, 0)"));
        colLeidas.clear();
        QString strError;
        // On this second read the exception is caught, so colLeidas keeps whatever rows arrived
        // before it.
        try {
            Leer(objConexion, colLeidas);
        } catch (const clsError& objError) {
            strError = objError.Descripcion();
        }
        // The failure must surface as an error, not as a normal end. The message lists the rows
        // that were read.
        QVERIFY2(!strError.isEmpty(), qPrintable(colLeidas.join(QLatin1Char(' '))));
        // Rows read before the error must be an exact prefix of the earlier five. Embedded, at
        // least 5 - intPorLote rows must arrive first: with batches of 3 that is at least 2 rows,
        // and with batches of 1 at least 4.
        QCOMPARE(colLeidas, colEsperadas.mid(0, colLeidas.size()));
        // El controlador ODBC de SQLite lee todo al ejecutar: allí el error llega antes.
        if (!blnOdbc)
            QVERIFY(colLeidas.size() >= 5 - intPorLote);
    }

    // Mientras haya un lector abierto (y su hilo leyendo) la conexión no hace nada
    // más: ni otra sentencia, ni otra lectura, ni cerrarse. Al soltarlo, a medias o
    // acabado, vuelve a servir.
    void OcupadaMientrasSeLee_data()
    {
        QTest::addColumn<bool>("blnOdbc");
        QTest::addColumn<bool>("blnAcabar");
        QTest::newRow("incrustada, dejada a medias") << false << false;
        QTest::newRow("incrustada, leída entera") << false << true;
        QTest::newRow("odbc, dejada a medias") << true << false;
        QTest::newRow("odbc, leída entera") << true << true;
    }
    void OcupadaMientrasSeLee()
    {
        QFETCH(bool, blnOdbc);
        QFETCH(bool, blnAcabar);
        const QString strLlamada = Exec(QStringLiteral("0"), QStringLiteral("'0102','0304','0506'"),
                                        QStringLiteral("'A', 'J', 'D'"));
        // Every refused call must report exactly this text.
        const QString strOcupada = QStringLiteral("La conexión está ocupada con la lectura de otra consulta");
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        {
            // The inner block ensures objLectura is destroyed at its closing brace, which is the
            // point where the connection must become usable again. Batches of one keep rows
            // pending after the first call.
            clsLecturaPorLotes objLectura(objConexion.AbrirLectura(strLlamada), 1);
            clsLoteFilas objLote;
            // After one batch the reader is still open, so the connection reports that it is busy.
            QVERIFY(objLectura.Siguiente(objLote));
            QVERIFY(objConexion.Ocupada());
            // Each entry is a labelled call that must be refused while the reader is open,
            // including setting the timeout and closing.
            const std::vector<std::pair<const char*, std::function<void()>>> colUsos = {
                {"AbrirResultado", [&] { objConexion.AbrirResultado(QStringLiteral("SELECT 1")); }},
                {"Ejecutar", [&] { objConexion.Ejecutar(QStringLiteral("DELETE FROM tbDeclaracionesFiscales")); }},
                {"AbrirLectura", [&] { objConexion.AbrirLectura(strLlamada); }},
                {"EstablecerTiempoEspera", [&] { objConexion.EstablecerTiempoEspera(5); }},
                {"Cerrar", [&] { objConexion.Cerrar(); }},
            };
            for (const auto& [strUso, fnUso] : colUsos) {
                QString strError;
                try {
                    fnUso();
                } catch (const clsError& objError) {
                    strError = objError.Descripcion();
                }
                // If the call does not throw, strError stays empty and the failure shows which use
                // was wrongly allowed.
                QVERIFY2(strError == strOcupada, strUso);
            }
            // blnAcabar true drains the reader; false leaves it half read before it is destroyed.
            while (blnAcabar && objLectura.Siguiente(objLote)) {
            }
        }
        // Not busy after the reader is gone, and still open because the earlier Cerrar was
        // refused.
        QVERIFY(!objConexion.Ocupada());
        QVERIFY(objConexion.EstaAbierta());
        // COUNT always yields one row, so this only proves that the connection accepts a new
        // statement.
        auto objResultado = objConexion.AbrirResultado(QStringLiteral("SELECT COUNT(*) AS n FROM tbDeclaracionesFiscales"));
        QVERIFY(!objResultado->Fin());
        objResultado->Cerrar();
        objConexion.Cerrar();
        QVERIFY(!objConexion.EstaAbierta());
    }

    // Las filas del modo "0" salen de una sola ordenación: la que agrupa. Con dos (una
    // consulta agrupada dentro de otra ordenada) ninguna fila sale hasta ordenar dos
    // veces.
    void ModoCeroConUnaOrdenacion()
    {
        // AnalizarLlamada parses the EXEC text into the procedure's arguments. A failed parse
        // leaves objLlamada empty.
        const auto objLlamada = AnalizarLlamada(Exec(QStringLiteral("0"), QStringLiteral("'0102','0304'"),
                                                     QStringLiteral("'A', 'J', 'D'")));
        QVERIFY(objLlamada);
        // Builds the SQLite statement and its bound values from those arguments. The statement is
        // then prefixed with EXPLAIN QUERY PLAN on the embedded path only.
        const auto udtSentencia = SentenciaExtraccionSqlite(objLlamada->colArgumentos);
        QVERIFY(udtSentencia);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(false));
        auto objPlan = objConexion.AbrirResultado(QStringLiteral("EXPLAIN QUERY PLAN ") + udtSentencia->strSql,
                                                  udtSentencia->colValores);
        QStringList colPasos;
        for (; !objPlan->Fin(); objPlan->MoverSiguiente())
            colPasos << objPlan->Campo(QStringLiteral("detail")).toString();
        // Exactly one temporary B-tree, the one for GROUP BY, may appear. An extra "USE TEMP
        // B-TREE FOR ORDER BY" step would fail the comparison.
        QCOMPARE(colPasos.filter(QStringLiteral("TEMP B-TREE")), QStringList{QStringLiteral("USE TEMP B-TREE FOR GROUP BY")});
    }

    // Valores enlazados: el texto del valor nunca forma parte de la sentencia.
    void ValoresEnlazados_data() { ConVias(); }
    void ValoresEnlazados()
    {
        QFETCH(bool, blnOdbc);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        // The parameter is bound, and the TimeOut setting must read back as '1800'.
        auto objFila = objConexion.AbrirResultado(
            QStringLiteral("SELECT strValor FROM tbConfiguracion WHERE strParametro = ?"), {QStringLiteral("TimeOut")});
        QCOMPARE(objFila->Campo("strValor").toString(), QStringLiteral("1800"));
        // The quote-laden text is compared as a plain value. No parameter equals it, so no row
        // comes back.
        auto objNada = objConexion.AbrirResultado(
            QStringLiteral("SELECT strValor FROM tbConfiguracion WHERE strParametro = ?"), {QStringLiteral("x' OR '1'='1")});
        QVERIFY(objNada->Fin());
    }

    void SentenciaErronea_data() { ConVias(); }
    void SentenciaErronea()
    {
        QFETCH(bool, blnOdbc);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        // An unknown table, an unknown procedure and a call with too few arguments must each
        // throw.
        QVERIFY_THROWS_EXCEPTION(clsError, objConexion.AbrirResultado(QStringLiteral("SELECT * FROM tbNoExiste")));
        QVERIFY_THROWS_EXCEPTION(clsError, objConexion.AbrirResultado(QStringLiteral("EXEC sp_Otro '1'")));
        QVERIFY_THROWS_EXCEPTION(clsError, objConexion.AbrirResultado(QStringLiteral("EXEC sp_ExtraccionDatosFiscales '1'")));
        // La conexión sigue útil tras un error.
        auto objResultado = objConexion.AbrirResultado(QStringLiteral("SELECT strValor FROM tbConfiguracion"));
        QVERIFY(!objResultado->Fin());
    }

    // El modo 1 da el recuento y las sumas de las filas del modo 0 para la misma selección.
    void TotalesCoincidenConFilas_data()
    {
        QTest::addColumn<bool>("blnOdbc");
        QTest::addColumn<QString>("strUOS");
        QTest::addColumn<QString>("strTipos");
        QTest::addColumn<int>("intFilas");
        QTest::addColumn<QString>("strIntegra");
        QTest::addColumn<QString>("strRetenido");
        // Each case runs on both paths. addRow builds the row name with the path prefix.
        for (bool blnOdbc : {false, true}) {
            const char* strVia = blnOdbc ? "odbc" : "incrustada";
            QTest::addRow("%s: dos unidades, tres tipos", strVia)
                << blnOdbc << "'0102','0304'" << "'A', 'J', 'D'" << 3 << "1184.81" << "150.02";
            QTest::addRow("%s: sólo D", strVia) << blnOdbc << "'0102','0304'" << "'D'" << 1 << "-50.25" << "0.00";
            QTest::addRow("%s: todas las unidades", strVia)
                << blnOdbc << "'0102','0304','0506'" << "'A', 'J', 'D'" << 4 << "1962.58" << "157.79";
            // An empty type list selects nothing, giving zero rows and zero totals.
            QTest::addRow("%s: sin tipos", strVia) << blnOdbc << "'0102'" << "" << 0 << "0.00" << "0.00";
            // A well-formed unit code with no payments also gives zeros.
            QTest::addRow("%s: unidad sin pagos", strVia) << blnOdbc << "'9999'" << "'A'" << 0 << "0.00" << "0.00";
        }
    }
    void TotalesCoincidenConFilas()
    {
        QFETCH(bool, blnOdbc);
        QFETCH(QString, strUOS);
        QFETCH(QString, strTipos);
        QFETCH(int, intFilas);
        QFETCH(QString, strIntegra);
        QFETCH(QString, strRetenido);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));

        // Mode 1 returns one row of totals as text with two decimals.
        auto objTotales = objConexion.AbrirResultado(Exec("1", strUOS, strTipos), enuTipoResultado::Conjunto);
        QVERIFY(!objTotales->Fin());
        QCOMPARE(objTotales->Campo(QStringLiteral("NRegistros")).toInt(), intFilas);
        QCOMPARE(objTotales->Campo(QStringLiteral("Total_Percepcion_Integra")).toString(), strIntegra);
        QCOMPARE(objTotales->Campo(QStringLiteral("Total_Retenido")).toString(), strRetenido);
        objTotales->Cerrar();

        // Same selection in mode 0. The extra arguments differ from the default only by a blank in
        // the sixth, and the rows must still add up to the mode 1 totals.
        auto objFilas = objConexion.AbrirResultado(
            Exec("0", strUOS, strTipos, "'', '', '', '', '', ' ', '', '', 'DEMO    '"), enuTipoResultado::Conjunto);
        int intContadas = 0;
        // Sums are kept in cents to avoid adding floating-point amounts: "1234.56" becomes 123456.
        qint64 lngIntegra = 0, lngRetenido = 0;
        QString strAnterior;
        while (!objFilas->Fin()) {
            ++intContadas;
            const QString strClave = objFilas->Campo("strnifProveedor").toString() + objFilas->Campo("strClave").toString()
                                     + objFilas->Campo("strSubclave").toString();
            // The strict comparison requires ascending order with no repeated NIF, clave and
            // subclave, joined without separators.
            QVERIFY2(strAnterior < strClave, "orden estable por NIF, clave y subclave");
            strAnterior = strClave;
            lngIntegra += qRound64(objFilas->Campo("curPercepcion_Integra").toString().toDouble() * 100);
            lngRetenido += qRound64(objFilas->Campo("curRetenido").toString().toDouble() * 100);
            objFilas->MoverSiguiente();
        }
        QCOMPARE(intContadas, intFilas);
        // The expected totals are converted the same way: "1184.81" becomes 118481 cents.
        QCOMPARE(lngIntegra, qRound64(strIntegra.toDouble() * 100));
        QCOMPARE(lngRetenido, qRound64(strRetenido.toDouble() * 100));
    }

    void FilasDePerceptores_data() { ConVias(); }
    void FilasDePerceptores()
    {
        QFETCH(bool, blnOdbc);
        clsConexion objConexion;
        objConexion.Abrir(CadenaVia(blnOdbc));
        auto objFilas = objConexion.AbrirResultado(Exec("0", "'0102','0304'", "'A', 'J', 'D'"));
        // An upper-case column name still matches.
        QCOMPARE(objFilas->Campo("STRNIFPROVEEDOR").toString(), QStringLiteral("12345678Z"));
        QCOMPARE(objFilas->Campo("strDenominacion").toString(), QString::fromUtf8("Gómez Peña, Ana"));
        QCOMPARE(objFilas->Campo("strMunicipio").toString(), QStringLiteral("28079"));
        QCOMPARE(objFilas->Campo("curPercepcion_Integra").toString(), QStringLiteral("1234.56"));
        QCOMPARE(objFilas->Campo("curRetenido").toString(), QStringLiteral("150.01"));
        objFilas->MoverSiguiente();
        QCOMPARE(objFilas->Campo("strnifProveedor").toString(), QStringLiteral("B12345674"));
        // An apostrophe in the name comes back single.
        QCOMPARE(objFilas->Campo("strDenominacion").toString(), QStringLiteral("Hermanos O'Neill, S.L."));
        QCOMPARE(objFilas->Campo("strSubclave").toString(), QStringLiteral("01"));
        QCOMPARE(objFilas->Campo("curPercepcion_Integra").toString(), QStringLiteral("-50.25"));
        objFilas->MoverSiguiente();
        // Amounts always carry two decimals, so 0.5 is read as "0.50".
        QCOMPARE(objFilas->Campo("curPercepcion_Integra").toString(), QStringLiteral("0.50"));
        objFilas->MoverSiguiente();
        // Three payee rows for these two units and three types.
        QVERIFY(objFilas->Fin());
    }

    // El modo 2 graba cabecera, unidades y detalle en una transacción.
    void GrabarDeclaracion_data() { ConVias(); }
    void GrabarDeclaracion()
    {
        QFETCH(bool, blnOdbc);
        {
            // The connection lives in an inner block so it is closed before the file is read
            // directly through Fixture.
            clsConexion objConexion;
            objConexion.Abrir(CadenaVia(blnOdbc));
            // Nine values: the presenter NIF has a leading blank, and the name has a doubled
            // apostrophe and trailing blanks. The checks below show how each is stored.
            const QString strDatos = QStringLiteral(
                "' B12345674', 'O''NEILL Y CIA                            ', 'PEREZ ANA', '091234567', 'T', 'C', "
                "'0000000000012', 'S', 'DEMO    '");
            // Running the same save twice returns 1 and then 2, the strNidDeclaracion values
            // queried below.
            for (int intEsperado : {1, 2}) {
                auto objResultado = objConexion.AbrirResultado(Exec("2", "'0102','0304'", "'A', 'J', 'D'", strDatos));
                QCOMPARE(objResultado->Campo("resultado").toInt(), intEsperado);
                objResultado->Cerrar();
            }
            // With 'N' in the eighth value the call returns 0. The final count of 2 shows that
            // nothing was written.
            auto objSinGrabar = objConexion.AbrirResultado(Exec("2", "'0102'", "'A'",
                "'B12345674', 'X', '', '', 'T', '', '', 'N', 'DEMO    '"));
            QCOMPARE(objSinGrabar->Campo("resultado").toInt(), 0);
        }
        // Trimmed NIF, name and user; a single apostrophe; AJD as the three types joined; C and T
        // taken from the sixth and fifth values; and a null AEAT number.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT strNifPresentador || '|' || strNombrePresentador || '|' || "
                                            "strTipoDeclaracion || '|' || strTipoSoporte || '|' || strTipoPago || '|' || "
                                            "strDeclaracionAnterior || '|' || ifnull(strNumeroDeclaracionAEAT, 'nulo') || '|' || "
                                            "strUsuario FROM tbDeclaracionesFiscales WHERE strNidDeclaracion = 1"),
                 QStringList{"B12345674|O'NEILL Y CIA|C|T|AJD|0000000000012|nulo|DEMO"});
        // One unit row per code in the call, stored as caja and unidad of two characters each.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT strCodigoCaja || strCodigoUOrganizativa FROM tbDeclaracionFiscalCajas "
                                            "WHERE strNidDeclaracion = 2 ORDER BY 1"),
                 (QStringList{"0102", "0304"}));
        // Detail lines are numbered from 1, with amounts in cents: -50.25 is stored as -5025.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT intLinea || ':' || strnifProveedor || ':' || intCentimosIntegra FROM "
                                            "tbDeclaracionFiscalDetalle WHERE strNidDeclaracion = 1 ORDER BY intLinea"),
                 (QStringList{"1:12345678Z:123456", "2:B12345674:-5025", "3:X1234567L:50"}));
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT COUNT(*) FROM tbDeclaracionesFiscales"), QStringList{"2"});
    }

    // Los mismos pagos dan lo mismo que en el servidor: NIF, clave y subclave se
    // agrupan sin mayúsculas ni blancos finales; una unidad que no es de dos y dos
    // caracteres se rechaza (ni se calla ni se lee como otra); teléfono, tipo de
    // declaración y soporte se graban tal como llegan.
    void ComoElServidor_data() { ConVias(); }
    void ComoElServidor()
    {
        QFETCH(bool, blnOdbc);
        const QString strPago = QStringLiteral(
            "INSERT INTO CORVANA.tbPagos (strEjercicio, strCodigoCaja, strCodigoUOrganizativa, strTipoPago, "
            "strNifPerceptor, strNombrePerceptor, strMunicipio, strClave, strSubclave, intCentimosIntegra, "
            "intCentimosRetenido) VALUES ('2008', ?, ?, 'A', ?, ?, '28079', ?, ?, ?, ?)");
        // These two payments differ only in case and trailing blanks in NIF, clave and subclave,
        // so they must group into one row.
        Fixture::Ejecutar(mstrRuta, strPago, {"07", "08", "12345678z", "ruiz eva", "g", "01 ", 100, 10});
        Fixture::Ejecutar(mstrRuta, strPago, {"07", "08", "12345678Z ", "RUIZ EVA", "G", "01", 250, 20});
        // Caja '10' with unidad '1' exists only so that a malformed code could be misread as it.
        Fixture::Ejecutar(mstrRuta, strPago, {"10", "1", "99999999R", "OTRA CAJA", "A", "", 999, 0});
        {
            clsConexion objConexion;
            objConexion.Abrir(CadenaVia(blnOdbc));
            // One grouped row: 100 + 250 cents gives 3.50, and 10 + 20 cents gives 0.30.
            auto objFilas = objConexion.AbrirResultado(Exec("0", "'0708'", "'A'"));
            QCOMPARE(objFilas->Campo("strnifProveedor").toString(), QStringLiteral("12345678Z"));
            QCOMPARE(objFilas->Campo("strClave").toString(), QStringLiteral("G"));
            QCOMPARE(objFilas->Campo("strSubclave").toString(), QStringLiteral("01"));
            QCOMPARE(objFilas->Campo("strDenominacion").toString(), QStringLiteral("RUIZ EVA"));
            QCOMPARE(objFilas->Campo("curPercepcion_Integra").toString(), QStringLiteral("3.50"));
            QCOMPARE(objFilas->Campo("curRetenido").toString(), QStringLiteral("0.30"));
            objFilas->MoverSiguiente();
            QVERIFY(objFilas->Fin());

            // Codes that are not two plus two characters. '101' could be split as caja 10 and
            // unidad 1, which matches the 999-cent payment; instead, mode 1 must throw and mode 2
            // must return -1.
            for (const char* strUnidades : {"'101'", "'0102','101'", "'01020'"}) {
                try {
                    objConexion.AbrirResultado(Exec("1", QString::fromLatin1(strUnidades), "'A'"));
                    QFAIL(strUnidades);
                } catch (const clsError& objError) {
                    QVERIFY2(objError.Descripcion().contains(QStringLiteral("Código de unidad organizativa no válido")),
                             qPrintable(objError.Descripcion()));
                }
                auto objGrabado = objConexion.AbrirResultado(Exec("2", QString::fromLatin1(strUnidades), "'A'",
                    "'B12345674', 'X', '', '', 'T', '', '', 'S', 'DEMO    '"));
                QCOMPARE(objGrabado->Campo("resultado").toInt(), -1);
            }

            // A save with blanks around several values. The checks below show which values are
            // trimmed.
            auto objGrabado = objConexion.AbrirResultado(Exec("2", "'0708'", "'A'",
                "' B12345674 ', 'X', 'PEREZ ANA', ' 91234567', 'T ', 'C ', '   ', 'S', 'DEMO    '"));
            QCOMPARE(objGrabado->Campo("resultado").toInt(), 1);
        }
        // Only the NIF is trimmed. Telephone, soporte and tipo keep their blanks, and the
        // all-blank previous declaration is stored as null.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT strNifPresentador || '|' || strTelefonoPresentador || '|' || "
                                            "strTipoSoporte || '|' || strTipoDeclaracion || '|' || "
                                            "ifnull(strDeclaracionAnterior, 'nulo') FROM tbDeclaracionesFiscales"),
                 QStringList{"B12345674| 91234567|T |C |nulo"});
        // One detail line of 350 cents for the grouped payee.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT strnifProveedor || ':' || strClave || ':' || strSubclave || ':' || "
                                            "intCentimosIntegra FROM tbDeclaracionFiscalDetalle"),
                 QStringList{"12345678Z:G:01:350"});
    }

    // Si algo falla a mitad, no queda nada grabado y el resultado es -1.
    void GrabarDeclaracionFallidaNoDejaRastro_data() { ConVias(); }
    void GrabarDeclaracionFallidaNoDejaRastro()
    {
        QFETCH(bool, blnOdbc);
        // Drops the detail table in the file before connecting, so the save fails partway through.
        Fixture::Ejecutar(mstrRuta, "DROP TABLE tbDeclaracionFiscalDetalle");
        {
            clsConexion objConexion;
            objConexion.Abrir(CadenaVia(blnOdbc));
            auto objResultado = objConexion.AbrirResultado(
                Exec("2", "'0102'", "'A'", "'B12345674', 'X', '', '', 'T', '', '', 'S', 'DEMO    '"));
            // -1 is returned instead of an exception. The empty header and unit tables below show
            // that the earlier writes were undone.
            QCOMPARE(objResultado->Campo("resultado").toInt(), -1);
        }
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT COUNT(*) FROM tbDeclaracionesFiscales"), QStringList{"0"});
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT COUNT(*) FROM tbDeclaracionFiscalCajas"), QStringList{"0"});
    }

    // Las sentencias de mantenimiento: transacción, lote de borrados, actualización.
    void TransaccionYLotes_data() { ConVias(); }
    void TransaccionYLotes()
    {
        QFETCH(bool, blnOdbc);
        {
            clsConexion objConexion;
            objConexion.Abrir(CadenaVia(blnOdbc));
            // Creates declarations 1 and 2.
            for (int i = 0; i < 2; ++i)
                objConexion.AbrirResultado(Exec("2", "'0102'", "'A'", "'B12345674', 'X', '', '', 'T', '', '', 'S', 'DEMO    '"))
                    ->Cerrar();
            const QString strCondicion = QStringLiteral(" WHERE strNidDeclaracion = 1");
            // T-SQL style transaction control, sent as ordinary statements through Ejecutar.
            objConexion.Ejecutar(QStringLiteral("BEGIN TRAN"));
            // Three DELETE statements without FROM, separated by carriage returns, all sent in one
            // Ejecutar call.
            objConexion.Ejecutar("DELETE tbDeclaracionFiscalDetalle " + strCondicion + "\rDELETE tbDeclaracionFiscalCajas "
                                 + strCondicion + "\rDELETE tbDeclaracionesFiscales " + strCondicion + "\r");
            objConexion.Ejecutar(QStringLiteral("COMMIT TRAN"));
            objConexion.Ejecutar(QStringLiteral("BEGIN TRAN"));
            objConexion.Ejecutar(QStringLiteral(
                "UPDATE tbDeclaracionesFiscales SET strNumeroDeclaracionAEAT = '1900000000012' WHERE strNidDeclaracion = 2"));
            objConexion.Ejecutar(QStringLiteral("COMMIT TRAN"));
        }
        // Declaration 1 and its detail are gone, and declaration 2 carries the updated AEAT
        // number.
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT strNidDeclaracion || ':' || strNumeroDeclaracionAEAT FROM "
                                            "tbDeclaracionesFiscales"),
                 QStringList{"2:1900000000012"});
        QCOMPARE(Fixture::Columna(mstrRuta, "SELECT COUNT(*) FROM tbDeclaracionFiscalDetalle WHERE strNidDeclaracion = 1"),
                 QStringList{"0"});
    }
};

// Runs the suite without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(PruebaConexion)
#include "PruebaConexion.moc"
