#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Lectura hacia delante de las filas de una consulta larga, sin guardarlas: cada
// valor se da como los bytes UTF-8 de su texto, sin pasar por QVariant. La abre
// clsConexion::AbrirLectura.
namespace Datos {

// El texto de un valor leído, como lo da la SQLite a Qt: lo que no es UTF-8 válido
// (bytes de otra codificación guardados tal cual) se lee con las reglas de SQLite,
// que dejan, por ejemplo, un byte 0xBA suelto como «º», y no como un carácter perdido.
QString TextoUtf8(QByteArrayView bytTexto);

class clsLectorFilas {
public:
    virtual ~clsLectorFilas() = default;

    // Pasa a la fila siguiente (la primera, la primera vez); falso al acabar.
    // Lanza clsError si la lectura falla, también a mitad.
    virtual bool Siguiente() = 0;
    // La posición de una columna por su nombre, sin distinguir mayúsculas; clsError si no está.
    virtual int Columna(const QString& strNombre) const = 0;
    virtual int Columnas() const = 0;
    // El texto UTF-8 del valor en la fila actual, válido hasta el Siguiente siguiente;
    // nulo (isNull) si el valor es NULL.
    virtual QByteArrayView Texto(int intColumna) const = 0;
    // Verdadero si se puede leer desde otro hilo que el que la abrió (la base
    // incrustada); las consultas de Qt SQL sólo se leen en el suyo.
    virtual bool LeeEnOtroHilo() const = 0;
    virtual void Cerrar() = 0;
};

// Filas leídas de una vez, con sus valores seguidos en un solo búfer.
class clsLoteFilas {
public:
    int Filas() const { return mintFilas; }
    // Nulo (isNull) si el valor era NULL.
    QByteArrayView Texto(int intFila, int intColumna) const;

private:
    friend class clsLecturaPorLotes;
    void Vaciar(int intColumnas);
    void Anadir(const clsLectorFilas& objLector);

    int mintColumnas = 0;
    int mintFilas = 0;
    QByteArray mbytDatos;
    std::vector<qsizetype> mcolInicios; // por fila y columna; -1 si era NULL
    std::vector<qsizetype> mcolLongitudes;
};

// Lee un lector por lotes. Si el lector se puede leer en otro hilo, un hilo propio
// lo lee mientras quien lo usa trabaja con el lote anterior (con una cola de pocos
// lotes: la memoria no crece con las filas); si no, cada lote se lee al pedirlo.
// Los errores de la lectura llegan, como clsError, a quien pide el lote.
class clsLecturaPorLotes {
public:
    explicit clsLecturaPorLotes(std::unique_ptr<clsLectorFilas> objLector, int intFilasPorLote = 2048);
    // Si quien usa la lectura la deja a medias, el hilo para y el lector se cierra.
    ~clsLecturaPorLotes();
    clsLecturaPorLotes(const clsLecturaPorLotes&) = delete;
    clsLecturaPorLotes& operator=(const clsLecturaPorLotes&) = delete;

    const clsLectorFilas& Lector() const { return *mobjLector; }
    // El lote siguiente en objLote; falso al acabar. Mientras espera llama cada poco
    // a fnEsperando (para atender la pantalla).
    bool Siguiente(clsLoteFilas& objLote, const std::function<void()>& fnEsperando = {});

private:
    void Leer();
    bool LlenarLote(clsLoteFilas& objLote);

    std::unique_ptr<clsLectorFilas> mobjLector;
    const int mintFilasPorLote;
    const int mintColumnas;
    bool mblnEnHilo = false;
    bool mblnAcabada = false;

    std::mutex mobjCerrojo;
    std::condition_variable mobjHayLote;
    std::condition_variable mobjHaySitio;
    std::deque<clsLoteFilas> mcolLotes;
    bool mblnFin = false;     // el hilo ha leído la última fila
    bool mblnParar = false;   // quien usa la lectura ya no quiere más
    std::exception_ptr mobjError;
    std::thread mobjHilo;
};

} // namespace Datos
