#include "aplicacion/Principal.h"
#include "modelo190/clsFiscal.h"
#include "plataforma/Error.h"

#include <QTest>

// Las operaciones privadas de los registros trabajan sobre los miembros del objeto
// y el ejercicio de la aplicación.
class PruebaClsFiscal : public QObject {
    Q_OBJECT

private slots:
    void RegistrosDelObjeto()
    {
        Principal::gstrEjercicio = QStringLiteral("2008");
        clsFiscal objFiscal;
        objFiscal.mudtDeclarante.strNIF = QStringLiteral("B12345674");
        objFiscal.marrPerceptores.push_back(
            CrearRegistroPerceptor("12345678Z", "Ana", "28079", "A", "", 123456, 100));
        objFiscal.marrPerceptores.push_back(
            CrearRegistroPerceptor("X1234567L", "Eva", "08019", "L", "02", -50, 0));

        const QString strDeclarante = objFiscal.GenerarRegistroDeclarante();
        QCOMPARE(strDeclarante.size(), 500);
        QCOMPARE(strDeclarante.left(17), QStringLiteral("11902008B12345674"));

        const QString strSegundo = objFiscal.GenerarRegistroPerceptor(2);
        QCOMPARE(strSegundo.size(), 500);
        QCOMPARE(strSegundo.mid(0, 26), QStringLiteral("21902008B12345674X1234567L"));
        QCOMPARE(strSegundo.mid(80, 1), QStringLiteral("N"));

        // Fuera de 1..número de perceptores no hay registro.
        QVERIFY_THROWS_EXCEPTION(clsError, objFiscal.GenerarRegistroPerceptor(0));
        QVERIFY_THROWS_EXCEPTION(clsError, objFiscal.GenerarRegistroPerceptor(3));
    }
};

QTEST_MAIN(PruebaClsFiscal)
#include "PruebaClsFiscal.moc"
