#include "modelo190/clsFiscal.h"

#include "aplicacion/Principal.h"
#include "datos/TraductorSql.h"
#include "modelo190/Comprobacion190.h"
#include "modelo190/Formato.h"
#include "modelo190/Importe.h"
#include "modelo190/frmIdentificacionRCP.h"
#include "modelo190/frmPresentador.h"
#include "plataforma/Error.h"
#include "plataforma/FlujoTexto.h"
#include "plataforma/Interfaz.h"
#include "plataforma/ListasArchivos.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>
#include <memory>

using namespace Plataforma;
using Datos::Literal;

namespace {

const QString TituloAplicacion = QStringLiteral("Fiscora");

bool EsErrorDeFichero(long lngNumero)
{
    return (lngNumero >= 55 && lngNumero <= 76) || lngNumero == ErrorFichero::Escritura;
}

} // namespace

QString clsFiscal::TextoAlmacenarEnBD() const
{
    return mfrmPresentador ? mfrmPresentador->cboAlmacenarenBD->currentText() : QString();
}

QString clsFiscal::SentenciaPerceptores() const
{
    using namespace Principal;
    return QStringLiteral("EXEC sp_ExtraccionDatosFiscales '") + Literal(gstrModelo) + QStringLiteral("', '")
           + Literal(gstrEjercicio) + QStringLiteral("', '0', '") + mstrUOS + QStringLiteral("', '") + mstrTiposPago
           + QStringLiteral("', '', '', '', '', '', ' ") + Literal(mstrTipoDeclaracion) + QStringLiteral("', '', '', '")
           + Literal(gstrCodigoUsuario) + QStringLiteral("'");
}

QString clsFiscal::SentenciaAlmacenar(const QString& strAlmacenar) const
{
    using namespace Principal;
    QString strTipo = QStringLiteral("''");
    if (mudtDeclarante.strComplementaria.Vista() == QLatin1String("C"))
        strTipo = QStringLiteral("'C'");
    else if (mudtDeclarante.strSustitutiva.Vista() == QLatin1String("S"))
        strTipo = QStringLiteral("'S'");
    const QString strAnterior = mudtDeclarante.strJustificanteAnterior.Texto();
    bool blnNumero = false;
    const qint64 lngAnterior = strAnterior.trimmed().toLongLong(&blnNumero);
    const QString strParametroAnterior = (blnNumero && lngAnterior == 0) ? QString() : strAnterior;
    return QStringLiteral("EXEC sp_ExtraccionDatosFiscales '") + Literal(gstrModelo) + QStringLiteral("', '")
           + Literal(gstrEjercicio) + QStringLiteral("', '2', '") + mstrUOS + QStringLiteral("', '") + mstrTiposPago
           + QStringLiteral("', '") + Literal(mudtDeclarante.strNIF.Texto()) + QStringLiteral("', '")
           + Literal(mudtDeclarante.strNombre.Texto()) + QStringLiteral("', '")
           + Literal(mudtDeclarante.strContacto.Texto()) + QStringLiteral("', '")
           + Literal(mudtDeclarante.strTelefono.Texto()) + QStringLiteral("', '")
           + Literal(mudtDeclarante.strSoporte.Texto()) + QStringLiteral("', ") + strTipo + QStringLiteral(", '")
           + Literal(strParametroAnterior) + QStringLiteral("', '") + Literal(strAlmacenar.left(1))
           + QStringLiteral("', '") + Literal(gstrCodigoUsuario) + QStringLiteral("'");
}

