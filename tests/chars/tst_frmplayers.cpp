/*
 * Drives the character sheet through the real main window; each test starts with a fresh temporary
 * folder and an open, empty sheet. Input arrives as keys, clicks, menu triggers or direct text
 * changes, and results are read from the boxes, the slot files, the player menu and g_strChar,
 * which holds the path of the chosen character. The chooser and the message boxes open in the
 * middle of a click, so their answers are queued before that click, and take() or seen() tells
 * afterwards what was shown. A message box that no test has taken makes cleanup fail.
 */
#include "app/frmMain.h"
#include "chars/frmOpen.h"
#include "chars/frmPlayers.h"
#include "chars/slotfiles.h"
#include "common/twips.h"

#include "characters.h"
#include "deletequestion.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "messageboxwatcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

// The order matters: levelAndErstellen compares whole lists of expected texts against the boxes
// read in this order. The fourth text there belongs to txtBW, the fifth to txtAusweichen.
const QStringList resultBoxes = {
    "txtSchw",         "txtStoss",        "txtGrundgeschw",  "txtBW",
    "txtAusweichen",   "txtParieren",     "txtAbblocken",    "txtBelastung(0)",
    "txtBelastung(1)", "txtBelastung(2)", "txtBelastung(3)", "txtBelastung(4)",
};

// The boxes that Erstellen reads.
const QStringList erstellenInputs = {"txtST", "txtGE", "txtKO", "txtNahkampf", "txtSchild"};

// Sends each character as the keyboard delivers it, whatever its script.
void typeText(QWidget* target, const QString& text)
{
    // One key press goes out per UTF-16 unit, so a character beyond U+FFFF would arrive as two
    // halves; the emoji row pastes for that reason. sendEvent delivers at once, so the box has
    // already reacted when the loop goes on.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(target, &release);
    }
}

// The box gets the whole text as a single insertion here, while typeText offers it one character
// at a time. The two can end differently for the same text, as unstorableCharactersRefused_data
// shows. The clipboard's former content is replaced.
void pasteText(QLineEdit* target, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestFrmPlayers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensEmptyWithLevelZeroAndFocusInName();
    void captionsAsGiven();
    void derivedBoxesAreReadOnlyAndGrey();
    void boxAlignment_data();
    void boxAlignment();
    void layoutIsTidy();
    void tabOrder();
    void typingLimit_data();
    void typingLimit();
    void unstorableCharactersRefused_data();
    void unstorableCharactersRefused();

    void nothingIsComputedWhileTyping();
    void levelAndErstellen();
    void unreadableInputsAreMarked();
    void valuesBeyondSixteenBits();
    void markSaysWhatIsWrong_data();
    void markSaysWhatIsWrong();

    void saveWritesTheLowestFreeSlot();
    void savingTwiceGivesTwoEntries();
    void saveWithAllSlotsTakenSaysSo();
    void saveIntoAFolderThatCannotBeWritten();
    void saveRefusesATextTheFileCannotHold_data();
    void saveRefusesATextTheFileCannotHold();

    void loadThroughTheChooser();
    void chooserCloseBoxKeepsTheLastChoice();
    void nothingChosenMakesLoadAndDeleteDoNothing();
    void doubleClickBelowTheNamesEmptiesTheChoice();
    void singleClicksAndKeysChooseNothing();
    void enterChoosesWhereTheKeyboardStands_data();
    void enterChoosesWhereTheKeyboardStands();
    void enterInAnEmptyChooserEmptiesTheChoice();
    void deleteWithEachAnswer_data();
    void deleteWithEachAnswer();
    void deletedSlotIsSavedAgainFirst();

    void playerMenuAtStartUp();
    void playerEntryLoadsAndCreatesTheWindow();
    void playerEntryOfAVanishedFile();
    void neuerCharakterEmptiesTheSheetOnly();

    void deletedCharacterGoesToTheTrash_data();
    void deletedCharacterGoesToTheTrash();

private:
    void startMain(const QString& folderPath);
    // Looked up afresh on every call, because closing the window destroys the sheet and startMain
    // replaces the whole frame. Null means that no sheet is open, and two tests check for just
    // that.
    frmPlayers* sheet() const { return main->findChild<frmPlayers*>(QStringLiteral("frmPlayers")); }
    // Needs an open sheet. A misspelt name ends the whole run with that name in the message,
    // instead of a null pointer that crashes somewhere in the caller.
    QLineEdit* box(const QString& name) const
    {
        auto* found = sheet()->findChild<QLineEdit*>(name);
        if (found == nullptr) {
            qFatal("no box %s", qPrintable(name));
        }
        return found;
    }
    // Gives the 24 texts in the order of boxNames, the same order in which a saved list such as
    // ingrid is written. That is why the result can be compared with ingrid directly.
    QStringList sheetTexts() const
    {
        QStringList texts;
        for (const QString& name : boxNames) {
            texts.append(box(name)->text());
        }
        return texts;
    }
    // Unlike box, this returns null for an unknown name, so the caller must pass one that exists.
    QPushButton* button(const char* name) const
    {
        return sheet()->findChild<QPushButton*>(QLatin1String(name));
    }
    // The index is the slot number and not the position among the visible entries: with only slots
    // 1 and 3 taken, player(3) is the second entry seen. Entries of free slots exist as well, only
    // hidden.
    QAction* player(int slot) const { return main->mnPlayer[static_cast<std::size_t>(slot)]; }
    QString slotPath(int slot) const { return SlotPath(folder->path(), slot); }
    void openSheet()
    {
        // A failed QVERIFY leaves only this helper, not the test that called it. For that reason
        // init checks sheet() once more.
        QVERIFY(openThroughMenu<frmPlayers>(*main, QStringLiteral("mnPlayers"),
                                            QStringLiteral("frmPlayers")) != nullptr);
    }

    // Members are destroyed in reverse order, so the main window goes before the watchers and the
    // folder it works with. Keep the folder first and main last.
    std::unique_ptr<QTemporaryDir> folder;
    // Records each message box and answers it from a queue. take() hands the record over and
    // clears it, which cleanup relies on.
    std::unique_ptr<MessageBoxWatcher> boxes;
    // Runs one queued function for each dialog that opens. With nothing queued, the dialog is
    // closed without a choice, and several tests below count on that.
    std::unique_ptr<DialogWatcher> dialogs;
    std::unique_ptr<frmMain> main;
};

// The watchers stand before the main window is built, so that a box shown during start-up is
// caught too. Assigning the new folder removes the one of the test before.
void TestFrmPlayers::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    boxes = std::make_unique<MessageBoxWatcher>();
    dialogs = std::make_unique<DialogWatcher>();
    startMain(folder->path());
    openSheet();
    QVERIFY(sheet() != nullptr);
}

void TestFrmPlayers::cleanup()
{
    // A test that expects message boxes checks and clears them.
    QVERIFY(boxes->seen().isEmpty());
    // The window goes first, while both watchers can still deal with anything it opens on its way
    // out. The folder stays until the next init replaces it or the test object is destroyed.
    main.reset();
    dialogs.reset();
    boxes.reset();
}

void TestFrmPlayers::startMain(const QString& folderPath)
{
    // Assignment alone would build the new frame while the old one still lives; the reset keeps
    // the two from existing side by side. The sheet goes with the old frame, so a caller that
    // needs one has to call openSheet again.
    main.reset();
    main = startFrame(folderPath);
    QVERIFY(main != nullptr);
}

