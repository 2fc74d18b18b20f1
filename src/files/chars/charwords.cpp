/*
 * Builds the German messages for saving, loading and deleting a character, and the line that tells
 * which derived values have changed. The functions only put text together: they show no window and
 * touch no file, so the caller has to find the error first and display the result. For a failed
 * save, one function picks the icon and a helper supplies the wording; the other messages are made
 * in one step.
 */
#include "chars/charwords.h"

#include "chars/charfields.h"

#include <QDir>

namespace {

// The folder matters only for FolderNotWritable and the caption only for the two errors that lie
// in a single field; otherwise both are ignored.
QString saveFailureText(SaveError error, const QString& folder, const QString& fieldCaption)
{
    switch (error) {
    case SaveError::None:
        return QString();
    case SaveError::AllSlotsTaken:
        // Without a word the user would close the sheet believing the character safe.
        return QStringLiteral("Alle zehn Speicherplätze sind belegt. Der Charakter wurde nicht gespeichert. "
                              "Bitte löschen Sie zuerst einen Charakter.");
    case SaveError::UnstorableCharacter:
        return QStringLiteral("Der Text im Feld „%1“ enthält ein Anführungszeichen, einen Zeilenumbruch oder "
                              "ein Zeichen, das die Charakterdatei nicht aufnehmen kann. Der Charakter wurde "
                              "nicht gespeichert.")
            .arg(fieldCaption);
    // The chained calls fill the lowest marker left, first %1 with the caption, then %2 with the
    // limit, so a caption must not contain such a marker itself.
    case SaveError::TextTooLong:
        return QStringLiteral("Der Text im Feld „%1“ ist länger als %2 Zeichen. Der Charakter wurde nicht "
                              "gespeichert.")
            .arg(fieldCaption)
            .arg(maxFieldLength);
    case SaveError::FolderNotWritable:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. In den Ordner „%1“ kann nicht "
                              "geschrieben werden.")
            .arg(QDir::toNativeSeparators(folder));
    case SaveError::DiskFull:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. Der Datenträger ist voll.");
    case SaveError::WriteFailed:
        return QStringLiteral("Der Charakter wurde nicht gespeichert. Die Datei konnte nicht geschrieben "
                              "werden.");
    }
    // Reached only by a value that matches no case; the switch has no default, so a compiler that
    // checks enum switches can report a new SaveError left out here.
    return QString();
}

} // namespace

MessageText saveFailureMessage(SaveError error, const QString& folder, const QString& fieldCaption)
{
    // Critical stands unless a case below lowers it. None keeps it too and gets an empty text, so
    // ask for this message only after a save has failed.
    MessageIcon icon = MessageIcon::Critical;
    switch (error) {
    case SaveError::AllSlotsTaken:
    case SaveError::UnstorableCharacter:
    case SaveError::TextTooLong:
        icon = MessageIcon::Warning; // refused before anything was written
        break;
    case SaveError::None:
    case SaveError::FolderNotWritable:
    case SaveError::DiskFull:
    case SaveError::WriteFailed:
        break;
    }
    return {icon, QStringLiteral("Charakter speichern"), saveFailureText(error, folder, fieldCaption)};
}

MessageText loadFailureMessage(ReadError error, const QString& path)
{
    // Only Missing has its own wording; every other ReadError is reported as a file that cannot be
    // read.
    const QString text = error == ReadError::Missing
                             ? QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. Der Charakter kann "
                                              "nicht geladen werden.")
                             : QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. Der Charakter kann "
                                              "nicht geladen werden.");
    return {MessageIcon::Warning, QStringLiteral("Charakter laden"), text.arg(path)};
}

// Every ReadError except Missing is answered here with "no character file, nothing deleted"; a
// file that is merely unreadable but may still be deleted belongs to unreadableDeleteQuestion.
MessageText deleteRefusalMessage(ReadError error, const QString& path)
{
    // A folder or a pipe that took the slot name is no character of ours.
    const QString text = error == ReadError::Missing
                             ? QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. Der Charakter ist "
                                              "bereits gelöscht.")
                             : QStringLiteral("„%1“ ist keine Charakterdatei. Es wird nichts gelöscht.");
    return {MessageIcon::Warning, QStringLiteral("Charakter löschen"), text.arg(path)};
}

MessageText deleteQuestion()
{
    return {MessageIcon::Question, QStringLiteral("Charakter löschen?"),
            QStringLiteral("Soll der Charakter wirklich gelöscht werden?")};
}

MessageText unreadableDeleteQuestion(const QString& path)
{
    // Without a name the question names the slot's file, so that a file the
    // program cannot read can still be cleared from its slot.
    return {MessageIcon::Question, QStringLiteral("Charakter löschen?"),
            QStringLiteral("Die Datei „%1“ kann nicht gelesen werden, der Name des Charakters ist unbekannt. "
                           "Soll der Charakter dieses Speicherplatzes wirklich gelöscht werden?")
                .arg(path)};
}

MessageText deleteFailureMessage(const QString& path)
{
    return {MessageIcon::Critical, QStringLiteral("Charakter löschen"),
            QStringLiteral("Die Datei „%1“ konnte nicht gelöscht werden. Der Charakter bleibt gespeichert.")
                .arg(path)};
}

// Lists each changed derived value as caption and new text: if one goes from 10 to 11 and another
// from 3 to empty, the result is the first caption with "11", a comma, then the second with
// "leer".
QString spokenValueChanges(const CharRecord& before, const CharRecord& after)
{
    QString changes;
    // One index serves the field table and both records, so all three must keep the same field
    // order.
    for (std::size_t field = 0; field < charFieldCount; ++field) {
        if (charFields[field].input != FieldInput::Derived || before[field] == after[field]) {
            continue;
        }
        if (!changes.isEmpty()) {
            changes += u", ";
        }
        changes += QString::fromUtf8(charFields[field].caption);
        changes += u' ';
        // A cleared value is spoken as "leer"; otherwise its caption would stand there with
        // nothing after it.
        changes += after[field].isEmpty() ? QStringLiteral("leer") : after[field];
    }
    // The result is never empty, so the listener hears an answer even when nothing changed.
    return changes.isEmpty() ? QStringLiteral("Werte unverändert") : changes;
}
