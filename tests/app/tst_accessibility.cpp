/*
 * Checks that the task windows can be used and understood by ear. Before a test, init starts a
 * frame on a temporary folder with a repeatable random source; the test opens a window, finds its
 * elements by role and name, acts on them and compares what they then report. Functions ending in
 * _data supply the rows for the test of the same name. Afterwards cleanup insists that no message
 * box came up, takes the frame down and empties the folder, so tests share no saved characters.
 */
#include "app/frmMain.h"
#include "chars/slotfiles.h"
#include "common/randomsource.h"
#include "throw/scatter.h"

#include "characters.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "messageboxwatcher.h"
#include "screenreader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// The windows as a screen reader meets them: opened from the menu bar, walked
// from the window down, filled, pressed and toggled through the
// accessibility interfaces alone, their results read back the same way.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this pair around a test function, and once more for each row of its data, so a
    // row starts with a new frame and no window left over from the row before.
    void init();
    void cleanup();

    void treeOffersOnlyWhatIsShown_data();
    void treeOffersOnlyWhatIsShown();
    void hiddenListsAreNotOffered_data();
    void hiddenListsAreNotOffered();
    void elementsAreNamedForTheListener_data();
    void elementsAreNamedForTheListener();
    void conditionListIsAChoiceWithoutATextPart();
    void chooserOffersTheNamesOnly();

    void shotThroughTheScreenReader_data();
    void shotThroughTheScreenReader();
    void grenadeThroughTheScreenReader_data();
    void grenadeThroughTheScreenReader();
    void characterThroughTheScreenReader();

    void framesLabelTheirControls_data();
    void framesLabelTheirControls();
    void boxesReadAsOneRunOfText_data();
    void boxesReadAsOneRunOfText();
    void conditionListReadsItsEntryAsText();
    void workspaceSaysNothingOfItsOwn();
    void closingTheLastWindowLeavesTheKeyboardInTheFrame();
    void resultsAreAnnouncedAsTheyCome_data();
    void resultsAreAnnouncedAsTheyCome();

private:
    // Opens a task window from the menu bar; its accessible interface.
    QAccessibleInterface* openWindow(const QStringList& menuPath, const QString& window);
    QAccessibleInterface* element(QAccessibleInterface* window, QAccessible::Role role, const QString& name);
    QAccessibleInterface* markedOne(QAccessibleInterface* grenades);

    // One folder serves the whole run. It is declared before the frame and so destroyed after it,
    // which keeps the path valid as long as the frame lives.
    QTemporaryDir folder;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<frmMain> main;
};

namespace {

// The action names handed to doAccessibleAction: buttons are pressed, while radio buttons and
// check boxes are toggled.
const QString press = QAccessibleActionInterface::pressAction();
const QString toggle = QAccessibleActionInterface::toggleAction();

// Looks for characters of the Unicode category Cc, such as a tab or a line feed. "Größe" passes,
// "a\nb" does not, and an empty text has none.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The column names must match the QFETCH names in the test that uses these rows. The menu path is
// followed entry by entry; the second column is the object name by which openWindow finds the
// window.
void addWindows()
{
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::newRow("shooting") << QStringList{"Aktion", "1. Schießen"} << "frmShot";
    QTest::newRow("grenades") << QStringList{"Aktion", "2. Granaten"} << "frmGrenades";
    QTest::newRow("dice") << QStringList{"Aktion", "3. Würfeln"} << "frmWurf";
    QTest::newRow("characters") << QStringList{"Spieler", "Spieler verwalten"} << "frmPlayers";
}

// A drop-down's list waits unseen until it is opened, as in every program.
bool insideClosedDropDown(QAccessibleInterface* element)
{
    // The climb starts at the parent, so the combo box itself is still examined and just its
    // contents can be passed over. The nearest combo box decides; without one the climb ends at
    // the top and the answer is false.
    for (QAccessibleInterface* up = element->parent(); up != nullptr; up = up->parent()) {
        if (up->role() == QAccessible::ComboBox) {
            return !up->state().expanded;
        }
    }
    return false;
}

// What a listener would stumble over in a window: an element that is not
// shown, a dividing line, a tree that does not hold together, a control
// without a name or with a name that another control has as well.
QStringList treeProblems(QAccessibleInterface* window)
{
    // Problems are collected instead of ending the walk at the first one, so a single failing run
    // lists everything that is wrong with the window.
    QStringList problems;
    QStringList controlNames;
    for (QAccessibleInterface* element : descendants(window)) {
        if (insideClosedDropDown(element)) {
            continue;
        }
        const QString name = element->text(QAccessible::Name);
        const QString what = QStringLiteral("%1 %2 \"%3\"")
                                 .arg(element->role())
                                 .arg(element->object() != nullptr ? element->object()->objectName() : QString(),
                                      name);
        // An element need not stand for a QObject, as with the single entries of a list. The cast
        // then gives null, and the widget checks below are skipped while the state flag still
        // counts.
        auto* widget = qobject_cast<QWidget*>(element->object());
        if (element->state().invisible || (widget != nullptr && !widget->isVisible())) {
            problems << what + QStringLiteral(" is not shown");
        }
        const auto* frame = qobject_cast<const QFrame*>(widget);
        if (frame != nullptr && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)) {
            problems << what + QStringLiteral(" is a dividing line");
        }
        // The walk came down to this element through its parent; here the way back is tried. A
        // screen reader moves in both directions and loses its place when a parent does not know
        // its own child.
        QAccessibleInterface* parent = element->parent();
        if (parent == nullptr || parent->indexOfChild(element) < 0) {
            problems << what + QStringLiteral(" is unknown to its parent");
        }
        if (hasControlCharacter(name)) {
            problems << what + QStringLiteral(" has a control character in its name");
        }
        // A name of its own is demanded just of what can take the keyboard. Headings, units and
        // frames may repeat a text without confusing anyone who tabs through the window.
        if (element->state().focusable) {
            if (name.isEmpty()) {
                problems << what + QStringLiteral(" has no name");
            } else if (controlNames.contains(name)) {
                problems << what + QStringLiteral(" is named like another control");
            }
            // Names are appended even when empty or already taken, so the list ends up empty only
            // if nothing focusable was met. Two controls called "Name" give one problem, reported
            // at the second.
            controlNames.append(name);
        }
    }
    // Without this check a window that offers nothing would pass, since the loop would have found
    // nothing to object to.
    if (controlNames.isEmpty()) {
        problems << QStringLiteral("no control is offered at all");
    }
    return problems;
}

