#include "aplicacion/ObjetoAutomatizacion.h"

#include "plataforma/Error.h"

void clsObjetoLocal::Establecer(const QString& strMiembro, const QVariant& varValor)
{
    mcolMiembros.insert(strMiembro.toLower(), [varValor]() { return varValor; });
}

void clsObjetoLocal::Establecer(const QString& strMiembro, std::function<QVariant()> fnMiembro)
{
    mcolMiembros.insert(strMiembro.toLower(), std::move(fnMiembro));
}

QVariant clsObjetoLocal::Llamar(const QString& strMiembro)
{
    const auto it = mcolMiembros.constFind(strMiembro.toLower());
    if (it == mcolMiembros.constEnd())
        throw clsError(NumeroError::ObjetoNoAdmiteMiembro,
                       QStringLiteral("El objeto no admite esta propiedad o método: %1").arg(strMiembro));
    return (*it)();
}
