#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Traductor de las formas de T-SQL que envía el programa al dialecto de SQLite.
// No es un analizador general: conoce la concatenación con '+', isnull(),
// BEGIN/COMMIT TRAN, DELETE sin FROM, los lotes de varias sentencias y las
// llamadas EXEC con argumentos literales. Los literales nunca se tocan.
namespace Datos {

enum class enuDialecto { SqlServer, Sqlite };

struct LlamadaProcedimiento {
    QString strNombre;
    QStringList colArgumentos; // ya sin comillas, con los apóstrofos duplicados deshechos
};

// Parte un lote en sentencias: en ';' y en cada salto de línea (CR o LF) tras el
// que empieza otra sentencia (SELECT, INSERT, UPDATE, DELETE, EXEC, BEGIN...).
QStringList DividirLote(const QString& strLote);

// Traduce una sentencia al dialecto; para SQL Server la devuelve tal cual.
QString TraducirSentencia(const QString& strSentencia, enuDialecto intDialecto);

// Reconoce "EXEC nombre 'arg1', 'arg2', ...". Sin EXEC devuelve nada; un EXEC mal
// formado lanza clsError.
std::optional<LlamadaProcedimiento> AnalizarLlamada(const QString& strSentencia);

// Un valor para ponerlo entre los apóstrofos de un literal de una sentencia: cada
// apóstrofo se duplica, así la sentencia conserva su forma y recibe el texto tal cual.
QString Literal(QString strValor);

// El texto sin los blancos (sólo el carácter 32) de los extremos, como LTRIM(RTRIM()).
QString QuitarBlancos(const QString& strTexto);

// Los valores de una lista entrecomillada como 'A', 'J', 'D' o '0102','0304'.
QStringList ValoresLista(const QString& strLista);

} // namespace Datos
