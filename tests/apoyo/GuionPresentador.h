#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QListWidget;
class QPushButton;
class QWidget;
class frmPresentador;

// Lo que hace un usuario en el diálogo del presentador, para los guiones de las pruebas.
namespace Guion {

// Cada carácter como una pulsación (también los que no son ASCII).
void Teclear(QWidget* ctlControl, const QString& strTexto);
frmPresentador* Dialogo(QDialog* dlg);
QStringList Textos(const QListWidget* lst);
// Seleccionar filas y pulsar el botón.
void Mover(QListWidget* lst, const QList<int>& colFilas, QPushButton* cmd);

struct Presentador {
    QString strNIF = QStringLiteral("b12345674");
    QString strNombre = QStringLiteral("Ayuntamiento de Prueba");
    QString strTelefono = QStringLiteral("91234567");
    QString strContacto = QString::fromUtf8("Gómez Ana");
    int intSoporte = 0;
    int intCasilla = -1;
    QString strAnterior;
};

void Rellenar(frmPresentador* frm, const Presentador& udt);

// La primera fase tal como la hace un usuario: las unidades 01-02 y 03-04, los datos
// del presentador de siempre y "Siguiente".
int PrimeraFase(QDialog* dlg);

// En el diálogo de la carpeta de destino: elegir strCarpeta y aceptar.
int ElegirCarpeta(QDialog* dlg, const QString& strCarpeta);

} // namespace Guion
