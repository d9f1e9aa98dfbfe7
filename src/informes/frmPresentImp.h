#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// Marco de la vista previa de un informe: el motor de impresión dibuja su propia
// vista, con sus controles de impresión, dentro de Picture1. Mientras está abierta
// es dueña del trabajo de impresión; al descargarse, se cierre como se cierre,
// cierra el trabajo y el motor una sola vez.
class frmPresentImp final : public QDialog {
    Q_OBJECT

public:
    explicit frmPresentImp(QWidget* ctlPadre = nullptr);
    ~frmPresentImp() override;

    // El título pasa a ser "Presentación Preliminar - " y strTitulo.
    void Titulo(const QString& strTitulo);

    qint16 mintImpresion = 0; // el trabajo que se muestra
    QString mstrTitulo;

    QWidget* Picture1 = nullptr;
    QLabel* imgIcono = nullptr;
    QLabel* lblDes = nullptr;

public slots:
    void done(int intResultado) override;

protected:
    bool eventFilter(QObject* objOrigen, QEvent* objEvento) override;

private:
    void CargarBarraHerramientas();
    void Descargar();

    bool mblnDescargada = false;
};
