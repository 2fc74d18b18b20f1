/*
 * Checks how characters are kept in the ten slot files of a folder: their names, their bytes,
 * reading, saving, listing and deleting. Before a test or data row runs, init puts a new temporary
 * folder in place, so no row sees what another left. A typical test puts entries into that folder,
 * calls the file layer, and then compares the result, the slot file and often a snapshot of the
 * whole folder. To watch or disturb a save from within, a test passes a ScriptedSteps object,
 * which logs the steps by name and can make the write or the sync fail.
 */
#include "chars/slotfiles.h"

#include "characters.h"
#include "filefaults.h"
#include "recyclebin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The check macros return from this helper only, so after a failure here the calling test still
// runs on, though it is marked as failed. The file is closed when the helper ends, so its bytes
// can be read by path right after the call.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Turns "no name could be read" into a visible text, so that it stays distinct from an empty name,
// which is a valid result, and a failed comparison prints both sides.
QString nameOr(const std::optional<QString>& name)
{
    return name.value_or(QStringLiteral("<unreadable>"));
}

// Gives a step the form the tests compare with, such as "Link 1", or "Write -1" while no slot is
// chosen yet.
QString stepName(SaveStep step, int slot)
{
    // Indexed by the number of the SaveStep, so the order here has to match the order of the
    // enumerators. A step added there without a name here would read past the end of the array.
    static const char* const names[] = {"CreateTemporary", "Write",     "Sync", "Link",
                                        "RemoveTemporary", "SyncFolder"};
    return QStringLiteral("%1 %2").arg(QLatin1String(names[static_cast<int>(step)])).arg(slot);
}

// The ordinary steps, with a disk that fills up or a sync that fails on demand.
class ScriptedSteps final : public SaveSteps
{
public:
    qsizetype diskFullAfter = -1; // bytes that still fit, or -1 for room enough
    bool syncFails = false;
    // Names of the steps in the order the save announced them; it stays empty if the save gave up
    // before its first step.
    QStringList seen;
    // Runs at the start of a step, before the step has done its work, so it sees the folder as the
    // step before left it. It may stay unset.
    std::function<void(SaveStep, int)> atStep;

    // The step is logged before the hook runs, so a hook that looks at seen finds its own step as
    // the last entry. An empty std::function throws when called, hence the test.
    void begin(SaveStep step, int slot) override
    {
        seen.append(stepName(step, slot));
        if (atStep) {
            atStep(step, slot);
        }
    }

    // With a limit of 0 or more, a real but cut write is made first, and DiskFull is reported
    // after it. The save thus has a partly filled temporary file to clean up, as on a disk that is
    // really full.
    SaveError write(QFile& file, QByteArrayView bytes) override
    {
        if (diskFullAfter < 0) {
            return SaveSteps::write(file, bytes);
        }
        // The smaller of the two sizes keeps first() within the bytes there are. With a limit of
        // 30, a longer record gets its first 30 bytes into the file; with 0, the file stays empty.
        // The result of this write is dropped because DiskFull follows in either case.
        SaveSteps::write(file, bytes.first(std::min(diskFullAfter, bytes.size())));
        return SaveError::DiskFull;
    }

    // On demand the failure replaces the real sync, so the file is complete at that moment and
    // only its way to the disk is reported as failed.
    SaveError sync(QFile& file) override
    {
        return syncFails ? SaveError::WriteFailed : SaveSteps::sync(file);
    }
};

} // namespace

// Lets the data tables below hold these enums as column types for addColumn and QFETCH. The macro
// specialises a Qt template and therefore stands outside the class and the unnamed namespace.
Q_DECLARE_METATYPE(ReadError)
Q_DECLARE_METATYPE(SaveError)

class TestSlotFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test recognises this name and calls it before each test function, and once for each row
    // of a test that has data.
    void init();

    // Qt Test pairs a test with its table by name alone: the table's function is the test's name
    // with _data after it. Renaming one without the other separates them.
    void fieldTable_data();
    void fieldTable();
    void slotPaths_data();
    void slotPaths();
    void slotOfPath_data();
    void slotOfPath();
    void slotTakenOnlyByAPlainFileOfTheExactName_data();
    void slotTakenOnlyByAPlainFileOfTheExactName();

    void savedBytes_data();
    void savedBytes();
    void readsFilesOfOtherWriters_data();
    void readsFilesOfOtherWriters();
    void damagedFilesReadBounded_data();
    void damagedFilesReadBounded();
    void binaryJunkReadsWithoutHarm();
    void fileThatCannotBeRead_data();
    void fileThatCannotBeRead();

    void lowestFreeSlotIsWritten_data();
    void lowestFreeSlotIsWritten();
    void deletedSlotIsUsedFirst();
    void allTenTakenWritesNothing();
    void nothingUnderASlotNameIsReplaced_data();
    void nothingUnderASlotNameIsReplaced();
    void unstorableTextsAreRefused_data();
    void unstorableTextsAreRefused();

    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void slotFileAppearsOnlyWhole();
    void staleTemporariesGoBeforeASave_data();
    void staleTemporariesGoBeforeASave();

    void listingGivesTakenSlotsWithNames();
    void deletion();
    void deletedCharacterGoesToTheRecycleBin();

private:
    // Joins with a forward slash, while SlotPath gives native separators. Both lead to the same
    // file, but on Windows the two texts differ, so results of SlotPath are compared with SlotPath
    // and not with this.
    QString path(const QString& name) const { return QDir(folder->path()).filePath(name); }
    // Null until the first init. Functions ending in _data run before init, so they must not use
    // this folder or path().
    std::unique_ptr<QTemporaryDir> folder;
};

// Assigning the new folder destroys the old QTemporaryDir, which removes its directory with all
// that the previous test left in it. If the check fails, Qt Test does not run the test itself.
void TestSlotFiles::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

