#include "validacion/FiltrarTecla.h"

#include "plataforma/Interfaz.h"
#include "plataforma/Windows1252.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace Principal {

namespace {

constexpr qint16 intRetroceso = 8;
constexpr qint16 intIntro = 13;
constexpr qint16 intEscape = 27;
constexpr qint16 intBlanco = 32;
constexpr qint16 intApostrofo = 39;
constexpr qint16 intSubrayado = 95;
constexpr qint16 intEnyeMayuscula = 209;
constexpr qint16 intEnyeMinuscula = 241;

bool EsCifra(qint16 intTecla) { return intTecla >= '0' && intTecla <= '9'; }
bool EsMayuscula(qint16 intTecla) { return intTecla >= 'A' && intTecla <= 'Z'; }
bool EsMinuscula(qint16 intTecla) { return intTecla >= 'a' && intTecla <= 'z'; }

// a-z y ñ a mayúsculas; el resto no cambia.
qint16 Mayuscula(qint16 intTecla)
{
    if (EsMinuscula(intTecla) || intTecla == intEnyeMinuscula)
        return qint16(intTecla - 32);
    return intTecla;
}

QLineEdit* EditorDe(QWidget* ctlControl)
{
    if (auto* txtCaja = qobject_cast<QLineEdit*>(ctlControl))
        return txtCaja;
    auto* vwVista = qobject_cast<QAbstractItemView*>(ctlControl);
    if (!vwVista || !vwVista->viewport())
        return nullptr;
    const auto colEditores =
        vwVista->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    for (QLineEdit* txtEditor : colEditores) {
        if (txtEditor->isVisible())
            return txtEditor;
    }
    return nullptr;
}

bool EsControl(int intCodigo) { return intCodigo < 32 || intCodigo == 127; }

// Escribe en la caja lo que el filtro admite del texto, como si se tecleara
// carácter a carácter; un solo pitido si algo se rechaza.
void InsertarFiltrado(QLineEdit* txtCaja, const QString& strTexto, qint16 intModo)
{
    if (txtCaja->isReadOnly() || strTexto.isEmpty())
        return;
    qsizetype intLongitud = txtCaja->text().size();
    qsizetype intSeleccion = txtCaja->selectedText().size();
    QString strAdmitido;
    bool blnRechazo = false;
    for (const QChar chrCaracter : strTexto) {
        const int intCodigo = Plataforma::CodigoWindows1252(chrCaracter);
        const qint16 intTecla =
            intCodigo < 0 ? 0 : FiltrarCodigo(qint16(intCodigo), intModo, intLongitud, intSeleccion);
        if (intTecla == 0) {
            blnRechazo = true;
            continue;
        }
        if (EsControl(intTecla))
            continue;
        strAdmitido += Plataforma::CaracterWindows1252(intTecla);
        intLongitud = intLongitud - intSeleccion + 1;
        intSeleccion = 0;
    }
    if (blnRechazo)
        Plataforma::Interfaz().Pitido();
    if (!strAdmitido.isEmpty())
        txtCaja->insert(strAdmitido);
}

class clsFiltroTecla final : public QObject {
public:
    clsFiltroTecla(QWidget* ctlControl, qint16 intModo) : QObject(ctlControl), mintModo(intModo) {}

protected:
    bool eventFilter(QObject* objDestino, QEvent* objEvento) override
    {
        auto* ctlControl = qobject_cast<QWidget*>(objDestino);
        if (!ctlControl)
            return false;
        auto* txtCaja = qobject_cast<QLineEdit*>(ctlControl);
        switch (objEvento->type()) {
        case QEvent::KeyPress:
            return TeclaPulsada(ctlControl, txtCaja, static_cast<QKeyEvent*>(objEvento));
        case QEvent::InputMethod:
            return txtCaja && MetodoEntrada(txtCaja, static_cast<QInputMethodEvent*>(objEvento));
        case QEvent::ContextMenu:
            return txtCaja && MenuContextual(txtCaja, static_cast<QContextMenuEvent*>(objEvento));
        case QEvent::MouseButtonRelease:
            return txtCaja && BotonCentral(txtCaja, static_cast<QMouseEvent*>(objEvento));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (!txtCaja)
                return false;
            objEvento->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    bool TeclaPulsada(QWidget* ctlControl, QLineEdit* txtCaja, QKeyEvent* objTecla)
    {
        if (mblnReenviando)
            return false;
        if (txtCaja && objTecla->matches(QKeySequence::Paste)) {
            InsertarFiltrado(txtCaja, QGuiApplication::clipboard()->text(QClipboard::Clipboard), mintModo);
            return true;
        }
        qint16 intTecla = 0;
        switch (objTecla->key()) {
        case Qt::Key_Backspace: intTecla = intRetroceso; break;
        case Qt::Key_Escape: intTecla = intEscape; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: intTecla = intIntro; break;
        default: {
            const QString strTexto = objTecla->text();
            const Qt::KeyboardModifiers intMods = objTecla->modifiers();
            const bool blnAtajo = ((intMods & Qt::ControlModifier) && !(intMods & Qt::AltModifier))
                                  || (intMods & Qt::MetaModifier);
            if (strTexto.isEmpty() || blnAtajo)
                return false;
            if (strTexto.size() > 1) {
                if (!txtCaja)
                    return false;
                InsertarFiltrado(txtCaja, strTexto, mintModo);
                return true;
            }
            const int intCodigo = Plataforma::CodigoWindows1252(strTexto.at(0));
            if (intCodigo >= 0 && EsControl(intCodigo))
                return false;
            if (intCodigo < 0) {
                // La página de códigos no tiene ese carácter: no se puede teclear.
                Plataforma::Interfaz().Pitido();
                return true;
            }
            intTecla = qint16(intCodigo);
        }
        }
        const qint16 intOriginal = intTecla;
        FiltrarTecla(ctlControl, intTecla, mintModo);
        if (intTecla == 0)
            return true;
        if (intTecla == intOriginal)
            return false;
        QKeyEvent objCambiada(objTecla->type(), objTecla->key(), objTecla->modifiers(),
                              objTecla->nativeScanCode(), objTecla->nativeVirtualKey(),
                              objTecla->nativeModifiers(),
                              QString(Plataforma::CaracterWindows1252(intTecla)),
                              objTecla->isAutoRepeat(), objTecla->count());
        mblnReenviando = true;
        QCoreApplication::sendEvent(ctlControl, &objCambiada);
        mblnReenviando = false;
        objTecla->setAccepted(objCambiada.isAccepted());
        return true;
    }

    bool MetodoEntrada(QLineEdit* txtCaja, QInputMethodEvent* objEntrada)
    {
        if (objEntrada->commitString().isEmpty())
            return false;
        InsertarFiltrado(txtCaja, objEntrada->commitString(), mintModo);
        return true;
    }

    // El menú de siempre, con su "Pegar" cambiado por otro que pasa por el filtro.
    bool MenuContextual(QLineEdit* txtCaja, QContextMenuEvent* objMenu)
    {
        QMenu* mnuContextual = txtCaja->createStandardContextMenu();
        mnuContextual->setAttribute(Qt::WA_DeleteOnClose);
        const QString strPegar = QCoreApplication::translate("QLineEdit", "&Paste");
        for (QAction* mnuAccion : mnuContextual->actions()) {
            if (mnuAccion->text().section(QLatin1Char('\t'), 0, 0) != strPegar)
                continue;
            auto* mnuPegar = new QAction(mnuAccion->text(), mnuContextual);
            mnuPegar->setObjectName(QStringLiteral("edit-paste"));
            mnuPegar->setIcon(mnuAccion->icon());
            mnuPegar->setEnabled(mnuAccion->isEnabled());
            QPointer<QLineEdit> txtDestino(txtCaja);
            const qint16 intModo = mintModo;
            connect(mnuPegar, &QAction::triggered, txtCaja, [txtDestino, intModo] {
                if (txtDestino)
                    InsertarFiltrado(txtDestino, QGuiApplication::clipboard()->text(QClipboard::Clipboard),
                                     intModo);
            });
            mnuContextual->insertAction(mnuAccion, mnuPegar);
            mnuContextual->removeAction(mnuAccion);
            delete mnuAccion;
            break;
        }
        mnuContextual->popup(objMenu->globalPos());
        return true;
    }

    bool BotonCentral(QLineEdit* txtCaja, QMouseEvent* objRaton)
    {
        QClipboard* objPortapapeles = QGuiApplication::clipboard();
        if (objRaton->button() != Qt::MiddleButton || !objPortapapeles->supportsSelection())
            return false;
        InsertarFiltrado(txtCaja, objPortapapeles->text(QClipboard::Selection), mintModo);
        return true;
    }

    qint16 mintModo;
    bool mblnReenviando = false;
};

} // namespace

qint16 FiltrarCodigo(qint16 intTecla, qint16 intModo, qsizetype intLongitudTexto,
                     qsizetype intLongitudSeleccion)
{
    if (intTecla == intRetroceso || intTecla == intEscape)
        return intTecla;
    switch (intModo) {
    case intModoCifras:
        return EsCifra(intTecla) ? intTecla : 0;
    case intModoPersona:
        if (intTecla == intBlanco || intTecla == intApostrofo)
            return intTecla;
        if (EsMayuscula(intTecla) || EsMinuscula(intTecla) || intTecla == intEnyeMinuscula
            || intTecla == intEnyeMayuscula || intTecla == intSubrayado)
            return Mayuscula(intTecla);
        return 0;
    case intModoTextoLibre:
        if (intTecla == intIntro || (intTecla >= 32 && intTecla <= 38) || (intTecla >= 40 && intTecla <= 254))
            return Mayuscula(intTecla);
        return 0;
    case intModoNIF:
        if (!EsCifra(intTecla) && !EsMayuscula(intTecla) && !EsMinuscula(intTecla))
            return 0;
        if (intLongitudSeleccion == 0 && intLongitudTexto > 13)
            return 0;
        return Mayuscula(intTecla);
    default:
        return intTecla;
    }
}

void FiltrarTecla(QWidget* ctlControl, qint16& intTecla, qint16 intModo)
{
    qsizetype intLongitud = 0;
    qsizetype intSeleccion = 0;
    if (QLineEdit* txtCaja = EditorDe(ctlControl)) {
        intLongitud = txtCaja->text().size();
        intSeleccion = txtCaja->selectedText().size();
    }
    intTecla = FiltrarCodigo(intTecla, intModo, intLongitud, intSeleccion);
    if (intTecla == 0)
        Plataforma::Interfaz().Pitido();
}

void InstalarFiltroTecla(QWidget* ctlControl, qint16 intModo)
{
    if (!ctlControl)
        return;
    ctlControl->installEventFilter(new clsFiltroTecla(ctlControl, intModo));
}

} // namespace Principal
