#pragma once

#include "plataforma/Interfaz.h"

namespace Plataforma {

// Los textos propios de Qt (botones Aceptar, Sí, No, Cancelar) en español, sea cual
// sea el idioma del sistema: el programa entero está en español. Sin la traducción
// instalada se quedan en inglés.
void CargarTraduccionQt();

// La interfaz real: QMessageBox, cursor de espera de la aplicación, QApplication::beep.
class InterfazQt final : public IInterfaz {
public:
    enuRespuesta Mensaje(const QString& strTexto, enuBotones intBotones, enuIcono intIcono,
                         const QString& strTitulo) override;
    void PunteroEspera() override;
    void PunteroNormal() override;
    void Pitido() override;
    void ProcesarEventos() override;
    int MostrarModal(QDialog* frmVentana) override;
    void TerminarPrograma(int intCodigo) override;
};

} // namespace Plataforma
