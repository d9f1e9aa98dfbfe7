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

// Un objeto de otro proceso al que se llama por el nombre del miembro (enlace
// tardío). La interfaz que declara el miembro se busca en la descripción del objeto
// (Introspect, una vez por objeto): los anfitriones hechos con GDBus sólo atienden
// llamadas con interfaz. Un objeto que no se describe recibe la llamada sin ella.
// Con una interfaz dada (el compañero) se usa siempre ésa. Espera a la respuesta
// atendiendo al bus pero no al usuario, para que quien recibe la llamada pueda llamar
// a su vez a este proceso, y como mucho la espera del fichero de configuración.
class clsObjetoBus final : public IObjetoAutomatizacion {
public:
    explicit clsObjetoBus(ReferenciaObjeto udtReferencia,
                          QDBusConnection objConexion = QDBusConnection::sessionBus(), QString strInterfaz = {});

    QVariant Llamar(const QString& strMiembro) override;
    // intEsperaMs: -1, la espera del fichero de configuración (LeerEsperaAnfitrionMs).
    QVariant Llamar(const QString& strMiembro, const QVariantList& colArgumentos, int intEsperaMs = -1);
    // La interfaz con la que se llamará a un miembro (vacía: sin interfaz). Si el
    // objeto se describe y no declara el miembro, clsError 438.
    QString InterfazDe(const QString& strMiembro);
    // Las propiedades sí necesitan su interfaz.
    void EstablecerPropiedad(const QString& strInterfaz, const QString& strPropiedad, const QVariant& varValor);

    const ReferenciaObjeto& Referencia() const { return mudtReferencia; }

private:
    ReferenciaObjeto mudtReferencia;
    QDBusConnection mobjConexion;
    QString mstrInterfaz;
};

// La referencia que se pasa por el bus para un objeto del programa (vacía si no
// es un objeto del bus) y el objeto que corresponde a una referencia recibida.
ReferenciaObjeto ReferenciaDe(const ObjetoAutomatizacion& objObjeto);
ObjetoAutomatizacion ObjetoDe(const ReferenciaObjeto& udtReferencia);

namespace Automatizacion {

// Los anfitriones que han llamado al programa (a cualquier método o propiedad de sus
// clases). Cuando ya no queda ninguno en el bus, no hay ventana principal y no hay
// ninguna operación en curso, el proceso termina: lo ha arrancado el bus para ellos y
// nadie más vendrá. Si nadie llega a llamar en el primer minuto, tampoco espera más.
class clsAnfitriones final : public QObject {
    Q_OBJECT
public:
    static clsAnfitriones& Instancia();
    void Vigilar(const QDBusConnection& objConexion);
    // Quien mandó el mensaje que se está atendiendo pasa a ser un anfitrión.
    void Anotar(const QString& strServicio);
    // Mientras dura una operación (un Inicializar, una generación), no se termina.
    void EmpezarOperacion() { ++mintOperaciones; }
    void TerminarOperacion();
    bool HayOperaciones() const { return mintOperaciones > 0; }
    // Termina el proceso si no queda nadie a quien servir.
    void Revisar();

private:
    clsAnfitriones() = default;
    void Ido(const QString& strServicio);

    QDBusServiceWatcher* mobjVigilante = nullptr;
    QSet<QString> mcolAnfitriones;
    bool mblnAlguno = false;
    int mintOperaciones = 0;
};

// Anota a quien mandó el mensaje que atiende el objeto (si lo atiende por el bus).
void AnotarLlamada(const QDBusContext& objContexto);

} // namespace Automatizacion

// La clase FISCORA.clsAplicacion en el bus: objEjercicio (so), mstrBaseDatos (s)
// e Inicializar(s). Inicializar contesta cuando la ventana principal está en la
// pantalla; si el arranque falla, después del mensaje al usuario, con el error
// FISCORA.Error.Arranque ("número descripción"). Un segundo Inicializar mientras
// la ventana principal está abierta, o mientras dura el primero, se rechaza con el
// error FISCORA.Error.OtraInstancia y el aviso de otra instancia, que no bloquea la
// instancia en marcha; su ventana principal pasa al frente.
class clsAplicacionBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "FISCORA.clsAplicacion")
    Q_PROPERTY(ReferenciaObjeto objEjercicio READ LeerEjercicio WRITE EstablecerEjercicio)
    Q_PROPERTY(QString mstrBaseDatos READ LeerBaseDatos WRITE EstablecerBaseDatos)

public:
    explicit clsAplicacionBus(QObject* parent = nullptr);

    // Publica el objeto en la conexión; falso si la ruta ya está ocupada.
    bool Publicar(QDBusConnection objConexion = QDBusConnection::sessionBus());

    ReferenciaObjeto LeerEjercicio() const;
    void EstablecerEjercicio(const ReferenciaObjeto& udtReferencia);
    QString LeerBaseDatos() const;
    void EstablecerBaseDatos(const QString& strBaseDatos);

public slots:
    Q_SCRIPTABLE void Inicializar(const QString& strCadenaConexion);

private:
    void ResponderCuandoSeVea(const QDBusMessage& objLlamada);

    clsAplicacion mobjAplicacion;
    ReferenciaObjeto mudtEjercicio;
    bool mblnEnCurso = false;
};

// Verdadero cuando la ventana principal del programa existe.
bool HayVentanaPrincipal();
