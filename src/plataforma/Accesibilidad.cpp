#include "plataforma/Accesibilidad.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace Plataforma {

QString NombreDiseno(const QString& strObjectName)
{
    static const QRegularExpression rexIndice(QStringLiteral("^(.+)_(\\d+)$"));
    const QRegularExpressionMatch objIndice = rexIndice.match(strObjectName);
    if (objIndice.hasMatch())
        return objIndice.captured(1) + QLatin1Char('(') + objIndice.captured(2) + QLatin1Char(')');
    return strObjectName;
}

namespace {

// El rótulo tal como se lee: sin "&" de tecla de acceso, sin saltos de línea ni los
// dos puntos del final.
QString RotuloLeido(QString strRotulo)
{
    static const QRegularExpression rexAcceso(QStringLiteral("&(?!&)"));
    strRotulo.remove(rexAcceso);
    strRotulo = strRotulo.simplified();
    while (strRotulo.endsWith(QLatin1Char(':')))
        strRotulo.chop(1);
    return strRotulo.trimmed();
}

QString Rotulo(const QWidget* ctlControl)
{
    if (const auto* cmd = qobject_cast<const QAbstractButton*>(ctlControl))
        return cmd->text();
    if (const auto* fme = qobject_cast<const QGroupBox*>(ctlControl))
        return fme->title();
    return ctlControl->windowTitle();
}

void Nombrar(QWidget* ctlControl)
{
    const QString strDiseno = NombreDiseno(ctlControl->objectName());
    if (ctlControl->accessibleDescription().isEmpty())
        ctlControl->setAccessibleDescription(strDiseno);
    if (!ctlControl->accessibleName().isEmpty())
        return;
    // Una etiqueta se lee por su texto, que cambia (los totales, la carpeta elegida):
    // un nombre fijo lo taparía. Un rótulo se lee por sí mismo (Qt lo toma como
    // nombre); a lo que no lo tiene se le da el nombre del diseño.
    if (qobject_cast<QLabel*>(ctlControl))
        return;
    if (RotuloLeido(Rotulo(ctlControl)).isEmpty())
        ctlControl->setAccessibleName(strDiseno);
}

} // namespace

bool IntroEnBotonConFoco(QWidget* frmVentana, QKeyEvent* objTecla)
{
    if (objTecla->key() != Qt::Key_Return && objTecla->key() != Qt::Key_Enter)
        return false;
    if (auto* cmdBoton = qobject_cast<QAbstractButton*>(frmVentana->focusWidget()); cmdBoton && cmdBoton->isEnabled())
        cmdBoton->click();
    objTecla->accept();
    return true;
}

void Acompanar(QLabel* lblEtiqueta, QWidget* ctlCampo)
{
    lblEtiqueta->setBuddy(ctlCampo);
    ctlCampo->setAccessibleName(RotuloLeido(lblEtiqueta->text()));
}

void NombrarControles(QWidget* frmVentana)
{
    // Una ventana con título se lee por él; la que no lo tiene, por su nombre.
    if (!frmVentana->objectName().isEmpty() && (!frmVentana->isWindow() || frmVentana->windowTitle().isEmpty()))
        Nombrar(frmVentana);
    for (QWidget* ctlControl : frmVentana->findChildren<QWidget*>()) {
        // Sólo los controles del diseño: las piezas internas de Qt (la caja de un
        // combo, las barras de una lista) ya las nombra Qt.
        if (ctlControl->objectName().isEmpty() || ctlControl->objectName().startsWith(QLatin1String("qt_")))
            continue;
        Nombrar(ctlControl);
    }
}

} // namespace Plataforma
