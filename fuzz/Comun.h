#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Lo común de los objetivos de libFuzzer: un invariante roto detiene el proceso
// con su texto, y libFuzzer guarda la entrada que lo ha roto.
#define EXIGIR(condicion)                                                                   \
    do {                                                                                    \
        if (!(condicion)) {                                                                 \
            std::fprintf(stderr, "Invariante roto: %s (%s:%d)\n", #condicion, __FILE__, __LINE__); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)

namespace Fuzz {

// Los bytes como texto: UTF-8 cuando lo son, y si no cada byte como su carácter
// de Latin-1, para que lleguen también los códigos 128 a 255 sueltos.
inline QString Texto(const uint8_t* pDatos, size_t intTamano)
{
    const auto* pCaracteres = reinterpret_cast<const char*>(pDatos);
    const QString strUtf8 = QString::fromUtf8(pCaracteres, qsizetype(intTamano));
    if (!strUtf8.contains(QChar::ReplacementCharacter))
        return strUtf8;
    return QString::fromLatin1(pCaracteres, qsizetype(intTamano));
}

// Parte la entrada en trozos separados por el byte 0 (los que falten, vacíos).
inline QStringList Partes(const uint8_t* pDatos, size_t intTamano, int intPartes)
{
    QStringList colPartes;
    size_t intInicio = 0;
    for (size_t i = 0; i <= intTamano && colPartes.size() < intPartes - 1; ++i) {
        if (i == intTamano || pDatos[i] == 0) {
            colPartes.append(Texto(pDatos + intInicio, i - intInicio));
            intInicio = i + 1;
        }
    }
    colPartes.append(intInicio < intTamano ? Texto(pDatos + intInicio, intTamano - intInicio) : QString());
    while (colPartes.size() < intPartes)
        colPartes.append(QString());
    return colPartes;
}

} // namespace Fuzz
