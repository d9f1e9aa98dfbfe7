// Entradas al azar (semilla fija) contra las rutinas del fichero: nada se
// rompe, los errores son siempre clsError y los registros miden 500.
#include "modelo190/Formato.h"
#include "modelo190/Registros.h"
#include "plataforma/Error.h"
#include "plataforma/Windows1252.h"
#include "validacion/Comprobaciones.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>

namespace {

// Each property slot runs this many random cases. Every slot has its own fixed seed, so a failing
// case repeats on every run.
constexpr int intIteraciones = 5000;

// Wraps a seeded QRandomGenerator to produce characters, strings, choices and cent amounts, biased
// towards the edge cases of the field rules.
class clsAzar {
public:
    explicit clsAzar(quint32 intSemilla) : mobjGenerador(intSemilla) {}

    // bounded() excludes its upper limit, so one is added to make intHasta inclusive: Entero(0, 7)
    // yields 0 to 7.
    int Entero(int intDesde, int intHasta) { return int(mobjGenerador.bounded(intDesde, intHasta + 1)); }

    // Draws one of eight cases with equal chance. Cases 0-5 give controls 0-31, codes 128-255, the
    // Windows-1252 characters for 128-159, any UTF-16 unit from 0x100, an accented or punctuation
    // sample, or a digit. Printable ASCII takes both remaining draws, 6 and 7.
    QChar Caracter()
    {
        static constexpr char16_t arrEspeciales[] = u"áéíóúÁÉÍÓÚñÑçÇüÜ´'&,.-/:;_ºª«»€“”‘’Šš ";
        switch (Entero(0, 7)) {
        case 0: return QChar(char16_t(Entero(0, 31)));
        case 1: return QChar(char16_t(Entero(128, 255)));
        case 2: return Plataforma::CaracterWindows1252(Entero(128, 159));
        case 3: return QChar(char16_t(Entero(0x100, 0xFFFF))); // incluye suplentes sueltos
        // The size of a u"" array counts its terminating null, so minus 2 gives the index of the
        // last real character.
        case 4: return QChar(arrEspeciales[Entero(0, int(std::size(arrEspeciales)) - 2)]);
        case 5: return QChar(char16_t(Entero('0', '9')));
        default: return QChar(char16_t(Entero(32, 126)));
        }
    }

    QString Texto(int intMaximo)
    {
        QString strTexto;
        // The length is uniform from 0, so empty strings are part of every run.
        const int intLongitud = Entero(0, intMaximo);
        for (int i = 0; i < intLongitud; ++i)
            strTexto += Caracter();
        return strTexto;
    }

    // Returns one option at random; an option listed twice, such as "F" for the mode, is drawn
    // twice as often.
    QString De(std::initializer_list<const char*> colOpciones)
    {
        return QString::fromUtf8(colOpciones.begin()[Entero(0, int(colOpciones.size()) - 1)]);
    }

    // Cents from five cases: small values, any 64-bit value including its extremes, values near
    // ±10^11, values near ±10^13, and a uniform draw within ±10^12. The ±5 around each power
    // probes both sides of the 13-column limit of the perceptor amounts.
    qint64 Importe()
    {
        switch (Entero(0, 4)) {
        case 0: return Entero(-100000, 100000);
        case 1: return qint64(mobjGenerador.generate64());
        case 2: return (Entero(0, 1) ? 1 : -1) * (Q_INT64_C(100000000000) + Entero(-5, 5));
        case 3: return (Entero(0, 1) ? 1 : -1) * (Q_INT64_C(10000000000000) + Entero(-5, 5));
        default: return qint64(mobjGenerador.bounded(Q_INT64_C(-1000000000000), Q_INT64_C(1000000000000)));
        }
    }

private:
    QRandomGenerator mobjGenerador;
};

// Windows-1252 codes allowed in QuitarAcentos output. They match the characters the PruebaFormato
// rows show surviving: blank, ampersand, apostrophe, the run 44-59 from comma to semicolon with
// the digits, A-Z, underscore, the loose acute accent, and the uppercase Ç and Ñ.
bool PasaAlFichero(int intCodigo)
{
    return intCodigo == 32 || intCodigo == 38 || intCodigo == 39 || (intCodigo >= 44 && intCodigo <= 59)
           || (intCodigo >= 65 && intCodigo <= 90) || intCodigo == 95 || intCodigo == 180
           || intCodigo == 199 || intCodigo == 209;
}

} // namespace

