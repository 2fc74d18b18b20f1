#include "chars/slotcodec.h"

#include "common/windows1252.h"

#include <algorithm>

namespace {

bool isBlank(char byte)
{
    return byte == ' ' || byte == '\t';
}

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// Walks the bytes of a slot file field by field. What stands beyond a
// field's text is passed over only when the next field is asked for, so that
// reading the name alone never walks a huge damaged file.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView fileBytes)
        : at(fileBytes.data())
        , end(fileBytes.data() + std::min(fileBytes.size(), maxSlotFileBytes))
    {}

    QString next()
    {
        passRestOfField();
        while (at < end && isBlank(*at)) {
            ++at;
        }
        quoted = at < end && *at == '"';
        if (quoted) {
            ++at;
        }
        const char* start = at;
        at = endOfText(start, std::min(end, start + maxFieldLength));
        inField = true;
        return decodeWindows1252(QByteArrayView(start, at));
    }

private:
    // A quoted text ends at the next quote, an unquoted one at the next comma or line end.
    const char* endOfText(const char* from, const char* limit) const
    {
        if (quoted) {
            return std::find(from, limit, '"');
        }
        return std::find_if(from, limit, [](char byte) { return byte == ',' || isLineEnd(byte); });
    }

    // The text beyond the cut, the closing quote, whatever stands between it
    // and the separator, and the separator.
    void passRestOfField()
    {
        if (!inField) {
            return;
        }
        inField = false;
        at = endOfText(at, end);
        if (quoted) {
            if (at < end) {
                ++at; // the closing quote
            }
            at = std::find_if(at, end, [](char byte) { return byte == ',' || isLineEnd(byte); });
        }
        passSeparator();
    }

    void passSeparator()
    {
        if (at >= end) {
            return;
        }
        const char separator = *at++;
        if (separator == '\r' && at < end && *at == '\n') {
            ++at; // CR LF is one line end
        }
    }

    const char* at;
    const char* end;
    bool quoted = false;
    bool inField = false;
};

} // namespace

bool isStorableCharacter(QChar character)
{
    return character != u'"' && character != u'\r' && character != u'\n' && inWindows1252(character)
           && !isUnassignedInWindows1252(character);
}

TextProblem checkStorable(const QString& text)
{
    if (!std::all_of(text.begin(), text.end(), isStorableCharacter)) {
        return TextProblem::UnstorableCharacter;
    }
    return text.size() > maxFieldLength ? TextProblem::TooLong : TextProblem::None;
}

std::optional<QByteArray> formatCharRecord(const CharRecord& record)
{
    QByteArray bytes;
    std::size_t field = 0;
    for (const std::size_t count : fieldsPerLine) {
        for (std::size_t i = 0; i < count; ++i, ++field) {
            if (checkStorable(record[field]) != TextProblem::None) {
                return std::nullopt;
            }
            if (i > 0) {
                bytes.append(',');
            }
            bytes.append('"');
            bytes.append(*encodeWindows1252(record[field]));
            bytes.append('"');
        }
        bytes.append("\r\n");
    }
    return bytes;
}

CharRecord parseCharRecord(QByteArrayView bytes)
{
    FieldReader reader(bytes);
    CharRecord record;
    for (QString& field : record) {
        field = reader.next();
    }
    return record;
}

QString parseCharName(QByteArrayView bytes)
{
    return FieldReader(bytes).next();
}
