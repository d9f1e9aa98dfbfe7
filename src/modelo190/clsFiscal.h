#pragma once

#include "aplicacion/OperacionesFiscales.h"
#include "modelo190/Registros.h"

#include <QString>
#include <QVariant>

#include <vector>

// Un objeto por orden de la ventana principal: una generación del modelo 190 o
// una ventana de mantenimiento. Sus operaciones viven en las carpetas de los
// subsistemas que las poseen (modelo190, validacion, mantenimiento, informes).
class clsFiscal final : public IOperacionesFiscales {
public:
    clsFiscal();
    ~clsFiscal() override;

    // Generación del modelo 190.
    void GenerarModelo(const QVariant& strModelo, const QVariant& strEjercicio) override;
    // Mantenimiento de las declaraciones grabadas.
    void MantenimientoDeclaraciones() override;

    QString mstrUOS; // unidades seleccionadas, con los apóstrofos duplicados

private:
    friend class PruebaClsFiscal;

    // Registros del fichero, a partir de mudtDeclarante y marrPerceptores.
    QString GenerarRegistroDeclarante() const;
    // i va de 1 al número de perceptores; fuera de ese rango lanza clsError.
    QString GenerarRegistroPerceptor(qint16 i) const;

    QString mstrTiposPago;
    QString mstrTipoDeclaracion;
    RegistroDeclarante mudtDeclarante;
    std::vector<RegistroPerceptor> marrPerceptores;
};
