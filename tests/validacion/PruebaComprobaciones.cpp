/*
 * Tests the NIF and CIF helpers in Comprobaciones as plain functions, with no application object.
 * ValidarNIF is table-driven: each row gives a code, whether it is valid, and the form number it
 * must write to its out-parameter. The other slots check number extraction, control letters and
 * digits, and the overflow error.
 */
#include "plataforma/Error.h"
#include "validacion/Comprobaciones.h"

#include <QTest>

using namespace Comprobaciones;

class PruebaComprobaciones : public QObject {
    Q_OBJECT

private slots:
    void ValidarNIF_data()
    {
        QTest::addColumn<QString>("strNIF");
        QTest::addColumn<bool>("blnValido");
        QTest::addColumn<int>("intForma"); // 99: la forma que pasó quien llama no cambia

        QTest::newRow("persona") << "12345678Z" << true << 1;
        // A code whose shape is recognised but whose check fails still writes its form, here 1.
        QTest::newRow("persona, letra errónea") << "12345678A" << false << 1;
        QTest::newRow("persona, cero da T") << "00000000T" << true << 1;
        QTest::newRow("persona, minúscula no vale") << "12345678z" << false << 1;
        // Digits are read only up to the first letter, so the control letter comes from 1234, as
        // ObtenerNumeroNIF shows with 12a45.
        QTest::newRow("persona, letra en las cifras corta el número") << "1234A678S" << true << 1;
        QTest::newRow("persona, nueve cifras") << "123456789" << false << 1;
        QTest::newRow("K") << "K1234567L" << true << 2;
        QTest::newRow("K con cifra de control") << "K12345678" << false << 2;
        // The same initial gives form 3 with a control digit and form 4 with a control letter; S,
        // Q, P and N only have a letter form.
        QTest::newRow("entidad con dígito") << "B12345674" << true << 3;
        QTest::newRow("entidad con dígito erróneo") << "B12345675" << false << 3;
        QTest::newRow("entidad con letra") << "B1234567D" << true << 4;
        QTest::newRow("entidad con letra errónea") << "B1234567E" << false << 4;
        QTest::newRow("A, otra forma de la tabla") << "A12345674" << true << 3;
        QTest::newRow("H con letra J (control 0)") << "H12A4567J" << true << 4;
        QTest::newRow("entidad, lo que no es cifra cuenta 0") << "G12A45670" << true << 3;
        QTest::newRow("L") << "L1234567L" << true << 5;
        QTest::newRow("X") << "X1234567L" << true << 6;
        QTest::newRow("M") << "M1234567L" << true << 6;
        QTest::newRow("S con letra") << "S1234567D" << true << 7;
        QTest::newRow("S sólo admite letra") << "S12345674" << false << 7;
        QTest::newRow("Q") << "Q1234567D" << true << 8;
        QTest::newRow("P") << "P1234567D" << true << 8;
        QTest::newRow("N") << "N1234567D" << true << 8;
        QTest::newRow("P sólo admite letra") << "P12345674" << false << 8;
        QTest::newRow("Y no se admite") << "Y1234567X" << false << 99;
        QTest::newRow("J no se admite") << "J12345674" << false << 99;
        QTest::newRow("Z no se admite") << "Z1234567R" << false << 99;
        QTest::newRow("x minúscula no se admite") << "x1234567L" << false << 99;
        QTest::newRow("8 caracteres") << "1234567L" << false << 99;
        QTest::newRow("10 caracteres") << "012345678Z" << false << 99;
        QTest::newRow("con blanco delante") << " 12345678Z" << false << 99;
        QTest::newRow("vacío") << "" << false << 99;
    }
    void ValidarNIF()
    {
        QFETCH(QString, strNIF);
        QFETCH(bool, blnValido);
        QFETCH(int, intForma);
        qint16 intFormaHallada = 99;
        QCOMPARE(Comprobaciones::ValidarNIF(strNIF, intFormaHallada), blnValido);
        QCOMPARE(int(intFormaHallada), intForma);
    }

    void Calculos()
    {
        QCOMPARE(ObtenerNumeroNIF("12345678Z"), 12345678.0);
        // A leading X is skipped and digits are read up to the first non-digit; when that is the
        // very next character, as in XA1, the number is 0.
        QCOMPARE(ObtenerNumeroNIF("X1234567L"), 1234567.0);
        QCOMPARE(ObtenerNumeroNIF("12a45"), 12.0);
        QCOMPARE(ObtenerNumeroNIF("XA1"), 0.0);
        QCOMPARE(ObtenerNumeroNIF(""), 0.0);
        QCOMPARE(CalcularLetraNIF("12345678"), QStringLiteral("Z"));
        // The initial letter is ignored, so L1234567 gets the same letter as the valid L1234567L
        // row.
        QCOMPARE(CalcularLetraNIF("L1234567"), QStringLiteral("L"));
        // An empty string counts as number 0, matching the 00000000T row.
        QCOMPARE(CalcularLetraNIF(""), QStringLiteral("T"));
        QCOMPARE(CalcularDigitoCIF("B1234567"), QStringLiteral("4"));
        QCOMPARE(CalcularLetraCIF("B1234567"), QStringLiteral("D"));
        // 9 doblado da 18, que suma 9; lo que falta cuenta 0.
        QCOMPARE(CalcularDigitoCIF("A9"), QStringLiteral("1"));
        // With no digits the sum is 0, so this ties control 0 to letter J, as in the H row.
        QCOMPARE(CalcularLetraCIF("A"), QStringLiteral("J"));
    }

    void LetraNIFDesbordada()
    {
        // 2147483647 is the largest 32-bit signed value and still gets its letter from the same
        // table, by the remainder modulo 23; one more must throw.
        QCOMPARE(CalcularLetraNIF("2147483647"), QString(QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[2147483647 % 23])));
        try {
            CalcularLetraNIF("2147483648");
            QFAIL("no lanzó el error");
        } catch (const clsError& objError) {
            // The thrown clsError must carry the overflow number, not just any error.
            QCOMPARE(objError.Numero(), NumeroError::Desbordamiento);
        }
    }
};

QTEST_APPLESS_MAIN(PruebaComprobaciones)
#include "PruebaComprobaciones.moc"
