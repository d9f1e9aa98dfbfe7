/*
 * Exercises clsRejilla through its own calls and through the Qt views it exposes: cell types and
 * locking, row deletion, text-driven row height, frozen and hidden columns, checkbox clicks and
 * keyboard preparation. Each slot gets a fresh 4-column, 3-row grid from init, destroyed again by
 * cleanup. Grid calls take column before row, counting from 1, with row 0 as the header, so grid
 * cell (column c, row r) is the Qt item at (r−1, c−1).
 */
#include "plataforma/Rejilla.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using Plataforma::clsRejilla;

namespace {

// Anota las teclas que llegan a un control y deja pasar sólo las cifras.
class clsSoloCifras final : public QObject {
public:
    using QObject::QObject;
    QString strVistas;

protected:
    // Returning true swallows the key: a key whose text starts with a non-digit is blocked, while
    // keys with empty text, such as arrows, pass; the text of every key, blocked or not, is
    // appended to strVistas.
    bool eventFilter(QObject*, QEvent* objEvento) override
    {
        if (objEvento->type() != QEvent::KeyPress)
            return false;
        const QString strTexto = static_cast<QKeyEvent*>(objEvento)->text();
        strVistas += strTexto;
        return !strTexto.isEmpty() && !strTexto.at(0).isDigit();
    }
};

} // namespace

class PruebaRejilla : public QObject {
    Q_OBJECT

    std::unique_ptr<clsRejilla> mgrd;

private slots:
    void init()
    {
        mgrd = std::make_unique<clsRejilla>();
        mgrd->resize(400, 200);
        mgrd->EstablecerMaxColumnas(4);
        mgrd->EstablecerMaxFilas(3);
        // The grid is shown so that visual rects, visibility checks and mouse clicks work on real
        // geometry.
        mgrd->show();
    }
    void cleanup() { mgrd.reset(); }