// Whether the object can be reached from the window as a screen reader walks.
bool offered(QAccessibleInterface* window, const QObject* object)
{
    // Elements are matched by the QObject behind them, not by name. The object passed in has to
    // exist: an element without a QObject reports null and would match a null pointer.
    const QList<QAccessibleInterface*> all = descendants(window);
    return std::any_of(all.begin(), all.end(), [object](QAccessibleInterface* e) { return e->object() == object; });
}

} // namespace

void TestAccessibility::init()
{
    // The watcher stands ready before the frame starts, so that a message box shown during the
    // start is noticed as well.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    // Replaces the shared source by one built from constants, with a function that returns 99 at
    // each call. Draws are therefore the same in each run, and the grenade test can work out the
    // direction of a throw beforehand.
    sharedRandom() = RandomSource(11, [] { return std::uint64_t{99}; });
}

void TestAccessibility::cleanup()
{
    // No way through the windows by ear brings up a message box.
    QVERIFY(boxes->seen().isEmpty());
    // The frame goes first, while the watcher is still there, and the files are removed last, when
    // no window is left that could use them. A character saved by one test would otherwise fill a
    // slot in the next.
    main.reset();
    boxes.reset();
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files)) {
        QFile::remove(QDir(folder.path()).filePath(file));
    }
}

// Gives null when the menu path cannot be chosen, which callers catch with QVERIFY. The entry
// works as a switch, as the keyboard test further down shows for the shooting window, so a window
// that is already open must not be asked for again.
QAccessibleInterface* TestAccessibility::openWindow(const QStringList& menuPath, const QString& window)
{
    if (!chooseMenuEntry(main.get(), menuPath)) {
        return nullptr;
    }
    // Lets the events that opening the window has posted run before the window is looked up and
    // walked.
    QApplication::processEvents();
    return accessibleOf(main->findChild<QWidget*>(window));
}

QAccessibleInterface* TestAccessibility::element(QAccessibleInterface* window, QAccessible::Role role,
                                                 const QString& name)
{
    // A miss is passed on as null together with a warning that names role and text. The warning
    // does not fail the test by itself; it tells which of several lookups went wrong once a later
    // check fails.
    QAccessibleInterface* found = findAccessible(window, role, name);
    if (found == nullptr) {
        qWarning("no element %d named \"%s\"", int(role), qPrintable(name));
    }
    return found;
}

// Gives the mark described as "markiert", which is the word ScatterMark::setMarked sets. Null
// stands for no mark as well as for two, so a result that is not null proves that exactly one is
// red.
QAccessibleInterface* TestAccessibility::markedOne(QAccessibleInterface* grenades)
{
    QAccessibleInterface* marked = nullptr;
    for (QAccessibleInterface* found : descendants(grenades)) {
        if (found->text(QAccessible::Description) == QStringLiteral("markiert")) {
            if (marked != nullptr) {
                return nullptr; // two marks
            }
            marked = found;
        }
    }
    return marked;
}

void TestAccessibility::treeOffersOnlyWhatIsShown_data()
{
    addWindows();
}

void TestAccessibility::treeOffersOnlyWhatIsShown()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    const QStringList problems = treeProblems(opened);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestAccessibility::hiddenListsAreNotOffered_data()
{
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("list");
    // The number of entries the hidden list must still hold. Both lists of the throw table have
    // 18, a limit in one going with a factor in the other.
    QTest::addColumn<int>("items");
    QTest::newRow("the range table") << QStringList{"Aktion", "1. Schießen"} << "frmShot" << "lstTabelle" << 44;
    QTest::newRow("the throw table's limits")
        << QStringList{"Aktion", "2. Granaten"} << "frmGrenades" << "lstTab1" << 18;
    QTest::newRow("the throw table's factors")
        << QStringList{"Aktion", "2. Granaten"} << "frmGrenades" << "lstTab2" << 18;
}

void TestAccessibility::hiddenListsAreNotOffered()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QFETCH(QString, list);
    QFETCH(int, items);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    auto* hidden = opened->object()->findChild<QListWidget*>(list);
    QVERIFY(hidden != nullptr);
    QVERIFY(!hidden->isVisible());
    QCOMPARE(hidden->count(), items); // still there for the code that reads it
    // Two checks are needed: the list itself must be out of reach, and so must its entries, which
    // could turn up under another element. The first entry's text stands for them; item(0) exists
    // because the count has just been compared.
    QVERIFY(!offered(opened, hidden));
    for (QAccessibleInterface* found : descendants(opened)) {
        QVERIFY(found->text(QAccessible::Name) != hidden->item(0)->text());
    }
}

