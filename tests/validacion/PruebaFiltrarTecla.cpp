/*
 * Tests the key filter at three levels. FiltrarCodigo maps one character code per mode.
 * FiltrarTecla reads length and selection from a line edit or from a grid's open editor.
 * InstalarFiltroTecla guards real QLineEdit boxes against typing, control keys, paste and
 * input-method commits. A rejected code comes back as 0 and, in the widget tests, counts as a beep
 * in mobjInterfaz.intPitidos, which init clears before every row.
 */
#include "InterfazPrueba.h"
#include "validacion/FiltrarTecla.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Principal;

namespace {

// Teclea el texto en el control como pulsaciones sueltas, cada una con su carácter.
void Teclear(QWidget* ctlControl, const QString& strTexto)
{
    for (const QChar chrCaracter : strTexto) {
        // Characters up to U+00FF use the key code of their upper-case form, which Qt's key enum
        // shares with Latin-1; anything beyond, such as ł, is sent as Key_unknown, while the event
        // text always carries the real character.
        const char16_t intMayuscula = chrCaracter.toUpper().unicode();
        const Qt::Key intTecla = intMayuscula <= 0xFF ? Qt::Key(intMayuscula) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, ctlControl, intTecla, QString(chrCaracter), Qt::NoModifier);
    }
}

} // namespace

class PruebaFiltrarTecla : public QObject {
    Q_OBJECT

private slots:
    void init() { mobjInterfaz.Limpiar(); }

