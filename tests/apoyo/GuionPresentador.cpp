#include "GuionPresentador.h"

#include "modelo190/frmIdentificacionRCP.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/ListasArchivos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace Guion {

void Teclear(QWidget* ctlControl, const QString& strTexto)
{
    for (const QChar chrCaracter : strTexto) {
        const char16_t intMayuscula = chrCaracter.toUpper().unicode();
        const Qt::Key intTecla = intMayuscula <= 0xFF ? Qt::Key(intMayuscula) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, ctlControl, intTecla, QString(chrCaracter), Qt::NoModifier);
    }
}

frmPresentador* Dialogo(QDialog* dlg)
{
    auto* frm = qobject_cast<frmPresentador*>(dlg);
    if (!frm)
        qFatal("no es el diálogo del presentador");
    return frm;
}

QStringList Textos(const QListWidget* lst)
{
    QStringList colTextos;
    for (int i = 0; i < lst->count(); ++i)
        colTextos.append(lst->item(i)->text());
    return colTextos;
}

void Mover(QListWidget* lst, const QList<int>& colFilas, QPushButton* cmd)
{
    lst->clearSelection();
    for (int intFila : colFilas)
        lst->item(intFila)->setSelected(true);
    cmd->click();
}

void Rellenar(frmPresentador* frm, const Presentador& udt)
{
    Teclear(frm->txtNIF, udt.strNIF);
    Teclear(frm->txtNombre1, udt.strNombre);
    Teclear(frm->txtTelefono, udt.strTelefono);
    Teclear(frm->txtNombre2, udt.strContacto);
    frm->optSoporte[udt.intSoporte]->click();
    if (udt.intCasilla >= 0)
        frm->chkComplementaria[udt.intCasilla]->click();
    Teclear(frm->txtNJusAnterior, udt.strAnterior);
}

int PrimeraFase(QDialog* dlg)
{
    frmPresentador* frm = Dialogo(dlg);
    frm->show();
    Mover(frm->lstOpciones[0], {0, 1}, frm->cmdAñadirCriterio[0]);
    Rellenar(frm, Presentador());
    frm->cmdAceptar->click();
    frm->hide();
    return 0;
}

int ElegirCarpeta(QDialog* dlg, const QString& strCarpeta)
{
    auto* frm = qobject_cast<frmIdentificacionRCP*>(dlg);
    frm->show();
    frm->Carpetas()->EstablecerRuta(strCarpeta);
    frm->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
    return 0;
}

} // namespace Guion
