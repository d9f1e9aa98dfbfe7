#include "modelo190/Registros.h"

#include "modelo190/Formato.h"
#include "modelo190/Importe.h"
#include "plataforma/Error.h"
#include "plataforma/Windows1252.h"

namespace {

constexpr int intLongitudRegistro = 500;

// Todo lo que el registro de perceptor lleva fijo: ceros salvo los blancos de
// las posiciones 27-35, 108, 158-166, 169, 255, 282 y 322-500 (contadas desde 1).
constexpr std::array<char16_t, intLongitudRegistro> PlantillaPerceptor()
{
    std::array<char16_t, intLongitudRegistro> arrPlantilla{};
    for (int intPosicion = 1; intPosicion <= intLongitudRegistro; ++intPosicion) {
        const bool blnBlanco = (intPosicion >= 27 && intPosicion <= 35) || intPosicion == 108 || (intPosicion >= 158 && intPosicion <= 166)
                               || intPosicion == 169 || intPosicion == 255 || intPosicion == 282
                               || intPosicion >= 322;
        arrPlantilla[intPosicion - 1] = blnBlanco ? u' ' : u'0';
    }
    arrPlantilla[0] = u'2';
    arrPlantilla[1] = u'1';
    arrPlantilla[2] = u'9';
    arrPlantilla[3] = u'0';
    return arrPlantilla;
}
constexpr std::array<char16_t, intLongitudRegistro> garrPlantillaPerceptor = PlantillaPerceptor();

// Copia el texto en la posición (desde 1), tal cual.
void Copiar(QChar* chrRegistro, int intPosicion, QStringView strValor)
{
    std::copy(strValor.begin(), strValor.end(), chrRegistro + intPosicion - 1);
}

// Copia un campo ya de su ancho pasándolo a mayúsculas: lo que hace
// FormatearCampo "AD"/"AI" con un valor que ya llena el campo.
void CopiarMayusculas(QChar* chrRegistro, int intPosicion, QStringView strValor)
{
    QChar* chrDestino = chrRegistro + intPosicion - 1;
    for (const QChar chrCaracter : strValor)
        *chrDestino++ = Plataforma::MayusculaWindows1252(chrCaracter);
}

// Un importe por "###########0.00" y FormatearCampo "N", 13, "0": la coma se va,
// el signo menos (si lo hay) se queda y se rellena con ceros por la izquierda.
void CopiarImporte(QChar* chrRegistro, int intPosicion, bool blnNegativo, quint64 intMagnitud)
{
    constexpr int intAncho = 13;
    char16_t arrCifras[24];
    int intCifras = 0;
    do {
        arrCifras[intCifras++] = char16_t(u'0' + intMagnitud % 10);
        intMagnitud /= 10;
    } while (intMagnitud != 0 || intCifras < 3);
    if (intCifras + (blnNegativo ? 1 : 0) > intAncho)
        throw clsError(NumeroError::ArgumentoNoValido,
                       QStringLiteral("Llamada a procedimiento o argumento no válido"));
    QChar* chrDestino = chrRegistro + intPosicion - 1 + intAncho;
    for (int j = 0; j < intCifras; ++j)
        *--chrDestino = QChar(arrCifras[j]);
    if (blnNegativo)
        *--chrDestino = QLatin1Char('-');
    // Las posiciones que quedan a la izquierda ya son ceros de la plantilla.
}

quint64 Magnitud(qint64 curCentimos)
{
    return curCentimos < 0 ? 0 - quint64(curCentimos) : quint64(curCentimos);
}

// El valor del importe escrito como texto "1234,56" y cortado a trece caracteres.
qint64 CortarImporte(qint64 curCentimos)
{
    constexpr qint64 curMaximoSinCorte = Q_INT64_C(100000000000); // 10^11 céntimos
    if (curCentimos > -curMaximoSinCorte && curCentimos < curMaximoSinCorte)
        return curCentimos;
    const QString strTexto = TextoImporte(curCentimos);
    if (strTexto.size() <= 13)
        return curCentimos;
    return CentimosDesdeTexto(strTexto.left(13));
}

} // namespace