void TestAccessibility::elementsAreNamedForTheListener_data()
{
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // An empty object name means that the element is checked by role, name and description alone,
    // as for the dice frame, which is looked up by its title without the blanks around it.
    const QStringList grenades{"Aktion", "2. Granaten"};
    const QStringList dice{"Aktion", "3. Würfeln"};
    QTest::newRow("first die") << dice << "frmWurf" << "txtDice1" << int(QAccessible::EditableText) << "Würfel 1"
                               << "";
    QTest::newRow("second die") << dice << "frmWurf" << "txtDice2" << int(QAccessible::EditableText)
                                << "Würfel 2" << "";
    QTest::newRow("third die") << dice << "frmWurf" << "txtDice3" << int(QAccessible::EditableText) << "Würfel 3"
                               << "";
    QTest::newRow("the dice frame without its blanks")
        << dice << "frmWurf" << "" << int(QAccessible::Grouping) << "Würfel" << "";
    QTest::newRow("aimed point") << grenades << "frmGrenades" << "lblTreffer" << int(QAccessible::StaticText)
                                 << "Treffer" << "";
    QTest::newRow("arrow up") << grenades << "frmGrenades" << "lblPfeil(1)" << int(QAccessible::StaticText)
                              << "oben" << "";
    QTest::newRow("arrow up and right") << grenades << "frmGrenades" << "lblPfeil(2)"
                                        << int(QAccessible::StaticText) << "oben rechts" << "";
    QTest::newRow("arrow down and right") << grenades << "frmGrenades" << "lblPfeil(3)"
                                          << int(QAccessible::StaticText) << "unten rechts" << "";
    QTest::newRow("arrow down") << grenades << "frmGrenades" << "lblPfeil(4)" << int(QAccessible::StaticText)
                                << "unten" << "";
    QTest::newRow("arrow down and left") << grenades << "frmGrenades" << "lblPfeil(5)"
                                         << int(QAccessible::StaticText) << "unten links" << "";
    QTest::newRow("arrow up and left") << grenades << "frmGrenades" << "lblPfeil(6)"
                                       << int(QAccessible::StaticText) << "oben links" << "";
    // The label sits in a frame with a title of its own. It has to be heard by its own words, and
    // it has them before the first throw, so the listener does not come upon a nameless text.
    QTest::newRow("scatter before a throw, not the frame's title")
        << grenades << "frmGrenades" << "lblAbweichung" << int(QAccessible::StaticText) << "Noch kein Wurf"
        << "Noch kein Wurf";
    QTest::newRow("condition by its name") << QStringList{"Aktion", "1. Schießen"} << "frmShot" << "cmbZustand"
                                           << int(QAccessible::ComboBox) << "Zustand der Waffe" << "";
}

void TestAccessibility::elementsAreNamedForTheListener()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    // The lookup goes by what the listener hears, and the object name then confirms that it is the
    // control meant. Looking up the object first would not show whether the name leads to it.
    QAccessibleInterface* found = element(opened, QAccessible::Role(role), name);
    QVERIFY(found != nullptr);
    if (!object.isEmpty()) {
        QCOMPARE(found->object()->objectName(), object);
    }
    // An empty description is compared too. For the arrows and the aimed point this means that
    // none is described as marked before a throw.
    QCOMPARE(found->text(QAccessible::Description), description);
}