class PruebaPropiedades : public QObject {
    Q_OBJECT

private slots:
    // Checks three properties. The output is never longer than the input. Each character with a
    // page code is in the allowed set, and a negative code (outside the page) is accepted. A
    // second pass changes nothing.
    void QuitarAcentosSoloDejaLoPermitido()
    {
        clsAzar objAzar(3101);
        for (int i = 0; i < intIteraciones; ++i) {
            // Every tenth case uses strings of up to 400 characters instead of 40.
            const QString strTexto = objAzar.Texto(i % 10 == 0 ? 400 : 40);
            const QString strLimpio = Principal::QuitarAcentos(strTexto);
            QVERIFY(strLimpio.size() <= strTexto.size());
            for (const QChar chrCaracter : strLimpio) {
                const int intCodigo = Plataforma::CodigoWindows1252(chrCaracter);
                // On failure, the random input is printed so the case can be reproduced.
                QVERIFY2(intCodigo < 0 || PasaAlFichero(intCodigo), qPrintable(strTexto));
            }
            QCOMPARE(Principal::QuitarAcentos(strLimpio), strLimpio);
        }
    }

    // Random type, value, width, fill and mode must give a result or a clsError with
    // ArgumentoNoValido. Any other exception escapes the slot and fails it.
    void FormatearCampoDaElAnchoOLanzaClsError()
    {
        clsAzar objAzar(3102);
        for (int i = 0; i < intIteraciones; ++i) {
            const QString strTipo = objAzar.De({"N", "AI", "AD", "X", "n", ""});
            const QString strValor = objAzar.Texto(30);
            // The range starts at -2 so that negative widths, which must throw, are drawn.
            const int intLongitud = objAzar.Entero(-2, 60);
            const QString strRelleno = objAzar.De({"0", " ", "", "ab"});
            const QString strModo = objAzar.De({"F", "F", "D", "x"});
            try {
                const QString strCampo =
                    Principal::FormatearCampo(strTipo, strValor, intLongitud, strRelleno, strModo);
                // Width is checked only where the rules always pad: type N in any mode but "x", or
                // AI/AD in mode F with a non-empty fill. Other combinations may return the value
                // at its own length.
                const bool blnRellena = (strTipo == QLatin1String("N") && strModo != QLatin1String("x"))
                                        || ((strTipo == QLatin1String("AI") || strTipo == QLatin1String("AD"))
                                            && strModo == QLatin1String("F") && !strRelleno.isEmpty());
                if (blnRellena)
                    QCOMPARE(strCampo.size(), qsizetype(intLongitud));
            } catch (const clsError& objError) {
                QCOMPARE(objError.Numero(), NumeroError::ArgumentoNoValido);
            }
        }
    }

    // ValidarNIF must never throw on random input. Whenever it accepts, the NIF has 9 characters
    // and the form code it writes is between 1 and 8.
    void ValidarNIFNuncaFalla()
    {
        clsAzar objAzar(3103);
        for (int i = 0; i < intIteraciones; ++i) {
            QString strNIF = objAzar.Texto(11);
            if (i % 2 == 0) // la mitad, nueve caracteres con una letra admitida delante
                strNIF = objAzar.De({"1", "K", "A", "H", "L", "X", "M", "S", "P", "Q", "N", "Y"})
                         + QString::number(objAzar.Entero(0, 9999999)).rightJustified(7, QLatin1Char('0'))
                         + objAzar.Caracter();
            // Starts outside 1-8, so an acceptance that leaves it unset fails the range check.
            qint16 intForma = -1;
            if (Comprobaciones::ValidarNIF(strNIF, intForma)) {
                QCOMPARE(strNIF.size(), qsizetype(9));
                QVERIFY(intForma >= 1 && intForma <= 8);
            }
        }
    }