QString ConstruirRegistroDeclarante(const RegistroDeclarante& udtDeclarante,
                                    const QString& strEjercicio)
{
    using Principal::FormatearCampo;
    const QString strN = QStringLiteral("N");
    const QString strF = QStringLiteral("F");
    const QString strCero = QStringLiteral("0");
    QString strRegistro;
    strRegistro.reserve(intLongitudRegistro);
    strRegistro += QLatin1String("1190");
    strRegistro += CampoFijo<4>(strEjercicio).Vista();
    strRegistro += udtDeclarante.strNIF.Vista();
    strRegistro += udtDeclarante.strNombre.Vista();
    strRegistro += udtDeclarante.strSoporte.Vista();
    strRegistro += udtDeclarante.strTelefono.Vista();
    strRegistro += udtDeclarante.strContacto.Vista();
    strRegistro += udtDeclarante.strNumeroJustificante.Vista();
    strRegistro += udtDeclarante.strComplementaria.Vista();
    strRegistro += udtDeclarante.strSustitutiva.Vista();
    strRegistro += udtDeclarante.strJustificanteAnterior.Vista();
    strRegistro += udtDeclarante.strNumeroPercepciones.Vista();
    strRegistro += QLatin1Char(' ');
    strRegistro += FormatearCampo(strN, udtDeclarante.strImportePercepciones.Texto(), 15, strCero, strF);
    strRegistro += FormatearCampo(strN, udtDeclarante.strImporteRetenciones.Texto(), 15, strCero, strF);
    strRegistro += QString(312 + 13, QLatin1Char(' '));
    return strRegistro;
}

QString ConstruirRegistroPerceptor(const RegistroDeclarante& udtDeclarante,
                                   const RegistroPerceptor& udtPerceptor,
                                   const QString& strEjercicio)
{
    QString strRegistro(reinterpret_cast<const QChar*>(garrPlantillaPerceptor.data()),
                        intLongitudRegistro);
    QChar* chrRegistro = strRegistro.data();
    Copiar(chrRegistro, 5, CampoFijo<4>(strEjercicio).Vista());
    CopiarMayusculas(chrRegistro, 9, udtDeclarante.strNIF.Vista());
    CopiarMayusculas(chrRegistro, 18, udtPerceptor.strNIF.Vista());
    CopiarMayusculas(chrRegistro, 36, udtPerceptor.strNombre.Vista());
    Copiar(chrRegistro, 76, udtPerceptor.strProvincia.Vista());
    Copiar(chrRegistro, 78, udtPerceptor.strClave.Vista());
    Copiar(chrRegistro, 79, udtPerceptor.strSubclave.Vista());
    CopiarMayusculas(chrRegistro, 81, udtPerceptor.strSigno.Vista());
    // El signo del íntegro va sólo en la posición 81.
    CopiarImporte(chrRegistro, 82, false, Magnitud(udtPerceptor.curPercepcionIntegra));
    CopiarImporte(chrRegistro, 95, udtPerceptor.curRetenido < 0, Magnitud(udtPerceptor.curRetenido));
    return strRegistro;
}

RegistroPerceptor CrearRegistroPerceptor(const QString& strNifProveedor,
                                         const QString& strDenominacion,
                                         const QString& strMunicipio, const QString& strClave,
                                         const QString& strSubclave, qint64 curIntegraCentimos,
                                         qint64 curRetenidoCentimos)
{
    RegistroPerceptor udtPerceptor;
    udtPerceptor.strNIF = QStringView(strNifProveedor).right(9);
    udtPerceptor.strNombre = Principal::QuitarAcentos(strDenominacion);
    udtPerceptor.strProvincia = QStringView(strMunicipio).left(2);
    udtPerceptor.strClave = QStringView(strClave).left(1);
    udtPerceptor.strSubclave = QStringView(strSubclave).left(2);
    udtPerceptor.strSigno = curIntegraCentimos < 0 ? u"N" : u" ";
    udtPerceptor.curPercepcionIntegra = CortarImporte(curIntegraCentimos);
    udtPerceptor.curRetenido = CortarImporte(curRetenidoCentimos);
    return udtPerceptor;
}
