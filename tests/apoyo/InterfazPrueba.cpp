#include "InterfazPrueba.h"

using namespace Plataforma;

enuRespuesta InterfazPrueba::Mensaje(const QString& strTexto, enuBotones intBotones,
                                     enuIcono intIcono, const QString& strTitulo)
{
    colMensajes.append({strTexto, intBotones, intIcono, strTitulo});
    if (!mcolRespuestas.empty()) {
        const enuRespuesta intRespuesta = mcolRespuestas.front();
        mcolRespuestas.pop_front();
        return intRespuesta;
    }
    return (intBotones == enuBotones::SiNo || intBotones == enuBotones::SiNoCancelar)
               ? enuRespuesta::Si
               : enuRespuesta::Aceptar;
}

int InterfazPrueba::MostrarModal(QDialog* frmVentana)
{
    colModales.append(frmVentana);
    if (mcolGuiones.empty())
        return 0;
    GuionModal fnGuion = std::move(mcolGuiones.front());
    mcolGuiones.pop_front();
    return fnGuion(frmVentana);
}

void InterfazPrueba::Limpiar()
{
    colMensajes.clear();
    colModales.clear();
    colTerminaciones.clear();
    mcolRespuestas.clear();
    mcolGuiones.clear();
    blnEspera = false;
    intCambiosPuntero = intPitidos = intProcesosEventos = 0;
}
