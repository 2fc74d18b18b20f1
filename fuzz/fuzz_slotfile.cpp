#include "fuzzstacks.h"

#include "chars/slotcodec.h"
#include "common/windows1252.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The layout of a slot file, written out here again so that the writer is
// held against the format and not against its own table: nine lines with
// these numbers of fields.
constexpr std::array<std::size_t, 9> fieldsOnLine{1, 4, 2, 2, 3, 5, 1, 1, 5};

// Whether the bytes are the record in the slot format: each field a double
// quote, the text in Windows-1252 without quote or line break, a double
// quote; fields of a line parted by single commas; every line ended by CR LF;
// nothing after the ninth line.
bool isSlotFileOf(const QByteArray& bytes, const CharRecord& record)
{
    qsizetype pos = 0;
    std::size_t field = 0;
    const auto take = [&](char expected) { return pos < bytes.size() && bytes[pos++] == expected; };
    for (const std::size_t count : fieldsOnLine) {
        for (std::size_t i = 0; i < count; ++i, ++field) {
            if ((i > 0 && !take(',')) || !take('"')) {
                return false;
            }
            const qsizetype closing = bytes.indexOf('"', pos);
            if (closing < 0) {
                return false;
            }
            const QByteArray text = bytes.sliced(pos, closing - pos);
            if (text.contains('\r') || text.contains('\n') || decodeWindows1252(text) != record[field]) {
                return false;
            }
            pos = closing + 1;
        }
        if (!take('\r') || !take('\n')) {
            return false;
        }
    }
    return field == charFieldCount && pos == bytes.size();
}

// A text the format cannot hold: a quote or a line break, a character that
// Windows-1252 lacks, or more than a field takes.
bool mustRefuse(const QString& text)
{
    return text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n') || !encodeWindows1252(text) ||
           text.size() > maxFieldLength;
}

// Beyond those, the writer may also refuse invisible control characters.
bool mayRefuse(const QString& text)
{
    return mustRefuse(text) || std::any_of(text.begin(), text.end(),
                                           [](QChar c) { return c.category() == QChar::Other_Control; });
}

void checkWriter(const CharRecord& record)
{
    const bool must = std::any_of(record.begin(), record.end(), mustRefuse);
    const bool may = std::any_of(record.begin(), record.end(), mayRefuse);
    const std::optional<QByteArray> formatted = formatCharRecord(record);
    if (!formatted) {
        if (!may) {
            std::abort(); // refused a record that the format holds
        }
        return;
    }
    if (must || !isSlotFileOf(*formatted, record) || parseCharRecord(*formatted) != record) {
        std::abort();
    }
}

// The input cut at each unit separator (0x1F) into up to 24 texts in UTF-8,
// so that the writer also meets characters the code page lacks.
CharRecord recordOfPieces(QByteArrayView bytes)
{
    CharRecord record;
    std::size_t field = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size() && field < record.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\x1f') {
            record[field++] = QString::fromUtf8(bytes.sliced(start, i - start));
            start = i + 1;
        }
    }
    return record;
}

} // namespace

// Any bytes of a slot file read as some record, bounded in size, with the
// name as its first field; and the writer's bytes are the slot format of the
// record, which reads back exactly. All of it in memory: reading a file is
// handing its first bytes to the same parser.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CharRecord record = parseCharRecord(bytes);
    for (const QString& field : record) {
        if (field.size() > maxFieldLength) {
            std::abort();
        }
    }
    if (parseCharName(bytes) != record[fieldIndex("txtName")]) {
        std::abort();
    }
    checkWriter(record);
    checkWriter(recordOfPieces(bytes));
    return 0;
}
