#include "modelo190/Renderizado.h"
#include "plataforma/Error.h"

#include <QLocale>
#include <QTest>

// Las cuatro presentaciones de los totales, sobre céntimos exactos y sin la
// configuración regional de la máquina.
class PruebaRenderizado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Una configuración regional con otros separadores no debe notarse.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void Formatos_data()
    {
        QTest::addColumn<qint64>("curCentimos");
        QTest::addColumn<QString>("strMilesDecimales");
        QTest::addColumn<QString>("strMiles");
        QTest::addColumn<QString>("strEntero");
        QTest::addColumn<QString>("strDecimales");
        QTest::newRow("millones") << qint64(123456750) << "1.234.567,50" << "1.234.568" << "1234568" << "1234567,50";
        QTest::newRow("menos de uno") << qint64(25) << ",25" << "" << "" << ",25";
        QTest::newRow("cero") << qint64(0) << ",00" << "" << "" << ",00";
        QTest::newRow("mil justo") << qint64(100000) << "1.000,00" << "1.000" << "1000" << "1000,00";
        QTest::newRow("novecientos") << qint64(99999) << "999,99" << "1.000" << "1000" << "999,99";
        QTest::newRow("media unidad") << qint64(150) << "1,50" << "2" << "2" << "1,50";
        QTest::newRow("por debajo de media") << qint64(149) << "1,49" << "1" << "1" << "1,49";
        QTest::newRow("quince cifras") << qint64(999999999999999) << "9.999.999.999.999,99" << "10.000.000.000.000"
                                       << "10000000000000" << "9999999999999,99";
        QTest::newRow("negativo") << qint64(-123456) << "-1.234,56" << "-1.235" << "-1235" << "-1234,56";
        QTest::newRow("negativo sin enteros") << qint64(-25) << "-,25" << "" << "" << "-,25";
    }

    void Formatos()
    {
        QFETCH(qint64, curCentimos);
        QFETCH(QString, strMilesDecimales);
        QFETCH(QString, strMiles);
        QFETCH(QString, strEntero);
        QFETCH(QString, strDecimales);
        QCOMPARE(FormatoMilesDecimales(curCentimos), strMilesDecimales);
        QCOMPARE(FormatoMiles(curCentimos), strMiles);
        QCOMPARE(FormatoEntero(curCentimos), strEntero);
        QCOMPARE(FormatoDecimales(curCentimos), strDecimales);
        // Lo mostrado se lee de vuelta sin perder un céntimo.
        QCOMPARE(CentimosDesdeTextoMostrado(strMilesDecimales), curCentimos);
    }

    void LecturaDeLoMostrado_data()
    {
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<qint64>("curCentimos");
        QTest::newRow("agrupado") << "1.234" << qint64(123400);
        QTest::newRow("blanco inicial") << " " << qint64(0);
        QTest::newRow("vacío") << "" << qint64(0);
        QTest::newRow("sólo decimales") << ",30" << qint64(30);
    }

    void LecturaDeLoMostrado()
    {
        QFETCH(QString, strTexto);
        QFETCH(qint64, curCentimos);
        QCOMPARE(CentimosDesdeTextoMostrado(strTexto), curCentimos);
    }

    void TextoNoNumerico()
    {
        QVERIFY_THROWS_EXCEPTION(clsError, CentimosDesdeTextoMostrado(QStringLiteral("1,2,3")));
        QVERIFY_THROWS_EXCEPTION(clsError, CentimosDesdeTextoMostrado(QStringLiteral("abc")));
    }
};

QTEST_MAIN(PruebaRenderizado)
#include "PruebaRenderizado.moc"
