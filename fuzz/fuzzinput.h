#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Splits a fuzzer's bytes into typed values, front to back; once the bytes
// run out every value is zero, so any input length is a valid case.
class FuzzInput final
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : cursor(data)
        , left(size)
    {
    }

    template <class T>
    T take()
    {
        T value{};
        const std::size_t n = left < sizeof(T) ? left : sizeof(T);
        std::memcpy(&value, cursor, n);
        cursor += n;
        left -= n;
        return value;
    }

    int takeIndex(int count) { return static_cast<int>(take<std::uint8_t>() % count); }

    // The rest of the bytes as a text of up to maxLength UTF-16 units.
    QString takeText(qsizetype maxLength)
    {
        const std::size_t length = take<std::uint8_t>();
        const std::size_t n = length < left ? length : left;
        QString text = QString::fromUtf8(reinterpret_cast<const char*>(cursor), static_cast<qsizetype>(n));
        cursor += n;
        left -= n;
        return text.left(maxLength);
    }

    QString restAsText() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(cursor), static_cast<qsizetype>(left));
    }

private:
    const std::uint8_t* cursor;
    std::size_t left;
};
