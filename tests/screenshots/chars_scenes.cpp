/*
 * Photographs the character sheet empty, computed and at level 3, then its chooser, the main
 * window and the delete question. The steps form one sequence: the chooser and the delete question
 * work on the characters saved before them. A modal dialog holds up the click that opens it, so
 * whatever photographs or answers it is set up before that click.
 */
#include "screenshots.h"

#include "app/frmMain.h"
#include "chars/frmOpen.h"
#include "chars/frmPlayers.h"

#include "dialogwatcher.h"
#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Reads the text as UTF-8, which the ß in the first name needs. It replaces the box's content at
// once and sends no key events.
void type(QLineEdit* box, const char* text)
{
    box->setText(QString::fromUtf8(text));
}

void shootCharacters(ScreenshotSession& session)
{
    session.main.findChild<QAction*>(QStringLiteral("mnPlayers"))->trigger();
    frmPlayers& sheet = session.main.playersWindow();
    session.save(&sheet, QStringLiteral("players-initial"));

    type(sheet.txtName, "Ingrid Weißhaupt");
    type(sheet.txtST, "11");
    type(sheet.txtGE, "13");
    type(sheet.txtIQ, "12");
    type(sheet.txtKO, "10");
    type(sheet.txtSR, "2");
    type(sheet.txtPV, "1");
    type(sheet.txtSchusswaffen, "14");
    type(sheet.txtWerfen, "12");
    type(sheet.txtUnbewNah, "11");
    type(sheet.txtNahkampf, "13");
    type(sheet.txtSchild, "9");
    sheet.cmdOK->click();
    session.save(&sheet, QStringLiteral("players-computed"));
    sheet.optBelastung[3]->click();
    session.save(&sheet, QStringLiteral("players-level-3"));

    // Saves the same values under three names, since only the name box changes between the clicks.
    sheet.cmdSave->click();
    type(sheet.txtName, "Kurt & Co.");
    sheet.cmdSave->click();
    type(sheet.txtName, "Abdul al-Hazred");
    sheet.cmdSave->click();

    // The chooser runs modally; it is photographed and closed while it is open.
    QTimer::singleShot(0, &session.main, [&session] {
        if (auto* chooser = qobject_cast<frmOpen*>(QApplication::activeModalWidget())) {
            session.save(chooser, QStringLiteral("chooser"));
            chooser->reject();
        }
    });
    sheet.cmdLoad->click();
    session.save(&session.main, QStringLiteral("main-with-players"));

    // The delete question, with the toolkit's German buttons: the chooser is
    // answered with the first name, the question photographed and declined.
    DialogWatcher chooser;
    chooser.queue(doubleClickRow(QStringLiteral("lstChars"), 0));
    MessageBoxWatcher question(QMessageBox::No);
    question.whileOpen = [&session](const SeenMessageBox&) {
        if (QWidget* box = QApplication::activeModalWidget()) {
            session.save(box, QStringLiteral("delete-question"));
        }
    };
    sheet.cmdDelete->click();
}

// Initialised before main() runs, so the scene is already in the table that main() walks. The
// value only gives the call something to initialise.
const bool registered = registerScene("chars", shootCharacters);

} // namespace
