#include "aplicacion/InstanciaUnica.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace Principal {

QString RutaBloqueoInstancia()
{
    QString strCarpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (strCarpeta.isEmpty())
        strCarpeta = QDir::tempPath();
    return QDir(strCarpeta).filePath(QStringLiteral("fiscora.lock"));
}

bool TomarInstanciaUnica()
{
    static std::unique_ptr<QLockFile> objBloqueo;
    if (objBloqueo && objBloqueo->isLocked())
        return true;
    auto objNuevo = std::make_unique<QLockFile>(RutaBloqueoInstancia());
    // Sólo se da por abandonado el bloqueo cuyo proceso ya no vive, nunca por antigüedad.
    objNuevo->setStaleLockTime(0);
    if (!objNuevo->tryLock(0))
        return false;
    objBloqueo = std::move(objNuevo);
    return true;
}

} // namespace Principal
