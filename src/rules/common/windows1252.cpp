#include "common/windows1252.h"

QChar fromWindows1252(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x80 && code <= 0x9F) {
        return QChar(windows1252From0x80[code - 0x80]);
    }
    return QChar(code);
}

std::optional<char> toWindows1252(QChar character)
{
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < windows1252From0x80.size(); ++i) {
        if (windows1252From0x80[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

bool inWindows1252(QChar character)
{
    return toWindows1252(character).has_value();
}

bool isUnassignedInWindows1252(QChar character)
{
    // The table keeps an unassigned byte as the control character of its own number.
    const char16_t code = character.unicode();
    return code >= 0x80 && code <= 0x9F && windows1252From0x80[code - 0x80] == code;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // One character for each byte, written in place: a slot file's fields
    // are decoded on every listing.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = fromWindows1252(byte);
    }
    return text;
}

std::optional<QByteArray> encodeWindows1252(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar character : text) {
        const std::optional<char> byte = toWindows1252(character);
        if (!byte) {
            return std::nullopt;
        }
        *out++ = *byte;
    }
    return bytes;
}
