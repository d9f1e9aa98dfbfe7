#pragma once

#include <QString>

#include <exception>

// Error de ejecución del programa: un número y una descripción, como los que
// muestran los mensajes ("texto fijo", CR, número, blanco, descripción).
// Cada operación lo captura en su manejador y lo presenta al usuario.
class clsError : public std::exception {
public:
    clsError(long lngNumero, QString strDescripcion)
        : mlngNumero(lngNumero), mstrDescripcion(std::move(strDescripcion)),
          mbytDescripcion(mstrDescripcion.toUtf8()) {}

    long Numero() const noexcept { return mlngNumero; }
    const QString& Descripcion() const noexcept { return mstrDescripcion; }
    const char* what() const noexcept override { return mbytDescripcion.constData(); }

private:
    long mlngNumero;
    QString mstrDescripcion;
    QByteArray mbytDescripcion;
};

// Números de error propios, en la misma numeración que los de ejecución.
namespace NumeroError {
inline constexpr long ArgumentoNoValido = 5;       // llamada o argumento no válido
inline constexpr long Desbordamiento = 6;          // desbordamiento
inline constexpr long SubindiceFueraDeRango = 9;   // elemento inexistente
inline constexpr long TiposNoCoinciden = 13;       // conversión imposible
inline constexpr long ObjetoNoAdmiteMiembro = 438; // el objeto no tiene ese miembro
inline constexpr long ErrorAutomatizacion = 440;   // el objeto falló al atender la llamada
inline constexpr long ErrorBaseDatos = 40002;      // error del origen de datos
inline constexpr long ObjetoNoEstablecido = 91;    // referencia vacía
}
