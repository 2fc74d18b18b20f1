/*
 * Checks the mapping between characters and Windows-1252 bytes both ways, for single characters
 * and for whole texts. The code page differs from Latin-1 only in the bytes 0x80 to 0x9F, so the
 * rows crowd there. Its five unassigned bytes are mapped to the control characters of the same
 * number, which lets any file be read and written back unchanged. A text with even one character
 * outside the code page is not encoded at all.
 */
#include "common/windows1252.h"

#include <QTest>

class TestWindows1252 : public QObject
{
    Q_OBJECT
private slots:
    void characterAndByte_data();
    void characterAndByte();
    void missingCharacters_data();
    void missingCharacters();
    void everyByteReadsAndWritesBack();
    void unassignedCodes_data();
    void unassignedCodes();
    void textRefusedWhole();
};

void TestWindows1252::characterAndByte_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("byte");
    QTest::newRow("plain letter") << "A" << 0x41;
    QTest::newRow("comma") << "," << 0x2C;
    QTest::newRow("euro sign, the first of the block that differs") << "€" << 0x80;
    QTest::newRow("low double quote") << "„" << 0x84;
    QTest::newRow("S with caron") << "Š" << 0x8A;
    QTest::newRow("left double quote") << "“" << 0x93;
    QTest::newRow("en dash") << "–" << 0x96;
    QTest::newRow("trade mark") << "™" << 0x99;
    QTest::newRow("Y with diaeresis, the last of the block") << "Ÿ" << 0x9F;
    QTest::newRow("unassigned code as its control character") << QString(QChar(0x81)) << 0x81;
    QTest::newRow("no-break space") << QString(QChar(0xA0)) << 0xA0;
    QTest::newRow("a umlaut") << "ä" << 0xE4;
    QTest::newRow("capital O umlaut") << "Ö" << 0xD6;
    QTest::newRow("sharp s") << "ß" << 0xDF;
    QTest::newRow("y with diaeresis") << "ÿ" << 0xFF;
}

void TestWindows1252::characterAndByte()
{
    QFETCH(QString, character);
    QFETCH(int, byte);
    // Makes sure that the row holds a single UTF-16 unit, since only front() is looked at below.
    QCOMPARE(character.size(), 1);
    const std::optional<char> written = toWindows1252(character.front());
    QVERIFY(written.has_value());
    // Where char is signed the byte 0x80 would be -128, so it is made unsigned before it is
    // compared with 128.
    QCOMPARE(static_cast<unsigned char>(*written), byte);
    QCOMPARE(fromWindows1252(static_cast<char>(byte)), character.front());
}

void TestWindows1252::missingCharacters_data()
{
    QTest::addColumn<QString>("character");
    // Byte 0x80 stands for the euro sign, so U+0080 has no byte. If it were written as 0x80, it
    // would come back as another character.
    QTest::newRow("the Latin-1 control where the euro sign stands") << QString(QChar(0x80));
    QTest::newRow("the Latin-1 control where the en dash stands") << QString(QChar(0x96));
    QTest::newRow("A with macron") << "Ā";
    QTest::newRow("Greek omega") << "Ω";
    QTest::newRow("line separator") << QString(QChar(0x2028));
    // A character beyond U+FFFF reaches these functions as two such halves, and neither may be
    // given a byte.
    QTest::newRow("half of a surrogate pair") << QString(QChar(0xD83D));
}

void TestWindows1252::missingCharacters()
{
    QFETCH(QString, character);
    QVERIFY(!toWindows1252(character.front()).has_value());
    QVERIFY(!inWindows1252(character.front()));
}

void TestWindows1252::everyByteReadsAndWritesBack()
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) {
        all.append(static_cast<char>(byte));
    }
    const QString text = decodeWindows1252(all);
    QCOMPARE(text.size(), 256);
    // All 256 values have to survive, including the zero byte, which must not end the text, and
    // the unassigned codes.
    QCOMPARE(encodeWindows1252(text), std::optional<QByteArray>(all));
}

void TestWindows1252::unassignedCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("unassigned");
    for (const int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        QTest::addRow("U+%04X", code) << code << true;
    }
    QTest::newRow("the euro sign") << 0x20AC << false;
    QTest::newRow("the Latin-1 control where the euro sign stands") << 0x80 << false;
    // Byte 0x9F does have a character, Y with diaeresis (U+0178). The control character U+009F is
    // therefore missing from the code page, which is something other than unassigned.
    QTest::newRow("the Latin-1 control where Y with diaeresis stands") << 0x9F << false;
    QTest::newRow("a C0 control") << 0x01 << false;
    // The column is an int, and << must be given exactly that type, hence the conversion.
    QTest::newRow("a letter") << int('A') << false;
    QTest::newRow("no-break space") << 0xA0 << false;
}

void TestWindows1252::unassignedCodes()
{
    QFETCH(int, code);
    QFETCH(bool, unassigned);
    const QChar character(static_cast<char16_t>(code));
    QCOMPARE(isUnassignedInWindows1252(character), unassigned);
    if (unassigned) {
        // Still mapped both ways, so that a file holding such a byte reads and writes back.
        QCOMPARE(toWindows1252(character), std::optional<char>(static_cast<char>(code)));
        QCOMPARE(fromWindows1252(static_cast<char>(code)), character);
    }
}

void TestWindows1252::textRefusedWhole()
{
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    QCOMPARE(encodeWindows1252(QStringLiteral("Größe 5 €")), std::optional<QByteArray>("Gr\xF6\xDF"
                                                                                       "e 5 \x80"));
    QVERIFY(!encodeWindows1252(QStringLiteral("Zwei Ωs")).has_value());
    // The emoji is a surrogate pair, so here it is two units without a byte that make the whole
    // text fail.
    QVERIFY(!encodeWindows1252(QStringLiteral("Lachen 😀")).has_value());
}

QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