    // Random text of any length in every declarant field must still give 500-character records
    // with their fixed prefix and blank columns. The perceptor record may throw only when an
    // amount is too wide.
    void RegistrosSiempreDe500()
    {
        clsAzar objAzar(3104);
        for (int i = 0; i < intIteraciones; ++i) {
            RegistroDeclarante udtDeclarante;
            udtDeclarante.strNIF = objAzar.Texto(12);
            udtDeclarante.strNombre = objAzar.Texto(60);
            udtDeclarante.strSoporte = objAzar.Texto(2);
            udtDeclarante.strTelefono = objAzar.Texto(12);
            udtDeclarante.strContacto = objAzar.Texto(60);
            udtDeclarante.strNumeroJustificante = objAzar.Texto(15);
            udtDeclarante.strComplementaria = objAzar.Texto(2);
            udtDeclarante.strSustitutiva = objAzar.Texto(2);
            udtDeclarante.strJustificanteAnterior = objAzar.Texto(15);
            udtDeclarante.strNumeroPercepciones = objAzar.Texto(12);
            udtDeclarante.strImportePercepciones = objAzar.Texto(18);
            udtDeclarante.strImporteRetenciones = objAzar.Texto(18);
            const QString strEjercicio = objAzar.Texto(6);

            const QString strDeclarante = ConstruirRegistroDeclarante(udtDeclarante, strEjercicio);
            QCOMPARE(strDeclarante.size(), qsizetype(500));
            QCOMPARE(strDeclarante.left(4), QStringLiteral("1190"));
            // Index 144 is record position 145, which is blank whatever the fields hold.
            QCOMPARE(strDeclarante.at(144), QLatin1Char(' '));

            const qint64 curIntegra = objAzar.Importe();
            const qint64 curRetenido = objAzar.Importe();
            const RegistroPerceptor udtPerceptor =
                CrearRegistroPerceptor(objAzar.Texto(14), objAzar.Texto(80), objAzar.Texto(6),
                                       objAzar.Texto(3), objAzar.Texto(3), curIntegra, curRetenido);
            // The check uses the amounts as CrearRegistroPerceptor stored them, after trimming.
            // They fit in 13 columns when the absolute integral is below 10^13 and the withheld
            // amount lies strictly between -10^12 and 10^13. A negative withheld amount loses one
            // column to its sign.
            const bool blnCabe = qAbs(udtPerceptor.curPercepcionIntegra) < Q_INT64_C(10000000000000)
                                 && udtPerceptor.curRetenido > Q_INT64_C(-1000000000000)
                                 && udtPerceptor.curRetenido < Q_INT64_C(10000000000000);
            try {
                const QString strPerceptor = ConstruirRegistroPerceptor(udtDeclarante, udtPerceptor, strEjercicio);
                // Getting here means no exception, so the amounts must have fit.
                QVERIFY(blnCabe);
                QCOMPARE(strPerceptor.size(), qsizetype(500));
                QCOMPARE(strPerceptor.left(4), QStringLiteral("2190"));
                // Positions 27-35 and 108 are blank, and position 81 holds N only for a negative
                // integral, judged on the amount before trimming.
                QCOMPARE(strPerceptor.mid(26, 9), QString(9, QLatin1Char(' ')));
                QCOMPARE(strPerceptor.at(107), QLatin1Char(' '));
                QCOMPARE(strPerceptor.at(80), curIntegra < 0 ? QLatin1Char('N') : QLatin1Char(' '));
            } catch (const clsError& objError) {
                // An exception is acceptable only for amounts that do not fit.
                QVERIFY(!blnCabe);
                QCOMPARE(objError.Numero(), NumeroError::ArgumentoNoValido);
            }
        }
    }
};

QTEST_APPLESS_MAIN(PruebaPropiedades)
#include "PruebaPropiedades.moc"
