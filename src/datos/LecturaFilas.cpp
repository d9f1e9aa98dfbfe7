#include "datos/LecturaFilas.h"

#include "plataforma/Error.h"

#include <chrono>

namespace Datos {

namespace {
// Lotes leídos y aún no usados, como mucho: con 2.048 filas, unos cientos de KiB.
constexpr std::size_t LotesEnCola = 4;

// Antes de la primera fila: SQLite está compilado para x86-64 básico y, si el hilo
// llega con la mitad alta de los registros vectoriales sucia (la dejan así algunas
// rutinas AVX al arrancar Qt), cada instrucción SSE paga una transición de estado y
// la lectura va bastante más lenta. vzeroupper la limpia; sólo existe con AVX.
void LimpiarEstadoVectorial()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx"))
        __asm__ volatile("vzeroupper" ::: "memory");
#endif
}
// Lo que vale el primer byte de una secuencia de varios según las reglas de SQLite
// (sus bits de dato), de 0xC0 a 0xFF.
constexpr unsigned char DatosPrimerByte[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
};

// Como pasa SQLite un texto UTF-8 cualquiera a UTF-16 (sqlite3_column_text16, lo que
// lee Qt): un byte por debajo de 0xC0 vale su código; uno desde 0xC0 se lleva todos los
// bytes de continuación que le sigan; lo que resulta fuera de lugar es U+FFFD.
QString TextoComoSqlite(QByteArrayView bytTexto)
{
    QString strTexto;
    strTexto.reserve(bytTexto.size());
    const auto* chr = reinterpret_cast<const unsigned char*>(bytTexto.data());
    const auto* chrFin = chr + bytTexto.size();
    while (chr < chrFin) {
        char32_t intCodigo = *chr++;
        if (intCodigo >= 0xC0) {
            intCodigo = DatosPrimerByte[intCodigo - 0xC0];
            while (chr < chrFin && (*chr & 0xC0) == 0x80)
                intCodigo = (intCodigo << 6) + (0x3F & *chr++);
            if (intCodigo < 0x80 || (intCodigo & 0xFFFFF800) == 0xD800 || (intCodigo & 0xFFFFFFFE) == 0xFFFE)
                intCodigo = 0xFFFD;
        }
        if (intCodigo <= 0xFFFF) {
            strTexto.append(QChar(char16_t(intCodigo)));
        } else {
            // El par sustituto, con las mismas cuentas que SQLite también pasado
            // U+10FFFF, donde da un carácter que no es el que se quiso escribir.
            const char32_t intResto = intCodigo - 0x10000;
            const auto intAlto = char16_t(((0xD8 + ((intResto >> 18) & 0x03)) << 8)
                                          | (((intCodigo >> 10) & 0x3F) + ((intResto >> 10) & 0xC0)));
            const auto intBajo = char16_t(((0xDC + ((intCodigo >> 8) & 0x03)) << 8) | (intCodigo & 0xFF));
            strTexto.append(QChar(intAlto));
            strTexto.append(QChar(intBajo));
        }
    }
    return strTexto;
}
} // namespace

QString TextoUtf8(QByteArrayView bytTexto)
{
    QString strTexto = QString::fromUtf8(bytTexto);
    // Lo corriente es UTF-8 válido; sólo si algo no lo es se mira byte a byte.
    if (strTexto.contains(QChar(QChar::ReplacementCharacter)))
        return TextoComoSqlite(bytTexto);
    return strTexto;
}

QByteArrayView clsLoteFilas::Texto(int intFila, int intColumna) const
{
    const std::size_t intPosicion = std::size_t(intFila) * std::size_t(mintColumnas) + std::size_t(intColumna);
    const qsizetype intInicio = mcolInicios[intPosicion];
    if (intInicio < 0)
        return QByteArrayView();
    // Una vista vacía pero no nula para el texto vacío.
    return QByteArrayView(mbytDatos.constData() + intInicio, mcolLongitudes[intPosicion]);
}

