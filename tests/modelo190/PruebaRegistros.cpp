/*
 * Tests the 500-character records built from RegistroDeclarante and RegistroPerceptor: the
 * declarant record starts with "1190" and the perceptor record with "2190". Sample data is built
 * through FormatearCampo and CrearRegistroPerceptor. ComprobarRegistro then walks a list of
 * (start, content) pieces that must tile the record from position 1 to 500. Further slots cover
 * CampoFijo, the 13-digit amount fields and their overflow errors, and the conversions between
 * text and cents in CentimosDesdeTexto and TextoImporte.
 */
#include "modelo190/Formato.h"
#include "modelo190/Importe.h"
#include "modelo190/Registros.h"
#include "plataforma/Error.h"

#include <QTest>

namespace {

QString Blancos(int intCuantos) { return QString(intCuantos, QLatin1Char(' ')); }
QString Ceros(int intCuantos) { return QString(intCuantos, QLatin1Char('0')); }

// Un declarante tal como lo deja la preparación de la generación.
RegistroDeclarante DeclaranteEjemplo()
{
    using Principal::FormatearCampo;
    // The fields go in already formatted to their widths; the record places them by position.
    RegistroDeclarante udtDeclarante;
    udtDeclarante.strNIF = FormatearCampo("AD", "p2807900b", 9, " ", "F");
    udtDeclarante.strNombre = FormatearCampo("AI", "Ayuntamiento de Ejemplo", 40, " ", "F");
    udtDeclarante.strSoporte = "T";
    udtDeclarante.strTelefono = FormatearCampo("N", "915551234", 9, "0", "F");
    udtDeclarante.strContacto = FormatearCampo("AI", "García López, María", 40, " ", "F");
    udtDeclarante.strNumeroJustificante = FormatearCampo("N", "0", 13, "0", "F");
    udtDeclarante.strComplementaria = " ";
    udtDeclarante.strSustitutiva = "S";
    udtDeclarante.strJustificanteAnterior = FormatearCampo("N", "1900000000123", 13, "0", "F");
    udtDeclarante.strNumeroPercepciones = FormatearCampo("N", "2", 9, "0", "F");
    // "1134,56" becomes the 15 digits "000000000113456" seen at position 146 of the record.
    udtDeclarante.strImportePercepciones = FormatearCampo("N", "1134,56", 15, "0", "F");
    udtDeclarante.strImporteRetenciones = FormatearCampo("N", "185,18", 15, "0", "F");
    return udtDeclarante;
}

// Un perceptor con íntegro negativo, NIF largo, nombre de más de 40 caracteres.
RegistroPerceptor PerceptorEjemplo()
{
    // The NIF "ES12345678z" has 11 characters, and the record shows "12345678Z" at position 18.
    // The name appears cut to 40 characters with its accents removed ("GOMEZ"). The integral
    // -123456 gives sign N and is stored as its magnitude.
    return CrearRegistroPerceptor("ES12345678z",
                                  "Construcciones y Reformas Hermanos Gómez-Pérez, S.L. (Sucursal)",
                                  "28079", "G", "01", -123456, 18518);
}

// Comprueba que las filas (desde, contenido) cubren el registro de 1 a 500 sin huecos.
void ComprobarRegistro(const QString& strRegistro, const QList<QPair<int, QString>>& colTramos)
{
    // A record of any other length fails before the pieces are compared.
    QCOMPARE(strRegistro.size(), 500);
    int intSiguiente = 1;
    for (const auto& [intDesde, strContenido] : colTramos) {
        // Each piece must start where the previous one ended, so a gap or overlap in the table
        // itself fails.
        QCOMPARE(intDesde, intSiguiente);
        const QString strTramo = strRegistro.mid(intDesde - 1, strContenido.size());
        // Reports the 1-based span and both texts, for example positions 9-17 for the NIF.
        if (strTramo != strContenido)
            QFAIL(qPrintable(QStringLiteral("posiciones %1-%2: \"%3\" en lugar de \"%4\"")
                                 .arg(intDesde)
                                 .arg(intDesde + strContenido.size() - 1)
                                 .arg(strTramo, strContenido)));
        intSiguiente += strContenido.size();
    }
    // The last piece must end at 500, which leaves the next start at 501.
    QCOMPARE(intSiguiente, 501);
}

} // namespace

