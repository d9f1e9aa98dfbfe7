/*
 * Tests the SQL helpers used when the program talks to different databases. `TraducirSentencia`
 * must rewrite statements for `enuDialecto::Sqlite` and return them unchanged for
 * `enuDialecto::SqlServer`. `DividirLote` splits a batch into statements, `AnalizarLlamada` and
 * `ValoresLista` take apart an EXEC call and its list arguments, and `ValorCadena` reads one key
 * from a connection string. Each `_data` slot builds a table of rows, and the slot of the same
 * name reads each row through `QFETCH`.
 */
#include "datos/CadenaConexion.h"
#include "datos/TraductorSql.h"
#include "plataforma/Error.h"

#include <QTest>

using namespace Datos;

class PruebaTraductorSql : public QObject {
    Q_OBJECT

private slots:
    void Traduccion_data()
    {
        QTest::addColumn<QString>("strEntrada");
        QTest::addColumn<QString>("strEsperada");
        // The `+` between columns becomes `||`, but the one inside `'a+b'` must stay, so the
        // translation has to know when it is inside a quoted literal.
        QTest::newRow("concatenación y literal con +")
            << "Select strCodigoCaja + '-' + strCodigoUOrganizativa  cuo, 'a+b' from t"
            << "Select strCodigoCaja || '-' || strCodigoUOrganizativa  cuo, 'a+b' from t";
        // `isnull` is matched in any letter case and with spaces before the parenthesis, but
        // `isnullo` is another identifier and `'isnull('` is a literal, so both are left as they
        // are.
        QTest::newRow("isnull en cualquier caja, no dentro de literales")
            << "select isnull(strNivel347, 0) x, ISNULL (y, '') z, 'isnull(' w, isnullo from t"
            << "select ifnull(strNivel347, 0) x, ifnull (y, '') z, 'isnull(' w, isnullo from t";
        QTest::newRow("DELETE sin FROM")
            << "DELETE tbDeclaracionFiscalCajas  WHERE strNidDeclaracion = 12"
            << "DELETE FROM tbDeclaracionFiscalCajas  WHERE strNidDeclaracion = 12";
        QTest::newRow("DELETE FROM intacto") << "delete from t where a = 1" << "delete from t where a = 1";
        // Transaction statements come out in upper case with the full word `TRANSACTION`, whatever
        // case or short form came in.
        QTest::newRow("BEGIN TRAN") << "BEGIN TRAN" << "BEGIN TRANSACTION";
        QTest::newRow("commit tran") << "commit tran" << "COMMIT TRANSACTION";
        QTest::newRow("ROLLBACK TRANSACTION") << "ROLLBACK TRANSACTION" << "ROLLBACK TRANSACTION";
        // A transaction name after TRAN is dropped: `BEGIN TRAN t1 ` becomes `BEGIN TRANSACTION`.
        QTest::newRow("TRAN con nombre") << "BEGIN TRAN t1 " << "BEGIN TRANSACTION";
        // `tran` is only rewritten as the transaction keyword, never as an ordinary column name.
        QTest::newRow("TRAN como columna no es transacción") << "SELECT tran FROM t" << "SELECT tran FROM t";
        // A doubled apostrophe keeps the literal open, so the `+` after `O''NEIL` is still text
        // and is not turned into `||`.
        QTest::newRow("apóstrofos duplicados y esquema CORVANA")
            << "select a from CORVANA.tbUsuarios where strCodigoUsuario='O''NEIL + X'"
            << "select a from CORVANA.tbUsuarios where strCodigoUsuario='O''NEIL + X'";
        QTest::newRow("UPDATE intacto")
            << "UPDATE tbDeclaracionesFiscales SET strNumeroDeclaracionAEAT = '190' WHERE strNidDeclaracion = 3"
            << "UPDATE tbDeclaracionesFiscales SET strNumeroDeclaracionAEAT = '190' WHERE strNidDeclaracion = 3";
    }
    void Traduccion()
    {
        QFETCH(QString, strEntrada);
        QFETCH(QString, strEsperada);
        // The same input must come back unchanged for SqlServer, so every row also checks that
        // dialect.
        QCOMPARE(TraducirSentencia(strEntrada, enuDialecto::Sqlite), strEsperada);
        QCOMPARE(TraducirSentencia(strEntrada, enuDialecto::SqlServer), strEntrada);
    }

    void Lote_data()
    {
        QTest::addColumn<QString>("strLote");
        QTest::addColumn<QStringList>("colSentencias");
        // Each CR ends a complete DELETE here, and the trailing CR adds no empty statement.
        QTest::newRow("tres borrados separados por CR")
            << "DELETE tbDeclaracionFiscalDetalle  WHERE strNidDeclaracion = 12\r"
               "DELETE tbDeclaracionFiscalCajas  WHERE strNidDeclaracion = 12\r"
               "DELETE tbDeclaracionesFiscales  WHERE strNidDeclaracion = 12\r"
            << QStringList{"DELETE tbDeclaracionFiscalDetalle  WHERE strNidDeclaracion = 12",
                           "DELETE tbDeclaracionFiscalCajas  WHERE strNidDeclaracion = 12",
                           "DELETE tbDeclaracionesFiscales  WHERE strNidDeclaracion = 12"};
        // The CRs here break one SELECT across lines, and the lines that follow start with `b`,
        // `ON`, `WHERE` and `and`, so the split must keep it as one statement.
        QTest::newRow("una consulta partida en líneas sigue entera")
            << "SELECT a, \rb From t INNER JOIN u \rON t.x = u.x \rWHERE a = '1' \rand b = '2' ORDER BY a"
            << QStringList{"SELECT a, \rb From t INNER JOIN u \rON t.x = u.x \rWHERE a = '1' \rand b = '2' ORDER BY a"};
        // The semicolon and CR inside `'x;\rSELECT'` are text. Only the semicolon outside the
        // quotes splits, and the space after it is dropped.
        QTest::newRow("punto y coma, y CR dentro de un literal")
            << "UPDATE t SET a = 'x;\rSELECT'; SELECT 1" << QStringList{"UPDATE t SET a = 'x;\rSELECT'", "SELECT 1"};
        // A batch of only whitespace gives an empty list, not one empty statement.
        QTest::newRow("vacío") << " \r\n " << QStringList{};
    }
    void Lote()
    {
        QFETCH(QString, strLote);
        QFETCH(QStringList, colSentencias);
        QCOMPARE(DividirLote(strLote), colSentencias);
    }