// A sample of the 24 fields, taken at the start, at the end and around the borders between groups.
// The positions are also the order of the fields in a slot file, so a moved field would change
// what existing files mean.
void TestSlotFiles::fieldTable_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("typingLimit");
    QTest::newRow("the name opens the record") << "txtName" << 0 << "Name" << true << 4096;
    QTest::newRow("strength, the first attribute") << "txtST" << 1 << "ST" << true << 2;
    QTest::newRow("health, the last attribute") << "txtKO" << 4 << "KO" << true << 2;
    QTest::newRow("swing damage, derived") << "txtSchw" << 5 << "Schw." << false << 0;
    QTest::newRow("thrust damage after swing") << "txtStoss" << 6 << "Stoß" << false << 0;
    QTest::newRow("the lightest load limit") << "txtBelastung(0)" << 12 << "Keine (0)" << false << 0;
    QTest::newRow("the heaviest load limit") << "txtBelastung(4)" << 16 << "Extrem (4)" << false << 0;
    QTest::newRow("damage resistance, two characters")
        << "txtSR" << 17 << "Schadensresistenz (ges.)" << true << 2;
    QTest::newRow("passive defence, a long text") << "txtPV" << 18 << "Passive Verteidigung" << true << 4096;
    QTest::newRow("the shield skill closes the record") << "txtSchild" << 23 << "Schild" << true << 4096;
}

void TestSlotFiles::fieldTable()
{
    QFETCH(QString, box);
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(bool, typed);
    QFETCH(int, typingLimit);
    // The expected files in savedBytes_data and the cut after 24 fields in
    // readsFilesOfOtherWriters_data are written out for this number, so a change of it has to
    // reach them too.
    QCOMPARE(charFieldCount, std::size_t{24});
    // Each box shows one field only.
    QCOMPARE(boxNames.count(box), 1);
    // The index of a box in boxNames is also its index in charFields, so the two lists have to
    // keep the same order. The count before this line matters: for an unknown box indexOf gives
    // -1, which would turn into a huge index here.
    const auto field = static_cast<std::size_t>(boxNames.indexOf(box));
    QCOMPARE(int(field), position);
    QCOMPARE(QString::fromUtf8(charFields[field].caption), caption);
    QCOMPARE(charFields[field].input == FieldInput::Typed, typed);
    QCOMPARE(charFields[field].typingLimit, qsizetype(typingLimit));
}

void TestSlotFiles::slotPaths_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "char0.dat";
    QTest::newRow("middle") << 4 << "char4.dat";
    QTest::newRow("last") << 9 << "char9.dat";
}

// A folder given with or without a slash at its end has to lead to the same path, with no doubled
// separator.
void TestSlotFiles::slotPaths()
{
    QFETCH(int, slot);
    QFETCH(QString, name);
    QCOMPARE(slotFileName(slot), name);
    // SlotPath answers with the separators of the platform, so the expected path is converted as
    // well; on Windows a plain join would not compare equal.
    const QString expected = QDir::toNativeSeparators(folder->path() + QLatin1Char('/') + name);
    QCOMPARE(SlotPath(folder->path(), slot), expected);
    QCOMPARE(SlotPath(folder->path() + QLatin1Char('/'), slot), expected);
    // The slot digit stands fifth from the end of the path.
    QCOMPARE(expected.at(expected.size() - 5), QChar(u'0' + slot));
}

// The slot folder does not exist yet when this table is filled, so the rows carry a placeholder
// that the test replaces. The rows with -1 each miss one condition: the right folder, the right
// name, a single digit or the right ending.
void TestSlotFiles::slotOfPath_data()
{
    QTest::addColumn<QString>("path"); // "{folder}" stands for the slot folder
    QTest::addColumn<int>("slot");     // -1 for none
    QTest::newRow("the first slot") << "{folder}/char0.dat" << 0;
    QTest::newRow("the last slot") << "{folder}/char9.dat" << 9;
    QTest::newRow("a slot name in a folder within") << "{folder}/sub/char3.dat" << -1;
    QTest::newRow("another file with a digit before .dat") << "{folder}/note5.dat" << -1;
    QTest::newRow("a number past the last slot") << "{folder}/char10.dat" << -1;
    QTest::newRow("another ending") << "{folder}/char4.txt" << -1;
    QTest::newRow("a slot name without its folder") << "char2.dat" << -1;
    QTest::newRow("no path") << "" << -1;
}

void TestSlotFiles::slotOfPath()
{
    QFETCH(QString, path);
    QFETCH(int, slot);
    // The placeholder is replaced before the separators are converted, so that the whole path has
    // the native form SlotPath would give it.
    const QString given = QDir::toNativeSeparators(path.replace(QLatin1String("{folder}"), folder->path()));
    const std::optional<int> expected = slot >= 0 ? std::optional<int>(slot) : std::nullopt;
    // The leading :: is needed, because inside this class the plain name means the test function,
    // which hides the free function under test.
    QCOMPARE(::slotOfPath(folder->path(), given), expected);
    QCOMPARE(::slotOfPath(folder->path() + QLatin1Char('/'), given), expected);
}

// The entries are judged as candidates for slot 3.
void TestSlotFiles::slotTakenOnlyByAPlainFileOfTheExactName_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<bool>("taken");
    QTest::newRow("plain file") << "char3.dat" << false << true;
    QTest::newRow("empty plain file counts as well") << "char3.dat" << false << true;
    QTest::newRow("folder of the slot name") << "char3.dat" << true << false;
    // Where the file system ignores letter case, asking whether char3.dat exists would find this
    // file too. The slot is free all the same, so existence alone cannot decide; the name has to
    // match exactly.
    QTest::newRow("capital letters") << "CHAR3.DAT" << false << false;
    QTest::newRow("one capital letter") << "Char3.dat" << false << false;
    QTest::newRow("slot name inside a longer name") << "xchar3.dat" << false << false;
    QTest::newRow("another slot") << "char4.dat" << false << false;
    QTest::newRow("slot name with more after it") << "char3.dat~" << false << false;
    // U+0663 is the Arabic-Indic digit three. Unicode counts it as a digit of value 3, so a check
    // with QChar::isDigit would let it pass; only the characters 0 to 9 form a slot name.
    QTest::newRow("another kind of digit three") << "char\u0663.dat" << false << false;
    QTest::newRow("a letter for the digit") << "charx.dat" << false << false;
}