class PruebaRegistros : public QObject {
    Q_OBJECT

private slots:
    // CampoFijo<4> starts as 4 blanks, pads short text with blanks on the right, cuts long text to
    // its first 4 characters, and treats a null QString as empty.
    void CampoFijoCortaYRellena()
    {
        CampoFijo<4> strCampo;
        QCOMPARE(strCampo.Texto(), Blancos(4));
        strCampo = QStringLiteral("ab");
        QCOMPARE(strCampo.Texto(), QStringLiteral("ab  "));
        strCampo = QStringLiteral("abcdef");
        QCOMPARE(strCampo.Texto(), QStringLiteral("abcd"));
        strCampo = QString();
        QCOMPARE(strCampo.Texto(), Blancos(4));
    }

    void Declarante()
    {
        // The 23-letter name takes 17 blanks to fill 40. Position 145 is a single blank between
        // the count and the totals, and 312 plus 13 blanks close the record.
        ComprobarRegistro(ConstruirRegistroDeclarante(DeclaranteEjemplo(), "2025"),
                          {{1, "1"},
                           {2, "190"},
                           {5, "2025"},
                           {9, "P2807900B"},
                           {18, "AYUNTAMIENTO DE EJEMPLO" + Blancos(17)},
                           {58, "T"},
                           {59, "915551234"},
                           {68, "GARCÍA LÓPEZ, MARÍA" + Blancos(21)},
                           {108, Ceros(13)},
                           {121, " "},
                           {122, "S"},
                           {123, "1900000000123"},
                           {136, "000000002"},
                           {145, " "},
                           {146, "000000000113456"},
                           {161, "000000000018518"},
                           {176, Blancos(312)},
                           {488, Blancos(13)}});
    }

    // With zero totals, the count (136-144) and both 15-digit amounts (146-175) are all zeros,
    // while 145 stays blank.
    void DeclaranteConTotalesCero()
    {
        RegistroDeclarante udtDeclarante = DeclaranteEjemplo();
        udtDeclarante.strNumeroPercepciones = Principal::FormatearCampo("N", "0", 9, "0", "F");
        udtDeclarante.strImportePercepciones = Principal::FormatearCampo("N", "0,00", 15, "0", "F");
        udtDeclarante.strImporteRetenciones = Principal::FormatearCampo("N", "0,00", 15, "0", "F");
        const QString strRegistro = ConstruirRegistroDeclarante(udtDeclarante, "2025");
        QCOMPARE(strRegistro.mid(135, 9), Ceros(9));
        QCOMPARE(strRegistro.mid(144, 1), QStringLiteral(" "));
        QCOMPARE(strRegistro.mid(145, 30), Ceros(30));
    }

    // Lo que el registro toma "tal cual" no se pasa a mayúsculas; los totales
    // sí pasan por la regla numérica (sin comas, ceros a la izquierda).
    void DeclaranteTalCualYEjercicioDeAnchoFijo()
    {
        RegistroDeclarante udtDeclarante;
        udtDeclarante.strNIF = "b1234567";
        udtDeclarante.strNombre = "ayto";
        udtDeclarante.strImportePercepciones = "1234,56";
        // The year is cut or padded to 4 columns: "25" gives "25  ", and "20251" gives "2025"
        // followed by the NIF's "b". The NIF is padded to 9 and the name is kept in lower case.
        // The total "1234,56" comes out as "0123456" followed by 8 blanks.
        const QString strRegistro = ConstruirRegistroDeclarante(udtDeclarante, "25");
        QCOMPARE(strRegistro.size(), 500);
        QCOMPARE(strRegistro.mid(4, 4), QStringLiteral("25  "));
        QCOMPARE(strRegistro.mid(8, 9), QStringLiteral("b1234567 "));
        QCOMPARE(strRegistro.mid(17, 4), QStringLiteral("ayto"));
        QCOMPARE(strRegistro.mid(145, 15), QStringLiteral("0123456        "));
        QCOMPARE(ConstruirRegistroDeclarante(udtDeclarante, "20251").mid(4, 5), QStringLiteral("2025b"));

        // The perceptor record, by contrast, shows the declarant NIF uppercased: "b1234567"
        // appears as "B1234567 ".
        const QString strPerceptor = ConstruirRegistroPerceptor(udtDeclarante, RegistroPerceptor(), "2025");
        QCOMPARE(strPerceptor.mid(8, 9), QStringLiteral("B1234567 "));
    }

