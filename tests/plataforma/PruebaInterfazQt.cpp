/*
 * Checks, once per data row, that after the platform's Qt translation is loaded the standard Yes,
 * No and Cancel buttons of a QDialogButtonBox show their Spanish text.
 */
#include "plataforma/InterfazQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

// Los botones propios de Qt en los mensajes salen en español.
class PruebaInterfazQt : public QObject {
    Q_OBJECT
private slots:
    void BotonesEnEspanol_data()
    {
        QTest::addColumn<int>("intBoton");
        QTest::addColumn<QString>("strTexto");
        QTest::newRow("sí") << int(QDialogButtonBox::Yes) << QStringLiteral("Sí");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("No");
        QTest::newRow("cancelar") << int(QDialogButtonBox::Cancel) << QStringLiteral("Cancelar");
    }
    void BotonesEnEspanol()
    {
        // The static initialiser runs the translation load once for the whole process, so later
        // rows reuse it instead of loading it again.
        static const bool blnCargada = (Plataforma::CargarTraduccionQt(), true);
        Q_UNUSED(blnCargada);
        QFETCH(int, intBoton);
        QFETCH(QString, strTexto);
        const auto intEstandar = static_cast<QDialogButtonBox::StandardButton>(intBoton);
        QDialogButtonBox objBotones{QDialogButtonBox::StandardButtons(intEstandar)};
        // Mnemonic ampersands are removed so the comparison ignores which letter is the keyboard
        // shortcut.
        QCOMPARE(objBotones.button(intEstandar)->text().remove(QLatin1Char('&')),
                 strTexto);
    }
};

QTEST_MAIN(PruebaInterfazQt)
#include "PruebaInterfazQt.moc"