void TestFrmPlayers::opensEmptyWithLevelZeroAndFocusInName()
{
    frmPlayers* window = sheet();
    QCOMPARE(window->windowTitle(), QStringLiteral("Spielerverwaltung"));
    // A twip is a 1440th of an inch. At 96 dots per inch the size comes to 5415 / 15 = 361 by 7245
    // / 15 = 483 pixels.
    QCOMPARE(window->size(), QSize(twipsToPixels(5415), twipsToPixels(7245)));
    // Equal limits leave the user no room to resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // Inside the main window's work area the frame with its buttons belongs to the sub window
    // around the sheet, so the maximize flag has to be looked for there.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(sub != nullptr);
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(sheetTexts(), QStringList(24, QString()));
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(window->findChild<QRadioButton*>(QStringLiteral("optBelastung(%1)").arg(i))->isChecked(),
                 i == 0);
    }
    // Focus may settle only after some events have run, so this waits for it where a plain
    // comparison could come too early.
    QTRY_COMPARE(QApplication::focusWidget(), box("txtName"));
    QVERIFY(main->g_strChar.isEmpty());
}

void TestFrmPlayers::captionsAsGiven()
{
    QStringList labels;
    for (const QLabel* label : sheet()->findChildren<QLabel*>()) {
        labels.append(label->text());
    }
    // findChildren gives the labels in an order that says nothing about the captions. Sorting both
    // lists leaves only the texts and how often each occurs to compare, so a missing, extra or
    // doubled label fails.
    labels.sort();
    QStringList expected = {
        "Spielercharakter:",
        "Name:",
        "ST",
        "GE",
        "IQ",
        "KO",
        "Grundschaden:",
        "Schw.:",
        "Stoß:",
        "Bewegung:",
        "Grundgeschw.:",
        "BW:",
        "Aktive Verteidigung",
        "Ausweichen:",
        "Parieren:",
        "Abblocken:",
        "Belastung:",
        "Schadensresistenz (ges.)",
        "Passive Verteidigung",
        "Schußwaffen:",
        "Werfen:",
        "Unbew. Nahkampf:",
        "Bewaffneter Nahkampf:",
        "Schild:",
    };
    expected.sort();
    QCOMPARE(labels, expected);

    const QStringList levels = {"Keine (0) = 1 x ST", "Gering (1) = 2 x ST", "Mittel (2) = 3x ST",
                                "Stark (3) = 6x ST", "Extrem (4) = 10x ST"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(%1)").arg(i))->text(),
                 levels[i]);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdOK", "Erstellen"},
        {"cmdLoad", "Charakter laden"},
        {"cmdDelete", "Charakter löschen"},
        {"cmdSave", "Charakter speichern"},
        {"cmdNew", "Neuer Charakter"},
    };
    for (const auto& [name, caption] : buttons) {
        QCOMPARE(button(name)->text(), QString::fromUtf8(caption));
    }
    // Starts at any label just to have a valid pointer; the loop then swaps in the real heading.
    // It is sure to be found, because the comparison of all captions above has already passed.
    auto* heading = sheet()->findChild<QLabel*>();
    for (QLabel* label : sheet()->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Spielercharakter:")) {
            heading = label;
        }
    }
    QVERIFY(heading->font().bold() && heading->font().underline());
    QCOMPARE(heading->font().pointSizeF(), 9.75);
    for (QLabel* label : sheet()->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Bewaffneter Nahkampf:")) {
            QVERIFY(label->font().bold());
            QVERIFY(label->alignment() & Qt::AlignRight);
        }
    }
}

void TestFrmPlayers::derivedBoxesAreReadOnlyAndGrey()
{
    for (const QString& name : boxNames) {
        // Checked in both directions: a box in resultBoxes must be read-only, and one that is not
        // in the list must accept input. A new derived box therefore has to be added to that list.
        const bool derived = resultBoxes.contains(name);
        QCOMPARE(box(name)->isReadOnly(), derived);
        if (derived) {
            QCOMPARE(box(name)->palette().color(QPalette::Base), QColor(224, 224, 224));
        }
    }
}

// Picks samples from the kinds of boxes on the sheet. The two damage texts are the ones set to the
// right and the name is set to the left; the other samples are centred.
void TestFrmPlayers::boxAlignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("horizontal");
    QTest::newRow("name") << "txtName" << int(Qt::AlignLeft);
    QTest::newRow("an attribute") << "txtKO" << int(Qt::AlignHCenter);
    QTest::newRow("swing damage") << "txtSchw" << int(Qt::AlignRight);
    QTest::newRow("thrust damage") << "txtStoss" << int(Qt::AlignRight);
    QTest::newRow("basic speed") << "txtGrundgeschw" << int(Qt::AlignHCenter);
    QTest::newRow("block") << "txtAbblocken" << int(Qt::AlignHCenter);
    QTest::newRow("a load limit") << "txtBelastung(4)" << int(Qt::AlignHCenter);
    QTest::newRow("damage resistance") << "txtSR" << int(Qt::AlignHCenter);
    QTest::newRow("passive defence") << "txtPV" << int(Qt::AlignHCenter);
    QTest::newRow("a skill") << "txtSchild" << int(Qt::AlignHCenter);
}

void TestFrmPlayers::boxAlignment()
{
    QFETCH(QString, name);
    QFETCH(int, horizontal);
    // alignment() also carries the vertical flag. Left with vertical centre is 0x81, and the mask
    // leaves 0x01, which is Qt::AlignLeft.
    QCOMPARE(int(box(name)->alignment() & Qt::AlignHorizontal_Mask), horizontal);
}

void TestFrmPlayers::layoutIsTidy()
{
    const QRect inside = sheet()->rect();
    QList<QWidget*> controls;
    for (QWidget* child : sheet()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the child would show if the sheet did, so the result does not
        // hang on the main window being on screen. Children hidden on purpose take no part in the
        // layout.
        if (!child->isVisibleTo(sheet())) {
            continue;
        }
        QVERIFY2(inside.contains(child->geometry()), qPrintable(child->objectName()));
        // The frame lines may cross; boxes, labels, options and buttons may not.
        if (qobject_cast<QLabel*>(child) || qobject_cast<QLineEdit*>(child) ||
            qobject_cast<QAbstractButton*>(child)) {
            controls.append(child);
        }
        if (auto* label = qobject_cast<QLabel*>(child)) {
            // The text has to fit into the label in the font in use, so a longer caption or a
            // wider font fails here instead of being cut off on screen.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
        }
        if (auto* option = qobject_cast<QRadioButton*>(child)) {
            QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->text()));
        }
        if (auto* push = qobject_cast<QPushButton*>(child)) {
            // Leaves at least 12 pixels beside the caption for the button's own frame and margins.
            QVERIFY2(push->fontMetrics().horizontalAdvance(push->text()) + 12 <= push->width(),
                     qPrintable(push->text()));
        }
    }
    // 24 labels, 24 boxes, 5 load options and 5 buttons make 58 controls. The count guards the
    // loop below: a control that was hidden or left out would otherwise drop out of the overlap
    // check unnoticed.
    QCOMPARE(controls.size(), 24 + 24 + 5 + 5);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and no control with itself, which makes 58 *
        // 57 / 2 = 1653 pairs.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // Names both controls of a failing pair. Labels are told by their caption, the others
            // by their object name.
            const auto named = [](const QWidget* control) {
                const auto* label = qobject_cast<const QLabel*>(control);
                return label != nullptr ? label->text() : control->objectName();
            };
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(named(controls[i]) + QLatin1String(" / ") + named(controls[j])));
        }
    }
}

