// El adaptador de sentencias: un valor puesto con Literal queda en un solo literal
// de una sola sentencia, antes y después de traducir, y llega entero al
// procedimiento; y traducir una sentencia cualquiera nunca la convierte en dos ni
// cambia sus literales.
#include "Comun.h"

#include "datos/TraductorSql.h"
#include "plataforma/Error.h"

namespace {

// Los literales de una sentencia, tal como están escritos; nada si uno no cierra.
bool Literales(const QString& strSentencia, QStringList& colLiterales)
{
    colLiterales.clear();
    qsizetype i = 0;
    while (i < strSentencia.size()) {
        if (strSentencia.at(i) != QLatin1Char('\'')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        for (;;) {
            if (j >= strSentencia.size())
                return false;
            if (strSentencia.at(j) == QLatin1Char('\'')) {
                if (j + 1 < strSentencia.size() && strSentencia.at(j + 1) == QLatin1Char('\'')) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        colLiterales.append(strSentencia.mid(i, j + 1 - i));
        i = j + 1;
    }
    return true;
}

void ComprobarValor(const QString& strValor)
{
    const QString strLiteral = QLatin1Char('\'') + Datos::Literal(strValor) + QLatin1Char('\'');
    const QStringList colFormas = {
        QStringLiteral("SELECT * FROM Declaraciones WHERE strCodigoUsuario = %1 AND intEjercicio = 2008"),
        QStringLiteral("UPDATE Declaraciones SET strNumeroAEAT = %1 WHERE lngIdDeclaracion = 7"),
        QStringLiteral("SELECT strCodigo + %1 + isnull(strNombre, '') FROM Unidades"),
        QStringLiteral("DELETE Declaraciones WHERE strNombre = %1"),
    };
    for (const QString& strForma : colFormas) {
        const QString strSentencia = strForma.arg(strLiteral);
        const QStringList colLote = Datos::DividirLote(strSentencia);
        EXIGIR(colLote.size() == 1);
        const QString strTraducida = Datos::TraducirSentencia(colLote.first(), Datos::enuDialecto::Sqlite);
        EXIGIR(Datos::DividirLote(strTraducida).size() == 1);
        EXIGIR(strTraducida.contains(strLiteral));
    }
    const QString strLlamada = QStringLiteral("EXEC sp_ExtraccionDatosFiscales %1, 'A'").arg(strLiteral);
    EXIGIR(Datos::DividirLote(strLlamada).size() == 1);
    const auto udtLlamada = Datos::AnalizarLlamada(strLlamada);
    EXIGIR(udtLlamada.has_value());
    EXIGIR(udtLlamada->colArgumentos.size() == 2);
    EXIGIR(udtLlamada->colArgumentos.at(0) == strValor);
}

void ComprobarSentencia(const QString& strLote)
{
    QStringList colLote;
    try {
        colLote = Datos::DividirLote(strLote);
    } catch (const clsError&) {
        return; // un literal sin cerrar: la sentencia no se envía
    }
    for (const QString& strSentencia : colLote) {
        QStringList colAntes;
        QStringList colDespues;
        EXIGIR(Literales(strSentencia, colAntes));
        QString strTraducida;
        try {
            strTraducida = Datos::TraducirSentencia(strSentencia, Datos::enuDialecto::Sqlite);
        } catch (const clsError&) {
            continue;
        }
        EXIGIR(Datos::DividirLote(strTraducida).size() <= 1);
        EXIGIR(Literales(strTraducida, colDespues));
        if (colAntes != colDespues)
            std::fprintf(stderr, "Antes: %s\nDespués: %s\n", qPrintable(strSentencia), qPrintable(strTraducida));
        EXIGIR(colAntes == colDespues);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pDatos, size_t intTamano)
{
    const QString strTexto = Fuzz::Texto(pDatos, intTamano);
    ComprobarValor(strTexto);
    ComprobarSentencia(strTexto);
    return 0;
}
