#include "informes/Informes.h"

#include "aplicacion/Principal.h"
#include "plataforma/Windows1252.h"

#include <QCoreApplication>
#include <QDir>

namespace Informes {

using namespace Plataforma::Motor;

QString RutaInforme()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/Informes/Detalle.rpt"));
}

QString ValorCadenaConexion(const QString& strNombre)
{
    return ValorCadenaConexion(Principal::gstrCadenaConexion, strNombre);
}

QString ValorCadenaConexion(const QString& strCadena, const QString& strNombre)
{
    if (strNombre.isEmpty())
        return QString();
    // La primera aparición del nombre, su primer "=" y hasta el primer ";": el
    // valor tal cual, sin recortar ni interpretar llaves.
    const qsizetype intPosicion = strCadena.indexOf(strNombre, 0, Qt::CaseSensitive);
    if (intPosicion < 0)
        return QString();
    const qsizetype intIgual = strCadena.indexOf(QLatin1Char('='), intPosicion);
    if (intIgual < 0)
        return QString();
    const qsizetype intFin = strCadena.indexOf(QLatin1Char(';'), intIgual);
    return strCadena.mid(intIgual + 1, intFin < 0 ? -1 : intFin - intIgual - 1);
}

bool ConectarSubinformes(qint16 intTrabajo, const QString& strServidor, const QString& strBaseDatos,
                         const QString& strUsuario, const QString& strClave)
{
    bool blnResultado = true;
    const qint16 intSecciones = NumeroSecciones(intTrabajo);
    for (qint16 i = 0; i < intSecciones; ++i) {
        const qint16 intCodigo = CodigoSeccion(intTrabajo, i);
        const qint16 intSubinformes = NumeroSubinformesSeccion(intTrabajo, intCodigo);
        for (qint16 j = 0; j < intSubinformes; ++j) {
            const qint32 lngSubinforme = SubinformeDeSeccion(intTrabajo, intCodigo, j);
            if (lngSubinforme == 0)
                blnResultado = false;
            RegistroSubinforme udtDatos;
            udtDatos.intTamano = 130;
            RellenarBlancos(udtDatos.strNombre);
            if (LeerDatosSubinforme(intTrabajo, lngSubinforme, udtDatos) == 0)
                continue;
            // El nombre tal como vuelve: el campo entero, con su NUL y sus blancos.
            QString strNombre;
            for (char chrCaracter : udtDatos.strNombre)
                strNombre += Plataforma::CaracterWindows1252(static_cast<unsigned char>(chrCaracter));
            const qint16 intSubinforme = AbrirSubinforme(intTrabajo, strNombre);
            RegistroInicioSesion udtSesion;
            udtSesion.intTamano = 514;
            if (LeerInicioSesionTabla(intSubinforme, 0, udtSesion) == 1) {
                EscribirCampo(udtSesion.strClave, strClave);
                EscribirCampo(udtSesion.strUsuario, strUsuario);
                EscribirCampo(udtSesion.strServidor, strServidor);
                EscribirCampo(udtSesion.strBaseDatos, strBaseDatos);
                if (EscribirInicioSesionTabla(intSubinforme, 0, udtSesion, true) != 1)
                    blnResultado = false;
            } else {
                blnResultado = false;
            }
            CerrarSubinforme(intSubinforme);
        }
    }
    return blnResultado;
}

QStringList ParametrosInforme(const QString& strModelo, const QString& strEjercicio, const QString& strUOS,
                              const QString& strTiposPago, qint64 lngDeclaracion)
{
    QString strUnidades = strUOS;
    strUnidades.remove(QLatin1String("''"));
    QString strTipos = strTiposPago;
    strTipos.replace(QLatin1String("''"), QLatin1String("'"));
    QStringList colParametros = {strModelo, strEjercicio, QStringLiteral("2"), strUnidades, strTipos};
    for (int i = 5; i <= 13; ++i)
        colParametros.append(QStringLiteral(" "));
    colParametros.append(QString::number(lngDeclaracion));
    return colParametros;
}

} // namespace Informes
