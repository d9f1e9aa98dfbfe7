#pragma once

#include "aplicacion/OperacionesFiscales.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

// Ventana principal: elige el modelo y lanza sus órdenes sobre un clsFiscal nuevo.
class mdiPrincipal : public QMainWindow {
    Q_OBJECT

public:
    explicit mdiPrincipal(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("EXTRACCION DE INFORMACION DE CARACTER FISCAL"); }

    // Pone menús y lblModelo de acuerdo con gstrModelo.
    void AdaptaMenu();

    // Cómo crea la ventana los objetos de las órdenes "Generar" y "Mantenimiento".
    static void EstablecerFabrica(FabricaOperacionesFiscales fnFabrica);

    // Orden de salida ("Salir" o ImgSalir): suelta el objeto del anfitrión y pide cerrar.
    void Salir();

    // Ordenes del modelo 347: las instala quien conoce el lanzador del compañero.
    static void EstablecerOrden347(std::function<void()> fnOrden);

protected:
    void closeEvent(QCloseEvent* objEvento) override;
    bool eventFilter(QObject* objOrigen, QEvent* objEvento) override;

private:
    void Generar();
    void Mantenimiento();
    void EjecutarOrden(const std::function<void(IOperacionesFiscales&)>& fnOrden);

    QMenu* mnuModelo = nullptr;
    QAction* mnu190 = nullptr;
    QAction* mnu347 = nullptr;
    QMenu* mnuDeclaracion190 = nullptr;
    QAction* mnuGenerar190 = nullptr;
    QAction* mnuMantenimiento190 = nullptr;
    QAction* mnuVolver = nullptr;
    QAction* mnuSalir = nullptr;
    QLabel* lblModelo = nullptr;
    QLabel* ImgSalir = nullptr;
    QMdiArea* mdiArea = nullptr;
};

// Crea y muestra la ventana principal sin esperar a que se cierre.
mdiPrincipal* MostrarVentanaPrincipal();
// La ventana principal, si existe.
mdiPrincipal* VentanaPrincipalAbierta();