    void FiltrarCodigo_data()
    {
        QTest::addColumn<int>("intModo");
        QTest::addColumn<int>("intTecla");
        QTest::addColumn<int>("intLongitud");
        QTest::addColumn<int>("intSeleccion");
        QTest::addColumn<int>("intResultado");

        // Backspace (8) and Escape (27) must pass unchanged in each of these four modes, even at
        // length 20, beyond the NIF limit.
        for (const int intModo : {0, 3, 16, 23}) {
            QTest::addRow("modo %d retroceso", intModo) << intModo << 8 << 20 << 0 << 8;
            QTest::addRow("modo %d escape", intModo) << intModo << 27 << 20 << 0 << 27;
        }
        // Mode 0 admits digits and rejects letters, blank, point and Enter; an expected result of
        // 0 means the code is rejected.
        QTest::newRow("cifras: 7") << 0 << int('7') << 0 << 0 << int('7');
        QTest::newRow("cifras: a") << 0 << int('a') << 0 << 0 << 0;
        QTest::newRow("cifras: blanco") << 0 << 32 << 0 << 0 << 0;
        QTest::newRow("cifras: punto") << 0 << int('.') << 0 << 0 << 0;
        QTest::newRow("cifras: intro") << 0 << 13 << 0 << 0 << 0;
        // Mode 3 upper-cases letters, including ñ (241) to Ñ (209) in Windows-1252, and admits
        // apostrophe, blank and underscore, but rejects digits, á, point, hyphen and Enter.
        QTest::newRow("persona: j") << 3 << int('j') << 0 << 0 << int('J');
        QTest::newRow("persona: ñ") << 3 << 241 << 0 << 0 << 209;
        QTest::newRow("persona: Ñ") << 3 << 209 << 0 << 0 << 209;
        QTest::newRow("persona: Z") << 3 << int('Z') << 0 << 0 << int('Z');
        QTest::newRow("persona: 5") << 3 << int('5') << 0 << 0 << 0;
        QTest::newRow("persona: á") << 3 << 225 << 0 << 0 << 0;
        QTest::newRow("persona: apóstrofo") << 3 << 39 << 0 << 0 << 39;
        QTest::newRow("persona: blanco") << 3 << 32 << 0 << 0 << 32;
        QTest::newRow("persona: subrayado") << 3 << 95 << 0 << 0 << 95;
        QTest::newRow("persona: punto") << 3 << int('.') << 0 << 0 << 0;
        QTest::newRow("persona: guion") << 3 << int('-') << 0 << 0 << 0;
        QTest::newRow("persona: intro") << 3 << 13 << 0 << 0 << 0;
        // Mode 16 keeps á and þ as they are but upper-cases b and ñ, rejects apostrophe, ÿ and
        // tab, and passes Enter, &, parenthesis and the euro at code 128.
        QTest::newRow("libre: á sin cambios") << 16 << 225 << 0 << 0 << 225;
        QTest::newRow("libre: b") << 16 << int('b') << 0 << 0 << int('B');
        QTest::newRow("libre: ñ") << 16 << 241 << 0 << 0 << 209;
        QTest::newRow("libre: apóstrofo") << 16 << 39 << 0 << 0 << 0;
        QTest::newRow("libre: ÿ") << 16 << 255 << 0 << 0 << 0;
        QTest::newRow("libre: þ") << 16 << 254 << 0 << 0 << 254;
        QTest::newRow("libre: intro") << 16 << 13 << 0 << 0 << 13;
        QTest::newRow("libre: tabulador") << 16 << 9 << 0 << 0 << 0;
        QTest::newRow("libre: blanco") << 16 << 32 << 0 << 0 << 32;
        QTest::newRow("libre: &") << 16 << 38 << 0 << 0 << 38;
        QTest::newRow("libre: paréntesis") << 16 << 40 << 0 << 0 << 40;
        QTest::newRow("libre: euro") << 16 << 128 << 0 << 0 << 128;
        QTest::newRow("NIF: x") << 23 << int('x') << 0 << 0 << int('X');
        QTest::newRow("NIF: 5") << 23 << int('5') << 0 << 0 << int('5');
        QTest::newRow("NIF: guion") << 23 << int('-') << 0 << 0 << 0;
        QTest::newRow("NIF: blanco") << 23 << 32 << 0 << 0 << 0;
        QTest::newRow("NIF: ñ") << 23 << 241 << 0 << 0 << 0;
        // The third argument is the current length and the fourth the selection length: a code is
        // still admitted at 13 characters, and at 14 only when a selection will be replaced.
        QTest::newRow("NIF: 13 caracteres aún admite") << 23 << int('A') << 13 << 0 << int('A');
        QTest::newRow("NIF: más de 13 sin selección") << 23 << int('A') << 14 << 0 << 0;
        QTest::newRow("NIF: más de 13 con selección") << 23 << int('a') << 14 << 1 << int('A');
        // A mode with no rules returns the code unchanged, without upper-casing it.
        QTest::newRow("modo sin reglas") << 7 << int('a') << 0 << 0 << int('a');
    }
    void FiltrarCodigo()
    {
        QFETCH(int, intModo);
        QFETCH(int, intTecla);
        QFETCH(int, intLongitud);
        QFETCH(int, intSeleccion);
        QFETCH(int, intResultado);
        QCOMPARE(int(Principal::FiltrarCodigo(qint16(intTecla), qint16(intModo), intLongitud, intSeleccion)),
                 intResultado);
    }

    void FiltrarTeclaLeeLaCajaYPita()
    {
        // The box already holds 14 characters and nothing is selected, so in NIF mode the b is set
        // to 0 through the reference and one beep is given.
        QLineEdit txtNIF(QStringLiteral("ABCDEFGHIJKLMN"));
        qint16 intTecla = 'b';
        FiltrarTecla(&txtNIF, intTecla, intModoNIF);
        QCOMPARE(intTecla, qint16(0));
        QCOMPARE(mobjInterfaz.intPitidos, 1);

        // Selecting one character makes room, so the same key is upper-cased and no further beep
        // is added.
        txtNIF.setSelection(0, 1);
        intTecla = 'b';
        FiltrarTecla(&txtNIF, intTecla, intModoNIF);
        QCOMPARE(intTecla, qint16('B'));
        QCOMPARE(mobjInterfaz.intPitidos, 1);
    }

    void FiltrarTeclaLeeElEditorDeLaRejilla()
    {
        QTableWidget grdDatos(1, 1);
        grdDatos.setItem(0, 0, new QTableWidgetItem(QStringLiteral("12345678901234")));
        grdDatos.show();
        // FiltrarTecla must look into this open editor: with 14 characters and nothing selected
        // the digit is refused, and after selecting all it passes.
        grdDatos.editItem(grdDatos.item(0, 0));
        auto* txtEditor = grdDatos.viewport()->findChild<QLineEdit*>();
        QVERIFY(txtEditor);
        txtEditor->deselect();
        qint16 intTecla = '1';
        FiltrarTecla(&grdDatos, intTecla, intModoNIF);
        QCOMPARE(intTecla, qint16(0));
        txtEditor->selectAll();
        intTecla = '1';
        FiltrarTecla(&grdDatos, intTecla, intModoNIF);
        QCOMPARE(intTecla, qint16('1'));
    }

