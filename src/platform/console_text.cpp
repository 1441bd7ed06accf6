/*
 * Turns the bytes of a console tool into text. The three OEM pages share their ASCII half, so each
 * table covers only the upper 128 bytes; UTF-8 and pages without a table go to Qt's own decoders.
 */
#include "platform/console_text.h"

#include <iterator>

namespace corvane {

namespace {

// Bytes 0x80–0xFF of each page; below them every page is ASCII.
constexpr char16_t cp437[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                             u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                             u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                             u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
constexpr char16_t cp850[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒ"
                             u"áíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
                             u"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀"
                             u"ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";
constexpr char16_t cp866[] = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                             u"абвгдежзийклмноп░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                             u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                             u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
// 128 characters and the closing null; a character lost or added in an edit would shift all that
// follow it.
static_assert(std::size(cp437) == 129 && std::size(cp850) == 129 && std::size(cp866) == 129);

const char16_t *upperHalf(unsigned codePage)
{
    switch (codePage) {
    case 437:
        return cp437;
    case 850:
        return cp850;
    case 866:
        return cp866;
    default:
        return nullptr;
    }
}

} // namespace

QString decodeConsoleOutput(const QByteArray &bytes, unsigned codePage)
{
    if (codePage == utf8CodePage)
        return QString::fromUtf8(bytes);
    const char16_t *table = upperHalf(codePage);
    if (!table)
        return QString::fromLocal8Bit(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, 0x82 would be negative and pass for ASCII; as unsigned it is 130,
        // index 2 in the table: é in 437 and 850, В in 866.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte < 0x80 ? QChar(byte) : QChar(table[byte - 0x80]);
    }
    return text;
}

} // namespace corvane
