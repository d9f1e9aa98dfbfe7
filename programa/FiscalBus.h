#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <memory>

class clsFiscal;

// La clase FISCORA.clsFiscal en el bus, con las operaciones públicas de clsFiscal
// y sus mismos nombres. GenerarModelo y MantenimientoDeclaraciones usan cada vez un
// clsFiscal nuevo, como la ventana principal; las demás operaciones trabajan sobre
// el de la operación abierta y sin ella se rechazan.
class clsFiscalBus : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "FISCORA.clsFiscal")
    Q_PROPERTY(QString mstrUOS READ LeerUOS WRITE EstablecerUOS)

public:
    explicit clsFiscalBus(QObject* parent = nullptr);
    ~clsFiscalBus() override;

    QString LeerUOS() const;
    void EstablecerUOS(const QString& strUOS);

public slots:
    Q_SCRIPTABLE void GenerarModelo(const QString& strModelo, const QString& strEjercicio);
    Q_SCRIPTABLE bool ValidarDatosPresentador();
    Q_SCRIPTABLE bool ObtenerFichero();
    Q_SCRIPTABLE void MantenimientoDeclaraciones();
    Q_SCRIPTABLE void ModificarDeclaracion();
    Q_SCRIPTABLE void GrabarModificacion(bool blnEliminar);
    Q_SCRIPTABLE void Imprimir();
    Q_SCRIPTABLE void ImprimirGeneracion();

private:
    bool PuedeEmpezar();
    bool Ocupado();
    clsFiscal* Abierto();

    std::unique_ptr<clsFiscal> mobjFiscal; // el de la última operación
    bool mblnAbierta = false;
    QString mstrUOS;
};
