#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <array>
#include <optional>

// The character files are written in the Windows-1252 code page, one byte a
// character. It agrees with Latin-1 except in 0x80 to 0x9F, where it holds the
// euro sign, typographic quotes and dashes and a few letters. The five codes
// there that Windows leaves unassigned stand for the control characters of the
// same number, so that every byte reads and writes back unchanged.
inline constexpr std::array<char16_t, 32> windows1252From0x80{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

// The character that a byte stands for.
QChar fromWindows1252(char byte);

// The byte of a character, or none when the code page lacks the character.
std::optional<char> toWindows1252(QChar character);

bool inWindows1252(QChar character);

// Whether the character is one of the five invisible control characters
// (U+0081, U+008D, U+008F, U+0090, U+009D) that stand for the bytes Windows
// leaves unassigned. They read and write back, but a strict reader of the
// code page refuses a file that holds them, so new texts must not.
bool isUnassignedInWindows1252(QChar character);

QString decodeWindows1252(QByteArrayView bytes);

// None when any character of the text is missing from the code page.
std::optional<QByteArray> encodeWindows1252(const QString& text);
