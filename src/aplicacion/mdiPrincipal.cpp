#include "aplicacion/mdiPrincipal.h"

#include "aplicacion/Principal.h"
#include "plataforma/Accesibilidad.h"
#include "plataforma/Fuentes.h"
#include "plataforma/Error.h"
#include "plataforma/Interfaz.h"
#include "plataforma/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>

using namespace Plataforma;

namespace {
FabricaOperacionesFiscales gfnFabrica;
std::function<void()> gfnOrden347;

const QColor ColorNeutro(224, 224, 224);
const QColor Color190(113, 247, 255);

void PintarFondo(QLabel* lbl, const QColor& colFondo)
{
    QPalette objPaleta = lbl->palette();
    objPaleta.setColor(QPalette::Window, colFondo);
    lbl->setPalette(objPaleta);
    // La barra de herramientas pinta su propio fondo por encima de la paleta.
    lbl->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid black; }").arg(colFondo.name()));
}
} // namespace

void mdiPrincipal::EstablecerFabrica(FabricaOperacionesFiscales fnFabrica)
{
    gfnFabrica = std::move(fnFabrica);
}

void mdiPrincipal::EstablecerOrden347(std::function<void()> fnOrden)
{
    gfnOrden347 = std::move(fnOrden);
}

mdiPrincipal::mdiPrincipal(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiPrincipal"));
    setWindowTitle(Titulo());
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark)); // color del espacio de trabajo
    setCentralWidget(mdiArea);

    // Franja superior Picture1 con lblModelo e ImgSalir.
    auto* tlbFranja = new QToolBar(this);
    tlbFranja->setObjectName(QStringLiteral("tlbPicture1"));
    tlbFranja->setMovable(false);
    tlbFranja->setFloatable(false);
    tlbFranja->toggleViewAction()->setEnabled(false);
    auto* Picture1 = new QWidget(tlbFranja);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(Pixeles(495));
    Picture1->setMinimumWidth(Pixeles(840 + 390 + 120));
    tlbFranja->addWidget(Picture1);
    addToolBar(Qt::TopToolBarArea, tlbFranja);

    lblModelo = new QLabel(Picture1);
    lblModelo->setObjectName(QStringLiteral("lblModelo"));
    lblModelo->setFrameShape(QFrame::Box);
    lblModelo->setGeometry(Pixeles(120), Pixeles(40), Pixeles(615), Pixeles(320));
    lblModelo->setAutoFillBackground(true);
    lblModelo->setFont(FuenteDiseno(9.75, true));
    lblModelo->setAlignment(Qt::AlignCenter);
    PintarFondo(lblModelo, ColorNeutro);

    ImgSalir = new QLabel(Picture1);
    ImgSalir->setObjectName(QStringLiteral("ImgSalir"));
    ImgSalir->setFrameShape(QFrame::Box);
    ImgSalir->setGeometry(Pixeles(840), Pixeles(40), Pixeles(390), Pixeles(360));
    ImgSalir->setAlignment(Qt::AlignCenter);
    ImgSalir->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(Pixeles(300)));
    ImgSalir->setToolTip(QStringLiteral("Salir"));
    ImgSalir->setAccessibleName(QStringLiteral("Salir"));
    ImgSalir->setCursor(Qt::PointingHandCursor);
    ImgSalir->installEventFilter(this);

    // Menús, en su orden.
    mnuModelo = menuBar()->addMenu(QStringLiteral("Modelo"));
    mnuModelo->setObjectName(QStringLiteral("mnuModelo"));
    mnuModelo->menuAction()->setObjectName(QStringLiteral("mnuModelo"));
    mnu190 = mnuModelo->addAction(QStringLiteral("AEAT - 190"));
    mnu190->setObjectName(QStringLiteral("mnu190"));
    mnuModelo->addSeparator()->setObjectName(QStringLiteral("separador1"));
    mnu347 = mnuModelo->addAction(QStringLiteral("AEAT - 347"));
    mnu347->setObjectName(QStringLiteral("mnu347"));

    mnuDeclaracion190 = menuBar()->addMenu(QStringLiteral("Declaración"));
    mnuDeclaracion190->setObjectName(QStringLiteral("mnuDeclaracion190"));
    mnuDeclaracion190->menuAction()->setObjectName(QStringLiteral("mnuDeclaracion190"));
    mnuGenerar190 = mnuDeclaracion190->addAction(QStringLiteral("Generar"));
    mnuGenerar190->setObjectName(QStringLiteral("mnuGenerar190"));
    mnuMantenimiento190 = mnuDeclaracion190->addAction(QStringLiteral("Mantenimiento"));
    mnuMantenimiento190->setObjectName(QStringLiteral("mnuMantenimiento190"));

    mnuVolver = menuBar()->addAction(QStringLiteral("Volver"));
    mnuVolver->setObjectName(QStringLiteral("mnuVolver"));
    mnuSalir = menuBar()->addAction(QStringLiteral("Salir"));
    mnuSalir->setObjectName(QStringLiteral("mnuSalir"));

    mnuDeclaracion190->menuAction()->setVisible(false);
    mnuVolver->setVisible(false);

    connect(mnuModelo, &QMenu::aboutToShow, this, [this]() {
        Principal::gstrModelo.clear();
        AdaptaMenu();
    });
    connect(mnu190, &QAction::triggered, this, [this]() {
        Principal::gstrModelo = QStringLiteral("190");
        AdaptaMenu();
    });
    connect(mnu347, &QAction::triggered, this, []() {
        if (gfnOrden347)
            gfnOrden347();
    });
    connect(mnuGenerar190, &QAction::triggered, this, &mdiPrincipal::Generar);
    connect(mnuMantenimiento190, &QAction::triggered, this, &mdiPrincipal::Mantenimiento);
    connect(mnuVolver, &QAction::triggered, this, [this]() {
        Principal::gstrModelo.clear();
        AdaptaMenu();
    });
    connect(mnuSalir, &QAction::triggered, this, &mdiPrincipal::Salir);

    NombrarControles(this);

    // Carga de la ventana.
    mnu347->setEnabled(Principal::gblnAcceso347);
    mnu190->setEnabled(Principal::gblnAcceso190);
}

