#include "common/windows1252.h"

#include <cstdlib>

// Every byte sequence decodes and encodes back to itself; every text that
// the code page can hold encodes and decodes back to itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString decoded = DecodeWindows1252(bytes);
    const std::optional<QByteArray> encoded = EncodeWindows1252(decoded);
    if (decoded.size() != bytes.size() || !encoded || *encoded != bytes) {
        std::abort();
    }

    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                            static_cast<qsizetype>(size / 2));
    if (const std::optional<QByteArray> stored = EncodeWindows1252(text)) {
        if (DecodeWindows1252(*stored) != text) {
            std::abort();
        }
    } else {
        bool lacking = false;
        for (QChar c : text) {
            lacking = lacking || !InWindows1252(c);
        }
        if (!lacking) {
            std::abort();
        }
    }
    return 0;
}
