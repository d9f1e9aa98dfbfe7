/*
 * Data-driven Qt tests for FormatearCampo and QuitarAcentos. Each _data slot fills a table of
 * named rows, and the slot of the same name fetches one row at a time with QFETCH and compares the
 * result. The FormatearCampo rows fix the behaviour of types N, AI and AD, the fill string, the
 * modes F and D, and unknown codes. A separate table expects clsError with ArgumentoNoValido when
 * a value cannot fit. The QuitarAcentos rows fix which characters are kept, which are uppercased
 * and which are dropped.
 */
#include "modelo190/Formato.h"
#include "plataforma/Error.h"

#include <QTest>

using Principal::FormatearCampo;
using Principal::QuitarAcentos;

namespace {

// Builds expected fields of a given width, so long rows such as 179 or 312 blanks stay readable.
QString Blancos(int intCuantos) { return QString(intCuantos, QLatin1Char(' ')); }
QString Ceros(int intCuantos) { return QString(intCuantos, QLatin1Char('0')); }

} // namespace

class PruebaFormato : public QObject {
    Q_OBJECT

private slots:
    // The column names and order must match the QFETCH calls in FormatearCampo, which look columns
    // up by name and type.
    void FormatearCampo_data()
    {
        QTest::addColumn<QString>("strTipo");
        QTest::addColumn<QString>("strValor");
        QTest::addColumn<int>("intLongitud");
        QTest::addColumn<QString>("strRelleno");
        QTest::addColumn<QString>("strModo");
        QTest::addColumn<QString>("strEsperado");

        // Las combinaciones que usa el programa.
        QTest::newRow("N 15 total en céntimos") << "N" << "1234,56" << 15 << "0" << "F" << "000000000123456";
        QTest::newRow("N 13 importe") << "N" << "1234,56" << 13 << "0" << "F" << "0000000123456";
        QTest::newRow("N 13 0,00") << "N" << "0,00" << 13 << "0" << "F" << Ceros(13);
        QTest::newRow("N 13 0") << "N" << "0" << 13 << "0" << "F" << Ceros(13);
        QTest::newRow("N 9 teléfono") << "N" << "915551234" << 9 << "0" << "F" << "915551234";
        QTest::newRow("N 9 número de percepciones") << "N" << "37" << 9 << "0" << "F" << "000000037";
        // N removes the comma before padding, so "0,00" becomes "000", exactly 3 wide, and is
        // neither padded nor rejected.
        QTest::newRow("N 3 0,00 sin relleno") << "N" << "0,00" << 3 << "0" << "F" << "000";
        QTest::newRow("N 1 blanco") << "N" << " " << 1 << " " << "F" << " ";
        // AD uppercases and right-aligns: "a1234567" has 8 characters, so one blank goes on the
        // left to reach 9.
        QTest::newRow("AD 9 NIF corto") << "AD" << "a1234567" << 9 << " " << "F" << " A1234567";
        QTest::newRow("AD 9 en blanco") << "AD" << " " << 9 << " " << "F" << Blancos(9);
        QTest::newRow("AD 1 signo") << "AD" << "n" << 1 << " " << "F" << "N";
        QTest::newRow("AD 179 blancos") << "AD" << " " << 179 << " " << "F" << Blancos(179);
        // AI uppercases and left-aligns: "PEÑA" has 4 characters, followed by 36 blanks to fill
        // 40.
        QTest::newRow("AI 40 nombre") << "AI" << "Peña" << 40 << " " << "F" << "PEÑA" + Blancos(36);
        QTest::newRow("AI 312 blancos") << "AI" << " " << 312 << " " << "F" << Blancos(312);
        QTest::newRow("AI 13 blancos") << "AI" << " " << 13 << " " << "F" << Blancos(13);

        // Reglas de cada tipo.
        QTest::newRow("AI conserva la tilde") << "AI" << "garcía" << 10 << " " << "F" << "GARCÍA    ";
        QTest::newRow("AI ancho exacto sólo mayúsculas") << "AI" << "abc" << 3 << " " << "F" << "ABC";
        QTest::newRow("AD ancho exacto sólo mayúsculas") << "AD" << "12345678z" << 9 << " " << "F" << "12345678Z";
        // With an empty fill the value comes back uppercased but unpadded.
        QTest::newRow("AI relleno vacío no rellena") << "AI" << "abc" << 10 << "" << "F" << "ABC";
        // With AD and an empty fill, a value wider than the field is returned whole. Every
        // too-wide row in FormatearCampoNoValido uses a non-empty fill.
        QTest::newRow("AD relleno vacío no rellena ni falla") << "AD" << "abcdef" << 2 << "" << "F" << "ABCDEF";
        // Only '*' of "*-" is used: "X" gets three stars on the left to reach 4.
        QTest::newRow("relleno largo: sólo su primer carácter") << "AD" << "x" << 4 << "*-" << "F" << "***X";
        // Only the comma goes: "1.234,50" becomes "1.23450" (7 characters), then 8 zeros on the
        // left make 15.
        QTest::newRow("N con punto de miles lo conserva") << "N" << "1.234,50" << 15 << "0" << "F" << "000000001.23450";
        // N does no other cleaning: "-1,5 a" becomes "-15 a" (5 characters) and gets 3 zeros.
        QTest::newRow("N no quita blancos ni signo ni cambia letras") << "N" << "-1,5 a" << 8 << "0" << "F" << "000-15 a";
        // Every comma is removed, not just the first: ",1,2," becomes "12", then "0012".
        QTest::newRow("N quita todas las comas") << "N" << ",1,2," << 4 << "0" << "F" << "0012";
        QTest::newRow("N ancho exacto tras quitar la coma") << "N" << "12345678901,23" << 13 << "0" << "F" << "1234567890123";
        QTest::newRow("N relleno vacío con ancho exacto") << "N" << "123" << 3 << "" << "F" << "123";

        // Mayúsculas de Windows-1252, también para caracteres fuera de Latin-1.
        QTest::newRow("AI minúsculas acentuadas, ñ, ç, ü") << "AI" << "àéîõüñçýþ" << 9 << " " << "F" << "ÀÉÎÕÜÑÇÝÞ";
        // Uppercasing follows the Windows-1252 page, which also gives uppercase forms for some of
        // its 128-159 characters.
        QTest::newRow("AI š œ ž ÿ de 128-159") << "AI" << "šœžÿ" << 4 << " " << "F" << "ŠŒŽŸ";
        // Characters with no uppercase partner in the page are left as they are.
        QTest::newRow("AI sin mayúscula en la página") << "AI" << "µß÷ƒ€“" << 6 << " " << "F" << "µß÷ƒ€“";

        // Modo y tipo desconocidos, y el modo "D".
        QTest::newRow("tipo desconocido") << "X" << "abc" << 5 << " " << "F" << "abc";
        // Type matching is case-sensitive, so "n" is treated as unknown.
        QTest::newRow("tipo en minúsculas no es N") << "n" << "1,5" << 5 << "0" << "F" << "1,5";
        // Mode D leaves AI values as given.
        QTest::newRow("modo D con AI") << "AI" << "abc" << 5 << " " << "D" << "abc";
        // With N, mode D still removes the comma and pads: "1,5" becomes "15", then "00015".
        QTest::newRow("modo D con N") << "N" << "1,5" << 5 << "0" << "D" << "00015";
        // Mode matching is case-sensitive, and an unknown mode returns the value unchanged even
        // for N.
        QTest::newRow("modo desconocido") << "N" << "1,5" << 5 << "0" << "f" << "1,5";
    }
    void FormatearCampo()
    {
        QFETCH(QString, strTipo);
        QFETCH(QString, strValor);
        QFETCH(int, intLongitud);
        QFETCH(QString, strRelleno);
        QFETCH(QString, strModo);
        QFETCH(QString, strEsperado);
        // The copy lets the test check that FormatearCampo leaves the string passed to it as it
        // was.
        const QString strOriginal = strValor;
        QCOMPARE(Principal::FormatearCampo(strTipo, strValor, intLongitud, strRelleno, strModo), strEsperado);
        QCOMPARE(strValor, strOriginal);
    }