void mdiPrincipal::AdaptaMenu()
{
    if (Principal::gstrModelo != QLatin1String("190")) {
        mnuModelo->menuAction()->setEnabled(true);
        mnuGenerar190->setVisible(false);
        mnuDeclaracion190->menuAction()->setVisible(false);
        mnuVolver->setVisible(false);
        PintarFondo(lblModelo, ColorNeutro);
        lblModelo->setText(QString());
    } else {
        mnuModelo->menuAction()->setEnabled(false);
        mnuGenerar190->setVisible(true);
        mnuDeclaracion190->menuAction()->setVisible(true);
        mnuVolver->setVisible(true);
        lblModelo->setText(QStringLiteral(" 190 "));
        lblModelo->setVisible(true);
        PintarFondo(lblModelo, Color190);
    }
    mnuSalir->setVisible(!mnuVolver->isVisible());
}

void mdiPrincipal::EjecutarOrden(const std::function<void(IOperacionesFiscales&)>& fnOrden)
{
    Interfaz().PunteroEspera();
    if (gfnFabrica) {
        std::unique_ptr<IOperacionesFiscales> objFiscal = gfnFabrica();
        if (objFiscal)
            fnOrden(*objFiscal);
    }
    Interfaz().PunteroNormal();
}

void mdiPrincipal::Generar()
{
    EjecutarOrden([](IOperacionesFiscales& objFiscal) {
        objFiscal.GenerarModelo(Principal::gstrModelo, Principal::gstrEjercicio);
    });
}

void mdiPrincipal::Mantenimiento()
{
    EjecutarOrden([](IOperacionesFiscales& objFiscal) { objFiscal.MantenimientoDeclaraciones(); });
}

void mdiPrincipal::Salir()
{
    Principal::gobjEjercicio.reset();
    close();
}

bool mdiPrincipal::eventFilter(QObject* objOrigen, QEvent* objEvento)
{
    if (objOrigen == ImgSalir && objEvento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(objEvento)->button() == Qt::LeftButton) {
        Salir();
        return true;
    }
    return QMainWindow::eventFilter(objOrigen, objEvento);
}

void mdiPrincipal::closeEvent(QCloseEvent* objEvento)
{
    if (Interfaz().Mensaje(QStringLiteral("¿Desea salir de la aplicación?"), enuBotones::SiNo, enuIcono::Pregunta,
                           QString())
        != enuRespuesta::Si) {
        objEvento->ignore();
        return;
    }
    objEvento->accept();
    try {
        if (Principal::grdoConexion)
            Principal::grdoConexion->Cerrar();
    } catch (const clsError&) {
        Interfaz().Mensaje(QStringLiteral("No se puede cerrar la aplicación"), enuBotones::Aceptar, enuIcono::Critico,
                           QStringLiteral("Error al cerrar la Base de Datos"));
        return;
    }
    Interfaz().TerminarPrograma(0);
}

mdiPrincipal* VentanaPrincipalAbierta()
{
    for (QWidget* frmVentana : QApplication::topLevelWidgets())
        if (auto* frmPrincipal = qobject_cast<mdiPrincipal*>(frmVentana))
            return frmPrincipal;
    return nullptr;
}

mdiPrincipal* MostrarVentanaPrincipal()
{
    auto* frmPrincipal = new mdiPrincipal;
    frmPrincipal->setAttribute(Qt::WA_DeleteOnClose);
    frmPrincipal->showMaximized();
    return frmPrincipal;
}