void clsLoteFilas::Vaciar(int intColumnas)
{
    mintColumnas = intColumnas;
    mintFilas = 0;
    mbytDatos.resize(0);
    mcolInicios.clear();
    mcolLongitudes.clear();
}

void clsLoteFilas::Anadir(const clsLectorFilas& objLector)
{
    for (int i = 0; i < mintColumnas; ++i) {
        const QByteArrayView bytValor = objLector.Texto(i);
        if (bytValor.isNull()) {
            mcolInicios.push_back(-1);
            mcolLongitudes.push_back(0);
        } else {
            mcolInicios.push_back(mbytDatos.size());
            mcolLongitudes.push_back(bytValor.size());
            mbytDatos.append(bytValor.data(), bytValor.size());
        }
    }
    ++mintFilas;
}

clsLecturaPorLotes::clsLecturaPorLotes(std::unique_ptr<clsLectorFilas> objLector, int intFilasPorLote)
    : mobjLector(std::move(objLector)), mintFilasPorLote(intFilasPorLote), mintColumnas(mobjLector->Columnas())
{
    mblnEnHilo = mobjLector->LeeEnOtroHilo();
    if (mblnEnHilo)
        mobjHilo = std::thread([this] { Leer(); });
}

clsLecturaPorLotes::~clsLecturaPorLotes()
{
    if (mobjHilo.joinable()) {
        {
            const std::lock_guard objBloqueo(mobjCerrojo);
            mblnParar = true;
        }
        mobjHaySitio.notify_all();
        mobjHilo.join();
    }
    try {
        mobjLector->Cerrar();
    } catch (const clsError&) {
        // Dejada a medias: ya se ha avisado del error que la dejó así.
    }
}

bool clsLecturaPorLotes::LlenarLote(clsLoteFilas& objLote)
{
    objLote.Vaciar(mintColumnas);
    while (objLote.Filas() < mintFilasPorLote) {
        if (!mobjLector->Siguiente())
            return false;
        objLote.Anadir(*mobjLector);
    }
    return true;
}

void clsLecturaPorLotes::Leer()
{
    LimpiarEstadoVectorial();
    try {
        for (;;) {
            clsLoteFilas objLote;
            const bool blnQuedan = LlenarLote(objLote);
            std::unique_lock objBloqueo(mobjCerrojo);
            mobjHaySitio.wait(objBloqueo, [this] { return mblnParar || mcolLotes.size() < LotesEnCola; });
            if (mblnParar)
                return;
            if (objLote.Filas() > 0)
                mcolLotes.push_back(std::move(objLote));
            mblnFin = !blnQuedan;
            objBloqueo.unlock();
            mobjHayLote.notify_one();
            if (!blnQuedan)
                return;
        }
    } catch (...) {
        const std::lock_guard objBloqueo(mobjCerrojo);
        mobjError = std::current_exception();
        mblnFin = true;
    }
    mobjHayLote.notify_one();
}

bool clsLecturaPorLotes::Siguiente(clsLoteFilas& objLote, const std::function<void()>& fnEsperando)
{
    if (mblnAcabada)
        return false;
    if (!mblnEnHilo) {
        const bool blnQuedan = LlenarLote(objLote);
        mblnAcabada = !blnQuedan;
        return objLote.Filas() > 0;
    }
    std::unique_lock objBloqueo(mobjCerrojo);
    while (mcolLotes.empty() && !mblnFin) {
        mobjHayLote.wait_for(objBloqueo, std::chrono::milliseconds(50));
        if (fnEsperando && mcolLotes.empty() && !mblnFin) {
            objBloqueo.unlock();
            fnEsperando();
            objBloqueo.lock();
        }
    }
    if (!mcolLotes.empty()) {
        objLote = std::move(mcolLotes.front());
        mcolLotes.pop_front();
        objBloqueo.unlock();
        mobjHaySitio.notify_one();
        return true;
    }
    mblnAcabada = true;
    if (mobjError)
        std::rethrow_exception(mobjError);
    return false;
}

} // namespace Datos
