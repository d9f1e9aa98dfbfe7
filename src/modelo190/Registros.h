#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

// Campo de texto de ancho fijo: lo que se le asigna se corta por la derecha si
// es más largo y se rellena con blancos por la derecha si es más corto.
template <int N>
class CampoFijo {
public:
    static constexpr int Longitud = N;

    CampoFijo() { marrDatos.fill(u' '); }
    CampoFijo(QStringView strValor) { Asignar(strValor); }
    CampoFijo(const QString& strValor) { Asignar(strValor); }
    CampoFijo(const char* strValor) { Asignar(QString::fromUtf8(strValor)); }

    CampoFijo& operator=(QStringView strValor) { Asignar(strValor); return *this; }
    CampoFijo& operator=(const QString& strValor) { Asignar(strValor); return *this; }
    CampoFijo& operator=(const char* strValor) { Asignar(QString::fromUtf8(strValor)); return *this; }

    QStringView Vista() const { return QStringView(marrDatos.data(), N); }
    QString Texto() const { return Vista().toString(); }
    const QChar* Datos() const { return reinterpret_cast<const QChar*>(marrDatos.data()); }

private:
    void Asignar(QStringView strValor)
    {
        const qsizetype intCopiar = qMin<qsizetype>(strValor.size(), N);
        for (qsizetype i = 0; i < intCopiar; ++i)
            marrDatos[i] = strValor[i].unicode();
        for (qsizetype i = intCopiar; i < N; ++i)
            marrDatos[i] = u' ';
    }

    std::array<char16_t, N> marrDatos;
};

// Datos del declarante ya formateados para el fichero (los deja así la
// preparación de la generación con FormatearCampo).
struct RegistroDeclarante {
    CampoFijo<9> strNIF;
    CampoFijo<40> strNombre;
    CampoFijo<1> strSoporte;
    CampoFijo<9> strTelefono;
    CampoFijo<40> strContacto;
    CampoFijo<13> strNumeroJustificante;
    CampoFijo<1> strComplementaria;
    CampoFijo<1> strSustitutiva;
    CampoFijo<13> strJustificanteAnterior;
    CampoFijo<9> strNumeroPercepciones;
    CampoFijo<15> strImportePercepciones;
    CampoFijo<15> strImporteRetenciones;
};

// Un perceptor. Los importes van en céntimos exactos; el registro los escribe
// con la misma regla que el texto "1234,56" que los representa.
struct RegistroPerceptor {
    CampoFijo<9> strNIF;
    CampoFijo<40> strNombre;
    CampoFijo<2> strProvincia;
    CampoFijo<1> strClave;
    CampoFijo<2> strSubclave;
    CampoFijo<1> strSigno;
    qint64 curPercepcionIntegra = 0;
    qint64 curRetenido = 0;
};

// Registro de tipo 1, de 500 caracteres y sin fin de línea. El ejercicio ocupa
// cuatro posiciones (cortado o rellenado con blancos como cualquier campo fijo).
QString ConstruirRegistroDeclarante(const RegistroDeclarante& udtDeclarante,
                                    const QString& strEjercicio);

// Registro de tipo 2 del perceptor, de 500 caracteres y sin fin de línea.
// Un importe de más de trece cifras en céntimos lanza
// clsError(NumeroError::ArgumentoNoValido), como FormatearCampo.
QString ConstruirRegistroPerceptor(const RegistroDeclarante& udtDeclarante,
                                   const RegistroPerceptor& udtPerceptor,
                                   const QString& strEjercicio);

// Un perceptor a partir de una fila de la extracción: los nueve últimos
// caracteres del NIF, el nombre por QuitarAcentos, la provincia de las dos
// primeras cifras del municipio, "N" de signo si el íntegro es negativo. Cada
// importe queda como el valor de su texto "1234,56" cortado a trece caracteres.
RegistroPerceptor CrearRegistroPerceptor(const QString& strNifProveedor,
                                         const QString& strDenominacion,
                                         const QString& strMunicipio, const QString& strClave,
                                         const QString& strSubclave, qint64 curIntegraCentimos,
                                         qint64 curRetenidoCentimos);