void TestAccessibility::conditionListIsAChoiceWithoutATextPart()
{
    QAccessibleInterface* shot = openWindow({"Aktion", "1. Schießen"}, QStringLiteral("frmShot"));
    QAccessibleInterface* condition = element(shot, QAccessible::ComboBox, QStringLiteral("Zustand der Waffe"));
    QVERIFY(condition != nullptr);
    QCOMPARE(condition->text(QAccessible::Value), QStringLiteral("Guter Zustand"));
    // Not editable but expandable is what makes this a plain choice. The action asked for at the
    // end is the one with which a screen reader opens the list.
    QVERIFY(!condition->state().editable);
    QVERIFY(condition->state().expandable);
    // Nothing can be typed into it, so it offers no text part to type into.
    for (QAccessibleInterface* part : descendants(condition)) {
        QVERIFY(part->role() != QAccessible::EditableText);
        QVERIFY(part->editableTextInterface() == nullptr);
    }
    QVERIFY(condition->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

void TestAccessibility::chooserOffersTheNamesOnly()
{
    // The character is saved before the window is opened and the button pressed, so that the
    // chooser has a name to offer.
    QVERIFY(SaveChar(folder.path(), recordOf(ingrid)).error == SaveError::None);
    QAccessibleInterface* sheet = openWindow({"Spieler", "Spieler verwalten"}, QStringLiteral("frmPlayers"));
    QVERIFY(sheet != nullptr);
    DialogWatcher dialogs;
    QStringList spoken;
    QString listName;
    bool walked = false;
    // Queued before the press that brings up the chooser, because the callback has to walk it and
    // close it again while it is open. The lambda writes to locals of the test, which therefore
    // must not return before it has run.
    dialogs.queue([&](QDialog& chooser) {
        QAccessibleInterface* dialog = accessibleOf(&chooser);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Charakter wählen..."));
        const QStringList problems = treeProblems(dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(!offered(dialog, chooser.findChild<QListWidget*>(QStringLiteral("lstCharFile"))));
        for (QAccessibleInterface* found : descendants(dialog)) {
            spoken.append(found->text(QAccessible::Name));
            if (found->role() == QAccessible::List) {
                listName = found->text(QAccessible::Name);
            }
        }
        // Set after the last check. A QVERIFY or QCOMPARE that fails in the lambda leaves just the
        // lambda, so the flag stays false and the wait below does not succeed.
        walked = true;
        chooser.reject();
    });
    QVERIFY(doAccessibleAction(element(sheet, QAccessible::Button, QStringLiteral("Charakter laden")), press));
    QTRY_VERIFY(walked);
    QCOMPARE(listName, QStringLiteral("Gespeicherte Charaktere"));
    QVERIFY(spoken.contains(QStringLiteral("Ingrid Weißhaupt")));
    // The slot paths stay in their hidden list.
    for (const QString& text : spoken) {
        QVERIFY2(!text.contains(QStringLiteral(".dat")), qPrintable(text));
    }
}

void TestAccessibility::shotThroughTheScreenReader_data()
{
    // Each step is "action:element name[:text]", done in turn on a freshly
    // opened window; then the result and the size box are read.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("size");
    // The defaults give -4, the base for the other rows: bracing adds 1 and gives -3, absolute
    // darkness takes off 10 and gives -14. The size box stays at "2" except where the cover option
    // writes "0,2" into it.
    QTest::newRow("nothing is computed before a trigger") << QStringList{} << "" << "2";
    QTest::newRow("Berechnen with the defaults") << QStringList{"press:Berechnen"} << "-4" << "2";
    QTest::newRow("a typed distance counts on Berechnen")
        << QStringList{"type:Entfernung:20", "press:Berechnen"} << "-6" << "2";
    QTest::newRow("typing alone computes nothing") << QStringList{"type:Entfernung:20"} << "" << "2";
    QTest::newRow("a cover option writes its size") << QStringList{"toggle:nur Kopf sichtbar"} << "-9" << "0,2";
    QTest::newRow("bracing") << QStringList{"press:Berechnen", "toggle:Abgestützt (wenn gezielt wird)"} << "-3"
                             << "2";
    // Toggled twice, the box is off again, and the result must be back at the -4 of the defaults.
    // This shows that switching off recomputes as well.
    QTest::newRow("bracing and off again")
        << QStringList{"toggle:Abgestützt (wenn gezielt wird)", "toggle:Abgestützt (wenn gezielt wird)"} << "-4"
        << "2";
    QTest::newRow("the slider at absolute darkness") << QStringList{"value:Beleuchtung:-10"} << "-14" << "2";
}

void TestAccessibility::shotThroughTheScreenReader()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    QFETCH(QString, size);
    QAccessibleInterface* shot = openWindow({"Aktion", "1. Schießen"}, QStringLiteral("frmShot"));
    QVERIFY(shot != nullptr);
    // The result stands under its heading, as the eye finds it.
    QAccessibleInterface* heading = element(shot, QAccessible::StaticText, QStringLiteral("Mindestwurfm-Modi"));
    QVERIFY(heading != nullptr);
    // The result label has no fixed name to search for, since its name is the result itself. It is
    // found as the next child after its heading, and the object name confirms the place.
    QAccessibleInterface* shown = shot->child(shot->indexOfChild(heading) + 1);
    QCOMPARE(shown->object()->objectName(), QStringLiteral("lblModi"));
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts[0] == QStringLiteral("press")) {
            QVERIFY(doAccessibleAction(element(shot, QAccessible::Button, parts[1]), press));
            // The wait ends with the first text in the result. A press therefore belongs before
            // any step that computes by itself, as in the rows above; typing may come first
            // because it leaves the result empty.
            QTRY_VERIFY(!shown->text(QAccessible::Name).isEmpty()); // a pressed button clicks a moment later
        } else if (parts[0] == QStringLiteral("type")) {
            QVERIFY(replaceAccessibleText(element(shot, QAccessible::EditableText, parts[1]), parts[2]));
        } else if (parts[0] == QStringLiteral("toggle")) {
            // The radio buttons are searched with findAccessible, which keeps quiet on a miss,
            // because a check box is still possible. The second search goes through element, so a
            // name that fits neither is reported.
            QAccessibleInterface* choice = findAccessible(shot, QAccessible::RadioButton, parts[1]);
            if (choice == nullptr) {
                choice = element(shot, QAccessible::CheckBox, parts[1]);
            }
            QVERIFY(doAccessibleAction(choice, toggle));
        } else if (parts[0] == QStringLiteral("value")) {
            // A slider is neither typed into nor toggled. Its number goes in through the value
            // interface, for example -10 from "value:Beleuchtung:-10".
            QAccessibleInterface* slider = element(shot, QAccessible::Slider, parts[1]);
            QVERIFY(slider != nullptr && slider->valueInterface() != nullptr);
            slider->valueInterface()->setCurrentValue(parts[2].toInt());
        }
    }
    QCOMPARE(shown->text(QAccessible::Name), result);
    QCOMPARE(element(shot, QAccessible::EditableText, QStringLiteral("Größe"))->text(QAccessible::Value), size);
}