bool clsFiscal::ObtenerFichero()
{
    using namespace Principal;
    const QString strAlmacenar = TextoAlmacenarEnBD();
    if (strAlmacenar.isEmpty()) {
        Interfaz().Mensaje(QStringLiteral("Debe indicar si se almacenará en la base de datos"), enuBotones::Aceptar,
                           enuIcono::Informacion, QStringLiteral(" "));
        return false;
    }

    const QString strRuta = SeleccionarRutaFichero(gstrModelo + gstrEjercicio.right(2) + QStringLiteral(".TXT"), true);
    // Salga como salga, el diálogo vuelve a responder.
    const std::unique_ptr<void, std::function<void(void*)>> objRestaurar(
        this, [this](void*) { MostrarProgreso(QString(), 0, 0); });
    try {
        if (strRuta.isEmpty()) {
            Interfaz().PunteroNormal();
            return false;
        }
        // La disquetera, si la hay, pide su disco como la unidad A: de siempre.
        const QString strDisquete = PuntoMontajeDisquete();
        if (!strDisquete.isEmpty() && strRuta.startsWith(strDisquete + QLatin1Char('/'))
            && Interfaz().Mensaje(
                   QStringLiteral("Introduzca un disco vacío y formateado en la unidad A: y pulse ACEPTAR para continuar."),
                   enuBotones::AceptarCancelar, enuIcono::Informacion, TituloAplicacion)
                   == enuRespuesta::Cancelar)
            return false;

        if (QFileInfo::exists(strRuta) && !QFile::remove(strRuta))
            throw clsError(ErrorFichero::PermisoDenegado, QStringLiteral("Permiso denegado"));

        Comprobacion190::Resumen udtComprobacion;
        if (!EscribirFicheroDesdeBase(strRuta, udtComprobacion))
            return false;

        QString strMensaje;
        if (strAlmacenar == QLatin1String("SI") && AlmacenarDeclaracion())
            strMensaje = QStringLiteral("Se almacenó en base de datos\r");
        strMensaje += QStringLiteral("El fichero se almacenó en la ruta\r") + strRuta;
        strMensaje += LineaComprobacion(udtComprobacion, strRuta);
        Interfaz().PunteroNormal();
        Interfaz().Mensaje(strMensaje, enuBotones::Aceptar, enuIcono::Informacion, QStringLiteral(" "));
        return true;
    } catch (const clsError& objError) {
        Interfaz().PunteroNormal();
        const QString strTexto = EsErrorDeFichero(objError.Numero())
                                     ? objError.Descripcion() + QStringLiteral("\rNo se pudo grabar el fichero")
                                     : QStringLiteral("No se pudo grabar el fichero");
        Interfaz().Mensaje(strTexto, enuBotones::Aceptar, enuIcono::Critico, TituloAplicacion);
        return false;
    }
}

QString clsFiscal::LineaComprobacion(const Comprobacion190::Resumen& udtComprobacion, const QString& strRuta)
{
    if (udtComprobacion.lngErrores == 0 && udtComprobacion.lngAvisos == 0)
        return {};
    return QStringLiteral("\rAtención: la comprobación del fichero ha encontrado %1; para verlos: %2")
        .arg(Comprobacion190::TextoCuenta(udtComprobacion.lngErrores, udtComprobacion.lngAvisos),
             Comprobacion190::OrdenComprobar(strRuta));
}

namespace {

// Un fallo al leer los perceptores, para separarlo de los fallos al escribir.
struct ErrorDeCarga {
    clsError objError;
};

QString TextoFila(const Datos::clsLoteFilas& objLote, int intFila, int intColumna)
{
    const QByteArrayView bytValor = objLote.Texto(intFila, intColumna);
    if (bytValor.isNull())
        throw clsError(94, QStringLiteral("Uso no válido de Null"));
    return Datos::TextoUtf8(bytValor);
}

// Los céntimos del importe decimal de la fila. Lo normal, "-1234.56" (dos decimales
// exactos), se lee directamente; cualquier otra forma, con CentimosDesdeTexto.
qint64 CentimosFila(const Datos::clsLoteFilas& objLote, int intFila, int intColumna)
{
    const QByteArrayView bytValor = objLote.Texto(intFila, intColumna);
    if (bytValor.isNull())
        throw clsError(94, QStringLiteral("Uso no válido de Null"));
    const char* chr = bytValor.data();
    const qsizetype intLongitud = bytValor.size();
    const bool blnNegativo = intLongitud > 0 && chr[0] == '-';
    const qsizetype intEnteros = intLongitud - 3 - (blnNegativo ? 1 : 0);
    if (intEnteros >= 1 && intEnteros <= 15 && chr[intLongitud - 3] == '.') {
        qint64 lngCentimos = 0;
        bool blnCifras = true;
        for (qsizetype i = blnNegativo ? 1 : 0; i < intLongitud && blnCifras; ++i) {
            if (i == intLongitud - 3)
                continue;
            blnCifras = chr[i] >= '0' && chr[i] <= '9';
            lngCentimos = lngCentimos * 10 + (chr[i] - '0');
        }
        if (blnCifras)
            return blnNegativo ? -lngCentimos : lngCentimos;
    }
    return CentimosDesdeTexto(QString::fromUtf8(bytValor));
}

} // namespace