    void Llamada()
    {
        // Como la construye el programa: la lista de unidades lleva sus apóstrofos duplicados.
        const QString strSentencia = QStringLiteral(
            "EXEC sp_ExtraccionDatosFiscales '190', '2008', '1', '''0102'',''0304''', '''A'', ''J''', "
            "'', 'O''NEILL', '', '', '', ' C', '', '', 'DEMO    '");
        const auto objLlamada = AnalizarLlamada(strSentencia);
        QVERIFY(objLlamada);
        QCOMPARE(objLlamada->strNombre, QStringLiteral("sp_ExtraccionDatosFiscales"));
        // Each argument loses its outer quotes and has doubled apostrophes collapsed:
        // `'''0102'',''0304'''` becomes `'0102','0304'`. Spaces inside a literal, as in `' C'` and
        // `'DEMO    '`, are kept.
        QCOMPARE(objLlamada->colArgumentos,
                 (QStringList{"190", "2008", "1", "'0102','0304'", "'A', 'J'", "", "O'NEILL", "", "", "", " C", "", "",
                              "DEMO    "}));
        QCOMPARE(ValoresLista(objLlamada->colArgumentos.at(3)), (QStringList{"0102", "0304"}));
        // `ValoresLista` removes the quotes around each item and the space after a comma, so `'A',
        // 'J'` gives A and J.
        QCOMPARE(ValoresLista(objLlamada->colArgumentos.at(4)), (QStringList{"A", "J"}));
        QVERIFY(ValoresLista(QString()).isEmpty());
        // A statement that does not start with EXEC gives an empty result instead of throwing,
        // even when `EXEC` appears inside a literal.
        QVERIFY(!AnalizarLlamada(QStringLiteral("SELECT 'EXEC x'")));
    }

    // Lo que sigue a BEGIN/COMMIT/ROLLBACK TRAN [nombre] no se tira en silencio.
    void TransaccionConMas()
    {
        QVERIFY_THROWS_EXCEPTION(clsError, TraducirSentencia("BEGIN TRAN\rDELETE t WHERE a = 1", enuDialecto::Sqlite));
        QVERIFY_THROWS_EXCEPTION(clsError, TraducirSentencia("COMMIT TRAN x 'y'", enuDialecto::Sqlite));
    }

    // Every row below must throw `clsError`. Arguments must be closed quoted literals separated by
    // single commas, with nothing after the last one.
    void LlamadaMalFormada_data()
    {
        QTest::addColumn<QString>("strSentencia");
        QTest::newRow("sin nombre") << "EXEC 'a'";
        QTest::newRow("literal sin cerrar") << "EXEC sp_x 'a', 'b";
        QTest::newRow("argumento no literal") << "EXEC sp_x 'a', 1";
        QTest::newRow("sin coma") << "EXEC sp_x 'a' 'b'";
        QTest::newRow("coma final") << "EXEC sp_x 'a',";
        QTest::newRow("se intenta añadir otra sentencia") << "EXEC sp_x 'a'; DROP TABLE t";
    }
    void LlamadaMalFormada()
    {
        QFETCH(QString, strSentencia);
        QVERIFY_THROWS_EXCEPTION(clsError, AnalizarLlamada(strSentencia));
    }

    void CadenaConexion_data()
    {
        QTest::addColumn<QString>("strCadena");
        QTest::addColumn<QString>("strClave");
        QTest::addColumn<QString>("strValor");
        // Keys match in any letter case, so `driver` finds `DRIVER`.
        QTest::newRow("driver") << "DRIVER=SQLite3;DATABASE=/tmp/a.db" << "driver" << "SQLite3";
        QTest::newRow("database al final") << "DRIVER=SQLite3;DATABASE=/tmp/a.db" << "DATABASE" << "/tmp/a.db";
        // Braces let a value contain `;`, and the braces themselves are not part of the value.
        QTest::newRow("entre llaves") << "DRIVER={SQL Server};SERVER=s;PWD={a;b}" << "PWD" << "a;b";
        QTest::newRow("ausente") << "DSN=x;UID=u" << "PWD" << "";
        // The key must match the whole name, so `XUID=a` is not taken as `UID`.
        QTest::newRow("no confunde prefijos") << "XUID=a;UID=b" << "UID" << "b";
        // Una llave sin cerrar se llevaría el resto de la cadena, clave incluida.
        QTest::newRow("llave sin cerrar") << "DRIVER=SQLite3;DATABASE={/x.db;PWD=secreta" << "DATABASE" << "";
        // An unclosed brace also hides every key that follows it.
        QTest::newRow("tras una llave sin cerrar") << "DATABASE={/x.db;PWD=secreta" << "PWD" << "";
    }
    void CadenaConexion()
    {
        QFETCH(QString, strCadena);
        QFETCH(QString, strClave);
        QFETCH(QString, strValor);
        QCOMPARE(ValorCadena(strCadena, strClave), strValor);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(PruebaTraductorSql)
#include "PruebaTraductorSql.moc"