void TestAccessibility::grenadeThroughTheScreenReader_data()
{
    QTest::addColumn<QStringList>("dice");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QString>("shown");
    // The throwing value is 12 in each row, and a sum up to it hits. 4 + 4 + 5 = 13 misses by 1
    // and shows "1m"; 5 + 5 + 6 = 16 misses by 4 and shows "4m".
    QTest::newRow("12 against 12 hits") << QStringList{"4", "4", "4"} << true << "--m";
    QTest::newRow("13 against 12 goes astray by a metre") << QStringList{"4", "4", "5"} << false << "1m";
    QTest::newRow("16 against 12 goes astray by four") << QStringList{"5", "5", "6"} << false << "4m";
}

void TestAccessibility::grenadeThroughTheScreenReader()
{
    QFETCH(QStringList, dice);
    QFETCH(bool, hit);
    QFETCH(QString, shown);
    QAccessibleInterface* roller = openWindow({"Aktion", "3. Würfeln"}, QStringLiteral("frmWurf"));
    QVERIFY(roller != nullptr);
    QAccessibleInterface* automatic = element(roller, QAccessible::CheckBox, QStringLiteral("Auto-Würfeln"));
    // Toggling flips the box instead of setting it, so the state is checked before and after. With
    // the automatic roll still on, the typed dice would not decide the sum.
    QVERIFY(automatic->state().checked);
    QVERIFY(doAccessibleAction(automatic, toggle));
    QVERIFY(!automatic->state().checked);
    for (int i = 0; i < 3; ++i) {
        // The dice are named from 1 and the row's list counts from 0, so "Würfel 1" gets dice[0].
        QVERIFY(replaceAccessibleText(element(roller, QAccessible::EditableText, QStringLiteral("Würfel %1").arg(i + 1)),
                                      dice[i]));
    }

    QAccessibleInterface* grenades = openWindow({"Aktion", "2. Granaten"}, QStringLiteral("frmGrenades"));
    QVERIFY(grenades != nullptr);
    QVERIFY(replaceAccessibleText(element(grenades, QAccessible::EditableText, QStringLiteral("Gewicht des Gegenstandes")),
                                  QStringLiteral("1,1")));
    QVERIFY(replaceAccessibleText(element(grenades, QAccessible::EditableText, QStringLiteral("Stärkewert")),
                                  QStringLiteral("10")));
    QVERIFY(replaceAccessibleText(element(grenades, QAccessible::EditableText, QStringLiteral("Werfen-Fertigkeitswert")),
                                  QStringLiteral("12")));
    // A copy taken before the press, in the same state as the shared source. Rolling with the copy
    // foretells the direction without using up the draw that the window is about to make; nothing
    // between here and the press may draw from the shared source.
    RandomSource expected = sharedRandom();
    const int sum = dice[0].toInt() + dice[1].toInt() + dice[2].toInt();
    const ScatterResult scatter = scatterRoll(sum, 12, expected);
    QCOMPARE(scatter.hit, hit);
    QVERIFY(doAccessibleAction(element(grenades, QAccessible::Button, QStringLiteral("Berechnen")), press));

    QAccessibleInterface* outcome = accessibleOf(grenades->object()->findChild<QLabel*>(QStringLiteral("lblAbweichung")));
    QVERIFY(outcome != nullptr);
    // The press takes effect a moment later, so this comparison is retried until the throw has
    // been worded. The checks after it need no waiting, because the label already carries the
    // final outcome.
    QTRY_COMPARE(outcome->text(QAccessible::Description), scatter.spokenText);
    // A review of the window reads the outcome by its name.
    QCOMPARE(outcome->text(QAccessible::Name), scatter.spokenText);
    QCOMPARE(element(grenades, QAccessible::EditableText, QStringLiteral("Maximale Wurfweite"))->text(QAccessible::Value),
             QStringLiteral("19"));
    // The dice window was opened first and stays open behind the grenade window. Its sum shows
    // that the throw went through these dice.
    QCOMPARE(element(roller, QAccessible::EditableText, QStringLiteral("Summe"))->text(QAccessible::Value),
             QString::number(sum));
    // The visible text stays short; the words tell where the throw went.
    QCOMPARE(qobject_cast<QLabel*>(outcome->object())->text(), shown);
    const QString direction = scatterMarkName(scatter.direction);
    // For a miss the metres are taken from the visible text by cutting off its last character:
    // "4m" becomes "4" and the words "Abweichung 4 m, Richtung" and the direction. Eye and ear
    // thus have to agree on the number.
    QCOMPARE(outcome->text(QAccessible::Description),
             hit ? QStringLiteral("Treffer")
                 : QStringLiteral("Abweichung %1 m, Richtung %2").arg(shown.chopped(1), direction));
    QAccessibleInterface* marked = markedOne(grenades);
    // Not null means a single red mark, and its name must be the direction foretold with the
    // copied source.
    QVERIFY(marked != nullptr);
    QCOMPARE(marked->text(QAccessible::Name), direction);
}