bool clsFiscal::EscribirFicheroDesdeBase(const QString& strRuta, Comprobacion190::Resumen& udtComprobacion)
{
    Interfaz().PunteroEspera();
    QElapsedTimer objReloj;
    objReloj.start();
    const auto fnEsperando = [&] {
        if (objReloj.elapsed() > gintEsperaProgresoMs)
            MostrarProgreso(QStringLiteral("Leyendo"), 0, 0);
    };
    bool blnNumero = false;
    const qint64 lngTotal = mudtDeclarante.strNumeroPercepciones.Texto().toLongLong(&blnNumero);
    try {
        std::unique_ptr<Datos::clsLecturaPorLotes> objLectura;
        std::array<int, 7> arrColumnas{};
        Datos::clsLoteFilas objLote;
        const auto fnLeer = [&] {
            try {
                return objLectura->Siguiente(objLote, fnEsperando);
            } catch (const clsError& objError) {
                throw ErrorDeCarga{objError};
            }
        };
        try {
            auto objLector = Principal::grdoConexion->AbrirLectura(SentenciaPerceptores());
            int i = 0;
            for (const char* strColumna : {"strnifProveedor", "strDenominacion", "strMunicipio", "strClave",
                                           "strSubclave", "curPercepcion_Integra", "curRetenido"})
                arrColumnas[std::size_t(i++)] = objLector->Columna(QLatin1String(strColumna));
            objLectura = std::make_unique<Datos::clsLecturaPorLotes>(std::move(objLector));
        } catch (const clsError& objError) {
            throw ErrorDeCarga{objError};
        }
        if (!fnLeer()) {
            objLectura.reset();
            MostrarProgreso(QString(), 0, 0);
            Interfaz().PunteroNormal();
            Interfaz().Mensaje(QStringLiteral("No existen datos     "), enuBotones::Aceptar, enuIcono::Informacion,
                               QStringLiteral("Modelo 190"));
            return false;
        }

        // Hay perceptores: cada registro se escribe según llega. Si algo falla, el
        // temporal se borra (clsFlujoTexto) y la lectura se para (clsLecturaPorLotes).
        clsFlujoTexto objFlujo(strRuta);
        Comprobacion190::clsComprobador objComprobador({});
        const auto fnEscribir = [&](const QString& strRegistro) {
            objFlujo.EscribirLinea(strRegistro);
            objComprobador.Anadir(objFlujo.UltimaLinea().constData(), objFlujo.UltimaLinea().size());
        };
        fnEscribir(GenerarRegistroDeclarante());
        qint64 lngEscritos = 0;
        do {
            for (int intFila = 0; intFila < objLote.Filas(); ++intFila) {
                RegistroPerceptor udtPerceptor;
                try {
                    udtPerceptor = CrearRegistroPerceptor(
                        TextoFila(objLote, intFila, arrColumnas[0]), TextoFila(objLote, intFila, arrColumnas[1]),
                        TextoFila(objLote, intFila, arrColumnas[2]), TextoFila(objLote, intFila, arrColumnas[3]),
                        TextoFila(objLote, intFila, arrColumnas[4]), CentimosFila(objLote, intFila, arrColumnas[5]),
                        CentimosFila(objLote, intFila, arrColumnas[6]));
                } catch (const clsError& objError) {
                    throw ErrorDeCarga{objError};
                }
                fnEscribir(ConstruirRegistroPerceptor(mudtDeclarante, udtPerceptor, Principal::gstrEjercicio));
                ++lngEscritos;
                if ((lngEscritos & 0x3FFF) == 0 && objReloj.elapsed() > gintEsperaProgresoMs)
                    MostrarProgreso(QStringLiteral("Escribiendo"), lngEscritos,
                                    blnNumero && lngTotal >= lngEscritos ? lngTotal : 0);
            }
        } while (fnLeer());
        objFlujo.Guardar();
        objComprobador.Terminar();
        udtComprobacion = {objComprobador.Registros(), objComprobador.Errores(), objComprobador.Avisos()};
        MostrarProgreso(QString(), 0, 0);
        return true;
    } catch (const ErrorDeCarga&) {
        MostrarProgreso(QString(), 0, 0);
        Interfaz().PunteroNormal();
        Interfaz().Mensaje(QStringLiteral("Se produjo un error al obtener datos de los perceptores"), enuBotones::Aceptar,
                           enuIcono::Critico, QString());
        return false;
    }
}

bool clsFiscal::AlmacenarDeclaracion()
{
    auto rdoResultado = Principal::grdoConexion->AbrirResultado(SentenciaAlmacenar(TextoAlmacenarEnBD()),
                                                                Datos::enuTipoResultado::Conjunto);
    bool blnResultado = true;
    // El resultado puede llegar como entero o como decimal ("-1.00").
    if (rdoResultado->Campo(QStringLiteral("resultado")).toString().trimmed().toDouble() == -1.0) {
        Interfaz().Mensaje(QStringLiteral("se produjo un error"), enuBotones::Aceptar, enuIcono::Ninguno,
                           TituloAplicacion);
        blnResultado = false;
    }
    rdoResultado->Cerrar();
    return blnResultado;
}

void clsFiscal::MostrarProgreso(const QString& strFase, qint64 lngHechos, qint64 lngTotal)
{
    if (mfrmPresentador)
        mfrmPresentador->MostrarProgreso(strFase, lngHechos, lngTotal);
    if (!strFase.isEmpty())
        Interfaz().ProcesarEventos();
}