    // The province "28079" is shown as "28" at 76. After the sign at 81, the integral and the
    // withheld amount take 13 digits each, and the rest of the record is zeros or blanks up to
    // 500.
    void Perceptor()
    {
        ComprobarRegistro(ConstruirRegistroPerceptor(DeclaranteEjemplo(), PerceptorEjemplo(), "2025"),
                          {{1, "2"},
                           {2, "190"},
                           {5, "2025"},
                           {9, "P2807900B"},
                           {18, "12345678Z"},
                           {27, Blancos(9)},
                           {36, "CONSTRUCCIONES Y REFORMAS HERMANOS GOMEZ"},
                           {76, "28"},
                           {78, "G"},
                           {79, "01"},
                           {81, "N"},
                           {82, "0000000123456"},
                           {95, "0000000018518"},
                           {108, " "},
                           {109, Ceros(39)},
                           {148, "0000"},
                           {152, "0"},
                           {153, "0000"},
                           {157, "0"},
                           {158, Blancos(9)},
                           {167, "00"},
                           {169, " "},
                           {170, "0"},
                           {171, Ceros(52)},
                           {223, "00"},
                           {225, Ceros(16)},
                           {241, Ceros(10)},
                           {251, "000"},
                           {254, "0"},
                           {255, " "},
                           {256, Ceros(26)},
                           {282, " "},
                           {283, Ceros(39)},
                           {322, Blancos(179)}});
    }

    // The short NIF and name are padded to 9 and 40. Positions 76-81, "0  1  ", hold province "0"
    // padded to 2, the empty key as a blank, "1" padded to 2, and the blank sign of a positive
    // amount.
    void PerceptorCorto()
    {
        const RegistroPerceptor udtPerceptor =
            CrearRegistroPerceptor("b123", "Ana", "0", "", "1", 50, 0);
        QCOMPARE(udtPerceptor.strSigno.Texto(), QStringLiteral(" "));
        const QString strRegistro = ConstruirRegistroPerceptor(DeclaranteEjemplo(), udtPerceptor, "2025");
        QCOMPARE(strRegistro.size(), 500);
        QCOMPARE(strRegistro.mid(17, 9), QStringLiteral("B123     "));
        QCOMPARE(strRegistro.mid(35, 40), "ANA" + Blancos(37));
        QCOMPARE(strRegistro.mid(75, 6), QStringLiteral("0  1  "));
        QCOMPARE(strRegistro.mid(81, 13), QStringLiteral("0000000000050"));
        QCOMPARE(strRegistro.mid(94, 13), Ceros(13));
    }

    // Los importes: magnitud del íntegro, céntimos en 13 cifras; un retenido
    // negativo sale como lo da la regla de texto (el signo tras los ceros).
    void Importes_data()
    {
        // The integral is written as its magnitude. The withheld amount goes through the N rule on
        // TextoImporte's text, so -5000 becomes "-50,00", then "-5000", then "00000000-5000".
        QTest::addColumn<qint64>("curIntegra");
        QTest::addColumn<qint64>("curRetenido");
        QTest::addColumn<QString>("strIntegra");
        QTest::addColumn<QString>("strRetenido");
        QTest::newRow("ceros") << qint64(0) << qint64(0) << Ceros(13) << Ceros(13);
        QTest::newRow("0,5 y 1234,56") << qint64(50) << qint64(123456) << "0000000000050" << "0000000123456";
        QTest::newRow("-1234,56 sin signo") << qint64(-123456) << qint64(5) << "0000000123456" << "0000000000005";
        QTest::newRow("trece cifras") << Q_INT64_C(9999999999999) << Q_INT64_C(-99999999999)
                                      << "9999999999999" << "0-99999999999";
        QTest::newRow("retenido negativo") << qint64(1) << qint64(-5000) << "0000000000001" << "00000000-5000";
    }
    void Importes()
    {
        QFETCH(qint64, curIntegra);
        QFETCH(qint64, curRetenido);
        QFETCH(QString, strIntegra);
        QFETCH(QString, strRetenido);
        RegistroPerceptor udtPerceptor;
        udtPerceptor.curPercepcionIntegra = curIntegra;
        udtPerceptor.curRetenido = curRetenido;
        const QString strRegistro = ConstruirRegistroPerceptor(DeclaranteEjemplo(), udtPerceptor, "2025");
        QCOMPARE(strRegistro.mid(81, 13), strIntegra);
        QCOMPARE(strRegistro.mid(94, 13), strRetenido);
        // El mismo campo que da la regla sobre el texto del importe.
        const auto ReglaTexto = [](qint64 curCentimos) {
            // The expected field is FormatearCampo applied to TextoImporte's text, with qAbs for
            // the integral.
            return Principal::FormatearCampo("N", ::TextoImporte(curCentimos), 13, "0", "F");
        };
        QCOMPARE(strIntegra, ReglaTexto(qAbs(curIntegra)));
        QCOMPARE(strRetenido, ReglaTexto(curRetenido));
    }