void TestSlotFiles::slotTakenOnlyByAPlainFileOfTheExactName()
{
    QFETCH(QString, entry);
    QFETCH(bool, asFolder);
    QFETCH(bool, taken);
    // Shows that the slot is free beforehand, so that a later yes can come only from the entry
    // made below.
    QVERIFY(!SlotTaken(folder->path(), 3));
    if (asFolder) {
        QVERIFY(QDir(folder->path()).mkdir(entry));
    } else {
        writeFile(path(entry), QByteArrayLiteral("\"Alrik\"\r\n"));
    }
    QCOMPARE(SlotTaken(folder->path(), 3), taken);
    // Numbers just outside 0 to 9 are answered with "not taken" and need no check by the caller.
    QVERIFY(!SlotTaken(folder->path(), -1));
    QVERIFY(!SlotTaken(folder->path(), 10));
}

// Fixes the file format byte by byte: nine lines of 1, 4, 2, 2, 3, 5, 1, 1 and 5 fields, 24 in
// all, each text in double quotes, commas between them and CR LF after each line, the last one
// included. An empty text is still written as two quotes, so a field never loses its place.
void TestSlotFiles::savedBytes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("all texts empty")
        << QStringList()
        << QByteArray("\"\"\r\n\"\",\"\",\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\",\"\"\r\n"
                      "\"\",\"\",\"\",\"\",\"\"\r\n\"\"\r\n\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n");
    // The sharp s becomes the single byte DF of Windows-1252. A decimal comma as in "5,75" needs
    // no escape, because it stands between quotes and so does not separate fields.
    QTest::newRow("a whole character with sharp s and decimal commas")
        << ingrid
        << QByteArray("\"Ingrid Wei\xDFhaupt\"\r\n\"11\",\"13\",\"12\",\"10\"\r\n\"1W+1\",\"1W-1\"\r\n"
                      "\"5,75\",\"5\"\r\n\"5\",\"6,5\",\"4,5\"\r\n\"11\",\"22\",\"33\",\"66\",\"110\"\r\n"
                      "\"2\"\r\n\"1\"\r\n\"14\",\"12\",\"11\",\"13\",\"9\"\r\n");
    // The euro sign tells Windows-1252 from Latin-1: the first has it as byte 80, the second has
    // no place for it. Only five texts are given; recordOf leaves the other 19 empty.
    QTest::newRow("umlauts, euro sign and commas in the name")
        << QStringList{"Jörg, Sohn des Ülf, 5 € wert", "Ä", "ö", "", "ü"}
        << QByteArray(
               "\"J\xF6rg, Sohn des \xDC"
               "lf, 5 \x80 wert\"\r\n\"\xC4\",\"\xF6\",\"\",\"\xFC\"\r\n"
               "\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n\"\"\r\n\"\"\r\n"
               "\"\",\"\",\"\",\"\",\"\"\r\n");
    // The C++ literal is split after \x84 on purpose: a hexadecimal escape takes in all
    // hexadecimal digits that follow, so the d and e of "der" would otherwise become part of it.
    QTest::newRow("blanks and a typographic quote stay as typed")
        << QStringList{"  Kurt „der Kleine“  ", " 9"}
        << QByteArray(
               "\"  Kurt \x84"
               "der Kleine\x93  \"\r\n\" 9\",\"\",\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n"
               "\"\",\"\",\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n\"\"\r\n\"\"\r\n\"\",\"\",\"\",\"\",\"\"\r\n");
}

// Checks the way out and the way back: first the exact bytes of the file, then that reading them
// gives the same texts, blanks at the ends included.
void TestSlotFiles::savedBytes()
{
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, bytes);
    const CharRecord record = recordOf(texts);
    const SaveResult saved = SaveChar(folder->path(), record);
    QCOMPARE(saved.error, SaveError::None);
    QCOMPARE(saved.slot, 0);
    QCOMPARE(contents(path("char0.dat")), bytes);
    // Hidden entries are asked for too, so a leftover whose name begins with a dot would not
    // escape the comparison.
    QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"char0.dat"}); // no temporary file is left

    const CharReading reading = ReadChar(SlotPath(folder->path(), 0));
    QCOMPARE(reading.error, ReadError::None);
    QCOMPARE(textsOf(reading.record), textsOf(record));
    // The name can be read without the whole record, and both ways must give the same text, or a
    // list would show another name than the opened character has.
    QCOMPARE(nameOr(ReadCharName(SlotPath(folder->path(), 0))), record[fieldIndex("txtName")]);
}

