#pragma once

#include <QString>

// La orden "AEAT - 347": el modelo 347 lo lleva la aplicación compañera Orvex.
// Si su ventana ya está abierta se trae al frente; si no, se crea su objeto por su
// nombre en el bus, recibe el objeto del anfitrión y la cadena de conexión con el
// acceso del anfitrión, y se vuelve a buscar su ventana una sola vez.
namespace Principal {

inline const QString ServicioCompanero = QStringLiteral("Orvex.clsAplicacion");
inline const QString TituloCompanero = QStringLiteral("SISTEMA DE INFORMACIÓN DE PAGOS A TERCEROS Orvex v1.0");

void OrdenModelo347();

} // namespace Principal