    void FormatearCampoNoValido_data()
    {
        QTest::addColumn<QString>("strTipo");
        QTest::addColumn<QString>("strValor");
        QTest::addColumn<int>("intLongitud");
        QTest::addColumn<QString>("strRelleno");
        QTest::addColumn<QString>("strModo");

        // Fourteen digits for a width of 13.
        QTest::newRow("N más ancho") << "N" << "12345678901234" << 13 << "0" << "F";
        // Mode D also rejects an N value wider than the field.
        QTest::newRow("N más ancho en modo D") << "N" << "1234" << 3 << "0" << "D";
        // Unlike AI and AD, N with an empty fill throws when the value is shorter than the width.
        QTest::newRow("N relleno vacío y valor corto") << "N" << "12" << 13 << "" << "F";
        QTest::newRow("AI más ancho") << "AI" << "abcdef" << 5 << " " << "F";
        QTest::newRow("AD más ancho") << "AD" << "1234567890" << 9 << " " << "F";
        // A negative width is rejected even for an empty value.
        QTest::newRow("ancho negativo") << "AD" << "" << -1 << " " << "F";
    }
    void FormatearCampoNoValido()
    {
        QFETCH(QString, strTipo);
        QFETCH(QString, strValor);
        QFETCH(int, intLongitud);
        QFETCH(QString, strRelleno);
        QFETCH(QString, strModo);
        try {
            Principal::FormatearCampo(strTipo, strValor, intLongitud, strRelleno, strModo);
            // Reached only if the call returned normally; any exception other than clsError leaves
            // the slot and fails it.
            QFAIL("no lanzó el error");
        } catch (const clsError& objError) {
            QCOMPARE(objError.Numero(), NumeroError::ArgumentoNoValido);
            // Every error must carry a description.
            QVERIFY(!objError.Descripcion().isEmpty());
        }
    }

