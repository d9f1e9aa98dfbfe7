#include "aplicacion/Principal.h"

#include "datos/TraductorSql.h"
#include "plataforma/Error.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

namespace Principal {

std::unique_ptr<Datos::clsConexion> grdoConexion;
std::unique_ptr<Datos::clsEntorno> grdoEntorno;
ObjetoAutomatizacion gobjEjercicio;
QString gstrCadenaConexion;
QString gstrCodigoUsuario = AnchoFijo(QString(), 8);
QString gstrClaveUsuario = AnchoFijo(QString(), 10);
bool gblnAcceso347 = false;
bool gblnAcceso190 = false;
QString gstrEjercicio;
QString gstrNumeroInstalacion;
QString gstrModelo;
QStringList garrUnidadesOrganizativas;

namespace {
constexpr qint16 TiempoEsperaMinimo = 1800;

// El número con el que empieza un texto (blancos iniciales, signo, cifras, punto
// decimal); un texto que no empieza por un número vale 0.
double NumeroInicial(const QString& strTexto)
{
    qsizetype i = 0;
    while (i < strTexto.size() && strTexto.at(i).isSpace())
        ++i;
    const qsizetype intInicio = i;
    if (i < strTexto.size() && (strTexto.at(i) == QLatin1Char('-') || strTexto.at(i) == QLatin1Char('+')))
        ++i;
    bool blnCifras = false;
    while (i < strTexto.size() && strTexto.at(i).isDigit() && strTexto.at(i).unicode() < 128) {
        ++i;
        blnCifras = true;
    }
    if (i < strTexto.size() && strTexto.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < strTexto.size() && strTexto.at(i).isDigit() && strTexto.at(i).unicode() < 128) {
            ++i;
            blnCifras = true;
        }
    }
    if (!blnCifras)
        return 0;
    return strTexto.mid(intInicio, i - intInicio).toDouble();
}
} // namespace

QString QuitarBlancos(const QString& strTexto)
{
    return Datos::QuitarBlancos(strTexto);
}

QString AnchoFijo(const QString& strTexto, int intAncho)
{
    return strTexto.size() >= intAncho ? strTexto.left(intAncho)
                                       : strTexto + QString(intAncho - strTexto.size(), QLatin1Char(' '));
}

qint16 TiempoEsperaDesdeTexto(const QString& strValor)
{
    const double dblValor = NumeroInicial(strValor);
    if (dblValor < TiempoEsperaMinimo)
        return TiempoEsperaMinimo;
    // Redondeo al par más próximo en las mitades.
    const double dblRedondeado = std::nearbyint(dblValor);
    if (dblRedondeado > std::numeric_limits<qint16>::max())
        return TiempoEsperaMinimo; // no cabe en 16 bits: el valor por omisión
    return static_cast<qint16>(dblRedondeado);
}

qint16 LeerTimeOut()
{
    std::unique_ptr<Datos::clsResultado> rdoConfiguracion;
    try {
        rdoConfiguracion = grdoConexion->AbrirResultado(
            QStringLiteral("SELECT strValor FROM tbConfiguracion WHERE strParametro = 'TimeOut'"));
        qint16 intResultado = TiempoEsperaMinimo;
        if (!rdoConfiguracion->Fin())
            intResultado = TiempoEsperaDesdeTexto(rdoConfiguracion->Campo(QStringLiteral("strValor")).toString());
        rdoConfiguracion->Cerrar();
        return intResultado;
    } catch (const clsError&) {
        if (rdoConfiguracion)
            rdoConfiguracion->Cerrar();
        return TiempoEsperaMinimo;
    }
}

void CentrarFormulario(QWidget* frmVentana)
{
    const QScreen* objPantalla = frmVentana->screen() ? frmVentana->screen() : QGuiApplication::primaryScreen();
    if (!objPantalla)
        return;
    const QRect rctPantalla = objPantalla->geometry();
    const QSize tamVentana = frmVentana->frameGeometry().size();
    const double dblIzquierda = rctPantalla.left() + (rctPantalla.width() - tamVentana.width()) / 2.0;
    const double dblArriba = rctPantalla.top() + (rctPantalla.height() - tamVentana.height()) / 2.0;
    frmVentana->move(static_cast<int>(dblIzquierda), static_cast<int>(dblArriba));
}

void ReiniciarGlobales()
{
    grdoConexion.reset();
    grdoEntorno.reset();
    gobjEjercicio.reset();
    gstrCadenaConexion.clear();
    gstrCodigoUsuario = AnchoFijo(QString(), 8);
    gstrClaveUsuario = AnchoFijo(QString(), 10);
    gblnAcceso347 = gblnAcceso190 = false;
    gstrEjercicio.clear();
    gstrNumeroInstalacion.clear();
    gstrModelo.clear();
    garrUnidadesOrganizativas.clear();
}

} // namespace Principal