void TestFrmPlayers::tabOrder()
{
    // A group of radio buttons is one stop for the Tab key, and the stop is the checked button.
    // Choosing option 2 shows that the keyboard lands on the chosen level and not simply on the
    // first.
    sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(2)"))->setChecked(true);
    // 24 boxes, 5 buttons and one option make 30 stops. The name stands at the end a second time
    // to check that Tab comes round to the start.
    const QStringList expected = {
        "txtName",         "txtST",           "txtGE",           "txtIQ",           "txtKO",
        "txtSR",           "txtPV",           "txtSchusswaffen", "txtWerfen",       "txtUnbewNah",
        "txtNahkampf",     "txtSchild",       "cmdLoad",         "cmdDelete",       "cmdSave",
        "cmdNew",          "txtSchw",         "txtStoss",        "txtGrundgeschw",  "txtBelastung(0)",
        "txtBelastung(1)", "txtBelastung(2)", "txtBelastung(3)", "txtBelastung(4)", "cmdOK",
        "txtAusweichen",   "txtParieren",     "txtAbblocken",    "txtBW",           "optBelastung(2)",
        "txtName",
    };
    box("txtName")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box("txtName"));
    // Begins at 1, since the focus already stands on entry 0. Each key goes to whichever widget
    // has the focus at that moment, so one wrong stop ends the test with the name of the box
    // reached.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected[i]);
    }
}

// An empty "stored" leaves the sheet as init opened it; otherwise that text is loaded into the box
// first. The backspaces come before the typed text, whatever the order of the columns suggests.
void TestFrmPlayers::typingLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ST takes two typed characters") << "txtST"
                                                   << "" << false << "123" << 0 << "12";
    QTest::newRow("GE as well") << "txtGE"
                                << "" << false << "1,5" << 0 << "1,";
    QTest::newRow("IQ as well") << "txtIQ"
                                << "" << false << "100" << 0 << "10";
    QTest::newRow("KO as well") << "txtKO"
                                << "" << false << "abc" << 0 << "ab";
    QTest::newRow("damage resistance as well") << "txtSR"
                                               << "" << false << "999" << 0 << "99";
    QTest::newRow("passive defence has no such limit") << "txtPV"
                                                       << "" << false << "12345" << 0 << "12345";
    QTest::newRow("a skill has no such limit") << "txtWerfen"
                                               << "" << false << "12,75" << 0 << "12,75";
    QTest::newRow("the name takes a long text")
        << "txtName"
        << "" << false << "Ingrid Weißhaupt von Ährenfeld" << 0 << "Ingrid Weißhaupt von Ährenfeld";
    // The limit of two holds back typing and not loading: the stored 100 must appear uncut, and
    // the 5 typed after it is refused.
    QTest::newRow("a loaded long text is shown whole and takes no more")
        << "txtST"
        << "100" << false << "5" << 0 << "100";
    QTest::newRow("a loaded long text can be shortened") << "txtST"
                                                         << "1000" << false << "" << 1 << "100";
    // One backspace turns 123 into 12. That is exactly the limit, so both the 4 and the 5 are
    // turned away.
    QTest::newRow("shortened to two, it takes no more") << "txtSR"
                                                        << "123" << false << "45" << 1 << "12";
    // The first key replaces the selected 100, so the length that counts is that of the result,
    // one character, and not the three that stood there before.
    QTest::newRow("a loaded long text can be typed over") << "txtKO"
                                                          << "100" << true << "7" << 0 << "7";
}

void TestFrmPlayers::typingLimit()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, expected);
    if (!stored.isEmpty()) {
        // Takes the full sample character and changes just the box under test, so the file stays a
        // complete one. boxNames gives the position, which is also the position in the saved list.
        QStringList texts = ingrid;
        texts[boxNames.indexOf(name)] = stored;
        saveSlot(folder->path(), 0, texts);
        // The file was written behind the program's back. ReList brings the menu up to date, and
        // the entry is then triggered as a user would do it.
        main->ReList();
        player(0)->trigger();
        QCOMPARE(box(name)->text(), stored);
    }
    QLineEdit* edit = box(name);
    edit->setFocus();
    // Taking the focus may select the text, and the first key would then replace it. Dropping the
    // selection and going to the end makes typed text land behind what is there.
    edit->deselect();
    edit->end(false);
    if (selectAll) {
        edit->selectAll();
    }
    for (int i = 0; i < backspaces; ++i) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    typeText(edit, typed);
    QCOMPARE(edit->text(), expected);
}

// Typed text loses only the characters that are refused, while pasted text is taken whole or not
// at all. The same Kurt "Axt" therefore ends as Kurt Axt when typed and as an empty box when
// pasted.
void TestFrmPlayers::unstorableCharactersRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed double quotes") << "txtName" << false << "Kurt \"Axt\""
                                         << "Kurt Axt";
    // Windows-1252 has no Greek omega, so the key for it does nothing and the digits around it
    // stay. The euro sign and the umlauts in the next row do have a place in that code page.
    QTest::newRow("typed Greek letter") << "txtPV" << false << "1Ω2"
                                        << "12";
    QTest::newRow("typed euro sign and umlauts") << "txtName" << false << "Jörg, 5 €"
                                                 << "Jörg, 5 €";
    QTest::newRow("pasted text with a double quote") << "txtName" << true << "Kurt \"Axt\""
                                                     << "";
    QTest::newRow("pasted text with a line break") << "txtName" << true << "Kurt\nAxt"
                                                   << "";
    QTest::newRow("pasted emoji") << "txtWerfen" << true << "12 😀"
                                  << "";
    // The curly quotes and the dash belong to Windows-1252 and pass; only the straight double
    // quote, which encloses each text in the file, is refused.
    QTest::newRow("pasted Windows-1252 text") << "txtName" << true << "„Ärger“ – 5 €"
                                              << "„Ärger“ – 5 €";
    QTest::newRow("pasted double quote into ST") << "txtST" << true << "\""
                                                 << "";
    // The bytes 0x81 and 0x90 stand for no character in Windows-1252, although many converters let
    // them through as control characters. A check that only looks for a failed conversion could
    // miss them.
    QTest::newRow("pasted unassigned U+0081") << "txtName" << true << QStringLiteral("Ann\u0081")
                                              << "";
    QTest::newRow("pasted unassigned U+0090 into a skill")
        << "txtSchild" << true << QStringLiteral("1\u00902") << "";
}

void TestFrmPlayers::unstorableCharactersRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, paste);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit* edit = box(name);
    edit->setFocus();
    // Both ways pass through the box's own input handling. setText would not do here, since it can
    // put in a text that the user could not enter, which saveRefusesATextTheFileCannotHold makes
    // use of.
    if (paste) {
        pasteText(edit, text);
    } else {
        typeText(edit, text);
    }
    QCOMPARE(edit->text(), expected);
}