    void Tecleo_data()
    {
        QTest::addColumn<int>("intModo");
        QTest::addColumn<QString>("strTecleado");
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<int>("intPitidos");
        // The beeps count the rejected keys, here a, point and blank.
        QTest::newRow("cifras") << 0 << "7a.9 " << "79" << 3;
        QTest::newRow("persona") << 3 << "jñ5á o'x_" << "JÑ O'X_" << 2;
        QTest::newRow("texto libre") << 16 << "áb'ÿ€ñ" << "áB€Ñ" << 2;
        QTest::newRow("NIF") << 23 << "x-1 z" << "X1Z" << 2;
        QTest::newRow("fuera de Windows-1252") << 16 << "ał" << "A" << 1;
        // Fourteen characters are kept; the filter's limit rejects E and F, and each beeps.
        QTest::newRow("NIF: a partir de 14 caracteres") << 23 << "1234567890ABCDEF" << "1234567890ABCD" << 2;
    }
    void Tecleo()
    {
        QFETCH(int, intModo);
        QFETCH(QString, strTecleado);
        QFETCH(QString, strTexto);
        QFETCH(int, intPitidos);
        QLineEdit txtCaja;
        InstalarFiltroTecla(&txtCaja, qint16(intModo));
        Teclear(&txtCaja, strTecleado);
        QCOMPARE(txtCaja.text(), strTexto);
        QCOMPARE(mobjInterfaz.intPitidos, intPitidos);
    }

    void LongitudMaximaDeLaCaja()
    {
        QLineEdit txtNIF;
        txtNIF.setMaxLength(9);
        InstalarFiltroTecla(&txtNIF, intModoNIF);
        // The filter allows up to 14 characters, so a and b pass it and are then dropped by the
        // box's own 9-character limit, which adds no beep.
        Teclear(&txtNIF, QStringLiteral("12345678zab"));
        QCOMPARE(txtNIF.text(), QStringLiteral("12345678Z"));
        QCOMPARE(mobjInterfaz.intPitidos, 0);
    }

