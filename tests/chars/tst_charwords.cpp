/*
 * Pins the icon, title and German wording of the messages for saving, loading and deleting a
 * character. The data slot calls the message functions while it builds the table, storing each
 * result beside a hand-written MessageText; the test slot then compares the two member by member.
 * The functions return plain values, so no window is opened and no file is touched.
 */
#include "chars/charwords.h"

#include <QDir>
#include <QTest>

// Both columns hold a whole MessageText, which addColumn and QFETCH can carry only if the
// meta-type system knows the type.
Q_DECLARE_METATYPE(MessageText)

// Every message of the character sheet, by the outcome that calls for it:
// its icon, its title and its German text.
class TestCharWords : public QObject
{
    Q_OBJECT
private slots:
    void messagesInGerman_data();
    void messagesInGerman();
};

// The umlauts and German quotation marks in the plain literals are read as UTF-8, so the file has
// to keep that encoding.
void TestCharWords::messagesInGerman_data()
{
    QTest::addColumn<MessageText>("message");
    QTest::addColumn<MessageText>("expected");

    const QString saving = QStringLiteral("Charakter speichern");
    const QString notSaved = QStringLiteral("Der Charakter wurde nicht gespeichert.");
    // Passes the same folder and field name for every error. The expected texts show which is
    // used: the folder for FolderNotWritable, the field for UnstorableCharacter and TextTooLong,
    // neither for the rest.
    const auto save = [](SaveError error) {
        return saveFailureMessage(error, QStringLiteral("/prog"), QStringLiteral("Schild"));
    };
    QTest::newRow("disk full") << save(SaveError::DiskFull)
                               << MessageText{MessageIcon::Critical, saving, notSaved + " Der Datenträger ist voll."};
    // The folder is expected with native separators, so on Windows the text shows a backslash. The
    // arg call applies to the literal alone, before it is appended to notSaved.
    QTest::newRow("folder not writable")
        << save(SaveError::FolderNotWritable)
        << MessageText{MessageIcon::Critical, saving,
                       notSaved + QStringLiteral(" In den Ordner „%1“ kann nicht geschrieben werden.")
                                      .arg(QDir::toNativeSeparators("/prog"))};
    QTest::newRow("other write failure")
        << save(SaveError::WriteFailed)
        << MessageText{MessageIcon::Critical, saving, notSaved + " Die Datei konnte nicht geschrieben werden."};
    // From here on the save failures are warnings, where the three above are critical. The shared
    // sentence stands in the middle here, so the order of the parts matters.
    QTest::newRow("all slots taken")
        << save(SaveError::AllSlotsTaken)
        << MessageText{MessageIcon::Warning, saving,
                       "Alle zehn Speicherplätze sind belegt. " + notSaved
                           + " Bitte löschen Sie zuerst einen Charakter."};
    QTest::newRow("a text that cannot be stored")
        << save(SaveError::UnstorableCharacter)
        << MessageText{MessageIcon::Warning, saving,
                       "Der Text im Feld „Schild“ enthält ein Anführungszeichen, einen Zeilenumbruch oder ein "
                       "Zeichen, das die Charakterdatei nicht aufnehmen kann. "
                           + notSaved};
    // The limit 4096 is spelled out, so this row fails if the message names another number.
    QTest::newRow("a text too long")
        << save(SaveError::TextTooLong)
        << MessageText{MessageIcon::Warning, saving,
                       "Der Text im Feld „Schild“ ist länger als 4096 Zeichen. " + notSaved};

    // The load and delete rows expect this path exactly as passed, with forward slashes on every
    // platform.
    const QString path = QStringLiteral("/prog/char3.dat");
    QTest::newRow("loading a file that went")
        << loadFailureMessage(ReadError::Missing, path)
        << MessageText{MessageIcon::Warning, "Charakter laden",
                       "Die Datei „/prog/char3.dat“ ist nicht mehr vorhanden. Der Charakter kann nicht geladen "
                       "werden."};
    QTest::newRow("loading an unreadable file")
        << loadFailureMessage(ReadError::Unreadable, path)
        << MessageText{MessageIcon::Warning, "Charakter laden",
                       "Die Datei „/prog/char3.dat“ kann nicht gelesen werden. Der Charakter kann nicht geladen "
                       "werden."};
    // The same ReadError reads differently when deleting: a missing file counts as already
    // deleted, and an unreadable one is called no character file.
    QTest::newRow("deleting a file that went")
        << deleteRefusalMessage(ReadError::Missing, path)
        << MessageText{MessageIcon::Warning, "Charakter löschen",
                       "Die Datei „/prog/char3.dat“ ist nicht mehr vorhanden. Der Charakter ist bereits "
                       "gelöscht."};
    QTest::newRow("deleting what is no file")
        << deleteRefusalMessage(ReadError::Unreadable, path)
        << MessageText{MessageIcon::Warning, "Charakter löschen",
                       "„/prog/char3.dat“ ist keine Charakterdatei. Es wird nichts gelöscht."};
    // The titles of the two questions end in a question mark; the other delete messages use the
    // same words without it.
    QTest::newRow("the question")
        << deleteQuestion()
        << MessageText{MessageIcon::Question, "Charakter löschen?", "Soll der Charakter wirklich gelöscht werden?"};
    QTest::newRow("the question of an unreadable file")
        << unreadableDeleteQuestion(path)
        << MessageText{MessageIcon::Question, "Charakter löschen?",
                       "Die Datei „/prog/char3.dat“ kann nicht gelesen werden, der Name des Charakters ist "
                       "unbekannt. Soll der Charakter dieses Speicherplatzes wirklich gelöscht werden?"};
    QTest::newRow("a file that stayed")
        << deleteFailureMessage(path)
        << MessageText{MessageIcon::Critical, "Charakter löschen",
                       "Die Datei „/prog/char3.dat“ konnte nicht gelöscht werden. Der Charakter bleibt "
                       "gespeichert."};
}

// Comparing by member names the part that differs and needs no comparison operator for
// MessageText. A member added to the type stays unchecked until it gets a line here.
void TestCharWords::messagesInGerman()
{
    QFETCH(MessageText, message);
    QFETCH(MessageText, expected);
    // As int, a mismatch is printed as two numbers.
    QCOMPARE(int(message.icon), int(expected.icon));
    QCOMPARE(message.title, expected.title);
    QCOMPARE(message.text, expected.text);
}

// Runs without an application object, which is enough because the messages are only built, not
// shown.
QTEST_APPLESS_MAIN(TestCharWords)
#include "tst_charwords.moc"