void TestFrmPlayers::nothingIsComputedWhileTyping()
{
    for (const QString& name : erstellenInputs) {
        // Moving the focus on also leaves the box filled before it. The test thus covers leaving a
        // box as well as typing in it: neither may compute anything.
        box(name)->setFocus();
        typeText(box(name), QStringLiteral("10"));
    }
    for (const QString& name : resultBoxes) {
        QCOMPARE(box(name)->text(), QString());
    }
}

void TestFrmPlayers::levelAndErstellen()
{
    // The expected texts follow from these numbers: (12 + 10) / 4 gives the speed 5,5, half of 13
    // gives 6,5 for parrying and half of 8 gives 4 for blocking. ST 10 times 1, 2, 3, 6 and 10
    // gives the five load limits.
    const std::pair<const char*, const char*> inputs[] = {
        {"txtST", "10"}, {"txtGE", "12"}, {"txtKO", "10"}, {"txtNahkampf", "13"}, {"txtSchild", "8"},
    };
    for (const auto& [name, text] : inputs) {
        box(QLatin1String(name))->setFocus();
        typeText(box(QLatin1String(name)), QLatin1String(text));
    }
    const auto derived = [this] {
        QStringList texts;
        for (const QString& name : resultBoxes) {
            texts.append(box(name)->text());
        }
        return texts;
    };
    auto* level3 = sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(3)"));
    QTest::mouseClick(level3, Qt::LeftButton);
    QVERIFY(level3->isChecked());
    // The level lowers two of the boxes. The speed 5,5 is cut to 5, and level 3 takes it down to
    // 2, both for txtBW and for txtAusweichen; the other results do not depend on the level.
    const QStringList atLevel3 = {"1W", "1W-2", "5,5", "2", "2", "6,5", "4", "10", "20", "30", "60", "100"};
    QCOMPARE(derived(), atLevel3);
    // Taking 3 off the 2 already shown would give -1. The result must stay 2, so the click has to
    // begin again from the inputs.
    QTest::mouseClick(level3, Qt::LeftButton); // a second choice computes afresh before lowering
    QCOMPARE(derived(), atLevel3);

    // Erstellen also sets the level back to 0, so both lowered boxes return to 5. The rest keeps
    // its values.
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(0)"))->isChecked());
    QCOMPARE(derived(),
             (QStringList{"1W", "1W-2", "5,5", "5", "5", "6,5", "4", "10", "20", "30", "60", "100"}));
}

// Each result depends on its own inputs alone, so one bad box must not blank the whole sheet.
// Without ST there is no damage and no load limit, and a word in txtNahkampf leaves txtParieren
// empty, while speed and blocking are still worked out.
void TestFrmPlayers::unreadableInputsAreMarked()
{
    box("txtST")->setText(QString());
    box("txtGE")->setText(QStringLiteral("1,"));
    box("txtKO")->setText(QStringLiteral("10"));
    box("txtNahkampf")->setText(QStringLiteral("zwölf"));
    box("txtSchild")->setText(QStringLiteral("8"));
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    const QColor marked(255, 200, 200);
    for (const char* name : {"txtST", "txtNahkampf"}) {
        QCOMPARE(box(QLatin1String(name))->palette().color(QPalette::Base), marked);
        QVERIFY(!box(QLatin1String(name))->toolTip().isEmpty());
    }
    for (const char* name : {"txtGE", "txtKO", "txtSchild"}) {
        QVERIFY(box(QLatin1String(name))->palette().color(QPalette::Base) != marked);
    }
    QCOMPARE(box("txtStoss")->text(), QString());
    QCOMPARE(box("txtBelastung(4)")->text(), QString());
    // The text "1," reads as 1 and is not marked. With KO 10 this gives (1 + 10) / 4 = 2,75.
    QCOMPARE(box("txtGrundgeschw")->text(), QStringLiteral("2,75"));
    QCOMPARE(box("txtParieren")->text(), QString());
    QCOMPARE(box("txtAbblocken")->text(), QStringLiteral("4"));

    // Mark and tool tip must both go once the text can be read again; a new run of Erstellen
    // clears them, not the change of text itself as far as this test asks.
    box("txtST")->setText(QStringLiteral("12"));
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(box("txtST")->palette().color(QPalette::Base) != marked);
    QVERIFY(box("txtST")->toolTip().isEmpty());
    QCOMPARE(box("txtStoss")->text(), QStringLiteral("1W-1"));
}

// Both the inputs and the results may pass 32767. GE 40000 and KO 0 give 40000 / 4 = 10000, and
// half of 100000 is 50000. ST stays small here, because it has a range of its own, tested in the
// next table.
void TestFrmPlayers::valuesBeyondSixteenBits()
{
    box("txtST")->setText(QStringLiteral("10"));
    box("txtGE")->setText(QStringLiteral("40000"));
    box("txtKO")->setText(QStringLiteral("0"));
    box("txtNahkampf")->setText(QStringLiteral("100000"));
    box("txtSchild")->setText(QStringLiteral("8"));
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(box("txtGrundgeschw")->text(), QStringLiteral("10000"));
    QCOMPARE(box("txtBW")->text(), QStringLiteral("10000"));
    QCOMPARE(box("txtAusweichen")->text(), QStringLiteral("10000"));
    QCOMPARE(box("txtParieren")->text(), QStringLiteral("50000"));
    for (const QString& name : erstellenInputs) {
        QVERIFY2(box(name)->toolTip().isEmpty(), qPrintable(name));
    }
}

void TestFrmPlayers::markSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    const QString notANumber = QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5");
    const QString tooLarge = QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen");
    const QString stRange = QStringLiteral("Gerundet muss ST zwischen -32768 und 32767 liegen");
    // A number of 400 digits lies beyond the largest double, about 1.8 * 10^308. It is made of
    // digits only, so it has to be told apart from a text that is no number at all.
    const QString nines(400, u'9');
    QTest::newRow("GE not a number") << "txtGE" << "1,,2" << notANumber;
    QTest::newRow("GE of 400 nines") << "txtGE" << nines << tooLarge;
    QTest::newRow("KO of sixteen digits") << "txtKO" << "1000000000000000" << tooLarge;
    QTest::newRow("shield of 400 nines") << "txtSchild" << nines << tooLarge;
    QTest::newRow("ST beyond 16 bits") << "txtST" << "40000" << stRange;
    // 32767,5 is below 32768 as written but rounds up to it, one past the upper end. The range is
    // checked on the rounded value, as the tip says.
    QTest::newRow("ST rounding beyond 16 bits") << "txtST" << "32767,5" << stRange;
    // For ST the range is the more helpful answer, so the tip names it even where another box
    // would be told that its number is too large.
    QTest::newRow("ST of 400 nines") << "txtST" << nines << stRange;
    QTest::newRow("ST a word") << "txtST" << "stark" << notANumber;
}

void TestFrmPlayers::markSaysWhatIsWrong()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    // Gives all inputs a good value first, so that the box changed afterwards is the only one with
    // a reason for a mark.
    for (const QString& input : erstellenInputs) {
        box(input)->setText(QStringLiteral("10"));
    }
    box(name)->setText(text);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(box(name)->toolTip(), tip);
    QCOMPARE(box(name)->palette().color(QPalette::Base), QColor(255, 200, 200));
}

