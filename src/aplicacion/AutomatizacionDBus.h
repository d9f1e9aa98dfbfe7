#pragma once

#include "aplicacion/ObjetoAutomatizacion.h"
#include "aplicacion/clsAplicacion.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QSet>
#include <QVariantList>

class QDBusArgument;
class QDBusError;
class QDBusServiceWatcher;
class clsError;

// La automatización entre procesos va por el bus de sesión de D-Bus. Una clase
// creable es un nombre del bus con un objeto del mismo nombre de interfaz:
// FISCORA.clsAplicacion en /clsAplicacion, FISCORA.clsFiscal en /clsFiscal.
namespace Automatizacion {
inline const QString ServicioAplicacion = QStringLiteral("FISCORA.clsAplicacion");
inline const QString RutaAplicacion = QStringLiteral("/clsAplicacion");
inline const QString ServicioFiscal = QStringLiteral("FISCORA.clsFiscal");
inline const QString RutaFiscal = QStringLiteral("/clsFiscal");
} // namespace Automatizacion

// Una referencia a un objeto del bus, de tipo (so): el nombre de su dueño en el bus
// y su ruta. Sin nombre es la referencia vacía.
struct ReferenciaObjeto {
    QString strServicio;
    QDBusObjectPath objRuta;

    bool EsNula() const { return strServicio.isEmpty(); }
    bool operator==(const ReferenciaObjeto&) const = default;
};
Q_DECLARE_METATYPE(ReferenciaObjeto)

QDBusArgument& operator<<(QDBusArgument& objArgumento, const ReferenciaObjeto& udtReferencia);
const QDBusArgument& operator>>(const QDBusArgument& objArgumento, ReferenciaObjeto& udtReferencia);

// Da a conocer los tipos propios al bus; puede llamarse más de una vez.
void RegistrarTiposBus();

// El error de una respuesta del bus como error del programa: un miembro que el
// objeto no tiene es el 438, un objeto o proceso que no responde el 462 y
// cualquier otro fallo el 440; la descripción es el mensaje del bus.
clsError ErrorDeBus(const QDBusError& objError);

// Un objeto de otro proceso al que se llama por el nombre del miembro, sin nombrar
// interfaz: el bus resuelve la llamada al hacerla (enlace tardío). Espera a la
// respuesta atendiendo al bus pero no al usuario, para que quien recibe la llamada
// pueda llamar a su vez a este proceso.
class clsObjetoBus final : public IObjetoAutomatizacion {
public:
    explicit clsObjetoBus(ReferenciaObjeto udtReferencia,
                          QDBusConnection objConexion = QDBusConnection::sessionBus());

    QVariant Llamar(const QString& strMiembro) override;
    // intEsperaMs: -1, lo normal del bus; INT_MAX, sin límite.
    QVariant Llamar(const QString& strMiembro, const QVariantList& colArgumentos, int intEsperaMs = -1);
    // Las propiedades sí necesitan su interfaz.
    void EstablecerPropiedad(const QString& strInterfaz, const QString& strPropiedad, const QVariant& varValor);

    const ReferenciaObjeto& Referencia() const { return mudtReferencia; }

private:
    ReferenciaObjeto mudtReferencia;
    QDBusConnection mobjConexion;
};

// La referencia que se pasa por el bus para un objeto del programa (vacía si no
// es un objeto del bus) y el objeto que corresponde a una referencia recibida.
ReferenciaObjeto ReferenciaDe(const ObjetoAutomatizacion& objObjeto);
ObjetoAutomatizacion ObjetoDe(const ReferenciaObjeto& udtReferencia);

// La clase FISCORA.clsAplicacion en el bus: objEjercicio (so), mstrBaseDatos (s)
// e Inicializar(s). Un segundo Inicializar mientras la ventana principal está
// abierta, o mientras dura el primero, se rechaza con un error del bus y el aviso
// de otra instancia; la instancia en marcha sigue. Cuando se han ido del bus todos
// los anfitriones que llamaron a Inicializar y no hay ventana principal, el proceso
// termina: es lo que ocurre cuando el anfitrión suelta el objeto.
class clsAplicacionBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "FISCORA.clsAplicacion")
    Q_PROPERTY(ReferenciaObjeto objEjercicio READ LeerEjercicio WRITE EstablecerEjercicio)
    Q_PROPERTY(QString mstrBaseDatos READ LeerBaseDatos WRITE EstablecerBaseDatos)

public:
    explicit clsAplicacionBus(QObject* parent = nullptr);

    // Publica el objeto en la conexión; falso si la ruta ya está ocupada.
    bool Publicar(QDBusConnection objConexion = QDBusConnection::sessionBus());

    ReferenciaObjeto LeerEjercicio() const { return mudtEjercicio; }
    void EstablecerEjercicio(const ReferenciaObjeto& udtReferencia) { mudtEjercicio = udtReferencia; }
    QString LeerBaseDatos() const { return mobjAplicacion.mstrBaseDatos; }
    void EstablecerBaseDatos(const QString& strBaseDatos) { mobjAplicacion.mstrBaseDatos = strBaseDatos; }

public slots:
    Q_SCRIPTABLE void Inicializar(const QString& strCadenaConexion);

private:
    void VigilarAnfitrion(const QString& strServicio);
    void AnfitrionIdo(const QString& strServicio);

    clsAplicacion mobjAplicacion;
    ReferenciaObjeto mudtEjercicio;
    bool mblnEnCurso = false;
    QDBusServiceWatcher* mobjVigilante = nullptr;
    QSet<QString> mcolAnfitriones;
};

// Verdadero cuando la ventana principal del programa existe.
bool HayVentanaPrincipal();
