#include "common/windows1252.h"

#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <optional>

namespace {

// The five bytes that Windows-1252 leaves unassigned. The system's converter
// refuses them; the program reads them as the control characters of the same
// number so that a file holding them reads and writes back unchanged.
bool unassigned(unsigned code)
{
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

const char* utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// One direction of the C library's own converter; a converter that cannot be
// had is a failure of the oracle, not a pass.
class Converter final
{
public:
    Converter(const char* to, const char* from)
        : handle(iconv_open(to, from))
    {
        if (handle == reinterpret_cast<iconv_t>(-1)) {
            std::abort();
        }
    }
    ~Converter() { iconv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; in and left move past what was taken.
    // The result is 0, or the errno that stopped it.
    int convert(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        return iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ? errno : 0;
    }

private:
    iconv_t handle;
};

Converter& fromCodePage()
{
    static Converter converter(utf16Name(), "WINDOWS-1252");
    return converter;
}

Converter& toCodePage()
{
    static Converter converter("WINDOWS-1252", utf16Name());
    return converter;
}

// The system's reading of the bytes, each unassigned byte taken as the
// control character of its number.
QString systemDecode(QByteArrayView bytes)
{
    QByteArray input(bytes.data(), bytes.size());
    QString text(bytes.size(), QChar());
    char* in = input.data();
    std::size_t inLeft = static_cast<std::size_t>(input.size());
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = static_cast<std::size_t>(text.size()) * 2;
    while (inLeft > 0) {
        if (fromCodePage().convert(in, inLeft, out, outLeft) == 0) {
            break;
        }
        const auto code = static_cast<unsigned char>(*in);
        if (!unassigned(code) || outLeft < 2) {
            std::abort(); // refused a byte that the code page assigns
        }
        const char16_t control = code;
        std::memcpy(out, &control, 2);
        out += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
    }
    if (outLeft != 0) {
        std::abort(); // one byte is one character
    }
    return text;
}

// The system's byte for one UTF-16 unit, or none when it refuses it.
std::optional<char> systemEncode(char16_t unit)
{
    char input[2];
    std::memcpy(input, &unit, 2);
    char output[8];
    char* in = input;
    std::size_t inLeft = 2;
    char* out = output;
    std::size_t outLeft = sizeof output;
    if (toCodePage().convert(in, inLeft, out, outLeft) != 0 || out - output != 1) {
        return std::nullopt;
    }
    return output[0];
}

// Every byte and every UTF-16 unit, once per run: the table agrees with the
// system wherever the system accepts, and refuses what it refuses, but for
// the five unassigned codes.
bool wholeTableAgrees()
{
    for (unsigned code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        if (systemDecode(QByteArrayView(&byte, 1)) != QString(fromWindows1252(byte))) {
            return false;
        }
    }
    for (unsigned code = 0; code < 0x10000; ++code) {
        const auto unit = static_cast<char16_t>(code);
        const std::optional<char> ours = toWindows1252(QChar(unit));
        if (unassigned(code)) {
            if (!ours || static_cast<unsigned char>(*ours) != code) {
                return false;
            }
        } else if (ours != systemEncode(unit) || inWindows1252(QChar(unit)) != ours.has_value()) {
            return false;
        }
    }
    return true;
}

} // namespace

// The code page against the C library's converter: every byte, every UTF-16
// unit, and whole texts either way; and what is read writes back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool agrees = wholeTableAgrees();
    if (!agrees) {
        std::abort();
    }

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString decoded = decodeWindows1252(bytes);
    const std::optional<QByteArray> encoded = encodeWindows1252(decoded);
    if (decoded != systemDecode(bytes) || !encoded || *encoded != bytes) {
        std::abort();
    }

    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(data), static_cast<qsizetype>(size / 2));
    QByteArray expected;
    bool storable = true;
    for (const QChar c : text) {
        const std::optional<char> byte = unassigned(c.unicode())
                                             ? std::optional<char>(static_cast<char>(c.unicode()))
                                             : systemEncode(c.unicode());
        storable = storable && byte.has_value();
        if (byte) {
            expected.append(*byte);
        }
    }
    const std::optional<QByteArray> stored = encodeWindows1252(text);
    if (stored.has_value() != storable ||
        (stored && (*stored != expected || decodeWindows1252(*stored) != text))) {
        std::abort();
    }
    return 0;
}