void TestFrmPlayers::saveWritesTheLowestFreeSlot()
{
    // With slot 0 taken, the lowest free slot is 1. g_strChar points at slot 0 meanwhile, to show
    // that saving neither writes over the chosen character nor moves the choice to the new file.
    saveSlot(folder->path(), 0, {"Erste"});
    main->g_strChar = slotPath(0);
    for (int i = 0; i < ingrid.size(); ++i) {
        box(boxNames[i])->setText(ingrid[i]);
    }
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    // The 24 texts stand on nine lines, each in quotes, because numbers such as 5,75 contain the
    // comma that also parts the texts. Lines end in CR LF. The ß is the single byte 0xDF; the
    // escape stops at the h, which is no hex digit.
    QCOMPARE(contents(slotPath(1)),
             QByteArray("\"Ingrid Wei\xDFhaupt\"\r\n\"11\",\"13\",\"12\",\"10\"\r\n\"1W+1\",\"1W-1\"\r\n"
                        "\"5,75\",\"5\"\r\n\"5\",\"6,5\",\"4,5\"\r\n\"11\",\"22\",\"33\",\"66\",\"110\"\r\n"
                        "\"2\"\r\n\"1\"\r\n\"14\",\"12\",\"11\",\"13\",\"9\"\r\n"));
    QCOMPARE(main->g_strChar, slotPath(0)); // still the slot the sheet came from
    QVERIFY(player(0)->isVisible());
    QCOMPARE(player(0)->text(), QStringLiteral("Erste"));
    QVERIFY(player(1)->isVisible());
    QCOMPARE(player(1)->text(), QStringLiteral("Ingrid Weißhaupt"));
    QVERIFY(!player(2)->isVisible());
    QCOMPARE(sheetTexts(), ingrid);
}

// Saving makes a new character each time and does not replace the one just saved: the first click
// fills slot 0, the second slot 1 with the same bytes.
void TestFrmPlayers::savingTwiceGivesTwoEntries()
{
    box("txtName")->setText(QStringLiteral("Kurt & Co."));
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QCOMPARE(contents(slotPath(1)), contents(slotPath(0)));
    for (int slot : {0, 1}) {
        QVERIFY(player(slot)->isVisible());
        // In a menu a single & marks the next character as the access key and is not drawn.
        // Doubling it makes the entry read Kurt & Co.
        QCOMPARE(player(slot)->text(), QStringLiteral("Kurt && Co."));
    }
    // A character without a name is saved as well. Its entry must be visible although its text is
    // empty, so visibility has to hang on the file and not on the name.
    box("txtName")->clear();
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QVERIFY(player(2)->isVisible());
    QCOMPARE(player(2)->text(), QString());
}

void TestFrmPlayers::saveWithAllSlotsTakenSaysSo()
{
    for (int slot = 0; slot < slotCount; ++slot) {
        saveSlot(folder->path(), slot, {QStringLiteral("Slot %1").arg(slot)});
    }
    // Latin-1 turns each byte into one character and loses none, so comparing these texts compares
    // the files byte for byte.
    QStringList before;
    for (int slot = 0; slot < slotCount; ++slot) {
        before.append(QString::fromLatin1(contents(slotPath(slot))));
    }
    box("txtName")->setText(QStringLiteral("Elfter"));
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);

    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Charakter speichern"),
                                   QStringLiteral("Alle zehn Speicherplätze sind belegt. Der Charakter wurde "
                                                  "nicht gespeichert. Bitte löschen Sie zuerst einen "
                                                  "Charakter."))}));

    QStringList after;
    for (int slot = 0; slot < slotCount; ++slot) {
        after.append(QString::fromLatin1(contents(slotPath(slot))));
        QVERIFY(player(slot)->isVisible()); // the menu was refreshed all the same
    }
    QCOMPARE(after, before);
    // Still the same number of files: no eleventh slot has appeared and no listed helper file has
    // stayed behind.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files).size(), slotCount);
    QCOMPARE(box("txtName")->text(), QStringLiteral("Elfter"));
}

void TestFrmPlayers::saveIntoAFolderThatCannotBeWritten()
{
    // This folder is never created, so the main window starts with no slot to list and the save
    // has nowhere to write.
    const QString missing = QDir(folder->path()).filePath(QStringLiteral("verschwunden"));
    startMain(missing);
    openSheet();
    box("txtName")->setText(QStringLiteral("Ann"));
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);

    // The text names the folder in the form of the platform, so the expected path has to pass
    // through toNativeSeparators as well. The box is of the critical kind, where full slots only
    // give a warning.
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Critical, QStringLiteral("Charakter speichern"),
                                   QStringLiteral("Der Charakter wurde nicht gespeichert. In den Ordner „%1“ "
                                                  "kann nicht geschrieben werden.")
                                       .arg(QDir::toNativeSeparators(missing)))}));
    QVERIFY(!player(0)->isVisible());
    // The text stays in the box, so the user can try again without typing it once more.
    QCOMPARE(box("txtName")->text(), QStringLiteral("Ann"));
}

void TestFrmPlayers::saveRefusesATextTheFileCannotHold_data()
{
    // The boxes refuse a double quote from the user and stop typing at the
    // longest text; a text set by the program may still break either rule.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("a double quote in the name")
        << "txtName" << "Kurt \"Axt\""
        << "Der Text im Feld „Name“ enthält ein Anführungszeichen, einen Zeilenumbruch oder ein Zeichen, das "
           "die Charakterdatei nicht aufnehmen kann. Der Charakter wurde nicht gespeichert.";
    // 4097 is the first length that is refused. The message speaks of the field by its caption
    // Schild and not by the name of the box.
    QTest::newRow("a skill longer than the file holds")
        << "txtSchild" << QString(4097, u'1')
        << "Der Text im Feld „Schild“ ist länger als 4096 Zeichen. Der Charakter wurde nicht gespeichert.";
}

void TestFrmPlayers::saveRefusesATextTheFileCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    box(name)->setText(text);
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Charakter speichern"), message)}));
    // The refusal must come without a trace: no file in the folder and, below, no entry in the
    // menu.
    QVERIFY(QDir(folder->path()).isEmpty());
    QVERIFY(!player(0)->isVisible());
}

