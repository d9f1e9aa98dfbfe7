#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// Un objeto al que se llama por el nombre de un miembro (enlace tardío), como el
// objeto de contexto de la aplicación anfitriona. Un miembro que falta o que falla
// lanza clsError con su número y descripción.
class IObjetoAutomatizacion {
public:
    virtual ~IObjetoAutomatizacion() = default;
    virtual QVariant Llamar(const QString& strMiembro) = 0;
};

using ObjetoAutomatizacion = std::shared_ptr<IObjetoAutomatizacion>;

// Objeto del mismo proceso: cada miembro es un valor fijo o una función.
// Los nombres no distinguen mayúsculas, como en la automatización.
class clsObjetoLocal final : public IObjetoAutomatizacion {
public:
    void Establecer(const QString& strMiembro, const QVariant& varValor);
    void Establecer(const QString& strMiembro, std::function<QVariant()> fnMiembro);
    QVariant Llamar(const QString& strMiembro) override;

private:
    QHash<QString, std::function<QVariant()>> mcolMiembros;
};