// Reading is more lenient than writing. These files could not come from SaveChar, or only in part,
// yet they have to load without an error.
void TestSlotFiles::readsFilesOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    // Windows-1252 assigns no character to these five bytes, so each is read as the control
    // character of the same number. The way back is closed: unstorableTextsAreRefused expects a
    // save to refuse them.
    QTest::newRow("unassigned bytes of the code page read as their control characters")
        << QByteArray("\"A\x81\x8D\x8F\x90\x9D\"\r\n")
        << QStringList{QStringLiteral("A\u0081\u008D\u008F\u0090\u009D")};
    QTest::newRow("blanks and tabs before the quotes")
        << QByteArray(" \t\"Ann\"\r\n  \"10\",\t\"11\" ,  \"12\"\r\n")
        << QStringList{"Ann", "10", "11", "12"};
    // Blanks before an unquoted text are dropped, those after it stay: the field written as two
    // blanks, 12 and a blank is read as "12 ".
    QTest::newRow("unquoted fields run to the comma or the line end")
        << QByteArray("Ann Ek\r\n10,11,  12 ,13\r\n1W,2W\r\n")
        << QStringList{"Ann Ek", "10", "11", "12 ", "13", "1W", "2W"};
    QTest::newRow("line feeds alone end the lines")
        << QByteArray("\"Ann\"\n\"10\",\"11\"\n\"12\"\n") << QStringList{"Ann", "10", "11", "12"};
    QTest::newRow("carriage returns alone end the lines")
        << QByteArray("\"Ann\"\r\"10\"\r") << QStringList{"Ann", "10"};
    // The layout in lines carries no meaning for the reader; only the order of the fields counts.
    // The second field stands on the first line here and is still read as the first attribute.
    QTest::newRow("a line end separates fields like a comma")
        << QByteArray("\"Ann\",\"10\"\r\n\"11\"") << QStringList{"Ann", "10", "11"};
    QTest::newRow("one field per line reads as one line of all")
        << QByteArray("\"a\"\r\n\"b\"\r\n\"c\"\r\n\"d\"\r\n") << QStringList{"a", "b", "c", "d"};
    QTest::newRow("what follows a closing quote is passed over")
        << QByteArray("\"Ann\" the elder,\"10\"junk\r\n\"11\"") << QStringList{"Ann", "10", "11"};
    // CR LF has to count as one line end. Taken one by one, the four bytes between the two texts
    // would be four separators and give three empty fields instead of one.
    QTest::newRow("an empty line is an empty field")
        << QByteArray("\"Ann\"\r\n\r\n\"11\"") << QStringList{"Ann", "", "11"};
    // Such a text can be read but not saved again, since a save refuses carriage returns and line
    // feeds.
    QTest::newRow("a comma and a line break between quotes stay in the text")
        << QByteArray("\"Ann, die\r\nZweite\",\"10\"") << QStringList{"Ann, die\r\nZweite", "10"};
    QTest::newRow("Windows-1252 bytes")
        << QByteArray("\"\x80 \xE4\xF6\xFC\xDF \x84\x93\"") << QStringList{"€ äöüß „“"};
    QTest::newRow("a missing closing quote runs to the end")
        << QByteArray("\"Ann\",\"10") << QStringList{"Ann", "10"};
    QTest::newRow("fewer than 24 fields leave the rest empty")
        << QByteArray("\"Ann\"\r\n") << QStringList{"Ann"};
    QTest::newRow("an empty file") << QByteArray() << QStringList();
    // Builds "0,1,2," and so on up to "29,", of which the fields 0 to 23 are expected; the last
    // six must neither shift the others nor cause an error.
    QByteArray many;
    QStringList first24;
    for (int i = 0; i < 30; ++i) {
        many += QByteArray::number(i) + ',';
        if (i < 24) {
            first24.append(QString::number(i));
        }
    }
    QTest::newRow("nothing after the 24th field is read") << many << first24;
}

// The record read is compared with one built by recordOf, which fills up missing texts with empty
// ones, so a row needs to name only the texts up to its last filled field.
void TestSlotFiles::readsFilesOfOtherWriters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    writeFile(path("char0.dat"), bytes);
    const CharReading reading = ReadChar(SlotPath(folder->path(), 0));
    QCOMPARE(reading.error, ReadError::None);
    QCOMPARE(textsOf(reading.record), textsOf(recordOf(texts)));
    QCOMPARE(nameOr(ReadCharName(SlotPath(folder->path(), 0))), reading.record[fieldIndex("txtName")]);
}

// Sets out the two limits of reading: a field keeps at most maxFieldLength characters, and a file
// is looked at only as far as maxSlotFileBytes. Beyond them the content is cut or ignored and no
// error is given.
void TestSlotFiles::damagedFilesReadBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    const qsizetype huge = 8 * 1024 * 1024;
    const QString cut(maxFieldLength, u'x');
    QTest::newRow("eight megabytes without a separator") << QByteArray(huge, 'x') << QStringList{cut};
    QTest::newRow("an opening quote and eight megabytes")
        << ('"' + QByteArray(huge, 'x')) << QStringList{cut};
    // The 900 characters too many are passed over up to the closing quote. If reading went on
    // right at the cut, the rest of the x would land in the second field instead of "10".
    QTest::newRow("a text beyond the limit is cut, the next field still read")
        << ('"' + QByteArray(maxFieldLength + 900, 'x') + "\",\"10\"") << QStringList{cut, "10"};
    // Half a million times two bytes gives 1,000,000 bytes and 500,000 fields, of which the first
    // 24 fill the record.
    QByteArray shortFields;
    for (int i = 0; i < 500000; ++i) {
        shortFields += "a,";
    }
    QTest::newRow("a megabyte of short fields") << shortFields << QStringList(24, QStringLiteral("a"));
    // The blanks alone use up all that is read, and the name begins 10 bytes further on. It is
    // therefore not seen, and the record stays empty.
    QTest::newRow("blanks before the first field beyond what is read")
        << (QByteArray(maxSlotFileBytes + 10, ' ') + "\"Ann\"") << QStringList();
}

void TestSlotFiles::damagedFilesReadBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    writeFile(path("char5.dat"), bytes);
    const CharReading reading = ReadChar(SlotPath(folder->path(), 5));
    QCOMPARE(reading.error, ReadError::None);
    QCOMPARE(textsOf(reading.record), textsOf(recordOf(texts)));
    QCOMPARE(nameOr(ReadCharName(SlotPath(folder->path(), 5))), reading.record[fieldIndex("txtName")]);
}

// Parses in memory without a file. Whatever the bytes are, each field has to keep to its limit,
// and reading the name alone has to agree with reading the whole record.
void TestSlotFiles::binaryJunkReadsWithoutHarm()
{
    // The fixed seed gives the same junk on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    for (int round = 0; round < 50; ++round) {
        // The upper bound is not included, so the length runs from 1 to 19999 and the input is
        // never empty.
        QByteArray junk(static_cast<qsizetype>(random.bounded(1, 20000)), '\0');
        for (char& byte : junk) {
            byte = static_cast<char>(random.bounded(256));
        }
        const CharRecord record = parseCharRecord(junk);
        for (const QString& text : record) {
            QVERIFY(text.size() <= maxFieldLength);
        }
        QCOMPARE(parseCharName(junk), record[fieldIndex("txtName")]);
    }
}