void TestAccessibility::characterThroughTheScreenReader()
{
    QAccessibleInterface* sheet = openWindow({"Spieler", "Spieler verwalten"}, QStringLiteral("frmPlayers"));
    QVERIFY(sheet != nullptr);
    const QStringList typed = {"Name", "ST", "GE", "IQ", "KO", "Schadensresistenz (ges.)", "Passive Verteidigung",
                               "Schußwaffen", "Werfen", "Unbew. Nahkampf", "Bewaffneter Nahkampf", "Schild"};
    // The record field for the box name at the same position in typed: "KO" takes field 4,
    // "Schadensresistenz (ges.)" field 17. Both lists have twelve entries and must grow together,
    // or a box gets another one's value.
    const QList<int> fields = {0, 1, 2, 3, 4, 17, 18, 19, 20, 21, 22, 23};
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QVERIFY(replaceAccessibleText(element(sheet, QAccessible::EditableText, typed[i]), ingrid[fields[i]]));
    }
    // Looks the box up again at each call, so QTRY_COMPARE sees the current value at each retry
    // and not the first one read.
    const auto read = [&](const char* name) {
        return element(sheet, QAccessible::EditableText, QString::fromUtf8(name))->text(QAccessible::Value);
    };
    QVERIFY(doAccessibleAction(element(sheet, QAccessible::Button, QStringLiteral("Erstellen")), press));
    // Waits for the delayed click on "Erstellen". The boxes read after it belong to the same
    // computation and can be compared at once.
    QTRY_COMPARE(read("BW"), QStringLiteral("5"));
    QCOMPARE(read("Ausweichen"), QStringLiteral("5"));
    QCOMPARE(read("Schw."), ingrid[5]);
    QCOMPARE(read("Stark (3)"), ingrid[15]);

    // A heavier load, toggled as a screen reader does it, slows the character.
    QAccessibleInterface* heavy = element(sheet, QAccessible::RadioButton, QStringLiteral("Stark (3) = 6x ST"));
    QVERIFY(doAccessibleAction(heavy, toggle));
    QVERIFY(heavy->state().checked);
    // Both values fall from 5 to 2 with the toggle alone; "Erstellen" is not pressed again.
    QCOMPARE(read("BW"), QStringLiteral("2"));
    QCOMPARE(read("Ausweichen"), QStringLiteral("2"));

    QVERIFY(doAccessibleAction(element(sheet, QAccessible::Button, QStringLiteral("Charakter speichern")), press));
    // Saving follows a delayed click as well, so the file is waited for. The folder held no
    // character, which makes slot 0 the one to be filled.
    QTRY_VERIFY(QFileInfo::exists(SlotPath(folder.path(), 0)));
    const CharReading saved = ReadChar(SlotPath(folder.path(), 0));
    QCOMPARE(saved.record[0], ingrid[0]);
    // The saved record carries the 2 of the heavier load and not the 5 of the first computation,
    // so saving takes what the sheet shows now.
    QCOMPARE(saved.record[8], QStringLiteral("2"));
    // The player menu offers the saved character at once.
    QAccessibleInterface* entry = nullptr;
    // The search starts at the main window, because the menu lies outside the sheet. The entry's
    // number matches the slot just filled, and the action behind it must be visible and not merely
    // present.
    for (QAccessibleInterface* found : descendants(accessibleOf(main.get()))) {
        if (found->role() == QAccessible::MenuItem && found->text(QAccessible::Name) == ingrid[0]) {
            entry = found;
        }
    }
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->object()->objectName(), QStringLiteral("mnPlayer(0)"));
    QVERIFY(qobject_cast<QAction*>(entry->object())->isVisible());
}

void TestAccessibility::framesLabelTheirControls_data()
{
    // The windows that have frames; the sheet divides its parts by lines.
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::newRow("shooting") << QStringList{"Aktion", "1. Schießen"} << "frmShot";
    QTest::newRow("grenades") << QStringList{"Aktion", "2. Granaten"} << "frmGrenades";
    QTest::newRow("dice") << QStringList{"Aktion", "3. Würfeln"} << "frmWurf";
}

void TestAccessibility::framesLabelTheirControls()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    // Counts the frames met, so that the final check fails if the walk finds none and the loop has
    // compared nothing.
    int frames = 0;
    for (QAccessibleInterface* frame : descendants(opened)) {
        auto* box = qobject_cast<QGroupBox*>(frame->object());
        if (box == nullptr) {
            continue;
        }
        // Titles may be padded with blanks for the eye, as in " Abweichung:", and the name is
        // expected without them.
        ++frames;
        // Heard by its title alone, never by a control inside.
        QCOMPARE(frame->text(QAccessible::Name), box->title().trimmed());
        QVERIFY2(frame->relations(QAccessible::Label).isEmpty(), qPrintable(box->title()));
        // It labels the controls that sit in it.
        const auto labelled = frame->relations(QAccessible::Labelled);
        QVERIFY(!labelled.isEmpty());
        for (const auto& [control, relation] : labelled) {
            QCOMPARE(relation, QAccessible::Labelled);
            // Being somewhere below the frame is not enough: the frame itself has to be the parent
            // of each control it labels.
            QCOMPARE(control->parent()->object(), box);
        }
    }
    QVERIFY(frames > 0);
}

void TestAccessibility::boxesReadAsOneRunOfText_data()
{
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // The texts differ in kind: digits, a single character, a decimal comma, and words with a sign
    // and a number. A reader could break any of them into pieces if the box reported more than one
    // run.
    QTest::newRow("distance") << QStringList{"Aktion", "1. Schießen"} << "frmShot" << "txtEntfernung" << "10";
    QTest::newRow("a single digit") << QStringList{"Aktion", "1. Schießen"} << "frmShot" << "txtGroesse" << "2";
    QTest::newRow("weight with a comma")
        << QStringList{"Aktion", "2. Granaten"} << "frmGrenades" << "txtGewicht" << "6,5";
    QTest::newRow("a derived value")
        << QStringList{"Spieler", "Spieler verwalten"} << "frmPlayers" << "txtStoss" << "Stoß -1 pro W";
}

