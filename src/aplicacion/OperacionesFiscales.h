#pragma once

#include <QVariant>

#include <functional>
#include <memory>

// Las operaciones públicas de clsFiscal que usa la ventana principal. La ventana
// pide un objeto nuevo para cada orden a la fábrica que instala el ejecutable.
class IOperacionesFiscales {
public:
    virtual ~IOperacionesFiscales() = default;
    virtual void GenerarModelo(const QVariant& strModelo, const QVariant& strEjercicio) = 0;
    virtual void MantenimientoDeclaraciones() = 0;
};

using FabricaOperacionesFiscales = std::function<std::unique_ptr<IOperacionesFiscales>()>;