    void TeclasDeControl()
    {
        QLineEdit txtTelefono(QStringLiteral("123"));
        InstalarFiltroTecla(&txtTelefono, intModoCifras);
        QSignalSpy objIntro(&txtTelefono, &QLineEdit::returnPressed);
        // Editing and navigation keys pass in digit mode: 123 becomes 12, Home and Delete leave 2,
        // End and Left put the cursor before it, so typing 9 gives 92.
        QTest::keyClick(&txtTelefono, Qt::Key_Backspace);
        QCOMPARE(txtTelefono.text(), QStringLiteral("12"));
        QTest::keyClick(&txtTelefono, Qt::Key_Home);
        QTest::keyClick(&txtTelefono, Qt::Key_Delete);
        QTest::keyClick(&txtTelefono, Qt::Key_End);
        QTest::keyClick(&txtTelefono, Qt::Key_Left);
        Teclear(&txtTelefono, QStringLiteral("9"));
        QCOMPARE(txtTelefono.text(), QStringLiteral("92"));
        QTest::keyClick(&txtTelefono, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(txtTelefono.selectedText(), QStringLiteral("92"));
        QTest::keyClick(&txtTelefono, Qt::Key_Escape);
        QCOMPARE(mobjInterfaz.intPitidos, 0);
        // Enter is rejected in digit mode, so returnPressed is never emitted and one beep is
        // added, while the earlier Escape passed silently.
        QTest::keyClick(&txtTelefono, Qt::Key_Return);
        QCOMPARE(objIntro.count(), 0);
        QCOMPARE(mobjInterfaz.intPitidos, 1);

        QLineEdit txtNombre;
        InstalarFiltroTecla(&txtNombre, intModoTextoLibre);
        QSignalSpy objIntroLibre(&txtNombre, &QLineEdit::returnPressed);
        // Mode 16 admits Enter, so the signal fires and the beep count stays at one.
        QTest::keyClick(&txtNombre, Qt::Key_Return);
        QCOMPARE(objIntroLibre.count(), 1);
        QCOMPARE(mobjInterfaz.intPitidos, 1);
    }

    void Pegar_data()
    {
        QTest::addColumn<int>("intModo");
        QTest::addColumn<QString>("strInicial");
        QTest::addColumn<bool>("blnSeleccionarTodo");
        QTest::addColumn<QString>("strPegado");
        QTest::addColumn<QString>("strTexto");
        QTest::addColumn<int>("intPitidos");
        // A paste beeps once in total, however many characters it rejects; here the hyphen, blank
        // and letters are dropped.
        QTest::newRow("cifras") << 0 << "9" << false << "12-34 ab" << "91234" << 1;
        QTest::newRow("persona") << 3 << "" << false << "josé\tñu" << "JOSÑU" << 1;
        // When nothing pasted is admitted, the selected text is kept rather than deleted.
        QTest::newRow("todo rechazado no borra la selección") << 0 << "55" << true << "abc" << "55" << 1;
        // The paste replaces all 14 selected characters and is cut to 14 digits.
        QTest::newRow("NIF sobre la selección, límite de 13") << 23 << "ABCDEFGHIJKLMN" << true
                                                              << "12345678901234567" << "12345678901234" << 1;
    }
    void Pegar()
    {
        QFETCH(int, intModo);
        QFETCH(QString, strInicial);
        QFETCH(bool, blnSeleccionarTodo);
        QFETCH(QString, strPegado);
        QFETCH(QString, strTexto);
        QFETCH(int, intPitidos);

        // Builds a fresh box for each paste path with the same text, selection and clipboard;
        // reassigning the pointer destroys the previous box.
        const auto fnCaja = [&] {
            auto txtCaja = std::make_unique<QLineEdit>(strInicial);
            InstalarFiltroTecla(txtCaja.get(), qint16(intModo));
            if (blnSeleccionarTodo)
                txtCaja->selectAll();
            QGuiApplication::clipboard()->setText(strPegado);
            return txtCaja;
        };

        auto txtCaja = fnCaja();
        QTest::keyClick(txtCaja.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(txtCaja->text(), strTexto);
        QCOMPARE(mobjInterfaz.intPitidos, intPitidos);

        txtCaja = fnCaja();
        QTest::keyClick(txtCaja.get(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(txtCaja->text(), strTexto);
        // Beeps are not cleared between paths, so the count grows to two and then three times the
        // row's value.
        QCOMPARE(mobjInterfaz.intPitidos, 2 * intPitidos);

        txtCaja = fnCaja();
        txtCaja->show();
        QContextMenuEvent objMenu(QContextMenuEvent::Mouse, QPoint(1, 1), txtCaja->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(txtCaja.get(), &objMenu);
        // The context menu opens as the active popup; its paste action is found by object name and
        // triggered directly.
        auto* mnuContextual = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(mnuContextual);
        QAction* mnuPegar = mnuContextual->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(mnuPegar);
        mnuPegar->trigger();
        mnuContextual->close();
        QCOMPARE(txtCaja->text(), strTexto);
        QCOMPARE(mobjInterfaz.intPitidos, 3 * intPitidos);
    }

    void MetodoDeEntrada()
    {
        QLineEdit txtNombre;
        InstalarFiltroTecla(&txtNombre, intModoPersona);
        QInputMethodEvent objEntrada;
        objEntrada.setCommitString(QStringLiteral("añ1é"));
        QApplication::sendEvent(&txtNombre, &objEntrada);
        // The whole commit string is filtered: ñ is upper-cased, 1 and é are dropped, and a single
        // beep is given.
        QCOMPARE(txtNombre.text(), QStringLiteral("AÑ"));
        QCOMPARE(mobjInterfaz.intPitidos, 1);
    }

private:
    InterfazPrueba mobjInterfaz;
};

QTEST_MAIN(PruebaFiltrarTecla)
#include "PruebaFiltrarTecla.moc"