    void ImporteDemasiadoAncho_data()
    {
        QTest::addColumn<qint64>("curIntegra");
        QTest::addColumn<qint64>("curRetenido");
        // 10^13 needs 14 digits.
        QTest::newRow("íntegro de 14 cifras") << Q_INT64_C(10000000000000) << qint64(0);
        // The magnitude of the qint64 minimum is far beyond 13 digits.
        QTest::newRow("íntegro mínimo de qint64") << std::numeric_limits<qint64>::min() << qint64(0);
        // -10^12 needs a sign plus 13 digits, 14 columns in all.
        QTest::newRow("retenido negativo de 13 cifras") << qint64(0) << Q_INT64_C(-1000000000000);
    }
    void ImporteDemasiadoAncho()
    {
        QFETCH(qint64, curIntegra);
        QFETCH(qint64, curRetenido);
        RegistroPerceptor udtPerceptor;
        udtPerceptor.curPercepcionIntegra = curIntegra;
        udtPerceptor.curRetenido = curRetenido;
        try {
            ConstruirRegistroPerceptor(DeclaranteEjemplo(), udtPerceptor, "2025");
            QFAIL("no lanzó el error");
        } catch (const clsError& objError) {
            QCOMPARE(objError.Numero(), NumeroError::ArgumentoNoValido);
        }
    }

    // El importe guardado vale lo que su texto "1234,56" cortado a 13 caracteres.
    void CrearCortaLosImportes_data()
    {
        // The amount is cut as text. 1234567890123 gives "12345678901,23" (14 characters), cut to
        // "12345678901,2", which is 1234567890120. 12345678901234 gives "123456789012,34", cut to
        // "123456789012,", which is 12345678901200.
        QTest::addColumn<qint64>("curCentimos");
        QTest::addColumn<qint64>("curGuardado");
        QTest::newRow("cabe") << Q_INT64_C(99999999999) << Q_INT64_C(99999999999);
        QTest::newRow("negativo que cabe") << Q_INT64_C(-99999999999) << Q_INT64_C(-99999999999);
        QTest::newRow("trece caracteres justos") << Q_INT64_C(999999999999) << Q_INT64_C(999999999999);
        QTest::newRow("pierde el último decimal") << Q_INT64_C(1234567890123) << Q_INT64_C(1234567890120);
        QTest::newRow("negativo pierde el último decimal") << Q_INT64_C(-123456789012) << Q_INT64_C(-123456789010);
        QTest::newRow("queda la coma al final") << Q_INT64_C(12345678901234) << Q_INT64_C(12345678901200);
        // "1234567890123456,78" is cut to "1234567890123", read as whole euros: 123456789012300
        // cents.
        QTest::newRow("pierde las cifras finales") << Q_INT64_C(123456789012345678) << Q_INT64_C(123456789012300);
    }
    void CrearCortaLosImportes()
    {
        QFETCH(qint64, curCentimos);
        QFETCH(qint64, curGuardado);
        // Both amounts get the same input, so both must store the same trimmed value.
        const RegistroPerceptor udtPerceptor = CrearRegistroPerceptor("", "", "", "", "", curCentimos, curCentimos);
        QCOMPARE(udtPerceptor.curPercepcionIntegra, curGuardado);
        QCOMPARE(udtPerceptor.curRetenido, curGuardado);
        // The sign follows the amount before trimming.
        QCOMPARE(udtPerceptor.strSigno.Texto(), curCentimos < 0 ? QStringLiteral("N") : QStringLiteral(" "));
    }