    void TiposTextosYValores()
    {
        // Ranges are (first column, first row, last column, last row): column 1 holds checkboxes,
        // columns 2 and 3 hold fixed text, and column 4 is editable with a 13-character limit.
        mgrd->TipoCasilla(1, 1, 1, 3);
        mgrd->TipoTextoFijo(2, 1, 3, 3, clsRejilla::enuAlineacionVertical::Centro, true);
        mgrd->TipoEdicion(4, 1, 4, 3, 13);
        QCOMPARE(mgrd->Texto(1, 2), QString("0"));
        mgrd->EstablecerValor(1, 2, 1);
        QCOMPARE(mgrd->Texto(1, 2), QString("1"));
        QCOMPARE(mgrd->Valor(1, 2), 1);
        mgrd->EstablecerTexto(2, 1, QStringLiteral("a\rb"));
        QCOMPARE(mgrd->Texto(2, 1), QString("a\rb"));
        // Row 0 is the header; its stored text keeps the \r while the Qt header item shows a line
        // break.
        mgrd->EstablecerTexto(3, 0, QStringLiteral("Número\rAEAT"));
        QCOMPARE(mgrd->Texto(3, 0), QString("Número\rAEAT"));
        QCOMPARE(mgrd->horizontalHeaderItem(2)->text(), QString("Número\nAEAT"));

        QVERIFY(!(mgrd->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(mgrd->item(0, 3)->flags() & Qt::ItemIsEditable);
        QVERIFY(mgrd->item(0, 0)->flags() & Qt::ItemIsUserCheckable);
        // Locking row 1 removes both editability and checkability there but leaves row 2
        // untouched, and the cell type is kept, as the last check shows.
        mgrd->Bloquear(1, 1, 4, 1, true);
        QVERIFY(!(mgrd->item(0, 3)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(mgrd->item(0, 0)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(mgrd->item(1, 3)->flags() & Qt::ItemIsEditable);
        mgrd->Bloquear(4, 1, 4, 3, false);
        QVERIFY(mgrd->item(0, 3)->flags() & Qt::ItemIsEditable);
        QCOMPARE(mgrd->TipoCelda(1, 1), clsRejilla::enuTipoCelda::Casilla);
    }

    void BorrarFilasSubeLasDeDebajo()
    {
        for (int intFila = 1; intFila <= 3; ++intFila)
            mgrd->EstablecerTexto(2, intFila, QString::number(intFila));
        // Deleting rows 1 to 2 of 3 leaves one row, which now holds what was row 3.
        mgrd->BorrarFilas(1, 2);
        QCOMPARE(mgrd->MaxFilas(), 1);
        QCOMPARE(mgrd->Texto(2, 1), QString("3"));
    }

    void AltoSegunElTexto()
    {
        mgrd->TipoTextoFijo(1, 1, 4, 3, clsRejilla::enuAlineacionVertical::Centro, true);
        mgrd->EstablecerAnchoColumna(2, 6);
        mgrd->EstablecerTexto(1, 1, QStringLiteral("uno"));
        mgrd->EstablecerTexto(1, 2, QStringLiteral("uno\rdos\rtres"));
        mgrd->EstablecerTexto(2, 3, QStringLiteral("palabras que no caben en seis"));
        const double dblUna = mgrd->AltoTextoMaximo(1);
        // Three lines must need clearly more height than one, and row 3's phrase must wrap in a
        // column six units wide.
        QVERIFY(mgrd->AltoTextoMaximo(2) > 1.5 * dblUna);
        QVERIFY(mgrd->AltoTextoMaximo(3) > dblUna);
        mgrd->EstablecerAltoFila(2, mgrd->AltoTextoMaximo(2));
        QVERIFY(mgrd->AltoFila(2) > mgrd->AltoFila(1));
        QCOMPARE(mgrd->VistaFija()->rowHeight(1), mgrd->rowHeight(1));
    }

    void ColumnasFijasYOcultas()
    {
        mgrd->EstablecerColumnasFijas(2);
        mgrd->EstablecerAnchoColumna(1, 2);
        // A zero width hides the column and reads back as 0.0; column 3 gets width 40, enough for
        // the main view to scroll horizontally.
        mgrd->EstablecerAnchoColumna(2, 0);
        mgrd->EstablecerAnchoColumna(3, 40);
        QVERIFY(mgrd->isColumnHidden(1));
        QCOMPARE(mgrd->AnchoColumna(2), 0.0);
        QTableView* vwFija = mgrd->VistaFija();
        QVERIFY(vwFija->isVisible());
        QVERIFY(!vwFija->isColumnHidden(0));
        QVERIFY(vwFija->isColumnHidden(1));
        QVERIFY(vwFija->isColumnHidden(2));
        // Only column 1 is visible in the frozen view, so the view is exactly as wide as that
        // column.
        QCOMPARE(vwFija->width(), mgrd->columnWidth(0));
        // La barra horizontal mueve las demás columnas, no las fijas.
        mgrd->horizontalScrollBar()->setValue(mgrd->horizontalScrollBar()->maximum());
        QVERIFY(mgrd->horizontalScrollBar()->value() > 0);
        QCOMPARE(vwFija->horizontalScrollBar()->value(), 0);
    }

    void CasillaSeMarcaConElRaton()
    {
        mgrd->EstablecerColumnasFijas(1);
        mgrd->EstablecerAnchoColumna(1, 2);
        mgrd->TipoCasilla(1, 1, 1, 3);
        QTableView* vwFija = mgrd->VistaFija();
        const QRect rctCelda = vwFija->visualRect(mgrd->model()->index(1, 0));
        // Clicks the horizontal middle of the row-2 checkbox in the frozen view, which must toggle
        // the value the grid reports.
        QTest::mouseClick(vwFija->viewport(), Qt::LeftButton, {},
                          QPoint(rctCelda.left() + rctCelda.width() / 2, rctCelda.center().y()));
        QCOMPARE(mgrd->Texto(1, 2), QString("1"));
        mgrd->Bloquear(1, 3, 1, 3, true);
        const QRect rctBloqueada = vwFija->visualRect(mgrd->model()->index(2, 0));
        QTest::mouseClick(vwFija->viewport(), Qt::LeftButton, {},
                          QPoint(rctBloqueada.left() + rctBloqueada.width() / 2, rctBloqueada.center().y()));
        // A locked checkbox ignores the click and stays unchecked.
        QCOMPARE(mgrd->Texto(1, 3), QString("0"));
    }

    // El preparador recibe las dos vistas y cada editor antes de su primera tecla.
    void TecladoPasaPorElPreparador()
    {
        mgrd->EstablecerColumnasFijas(1);
        mgrd->TipoEdicion(1, 1, 4, 3, 5);
        QList<QWidget*> colControles;
        QList<clsSoloCifras*> colFiltros;
        mgrd->EstablecerPreparadorTeclado([&](QWidget* ctlControl) {
            colControles << ctlControl;
            // Each filter is parented to its control, so it is destroyed together with it.
            colFiltros << new clsSoloCifras(ctlControl);
            ctlControl->installEventFilter(colFiltros.last());
        });
        QCOMPARE(colControles.size(), 2);
        QVERIFY(colControles.contains(mgrd.get()));
        QVERIFY(colControles.contains(mgrd->VistaFija()));

        mgrd->EstablecerCeldaActiva(3, 2);
        mgrd->setFocus();
        QTest::keyClick(mgrd.get(), Qt::Key_A);
        // The filter installed on the grid swallows the letter, so it never reaches the grid to
        // start editing.
        QCOMPARE(colControles.size(), 2); // una letra no abre el editor
        QTest::keyClick(mgrd.get(), Qt::Key_4);
        QCOMPARE(colControles.size(), 3);
        auto* txtEditor = qobject_cast<QLineEdit*>(colControles.last());
        QVERIFY(txtEditor);
        QCOMPARE(txtEditor->maxLength(), 5);
        // The editor's filter was already in place when the digit that opened the editor arrived,
        // so it saw exactly that key.
        QCOMPARE(colFiltros.last()->strVistas, QString("4"));
        QTest::keyClicks(txtEditor, QStringLiteral("5x67890"));
        // The filter blocks x, and the 5-character limit cuts 9 and 0, leaving 45678.
        QCOMPARE(txtEditor->text(), QString("45678"));
        mgrd->TerminarEdicion();
        QCOMPARE(mgrd->Texto(3, 2), QString("45678"));
    }
};

QTEST_MAIN(PruebaRejilla)
#include "PruebaRejilla.moc"