void TestSlotFiles::fileThatCannotBeRead_data()
{
    QTest::addColumn<bool>("folderInstead");
    QTest::addColumn<ReadError>("error");
    QTest::newRow("file gone") << false << ReadError::Missing;
    QTest::newRow("a folder of the slot name") << true << ReadError::Unreadable;
}

// Tells a file that is gone from an entry that is there but cannot be read as a file. In both
// cases the record comes back with empty texts and no name is given.
void TestSlotFiles::fileThatCannotBeRead()
{
    QFETCH(bool, folderInstead);
    QFETCH(ReadError, error);
    if (folderInstead) {
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char2.dat")));
    }
    const QString slot = SlotPath(folder->path(), 2);
    const CharReading reading = ReadChar(slot);
    QCOMPARE(reading.error, error);
    QCOMPARE(textsOf(reading.record), textsOf(CharRecord{}));
    QCOMPARE(nameOr(ReadCharName(slot)), QStringLiteral("<unreadable>"));
}

void TestSlotFiles::lowestFreeSlotIsWritten_data()
{
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("written");
    QTest::newRow("none taken") << QList<int>{} << 0;
    QTest::newRow("0, 1 and 2 taken") << QList<int>{0, 1, 2} << 3;
    QTest::newRow("a gap at 2 before taken slots") << QList<int>{0, 1, 3, 4, 5} << 2;
    QTest::newRow("only the first free") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 0;
    QTest::newRow("only the last free") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << 9;
}

// The save has to pick the lowest free slot, gaps included, and leave the others as they were.
// With 0, 1, 3, 4 and 5 taken it writes slot 2, and not slot 6 after the last one.
void TestSlotFiles::lowestFreeSlotIsWritten()
{
    QFETCH(QList<int>, taken);
    QFETCH(int, written);
    for (int slot : taken) {
        saveSlot(folder->path(), slot, {QStringLiteral("Slot %1").arg(slot)});
    }
    const QMap<QString, QByteArray> before = folderSnapshot(folder->path());

    // The record read from a taken slot is saved again as a copy.
    const CharRecord record =
        taken.isEmpty() ? recordOf(ingrid) : ReadChar(SlotPath(folder->path(), taken[0])).record;
    const SaveResult saved = SaveChar(folder->path(), record);
    QCOMPARE(saved.error, SaveError::None);
    QCOMPARE(saved.slot, written);

    QMap<QString, QByteArray> after = folderSnapshot(folder->path());
    // Has to be checked before the entry is taken out below, because removing a missing key from a
    // QMap does nothing and would hide that the file was never written.
    QVERIFY(after.contains(slotFileName(written)));
    QCOMPARE(textsOf(ReadChar(SlotPath(folder->path(), written)).record), textsOf(record));
    after.remove(slotFileName(written));
    QCOMPARE(after, before);
}

// Six saves fill the slots 0 to 5. After slot 2 is deleted the next save goes there, and only the
// one after it moves on to slot 6.
void TestSlotFiles::deletedSlotIsUsedFirst()
{
    for (int slot = 0; slot < 6; ++slot) {
        QCOMPARE(SaveChar(folder->path(), recordOf(ingrid)).slot, slot);
    }
    QVERIFY(DeleteChar(SlotPath(folder->path(), 2)));
    QVERIFY(!SlotTaken(folder->path(), 2));
    QCOMPARE(SaveChar(folder->path(), recordOf({QStringLiteral("Neu")})).slot, 2);
    QCOMPARE(nameOr(ReadCharName(SlotPath(folder->path(), 2))), QStringLiteral("Neu"));
    QCOMPARE(SaveChar(folder->path(), recordOf(ingrid)).slot, 6);
}

void TestSlotFiles::allTenTakenWritesNothing()
{
    for (int slot = 0; slot < slotCount; ++slot) {
        writeFile(path(slotFileName(slot)), QStringLiteral("\"Slot %1\"\r\n").arg(slot).toLatin1());
    }
    const QMap<QString, QByteArray> before = folderSnapshot(folder->path());
    // The steps are recorded because the snapshots alone would miss a temporary file that was made
    // and removed again.
    ScriptedSteps steps;
    const SaveResult saved = SaveChar(folder->path(), recordOf(ingrid), steps);
    QCOMPARE(saved.error, SaveError::AllSlotsTaken);
    QCOMPARE(saved.slot, -1);
    QCOMPARE(folderSnapshot(folder->path()), before);
    QCOMPARE(steps.seen, QStringList()); // not even a temporary file was made
}

void TestSlotFiles::nothingUnderASlotNameIsReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder named like slot 0") << "folder";
    QTest::newRow("a file named like slot 0 in capitals") << "capitals";
#ifdef Q_OS_UNIX
    QTest::newRow("a symbolic link to nowhere named like slot 0") << "dangling link";
#endif
}

