#pragma once

#include "aplicacion/ObjetoAutomatizacion.h"
#include "datos/Conexion.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// Globales de la aplicación (módulo Principal): viven lo que el proceso.
namespace Principal {

extern std::unique_ptr<Datos::clsConexion> grdoConexion;
extern std::unique_ptr<Datos::clsEntorno> grdoEntorno;
extern ObjetoAutomatizacion gobjEjercicio;
extern QString gstrCadenaConexion;
extern QString gstrCodigoUsuario; // siempre 8 caracteres
extern QString gstrClaveUsuario;  // siempre 10 caracteres
extern bool gblnAcceso347;
extern bool gblnAcceso190;
extern QString gstrEjercicio;
extern QString gstrNumeroInstalacion;
extern QString gstrModelo;
extern QStringList garrUnidadesOrganizativas;

// El texto sin los blancos (sólo el carácter 32) de los extremos.
QString QuitarBlancos(const QString& strTexto);

// Texto de ancho fijo: se corta por la derecha o se rellena con blancos.
QString AnchoFijo(const QString& strTexto, int intAncho);

// Tiempo de espera de las consultas, en segundos: nunca menos de 1800.
qint16 LeerTimeOut();
// Interpretación del valor configurado (sin base de datos): vacío, texto o
// números fuera de rango dan 1800.
qint16 TiempoEsperaDesdeTexto(const QString& strValor);

// Coloca la ventana en el centro de la pantalla.
void CentrarFormulario(QWidget* frmVentana);

// Devuelve las globales a su estado inicial (arranques sucesivos en las pruebas).
void ReiniciarGlobales();

} // namespace Principal