    void QuitarAcentos_data()
    {
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<QString>("strEsperado");

        QTest::newRow("vacío") << "" << "";
        QTest::newRow("tildes") << "Hermanos Gómez" << "HERMANOS GOMEZ";
        QTest::newRow("eñe, ampersand, puntos y coma") << "Peña & Cía., S.L." << "PEÑA & CIA., S.L.";
        // Letters with diacritics other than the acute vowels, and parentheses, are dropped:
        // "Müller (Ärzte)" becomes "MLLER RZTE".
        QTest::newRow("otras letras acentuadas desaparecen") << "Müller (Ärzte)" << "MLLER RZTE";
        // The loose acute accent character is kept.
        QTest::newRow("acento agudo suelto") << "d´angelo" << "D´ANGELO";
        QTest::newRow("apóstrofo") << "o'neill" << "O'NEILL";
        QTest::newRow("todas las vocales con tilde") << "áéíóúÁÉÍÓÚ" << "AEIOUAEIOU";
        QTest::newRow("ç y ñ se quedan") << "çÇñÑ" << "ÇÇÑÑ";
        // The full set of kept ASCII characters: blank, ampersand, apostrophe, comma, hyphen, dot,
        // slash, digits, colon, semicolon, letters and underscore.
        QTest::newRow("lo que sobrevive") << " &',-./0189:;AZ_" << " &',-./0189:;AZ_";
        QTest::newRow("signos quitados de 33-37, 40-43, 60-64, 91-94")
            << "!\"#$%()*+<=>?@[\\]^X" << "X";
        QTest::newRow("96 a 179: acento grave, llaves, ª, º, «, »") << "`{|}~\x7fª«»º°±²³" << "";
        // Each 128-159 character of the page is dropped, as is.
        QTest::newRow("128 a 159 tal como los guarda QString") << "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ" << "";
        // The same codes given directly as C1 control characters are dropped too.
        QTest::newRow("controles C1 como sus códigos") << QString::fromUtf16(u"A\u0080\u0081\u009fB") << "AB";
        QTest::newRow("181 a 255 salvo Ç y Ñ") << "µ¶·¸¹»¼½¾¿ÀÄÂÃÅÆÈËÌÏÐÒÕÖ×ØÙÛÜÝÞßÿ" << "";
        QTest::newRow("controles 0 a 31") << QString::fromUtf16(u"A\tB\r\nC\u0001") << "ABC";
        // Characters outside Windows-1252 are not filtered, only uppercased.
        QTest::newRow("fuera de Windows-1252 se queda, en mayúscula") << "łódź Ωμ" << "ŁODŹ ΩΜ";
    }
    void QuitarAcentos()
    {
        QFETCH(QString, strTexto);
        QFETCH(QString, strEsperado);
        QCOMPARE(Principal::QuitarAcentos(strTexto), strEsperado);
    }
};

// QTEST_APPLESS_MAIN runs the slots without an application object; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(PruebaFormato)
#include "PruebaFormato.moc"
