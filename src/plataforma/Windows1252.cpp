/*
 * Maps QChars to and from Windows-1252 codes and uppercases text inside that page. Outside 128 to
 * 159 a code equals its Unicode point, so only that band needs the garrAltos table in one
 * direction and the switch below in the other. The uppercase functions use CodigoWindows1252 to
 * tell page characters from the rest.
 */
#include "plataforma/Windows1252.h"

namespace Plataforma {

namespace {

// Códigos 128 a 159; las posiciones sin asignar guardan su propio valor.
constexpr char16_t garrAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

int CodigoWindows1252(QChar chrCaracter)
{
    const char16_t intUnicode = chrCaracter.unicode();
    // Every point up to U+00FF is its own code, C1 controls included.
    if (intUnicode <= 0xFF)
        return intUnicode;
    // Each case returns 128 plus the index of the matching garrAltos entry, so both directions
    // agree.
    switch (intUnicode) {
    case 0x20AC: return 128;
    case 0x201A: return 130;
    case 0x0192: return 131;
    case 0x201E: return 132;
    case 0x2026: return 133;
    case 0x2020: return 134;
    case 0x2021: return 135;
    case 0x02C6: return 136;
    case 0x2030: return 137;
    case 0x0160: return 138;
    case 0x2039: return 139;
    case 0x0152: return 140;
    case 0x017D: return 142;
    case 0x2018: return 145;
    case 0x2019: return 146;
    case 0x201C: return 147;
    case 0x201D: return 148;
    case 0x2022: return 149;
    case 0x2013: return 150;
    case 0x2014: return 151;
    case 0x02DC: return 152;
    case 0x2122: return 153;
    case 0x0161: return 154;
    case 0x203A: return 155;
    case 0x0153: return 156;
    case 0x017E: return 158;
    case 0x0178: return 159;
    default: return -1;
    }
}

QChar CaracterWindows1252(int intCodigo)
{
    if (intCodigo < 0 || intCodigo > 255)
        return QChar(QChar::ReplacementCharacter);
    if (intCodigo >= 128 && intCodigo <= 159)
        return QChar(garrAltos[intCodigo - 128]);
    return QChar(char16_t(intCodigo));
}

QChar MayusculaWindows1252(QChar chrCaracter)
{
    const char16_t intUnicode = chrCaracter.unicode();
    if (intUnicode < 0x80)
        return (intUnicode >= u'a' && intUnicode <= u'z') ? QChar(char16_t(intUnicode - 32)) : chrCaracter;
    if (intUnicode <= 0xFF) {
        // These lowercase letters sit 32 above their capitals, so 0xE9 becomes 0xC9.
        if (intUnicode >= 0xE0 && intUnicode <= 0xFE && intUnicode != 0xF7)
            return QChar(char16_t(intUnicode - 32));
        if (intUnicode == 0xFF)
            return QChar(char16_t(0x0178));
        return chrCaracter;
    }
    switch (intUnicode) {
    case 0x0161: return QChar(char16_t(0x0160));
    case 0x0153: return QChar(char16_t(0x0152));
    case 0x017E: return QChar(char16_t(0x017D));
    default: break;
    }
    // Any other page character has no capital inside the page and stays as it is; only characters
    // outside the page reach toUpper.
    if (CodigoWindows1252(chrCaracter) >= 0)
        return chrCaracter;
    return chrCaracter.toUpper();
}

QString MayusculasWindows1252(QString strTexto)
{
    // strTexto is a by-value copy, so writing through data() leaves the caller's string unchanged.
    QChar* chrDatos = strTexto.data();
    for (qsizetype i = 0, intLongitud = strTexto.size(); i < intLongitud; ++i)
        chrDatos[i] = MayusculaWindows1252(chrDatos[i]);
    return strTexto;
}

} // namespace Plataforma