void TestFrmPlayers::loadThroughTheChooser()
{
    // Slots 1 and 3 are taken with a gap between them, so a row of the chooser is not the slot
    // number: row 0 is slot 1 and row 1 is slot 3.
    saveSlot(folder->path(), 1, {"Erste"});
    saveSlot(folder->path(), 3, ingrid);
    main->ReList();
    player(1)->setVisible(false); // the chooser shows the entries again, as ReList does
    player(3)->setVisible(false);
    sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(2)"))->setChecked(true);

    // This function runs while the chooser is open, in the middle of the click on cmdLoad further
    // down. A check that fails in here leaves only this function, and the test goes on behind the
    // click.
    dialogs->queue([this](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QStringLiteral("frmOpen"));
        QVERIFY(qobject_cast<frmOpen*>(&dialog) != nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Charakter wählen..."));
        QCOMPARE(dialog.parentWidget(), main.get());
        QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog.size(), QSize(twipsToPixels(4680), twipsToPixels(2640)));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Centred over the main window's frame, to the pixel.
        const QRect owner = main->frameGeometry();
        const QRect chooser = dialog.frameGeometry();
        QCOMPARE(chooser.topLeft(), owner.topLeft() + QPoint((owner.width() - chooser.width()) / 2,
                                                             (owner.height() - chooser.height()) / 2));
        // Two lists run side by side: the visible one holds the names, the hidden one the paths,
        // and a row means the same character in both. The chosen path is found through that
        // pairing, so both must be filled in the same order.
        auto* names = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"));
        auto* files = dialog.findChild<QListWidget*>(QStringLiteral("lstCharFile"));
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->item(0)->text(), QStringLiteral("Erste"));
        QCOMPARE(names->item(1)->text(), QStringLiteral("Ingrid Weißhaupt"));
        QCOMPARE(files->count(), 2);
        QCOMPARE(files->item(0)->text(), slotPath(1));
        QCOMPARE(files->item(1)->text(), slotPath(3));
        QVERIFY(names->isVisible());
        QVERIFY(!files->isVisible());
        QCOMPARE(names->geometry(), dialog.rect());
        QTRY_COMPARE(QApplication::focusWidget(), names);
        QVERIFY(player(1)->isVisible() && player(3)->isVisible());
        // doubleClickRow returns a function that takes the dialog. Elsewhere it is queued as it
        // is; here it is called at once to end the dialog with row 1, which is slot 3.
        doubleClickRow(QStringLiteral("lstChars"), 1)(dialog);
    });
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QCOMPARE(dialogs->seen(), QStringList{"frmOpen"});
    // The chooser is a child of the main window and would otherwise live as long as that window,
    // with one more left over for each use.
    QVERIFY(main->findChild<frmOpen*>() == nullptr); // discarded
    QCOMPARE(main->g_strChar, slotPath(3));
    QCOMPARE(sheetTexts(), ingrid); // the stored values, not computed ones
    // The level is not part of the file, so loading leaves it as the user set it. No result is
    // worked out either: the sheet shows the stored texts.
    QVERIFY(sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(2)"))->isChecked());
}

void TestFrmPlayers::chooserCloseBoxKeepsTheLastChoice()
{
    saveSlot(folder->path(), 1, ingrid);
    main->ReList();
    player(1)->trigger();
    QCOMPARE(main->g_strChar, slotPath(1));
    box("txtName")->setText(QStringLiteral("überschrieben"));
    // Closing the chooser leaves g_strChar alone, and the load then goes on with that path. The
    // character is read again from its file, which is why the changed name gives way to the stored
    // one.
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton); // the chooser is closed by its close box
    QCOMPARE(dialogs->seen().size(), 1);
    QCOMPARE(main->g_strChar, slotPath(1));
    QCOMPARE(sheetTexts(), ingrid);

    // Delete asks about that character, and No keeps it.
    box("txtName")->setText(QStringLiteral("überschrieben"));
    // Delete opens the chooser as well and, when that is closed, takes the last choice. The
    // character is loaded into the sheet before the question, so even after No the sheet shows the
    // stored texts.
    boxes->queueAnswer(QMessageBox::No);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QCOMPARE(dialogs->seen().size(), 2);
    QCOMPARE(boxes->take(), describedBoxes({deleteQuestion}));
    QCOMPARE(sheetTexts(), ingrid);
    QVERIFY(QFileInfo::exists(slotPath(1)));
}

// Here the chooser is closed while g_strChar is still empty, so there is no last choice to fall
// back on. Neither button may load, ask or delete; cleanup would find a question that had been
// asked.
void TestFrmPlayers::nothingChosenMakesLoadAndDeleteDoNothing()
{
    saveSlot(folder->path(), 0, ingrid);
    box("txtName")->setText(QStringLiteral("getippt"));
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QCOMPARE(dialogs->seen(), (QStringList{"frmOpen", "frmOpen"}));
    QVERIFY(main->g_strChar.isEmpty());
    QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
    QVERIFY(QFileInfo::exists(slotPath(0)));
}

// This differs from the close box: a double click in the empty part of the list counts as choosing
// nothing and clears g_strChar, even though a character had been chosen before. The sheet is then
// left as it is.
void TestFrmPlayers::doubleClickBelowTheNamesEmptiesTheChoice()
{
    saveSlot(folder->path(), 0, ingrid);
    main->ReList();
    player(0)->trigger();
    box("txtName")->setText(QStringLiteral("getippt"));
    dialogs->queue([](QDialog& dialog) {
        QVERIFY(dialog.findChild<QListWidget*>(QStringLiteral("lstChars"))->selectedItems().isEmpty());
        // Row -1 stands for the area below the last name.
        doubleClickRow(QStringLiteral("lstChars"), -1)(dialog);
    });
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QCOMPARE(dialogs->seen().size(), 1);
    QVERIFY(main->g_strChar.isEmpty());
    QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
}

void TestFrmPlayers::singleClicksAndKeysChooseNothing()
{
    saveSlot(folder->path(), 0, {"Erste"});
    saveSlot(folder->path(), 1, {"Zweite"});
    dialogs->queue([](QDialog& dialog) {
        auto* names = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"));
        // visualItemRect is measured in the list's viewport, so the click goes there and not to
        // the list itself.
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier,
                          names->visualItemRect(names->item(1)).center());
        QTest::keyClick(names, Qt::Key_Up);
        QTest::keyClick(names, Qt::Key_Space);
        // None of the click, the arrow and the space bar may close the chooser. reject then ends
        // it without a choice, and g_strChar must still be empty.
        QVERIFY(dialog.isVisible());
        dialog.reject();
    });
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QCOMPARE(dialogs->seen().size(), 1);
    QVERIFY(main->g_strChar.isEmpty());
    QCOMPARE(sheetTexts(), QStringList(24, QString()));
}

void TestFrmPlayers::enterChoosesWhereTheKeyboardStands_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("slot");
    // The list already has a current row when it opens, although nothing is selected in it. Enter
    // goes by the current row, so it can choose the first name without an arrow key before it.
    QTest::newRow("at once: the first, where the list puts the keyboard") << QList<int>{} << 0;
    QTest::newRow("one down: the second") << QList<int>{Qt::Key_Down} << 1;
    QTest::newRow("down and up again: the first") << QList<int>{Qt::Key_Down, Qt::Key_Up} << 0;
    QTest::newRow("past the last: the last") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 1;
}

void TestFrmPlayers::enterChoosesWhereTheKeyboardStands()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, slot);
    saveSlot(folder->path(), 0, {"Erste"});
    saveSlot(folder->path(), 1, {"Zweite"});
    dialogs->queue([keys](QDialog& dialog) {
        auto* names = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"));
        // Keys sent before the list has the focus might miss the row it takes as current on
        // getting it, so the test waits for that first.
        QTRY_VERIFY(names->hasFocus());
        for (const int key : keys) {
            QTest::keyClick(names, Qt::Key(key));
        }
        QTest::keyClick(names, Qt::Key_Return);
    });
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QCOMPARE(dialogs->seen().size(), 1);
    QCOMPARE(main->g_strChar, slotPath(slot));
    QCOMPARE(box("txtName")->text(), slot == 0 ? QStringLiteral("Erste") : QStringLiteral("Zweite"));
}