// A name can be occupied although its slot does not count as taken. The save must then leave the
// entry as it is and move on to the next slot, not replace it.
void TestSlotFiles::nothingUnderASlotNameIsReplaced()
{
    QFETCH(QString, kind);
    const QString slot0 = path(QStringLiteral("char0.dat"));
    const QString nowhere = path(QStringLiteral("nowhere.dat"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char0.dat")));
    } else if (kind == QLatin1String("capitals")) {
        writeFile(path(QStringLiteral("CHAR0.DAT")), QByteArrayLiteral("\"Alt\"\r\n"));
    } else {
        QVERIFY(QFile::link(nowhere, slot0));
    }
    // SlotTaken says no for each kind, since none of them is a plain file of the exact name. So
    // its answer alone does not promise that the slot can be written.
    QVERIFY(!SlotTaken(folder->path(), 0));
    // Where letter case is ignored, the capitals already stand under the slot path.
    const bool caseIgnored = kind == QLatin1String("capitals") && QFileInfo::exists(slot0);
    const QMap<QString, QByteArray> before = folderSnapshot(folder->path());

    ScriptedSteps steps;
    const SaveResult saved = SaveChar(folder->path(), recordOf(ingrid), steps);
    QCOMPARE(saved.error, SaveError::None);
    // Slot 0 is reachable only with the capitals on a file system that tells letter case apart,
    // where CHAR0.DAT and char0.dat are two files. In the other cases the name is occupied and
    // slot 1 is written.
    const int expected = kind == QLatin1String("capitals") && !caseIgnored ? 0 : 1;
    QCOMPARE(saved.slot, expected);
    QCOMPARE(textsOf(ReadChar(SlotPath(folder->path(), expected)).record), textsOf(recordOf(ingrid)));

    QMap<QString, QByteArray> after = folderSnapshot(folder->path());
    after.remove(slotFileName(expected));
    QCOMPARE(after, before);
    if (kind == QLatin1String("dangling link")) {
        QVERIFY(!QFileInfo::exists(nowhere)); // the link was not followed
        QCOMPARE(QFileInfo(slot0).symLinkTarget(), nowhere);
        // Shows that slot 0 was really tried and the attempt failed on the existing link, rather
        // than the slot being skipped beforehand.
        QVERIFY(steps.seen.contains(QStringLiteral("Link 0")));
    }
}

// A text is refused if the file could not give it back: a double quote would end the text early,
// line ends are not stored, and the other characters have no byte in Windows-1252. The rows are
// spread over typed and derived fields, as the rule holds for both.
void TestSlotFiles::unstorableTextsAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<SaveError>("error");
    QTest::newRow("a double quote in the name")
        << int(fieldIndex("txtName")) << "Kurt \"Axt\"" << SaveError::UnstorableCharacter;
    QTest::newRow("a line feed in passive defence")
        << int(fieldIndex("txtPV")) << "1\n2" << SaveError::UnstorableCharacter;
    QTest::newRow("a carriage return in a load limit")
        << int(fieldIndex("txtBelastung(0)")) << "1\r" << SaveError::UnstorableCharacter;
    QTest::newRow("a Greek letter in the throwing skill")
        << int(fieldIndex("txtWerfen")) << "Ω" << SaveError::UnstorableCharacter;
    QTest::newRow("an emoji in the name")
        << int(fieldIndex("txtName")) << "Ann 😀" << SaveError::UnstorableCharacter;
    QTest::newRow("unassigned U+0081 in the name")
        << int(fieldIndex("txtName")) << QStringLiteral("Ann\u0081") << SaveError::UnstorableCharacter;
    QTest::newRow("unassigned U+008D in ST")
        << int(fieldIndex("txtST")) << QStringLiteral("1\u008D0") << SaveError::UnstorableCharacter;
    QTest::newRow("unassigned U+008F in the shield skill")
        << int(fieldIndex("txtSchild")) << QStringLiteral("\u008F") << SaveError::UnstorableCharacter;
    QTest::newRow("unassigned U+0090 in passive defence")
        << int(fieldIndex("txtPV")) << QStringLiteral("\u00902") << SaveError::UnstorableCharacter;
    QTest::newRow("unassigned U+009D in the name")
        << int(fieldIndex("txtName")) << QStringLiteral("\u009DAnn") << SaveError::UnstorableCharacter;
    // The counterpart to the five gaps: these characters sit at assigned bytes in the same range,
    // such as 80 for the euro sign and 9F for the last letter, and have to be stored.
    QTest::newRow("the euro sign and the dashes beside them")
        << int(fieldIndex("txtName")) << QStringLiteral("5 € – Š“Ÿ") << SaveError::None;
    // Together with the next row this pins the limit: maxFieldLength characters are stored, one
    // more is refused. The text is refused whole and not cut as it would be when read.
    QTest::newRow("a text one longer than the limit")
        << int(fieldIndex("txtSchild")) << QString(maxFieldLength + 1, u'1') << SaveError::TextTooLong;
    QTest::newRow("a text exactly at the limit")
        << int(fieldIndex("txtName")) << QString(maxFieldLength, u'n') << SaveError::None;
}

void TestSlotFiles::unstorableTextsAreRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(SaveError, error);
    CharRecord record = recordOf(ingrid);
    record[static_cast<std::size_t>(field)] = text;
    // Formatting gives no bytes exactly when the save reports an error, so both have to judge a
    // text in the same way.
    QCOMPARE(formatCharRecord(record).has_value(), error == SaveError::None);

    const SaveResult saved = SaveChar(folder->path(), record);
    QCOMPARE(saved.error, error);
    if (error == SaveError::None) {
        QCOMPARE(textsOf(ReadChar(SlotPath(folder->path(), saved.slot)).record), textsOf(record));
        return;
    }
    QCOMPARE(saved.slot, -1);
    // The result names the field at fault, which is how a caller can point to the right box. The
    // other fields hold storable texts, so no other index can be right.
    QCOMPARE(saved.field, std::size_t(field));
    QVERIFY(folderSnapshot(folder->path()).isEmpty());
}

void TestSlotFiles::folderThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder that does not exist") << "missing";
    QTest::newRow("a plain file in place of the folder") << "file";
}

// A save does not create the folder it is given. For the missing folder nothing is made
// beforehand, and the snapshot of the folder above it shows that nothing was made afterwards
// either.
void TestSlotFiles::folderThatCannotBeWritten()
{
    QFETCH(QString, kind);
    const QString place = path(QStringLiteral("program"));
    if (kind == QLatin1String("file")) {
        writeFile(place, QByteArrayLiteral("not a folder"));
    }
    const QMap<QString, QByteArray> before = folderSnapshot(folder->path());
    const SaveResult saved = SaveChar(place, recordOf(ingrid));
    QCOMPARE(saved.error, SaveError::FolderNotWritable);
    QCOMPARE(saved.slot, -1);
    QCOMPARE(folderSnapshot(folder->path()), before);
}