    // Accepts a dot or a comma as the decimal separator, surrounding blanks, a leading + or -, and
    // exponents. Rounding is half away from zero: "0.005" gives 1, "-2.675" gives -268, and
    // "-0.001" gives 0.
    void CentimosDesdeTexto_data()
    {
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<qint64>("curCentimos");
        QTest::newRow("cuatro decimales") << "1234.5600" << qint64(123456);
        QTest::newRow("negativo con un decimal") << "-0.5" << qint64(-50);
        QTest::newRow("entero") << "12" << qint64(1200);
        QTest::newRow("coma decimal") << "1234,56" << qint64(123456);
        QTest::newRow("cero") << "0.0000" << qint64(0);
        QTest::newRow("blancos alrededor y signo más") << " +7.1 " << qint64(710);
        QTest::newRow("sin parte entera o sin decimales") << ".05" << qint64(5);
        QTest::newRow("separador al final") << "3." << qint64(300);
        QTest::newRow("redondeo a medio céntimo") << "0.005" << qint64(1);
        QTest::newRow("redondeo negativo a medio céntimo") << "-2.675" << qint64(-268);
        QTest::newRow("por debajo de medio céntimo") << "1.0049999" << qint64(100);
        QTest::newRow("negativo que redondea a cero") << "-0.001" << qint64(0);
        // 10^15 euros are 10^17 cents.
        QTest::newRow("exponente") << "1e+15" << Q_INT64_C(100000000000000000);
        QTest::newRow("exponente negativo") << "1.5E-1" << qint64(15);
        // Zero stays zero under any exponent instead of overflowing.
        QTest::newRow("exponente enorme sobre cero") << "0e99999999999" << qint64(0);
        // The exact qint64 limits in cents are accepted at both ends.
        QTest::newRow("máximo de qint64") << "92233720368547758.07" << std::numeric_limits<qint64>::max();
        QTest::newRow("mínimo de qint64") << "-92233720368547758.08" << std::numeric_limits<qint64>::min();
    }
    void CentimosDesdeTexto()
    {
        QFETCH(QString, strTexto);
        QFETCH(qint64, curCentimos);
        QCOMPARE(::CentimosDesdeTexto(strTexto), curCentimos);
    }

    // Malformed text gives TiposNoCoinciden; values past the qint64 range, including through an
    // exponent, give Desbordamiento.
    void CentimosDesdeTextoNoValido_data()
    {
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<long>("lngNumero");
        const long lngTipos = NumeroError::TiposNoCoinciden;
        const long lngDesbordamiento = NumeroError::Desbordamiento;
        QTest::newRow("vacío") << "" << lngTipos;
        QTest::newRow("sólo signo") << "-" << lngTipos;
        QTest::newRow("sólo separador") << "." << lngTipos;
        QTest::newRow("letras") << "12a" << lngTipos;
        // Mixing a group dot with a decimal comma is rejected, not read as a grouped number.
        QTest::newRow("agrupado") << "1.234,56" << lngTipos;
        QTest::newRow("exponente sin cifras") << "1e" << lngTipos;
        QTest::newRow("signo doble") << "--1" << lngTipos;
        QTest::newRow("uno más del máximo") << "92233720368547758.08" << lngDesbordamiento;
        QTest::newRow("exponente grande") << "1e30" << lngDesbordamiento;
    }
    void CentimosDesdeTextoNoValido()
    {
        QFETCH(QString, strTexto);
        QFETCH(long, lngNumero);
        try {
            ::CentimosDesdeTexto(strTexto);
            QFAIL("no lanzó el error");
        } catch (const clsError& objError) {
            QCOMPARE(objError.Numero(), lngNumero);
        }
    }

    // Expected output has a decimal comma, exactly two decimals, no thousands separator and a
    // leading minus for negatives.
    void TextoImporte_data()
    {
        QTest::addColumn<qint64>("curCentimos");
        QTest::addColumn<QString>("strTexto");
        QTest::newRow("cero") << qint64(0) << "0,00";
        QTest::newRow("céntimos") << qint64(5) << "0,05";
        QTest::newRow("negativo") << qint64(-123456) << "-1234,56";
        QTest::newRow("sin separador de miles") << Q_INT64_C(123456789012) << "1234567890,12";
        // The qint64 minimum is printed in full.
        QTest::newRow("mínimo de qint64") << std::numeric_limits<qint64>::min() << "-92233720368547758,08";
    }
    void TextoImporte()
    {
        QFETCH(qint64, curCentimos);
        QFETCH(QString, strTexto);
        QCOMPARE(::TextoImporte(curCentimos), strTexto);
    }
};

// Same runner as the other test files: no application object, and the moc include serves the
// Q_OBJECT class in this file.
QTEST_APPLESS_MAIN(PruebaRegistros)
#include "PruebaRegistros.moc"