void TestFrmPlayers::enterInAnEmptyChooserEmptiesTheChoice()
{
    // Put in by hand and without a file behind it, so that an emptied choice can be told from one
    // that was empty all along.
    main->g_strChar = slotPath(3);
    box("txtName")->setText(QStringLiteral("getippt"));
    // Starts as true, so a function that never ran or stopped at an earlier check fails the test.
    // The value is read inside the dialog right after the key, because behind the click the dialog
    // is gone in either case.
    bool stillOpen = true;
    dialogs->queue([&stillOpen](QDialog& dialog) {
        auto* names = dialog.findChild<QListWidget*>(QStringLiteral("lstChars"));
        QCOMPARE(names->count(), 0);
        // Key_Enter is the key on the number pad; the test above uses Key_Return, so both are
        // covered.
        QTest::keyClick(names, Qt::Key_Enter);
        stillOpen = dialog.isVisible();
    });
    QTest::mouseClick(button("cmdLoad"), Qt::LeftButton);
    QCOMPARE(dialogs->seen().size(), 1);
    QVERIFY(!stillOpen);
    QVERIFY(main->g_strChar.isEmpty());
    QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
}

void TestFrmPlayers::deleteWithEachAnswer_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("yes deletes") << QMessageBox::Yes;
    QTest::newRow("no keeps") << QMessageBox::No;
    QTest::newRow("cancel keeps") << QMessageBox::Cancel;
}

void TestFrmPlayers::deleteWithEachAnswer()
{
    QFETCH(QMessageBox::StandardButton, answer);
    for (int slot = 0; slot < 8; ++slot) {
        saveSlot(folder->path(), slot, slot == 7 ? ingrid : QStringList{QStringLiteral("Slot %1").arg(slot)});
    }
    // A new start reads the entries from the folder, without ReList being called by the test. The
    // old sheet has gone with the old window and is opened again.
    startMain(folder->path());
    openSheet();
    box("txtName")->setText(QStringLiteral("getippt"));

    QStringList shownDuringQuestion;
    // Runs while the question stands on the screen. It shows that the character is already loaded
    // then, so the user sees whom the question is about and not the text typed before.
    boxes->whileOpen = [&](const SeenMessageBox&) { shownDuringQuestion = sheetTexts(); };
    boxes->queueAnswer(answer);
    // Slots 0 to 7 are taken without a gap, so row 7 is slot 7 here.
    dialogs->queue(doubleClickRow(QStringLiteral("lstChars"), 7));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);

    QCOMPARE(boxes->take(), describedBoxes({deleteQuestion}));
    QCOMPARE(shownDuringQuestion, ingrid);

    const bool deleted = answer == QMessageBox::Yes;
    // File, sheet, choice and menu entry have to agree: after Yes all four are gone or empty,
    // after No or Cancel all four show the character.
    QCOMPARE(QFileInfo::exists(slotPath(7)), !deleted);
    QCOMPARE(sheetTexts(), deleted ? QStringList(24, QString()) : ingrid);
    QCOMPARE(main->g_strChar, deleted ? QString() : slotPath(7));
    QCOMPARE(player(7)->isVisible(), !deleted);
    for (int slot = 0; slot < 7; ++slot) {
        QVERIFY(player(slot)->isVisible());
        QVERIFY(QFileInfo::exists(slotPath(slot)));
    }
}

// Slots 0 to 7 are taken and 7 is given up again. The next save has to take 7 and not 8, so free
// slots are found by what is in the folder and not by counting on.
void TestFrmPlayers::deletedSlotIsSavedAgainFirst()
{
    for (int slot = 0; slot < 8; ++slot) {
        saveSlot(folder->path(), slot, {QStringLiteral("Slot %1").arg(slot)});
    }
    boxes->queueAnswer(QMessageBox::Yes);
    dialogs->queue(doubleClickRow(QStringLiteral("lstChars"), 7));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QCOMPARE(boxes->take(), describedBoxes({deleteQuestion}));
    QVERIFY(!player(7)->isVisible());

    box("txtName")->setText(QStringLiteral("Nachfolger"));
    QTest::mouseClick(button("cmdSave"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(slotPath(7)));
    QVERIFY(!QFileInfo::exists(slotPath(8)));
    QVERIFY(player(7)->isVisible());
    QCOMPARE(player(7)->text(), QStringLiteral("Nachfolger"));
}

void TestFrmPlayers::playerMenuAtStartUp()
{
    // In a menu text a tab starts the column for the shortcut, so KG would move to the right edge.
    // The entry has a space in its place.
    saveSlot(folder->path(), 2, {"Kurt & Co.\tKG"});
    saveSlot(folder->path(), 6, ingrid);
    {
        // The bytes make no proper file: the name has no quotes, and a quote, a zero byte and 0xFF
        // follow. The length 14 is given because the zero byte would otherwise end the text early.
        // The inner block closes the file before the window starts and reads it.
        QFile damaged(slotPath(8));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray("Zerfetzt\x01\x02,\"\x00\xFF", 14));
    }
    // A folder that bears the name of a slot file is no character, so slot 9 must stay hidden.
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char9.dat")));
    startMain(folder->path());
    for (int slot = 0; slot < slotCount; ++slot) {
        QCOMPARE(player(slot)->isVisible(), slot == 2 || slot == 6 || slot == 8);
    }
    QCOMPARE(player(2)->text(), QStringLiteral("Kurt && Co. KG")); // shown as named, not as access key or shortcut
    QCOMPARE(player(6)->text(), QStringLiteral("Ingrid Weißhaupt"));
    QCOMPARE(player(8)->text(), QStringLiteral("Zerfetzt\x01\x02"));
    QVERIFY(sheet() == nullptr); // listing opens no window
}

void TestFrmPlayers::playerEntryLoadsAndCreatesTheWindow()
{
    saveSlot(folder->path(), 4, ingrid);
    saveSlot(folder->path(), 5, {"Fünfte", "9"});
    main->ReList();
    // Closing the sub window destroys the sheet only once the event loop runs, so the next line
    // waits. What follows then has to build a new sheet.
    sheet()->parentWidget()->close();
    QTRY_VERIFY(sheet() == nullptr);

    player(4)->trigger();
    frmPlayers* window = sheet();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(main->g_strChar, slotPath(4));
    QCOMPARE(sheetTexts(), ingrid);
    // A newly made sheet starts at level 0; one that is already open keeps its level, as the
    // second half shows with level 4.
    QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("optBelastung(0)"))->isChecked());
    QVERIFY(!main->findChild<QAction*>(QStringLiteral("mnPlayers"))->isChecked());

    // An open sheet is filled in place.
    window->findChild<QRadioButton*>(QStringLiteral("optBelastung(4)"))->setChecked(true);
    player(5)->trigger();
    // The same pointer means that the open window was reused, and the single sub window that no
    // second one was made beside it.
    QCOMPARE(sheet(), window);
    QCOMPARE(main->workspace()->subWindowList().size(), 1);
    QCOMPARE(main->g_strChar, slotPath(5));
    QCOMPARE(box("txtName")->text(), QStringLiteral("Fünfte"));
    QCOMPARE(box("txtST")->text(), QStringLiteral("9"));
    // The file was given only a name and ST. The box must become empty and not keep the 9 that
    // ingrid had left in it.
    QCOMPARE(box("txtSchild")->text(), QString());
    QVERIFY(window->findChild<QRadioButton*>(QStringLiteral("optBelastung(4)"))->isChecked());
}