void TestSlotFiles::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<qsizetype>("diskFullAfter");
    QTest::addColumn<bool>("syncFails");
    QTest::addColumn<SaveError>("error");
    QTest::newRow("disk full before the first byte") << qsizetype(0) << false << SaveError::DiskFull;
    QTest::newRow("disk full in the third line") << qsizetype(30) << false << SaveError::DiskFull;
    // A limit of -1 lets the whole record be written, so here only the sync goes wrong. The error
    // is then WriteFailed, not DiskFull.
    QTest::newRow("sync to disk fails") << qsizetype(-1) << true << SaveError::WriteFailed;
}

void TestSlotFiles::failedWriteLeavesNoFile()
{
    QFETCH(qsizetype, diskFullAfter);
    QFETCH(bool, syncFails);
    QFETCH(SaveError, error);
    // The first character takes slot 0, so the failing save is on its way to slot 1, and there is
    // a file whose content must survive.
    QVERIFY(SaveChar(folder->path(), recordOf({QStringLiteral("Erster")})).slot == 0);
    const QMap<QString, QByteArray> before = folderSnapshot(folder->path());

    ScriptedSteps steps;
    steps.diskFullAfter = diskFullAfter;
    steps.syncFails = syncFails;
    const SaveResult saved = SaveChar(folder->path(), recordOf(ingrid), steps);
    QCOMPARE(saved.error, error);
    QCOMPARE(saved.slot, -1);
    QCOMPARE(folderSnapshot(folder->path()), before);
    // A save that failed before its bytes were on the disk must not reach the step that gives them
    // a slot name.
    QVERIFY(!steps.seen.contains(QStringLiteral("Link 1")));
}

// Looks at slot 1 at the start of every step. A save first completes a temporary file and syncs
// it, and only then lets the slot name appear, so no moment shows a partly written slot file.
void TestSlotFiles::slotFileAppearsOnlyWhole()
{
    QVERIFY(SaveChar(folder->path(), recordOf({QStringLiteral("Erster")})).slot == 0);
    const QByteArray whole = *formatCharRecord(recordOf(ingrid));

    // Whatever step a crash interrupts, slot 1 is either absent or whole.
    QStringList states;
    ScriptedSteps steps;
    // The lambda refers to local variables, which is fine because steps is used only within this
    // function.
    steps.atStep = [&](SaveStep, int) {
        const QString slot1 = path(QStringLiteral("char1.dat"));
        states.append(!QFileInfo::exists(slot1)  ? QStringLiteral("absent")
                      : contents(slot1) == whole ? QStringLiteral("whole")
                                                 : QStringLiteral("broken"));
    };
    const SaveResult saved = SaveChar(folder->path(), recordOf(ingrid), steps);
    QCOMPARE(saved.slot, 1);
    // The number is -1 as long as no slot has been chosen; from the first Link on it names the
    // slot. Sync has to come before Link, or the slot name could outlive a crash while its bytes
    // do not.
    QCOMPARE(steps.seen, (QStringList{"CreateTemporary -1", "Write -1", "Sync -1", "Link 1",
                                      "RemoveTemporary 1", "SyncFolder 1"}));
    // Each entry belongs to the step at the same place in the list above. A step is announced
    // before it acts, so at Link the file is still absent, and the next step is the first to see
    // it, already whole.
    QCOMPARE(states, (QStringList{"absent", "absent", "absent", "absent", "whole", "whole"}));
    QCOMPARE(contents(path(QStringLiteral("char1.dat"))), whole);
    QCOMPARE(folderSnapshot(folder->path()).keys(), (QStringList{"char0.dat", "char1.dat"}));
}

// Only a plain file named char-save-, eight lowercase hexadecimal digits and .tmp is cleared away,
// and only when it is old enough not to belong to a save still running. Each row that stays fails
// in one of these points.
void TestSlotFiles::staleTemporariesGoBeforeASave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, link, hard link, folder or pipe
    QTest::addColumn<int>("age");      // seconds
    QTest::addColumn<bool>("removed");
    QTest::newRow("a killed save's file, two minutes old")
        << "char-save-0000abcd.tmp" << "file" << 120 << true;
    QTest::newRow("a killed save's file, a day old") << "char-save-ffffffff.tmp" << "file" << 86400 << true;
    QTest::newRow("a running save's file") << "char-save-1234beef.tmp" << "file" << 10 << false;
    QTest::newRow("capital hexadecimal digits") << "char-save-0000ABCD.tmp" << "file" << 120 << false;
    QTest::newRow("seven digits") << "char-save-000abcd.tmp" << "file" << 120 << false;
    QTest::newRow("not hexadecimal") << "char-save-0000abcg.tmp" << "file" << 120 << false;
    QTest::newRow("another ending") << "char-save-0000abcd.tmp.bak" << "file" << 120 << false;
    QTest::newRow("another beginning") << "xchar-save-0000abcd.tmp" << "file" << 120 << false;
    QTest::newRow("another program's temporary file") << "notes.tmp" << "file" << 120 << false;
    // Neither the link nor the file it points to may go.
    QTest::newRow("a link of the pattern") << "char-save-0badf00d.tmp" << "link" << 120 << false;
    QTest::newRow("a folder of the pattern") << "char-save-00000001.tmp" << "folder" << 120 << false;
#ifdef Q_OS_UNIX
    // This is what remains of a save that ended between linking the slot and removing its
    // temporary name. Both names lead to one file, so removing the old name must leave the slot
    // with its content.
    QTest::newRow("left after the slot was linked") << "char-save-12ab34cd.tmp" << "hard link" << 120 << true;
    QTest::newRow("a pipe of the pattern") << "char-save-00000002.tmp" << "pipe" << 120 << false;
#endif
}