void TestAccessibility::boxesReadAsOneRunOfText()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    auto* edit = opened->object()->findChild<QLineEdit*>(box);
    QVERIFY(edit != nullptr);
    // The text is set on the box directly, which QLineEdit allows for a read-only box too. What
    // matters here is how the text is read back.
    edit->setText(text);
    QAccessibleTextInterface* reading = accessibleOf(edit)->textInterface();
    QVERIFY(reading != nullptr);
    // A screen reader splits a line into runs of the same attributes before
    // it speaks it; every offset lies in the one run of the whole text.
    for (int offset = 0; offset <= int(text.size()); ++offset) {
        // Both start at -1, which is no valid offset, so a call that leaves them unset fails the
        // comparison.
        int start = -1;
        int end = -1;
        reading->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, int(text.size()));
    }
    int start = -1;
    int end = -1;
    // The last character's offset is size - 1, so the rows need a text that is not empty. Asked
    // for the line around it, the box must give back the whole text.
    QCOMPARE(reading->textAtOffset(int(text.size()) - 1, QAccessible::LineBoundary, &start, &end), text);
    QCOMPARE(accessibleOf(edit)->text(QAccessible::Value), text);
}

void TestAccessibility::conditionListReadsItsEntryAsText()
{
    QAccessibleInterface* shot = openWindow({"Aktion", "1. Schießen"}, QStringLiteral("frmShot"));
    QAccessibleInterface* condition = element(shot, QAccessible::ComboBox, QStringLiteral("Zustand der Waffe"));
    QVERIFY(condition != nullptr);
    QAccessibleTextInterface* entry = condition->textInterface();
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(0, entry->characterCount()), QStringLiteral("Guter Zustand"));
    QCOMPARE(entry->cursorPosition(), 0); // nothing chosen yet
    // Each choice moves the caret, so that a screen reader reads the new line.
    auto* list = qobject_cast<QComboBox*>(condition->object());
    // Collects the caret position of each entry and refuses one seen before. Two entries at the
    // same position would leave the caret still between them, and a reader that follows the caret
    // would then say nothing.
    QList<int> carets;
    for (int index = 0; index < list->count(); ++index) {
        list->setCurrentIndex(index);
        QCOMPARE(entry->text(0, entry->characterCount()), list->itemText(index));
        QVERIFY(!carets.contains(entry->cursorPosition()));
        carets.append(entry->cursorPosition());
    }
}

void TestAccessibility::workspaceSaysNothingOfItsOwn()
{
    QAccessibleInterface* shot = openWindow({"Aktion", "1. Schießen"}, QStringLiteral("frmShot"));
    QVERIFY(shot != nullptr);
    QAccessibleInterface* workspace = accessibleOf(main->workspace());
    QCOMPARE(workspace->role(), QAccessible::Client);
    QVERIFY(workspace->text(QAccessible::Name).isEmpty());
    // One child, because just the shooting window is open. The child is the widget that the
    // workspace puts around a task window, hence the comparison with the window's parent.
    QCOMPARE(workspace->childCount(), 1);
    QCOMPARE(workspace->child(0)->object(), shot->object()->parent());
    QCOMPARE(workspace->indexOfChild(workspace->child(0)), 0);
}

void TestAccessibility::closingTheLastWindowLeavesTheKeyboardInTheFrame()
{
    QAccessibleInterface* shot = openWindow({"Aktion", "1. Schießen"}, QStringLiteral("frmShot"));
    QVERIFY(shot != nullptr);
    // The keyboard must first have arrived inside the window. Otherwise the frame could hold it
    // from the start, and the check at the end would prove nothing about closing.
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && qobject_cast<QWidget*>(shot->object())->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(chooseMenuEntry(main.get(), {"Aktion", "1. Schießen"}));
    // Choosing the entry a second time closes the window, and its deletion is waited for. From
    // here on the interface in shot belongs to a window that is gone and must not be used.
    QTRY_VERIFY(main->findChild<QWidget*>(QStringLiteral("frmShot")) == nullptr);
    // The main window has the keyboard and is heard by its title.
    QTRY_COMPARE(QApplication::focusWidget(), main.get());
    QCOMPARE(accessibleOf(QApplication::focusWidget())->text(QAccessible::Name),
             QStringLiteral("Ostrel® - G.U.R.P.S. Tool"));
}