void TestFrmPlayers::playerEntryOfAVanishedFile()
{
    saveSlot(folder->path(), 2, ingrid);
    saveSlot(folder->path(), 3, {"Dritte"});
    main->ReList();
    box("txtName")->setText(QStringLiteral("getippt"));
    // Removed after the menu was built, so the entry now points to a file that is gone.
    QVERIFY(QFile::remove(slotPath(2)));

    player(2)->trigger();
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Charakter laden"),
                                   QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. Der Charakter "
                                                  "kann nicht geladen werden.")
                                       .arg(slotPath(2)))}));
    // A load that fails must not touch the sheet. The stale entry disappears, while that of slot 3
    // stays.
    QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
    QVERIFY(!player(2)->isVisible());
    QVERIFY(player(3)->isVisible());

    // A folder in place of the file cannot be read; its entry stays.
    QVERIFY(QFile::remove(slotPath(3)));
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("char3.dat")));
    // Something still exists at this path, so the message is a different one, and the entry stays
    // because the slot is not free.
    player(3)->trigger();
    QCOMPARE(boxes->take(),
             describedBoxes({okBox(QMessageBox::Warning, QStringLiteral("Charakter laden"),
                                   QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. Der Charakter "
                                                  "kann nicht geladen werden.")
                                       .arg(slotPath(3)))}));
    QCOMPARE(box("txtName")->text(), QStringLiteral("getippt"));
    QVERIFY(player(3)->isVisible());
}

// Only the boxes are emptied. The level, the choice in g_strChar and the file on disk stay, so
// Charakter löschen would still fall back on that character when its chooser is closed.
void TestFrmPlayers::neuerCharakterEmptiesTheSheetOnly()
{
    saveSlot(folder->path(), 0, ingrid);
    main->ReList();
    player(0)->trigger();
    sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(2)"))->setChecked(true);
    QTest::mouseClick(button("cmdNew"), Qt::LeftButton);
    QCOMPARE(sheetTexts(), QStringList(24, QString()));
    QVERIFY(sheet()->findChild<QRadioButton*>(QStringLiteral("optBelastung(2)"))->isChecked());
    QCOMPARE(main->g_strChar, slotPath(0));
    QVERIFY(QFileInfo::exists(slotPath(0)));
}

// The kinds lead to three ends: a trash that works takes the file, a place where none can exist
// has it removed outright, and one that exists but fails keeps the character and says so.
void TestFrmPlayers::deletedCharacterGoesToTheTrash_data()
{
    QTest::addColumn<QString>("trashKind");
    QTest::newRow("into the home trash") << QStringLiteral("home");
    QTest::newRow("no trash: removed outright") << QStringLiteral("none");
    QTest::newRow("a trash that refuses: told and kept") << QStringLiteral("broken");
}

void TestFrmPlayers::deletedCharacterGoesToTheTrash()
{
    QFETCH(QString, trashKind);
    // A home, a data folder and the program's folder of the test's own, on
    // one file system, so that the user's trash is never reached.
    const QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir root(scratch.path());
    const QString home = root.filePath(QStringLiteral("home"));
    QString data = root.filePath(QStringLiteral("home/.local/share"));
    // The blanks and the ü in this path are there for the encoding check near the end.
    const QString programFolder = root.filePath(QStringLiteral("Spiele/Ostrel für Sonntag"));
    QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(data));
    if (trashKind == u"none") {
        // Under a plain file no trash can be made.
        QFile blocker(root.filePath(QStringLiteral("plain")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        data = blocker.fileName() + QStringLiteral("/share");
    } else if (trashKind == u"broken") {
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Trash/info")));
        // The trash needs a folder by this name. A plain file in its place makes the move fail
        // although the info folder beside it is ready.
        QFile blocker(data + QStringLiteral("/Trash/files"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // A failed check returns from the test at once. The guard puts both variables back on that way
    // out too, so later rows and tests do not run with folders that have been removed.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        qputenv("XDG_DATA_HOME", savedData);
    });
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));

    // Nor is the trash at the top of the file system, which is for files
    // elsewhere; Windows has no user number, and the name no such trash.
#ifdef Q_OS_WIN
    const QString topTrashOwner = QStringLiteral("windows");
#else
    const QString topTrashOwner = QString::number(::geteuid());
#endif
    const QString topTrash = QDir(QStorageInfo(programFolder).rootPath())
                                 .filePath(QStringLiteral(".Trash-%1").arg(topTrashOwner));
    // The user may well have such a trash already, so the test compares before and after and does
    // not ask for it to be absent.
    const bool topTrashBefore = QFileInfo::exists(topTrash);

    saveSlot(programFolder, 3, ingrid);
    const QString path = SlotPath(programFolder, 3);
    const QByteArray bytes = contents(path);
    startMain(programFolder);
    openSheet();
    boxes->queueAnswer(QMessageBox::Yes);
    // Slot 3 is the only one taken in this folder, so it stands in row 0.
    dialogs->queue(doubleClickRow(QStringLiteral("lstChars"), 0));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);

    // The question comes in every case; the second box only when the trash refuses.
    QList<SeenMessageBox> told{deleteQuestion};
    if (trashKind == u"broken") {
        told.append(okBox(QMessageBox::Critical, QStringLiteral("Charakter löschen"),
                          QStringLiteral("Die Datei „%1“ konnte nicht gelöscht werden. Der Charakter bleibt "
                                         "gespeichert.")
                              .arg(path)));
    }
    QCOMPARE(boxes->take(), describedBoxes(told));
    const bool kept = trashKind == u"broken";
    // Working trash and no trash look the same from here: the file is gone, and so are choice,
    // entry and sheet. Only the refusing trash keeps all of them.
    QCOMPARE(contents(path), kept ? bytes : QByteArray("<missing>"));
    QCOMPARE(main->g_strChar, kept ? path : QString());
    QCOMPARE(main->mnPlayer[3]->isVisible(), kept);
    QCOMPARE(sheetTexts(), kept ? ingrid : QStringList(24, QString()));

    // In the trash as a file manager puts it there: the file under its own
    // name, and beside it where it came from and when.
    const QString trash = data + QStringLiteral("/Trash");
    QCOMPARE(contents(trash + QStringLiteral("/files/char3.dat")),
             trashKind == u"home" ? bytes : QByteArray("<missing>"));
    const QByteArray info = contents(trash + QStringLiteral("/info/char3.dat.trashinfo"));
    if (trashKind == u"home") {
        // The path is written percent-encoded with its slashes left alone: "für Sonntag" becomes
        // "f%C3%BCr%20Sonntag". The date is not compared, since it changes with each run.
        QVERIFY2(
            info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") + "\nDeletionDate="),
            info.constData());
    } else {
        // With the refusing trash this means that a note already written has been taken back, so
        // none describes a file that never arrived.
        QCOMPARE(info, QByteArray("<missing>"));
    }
    // Nothing strayed into the working folder or another trash.
    QVERIFY(!QFileInfo::exists(QStringLiteral("files/char3.dat")));
    QCOMPARE(QFileInfo::exists(topTrash), topTrashBefore);
}

// Unlike the guiless form, this sets up a QApplication, without which no widget can be made.
QTEST_MAIN(TestFrmPlayers)
#include "tst_frmplayers.moc"