// Puts one entry beside a taken slot, gives it an age and saves. The save has to succeed in any
// case; only the entry's own fate differs from row to row.
void TestSlotFiles::staleTemporariesGoBeforeASave()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, age);
    QFETCH(bool, removed);

    // The slot and a file outside the folder, which a link or a hard link may share.
    writeFile(path(QStringLiteral("char1.dat")), QByteArrayLiteral("\"Erster\"\r\n"));
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath(QStringLiteral("victim.dat"));
    writeFile(victim, QByteArrayLiteral("outside"));
    // The target is made as old as the link. A check that followed the link would then find an old
    // plain file and take the link for a leftover.
    QVERIFY(ageEntry(victim, age));

    const QString entry = path(name);
    if (kind == QLatin1String("file")) {
        writeFile(entry, QByteArrayLiteral("\"Halb"));
    } else if (kind == QLatin1String("link")) {
        if (!makeSymbolicLink(victim, entry)) {
            QSKIP("no symbolic link can be made here");
        }
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder->path()).mkdir(name));
#ifdef Q_OS_UNIX
    } else if (kind == QLatin1String("hard link")) {
        const QByteArray slot = QFile::encodeName(path(QStringLiteral("char1.dat")));
        QCOMPARE(::link(slot.constData(), QFile::encodeName(entry).constData()), 0);
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
#endif
    }
    // Set last, because creating or writing the entry gives it the present time. For the hard link
    // this ages char1.dat as well, since both names share one file.
    QVERIFY(ageEntry(entry, age));

    const SaveResult saved = SaveChar(folder->path(), recordOf(ingrid));
    QCOMPARE(saved.error, SaveError::None);
    QCOMPARE(saved.slot, 0);
    // exists() follows a link and says no if the target is gone, so isSymLink() is asked too; a
    // link still in place then counts as present in any case.
    QCOMPARE(QFileInfo::exists(entry) || QFileInfo(entry).isSymLink(), !removed);
    QCOMPARE(contents(path(QStringLiteral("char1.dat"))), QByteArray("\"Erster\"\r\n"));
    QCOMPARE(contents(victim), QByteArray("outside"));
    // Without the System filter a pipe would not be listed on Unix.
    QStringList left = QDir(folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Does nothing if the entry is already gone, so the same comparison fits the rows with and
    // without removal.
    left.removeOne(name);
    QCOMPARE(left, (QStringList{"char0.dat", "char1.dat"})); // the save's own file went too
}

// The list has the taken slots in ascending order. The folder at slot 2, the capitals at slot 3
// and the temporary file are left out, by the same rule that SlotTaken follows.
void TestSlotFiles::listingGivesTakenSlotsWithNames()
{
    writeFile(path("char1.dat"), QByteArrayLiteral("\"Kurt & Co.\"\r\n\"10\"\r\n"));
    writeFile(path("char4.dat"), QByteArrayLiteral("Ann ohne Anf\xFChrung,12\r\n")); // not quoted
    writeFile(path("char7.dat"), QByteArray()); // empty: listed with an empty name
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char2.dat")));
    writeFile(path("CHAR3.DAT"), QByteArrayLiteral("\"Gross\"\r\n"));
    writeFile(path("char-save-0000abcd.tmp"), QByteArrayLiteral("\"Halb"));

    const std::vector<ListedChar> listed = ListChars(folder->path());
    QStringList seen;
    for (const ListedChar& character : listed) {
        QCOMPARE(character.path, SlotPath(folder->path(), character.slot));
        seen.append(QStringLiteral("%1 %2").arg(character.slot).arg(character.name));
    }
    // The last entry ends in a blank because the name of the empty file is empty; the slot is
    // listed nevertheless.
    QCOMPARE(seen, (QStringList{"1 Kurt & Co.", "4 Ann ohne Anführung", "7 "}));
}

// The result tells whether the slot is clear afterwards: true for a deleted file and for one that
// was not there, false for an entry that is no plain file and therefore stays.
void TestSlotFiles::deletion()
{
    QVERIFY(SaveChar(folder->path(), recordOf(ingrid)).slot == 0);
    QVERIFY(DeleteChar(SlotPath(folder->path(), 0)));
    QVERIFY(!QFileInfo::exists(path("char0.dat")));
    QVERIFY(DeleteChar(SlotPath(folder->path(), 0))); // already gone is gone

    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char1.dat")));
    QVERIFY(!DeleteChar(SlotPath(folder->path(), 1)));
    QVERIFY(QFileInfo(path("char1.dat")).isDir());
#ifdef Q_OS_UNIX
    // A pipe that took a slot name is not ours to remove either.
    QCOMPARE(::mkfifo(QFile::encodeName(path("char2.dat")).constData(), 0644), 0);
    QVERIFY(!DeleteChar(SlotPath(folder->path(), 2)));
    QVERIFY(QFileInfo::exists(path("char2.dat")));
#endif
}

// Follows a deleted character into the bin and back, so that a deletion can be undone without
// loss.
void TestSlotFiles::deletedCharacterGoesToTheRecycleBin()
{
#ifndef Q_OS_WIN
    QSKIP("the desktop's trash here is the freedesktop.org one, which tst_frmplayers follows");
#else
    if (!underWine()) {
        QSKIP("not under Wine: the Recycle Bin's folder is the system's own");
    }
    // In the Unix side's home, so that the note's Unix path is known.
    const QTemporaryDir scratch(wineHomeFolder() + QStringLiteral("/Ostrel Sonntag-XXXXXX"));
    QVERIFY(scratch.isValid());
    QCOMPARE(SaveChar(scratch.path(), recordOf(ingrid)).slot, 0);
    const QString slot = SlotPath(scratch.path(), 0);
    // Read before the deletion, as the file is no longer under this path when the comparison is
    // made.
    const QByteArray bytes = contents(slot);

    QVERIFY(DeleteChar(slot));
    QVERIFY(!QFileInfo::exists(slot));
    const std::optional<BinEntry> inBin = wineBinEntry(slot);
    QVERIFY(inBin.has_value());
    QCOMPARE(contents(inBin->file), bytes);

    // Restored to where its note says it came from, as the bin does, it is the character again.
    QVERIFY(QFile::rename(inBin->file, slot));
    // The note describes a file that is no longer in the bin, so it is removed along with it.
    QVERIFY(QFile::remove(inBin->note));
    QCOMPARE(ReadChar(slot).record, recordOf(ingrid));
#endif
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestSlotFiles)
#include "tst_slotfiles.moc"