void TestAccessibility::resultsAreAnnouncedAsTheyCome_data()
{
    // Each step is "action:element name[:text]"; the announcement after the
    // last step is what a screen reader hears at once.
    QTest::addColumn<QStringList>("menuPath");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("announced");
    const QStringList shot{"Aktion", "1. Schießen"};
    QTest::newRow("Berechnen with the defaults")
        << shot << "frmShot" << QStringList{"press:Berechnen"} << "Gesamtmodifikator -4";
    QTest::newRow("an option recomputes and tells")
        << shot << "frmShot" << QStringList{"toggle:nur Kopf sichtbar"} << "Gesamtmodifikator -9";
    // Nothing after the second colon means that the box is emptied. The announcement then gives
    // the reason in place of a result.
    QTest::newRow("a box that is no number")
        << shot << "frmShot" << QStringList{"type:Entfernung:", "press:Berechnen"}
        << "Kein Ergebnis. Entfernung: Bitte eine Zahl eingeben, z. B. 2,5";
    // Speed is emptied before distance, yet distance is named first: the order comes from the
    // window and not from the order of typing.
    QTest::newRow("the unreadable boxes are named in their order")
        << shot << "frmShot" << QStringList{"type:Geschwindigkeit:", "type:Entfernung:", "press:Berechnen"}
        << "Kein Ergebnis. Entfernung: Bitte eine Zahl eingeben, z. B. 2,5. "
           "Geschwindigkeit: Bitte eine Zahl eingeben, z. B. 2,5";
    // The first press finds two unreadable boxes. The size is then mended, and the second
    // announcement may name the distance alone.
    QTest::newRow("a box mended since is no longer named")
        << shot << "frmShot"
        << QStringList{"type:Entfernung:", "type:Größe:", "press:Berechnen", "type:Größe:2", "press:Berechnen"}
        << "Kein Ergebnis. Entfernung: Bitte eine Zahl eingeben, z. B. 2,5";
    // The size is emptied after the first computation and the distance mended. Toggling "Dunst"
    // computes again and must name the box that is unreadable now, not the one of the time before.
    QTest::newRow("a box spoilt after the computation is named by the next")
        << shot << "frmShot"
        << QStringList{"type:Entfernung:", "press:Berechnen", "type:Entfernung:10", "type:Größe:",
                       "toggle:Dunst"}
        << "Kein Ergebnis. Größe: Bitte eine Zahl eingeben, z. B. 2,5";
    // The five loads are 1, 2, 3, 6 and 10 times the ST of 11: 11, 22, 33, 66 and 110.
    QTest::newRow("the sheet's computation tells what changed")
        << QStringList{"Spieler", "Spieler verwalten"} << "frmPlayers"
        << QStringList{"type:ST:11", "type:GE:13", "type:KO:10", "press:Erstellen"}
        << "Schw. 1W+1, Stoß 1W-1, Grundgeschw. 5,75, BW 5, Ausweichen 5, Keine (0) 11, Gering (1) 22, "
           "Mittel (2) 33, Stark (3) 66, Extrem (4) 110";
    QTest::newRow("computing again changes nothing")
        << QStringList{"Spieler", "Spieler verwalten"} << "frmPlayers"
        << QStringList{"type:ST:11", "press:Erstellen", "press:Erstellen"} << "Werte unverändert";
    // The loads were announced with the first computation and stay as they are, so only the two
    // values that fell from 5 to 2 are told again.
    QTest::newRow("a heavier load slows the character")
        << QStringList{"Spieler", "Spieler verwalten"} << "frmPlayers"
        << QStringList{"type:ST:11", "type:GE:13", "type:KO:10", "press:Erstellen", "toggle:Stark (3) = 6x ST"}
        << "BW 2, Ausweichen 2";
}

void TestAccessibility::resultsAreAnnouncedAsTheyCome()
{
    QFETCH(QStringList, menuPath);
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QString, announced);
    QAccessibleInterface* opened = openWindow(menuPath, window);
    QVERIFY(opened != nullptr);
    // Searched for at each call, because the element does not exist until something has been
    // announced; an interface fetched beforehand would be null.
    const auto notification = [opened]() -> QAccessibleInterface* {
        for (QAccessibleInterface* found : descendants(opened)) {
            if (found->role() == QAccessible::Notification) {
                return found;
            }
        }
        return nullptr;
    };
    // Nothing is announced before anything is computed.
    QVERIFY(notification() == nullptr);
    for (const QString& step : steps) {
        // Splitting keeps empty parts, so "type:Entfernung:" still has a third part, the empty
        // text. A press has two parts, and an element name must not contain a colon itself.
        const QStringList parts = step.split(QLatin1Char(':'));
        if (parts[0] == QStringLiteral("press")) {
            QAccessibleInterface* button = element(opened, QAccessible::Button, parts[1]);
            QVERIFY(doAccessibleAction(button, press));
            // A pressed button clicks a moment later, once it comes up again.
            auto* pushed = qobject_cast<QAbstractButton*>(button->object());
            // The wait for the button to go down has to come first. Asked straight after the
            // action, it would still be up, the second wait would pass at once, and the next step
            // would overtake the click.
            QTRY_VERIFY(pushed->isDown());
            QTRY_VERIFY(!pushed->isDown());
        } else if (parts[0] == QStringLiteral("type")) {
            QVERIFY(replaceAccessibleText(element(opened, QAccessible::EditableText, parts[1]), parts[2]));
        } else if (parts[0] == QStringLiteral("toggle")) {
            // Only radio buttons are searched here, unlike in the shooting test, so a row that
            // toggles a check box would not find it.
            QVERIFY(doAccessibleAction(element(opened, QAccessible::RadioButton, parts[1]), toggle));
        }
        QApplication::processEvents();
    }
    // The condition is retried as a whole: a notification from an earlier step may already be
    // there with its old text, so its existence alone does not show that the last step has been
    // told.
    QTRY_VERIFY(notification() != nullptr && notification()->text(QAccessible::Name) == announced);
    // It takes no place, no key and no look of its own.
    QAccessibleInterface* told = notification();
    QVERIFY(!told->state().focusable);
    QCOMPARE(told->rect().size(), QSize(0, 0));
}

// Starts a QApplication and runs the tests. As the class with Q_OBJECT is defined in a .cpp, its
// moc output has to be included after it.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
