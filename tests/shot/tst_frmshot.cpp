/*
 * Drives the shooting window inside a running main frame and compares the label lblModi, its tool
 * tip and the input boxes with expected texts. init() starts a frame and opens the window through
 * its menu, the test function acts on it, and cleanup() checks that no message box appeared before
 * taking the frame down. Controls are looked up by object name through find(), so renaming one
 * breaks its tests. The expected totals build on -4, the result of the opening values, to which a
 * control adds its own share.
 */
#include "app/frmMain.h"
#include "shot/frmShot.h"

#include "framefixture.h"
#include "messageboxwatcher.h"
#include "x11keys.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Counts how often the result label is given a new explanation, which every
// recomputation does once.
class RecomputeCounter final : public QObject
{
public:
    // The label becomes the parent and so owns the counter; tests create it with new and never
    // delete it.
    explicit RecomputeCounter(QLabel* result)
        : QObject(result)
    {
        result->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // setToolTip() sends this event even when the text stays the same, so a recomputation with
        // an unchanged result is counted too.
        if (event->type() == QEvent::ToolTipChange) {
            ++count;
        }
        // The base class returns false, so the label still receives the event.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of one,
// so no row sees the input of another.
class TestFrmShot : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensEmptyWithDistanceSelected();
    void typingWaitsForBerechnen();
    void coverWritesItsSize_data();
    void coverWritesItsSize();
    void keyFilterPassesOnlyDigitsCommaAndBackspace_data();
    void keyFilterPassesOnlyDigitsCommaAndBackspace();
    void editingKeysKeepTheirAction_data();
    void editingKeysKeepTheirAction();
    void enterPressesBerechnen();
    void everyControlRecomputes_data();
    void everyControlRecomputes();
    void conditionListOpensWithNoItemChosen();
    void keyInConditionListRecomputesWithoutTyping();
    void choosingAConditionRecomputesOnce_data();
    void choosingAConditionRecomputesOnce();
    void unreadableNumberEmptiesTheResultAndMarksTheBox();
    void resultToolTipExplainsTheTotal();
    void hiddenRangeListHoldsTheTable();
    void lightingLabelAndSlider();
    void tabOrder();

private:
    void chooseCondition(const QString& how, int entry);

    // Stops the whole program when no child has both this name and type T, so callers can use the
    // pointer without checking it.
    template <class T>
    T* find(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (found == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return found;
    }
    // An empty string means that no total is shown, either because nothing has been computed yet
    // or because a number could not be read.
    QString result() const { return find<QLabel>(QStringLiteral("lblModi"))->text(); }

    // One directory serves all frames of this test object and is deleted with it.
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
    // Not owned here; init() sets it anew, and find() needs it to be set.
    frmShot* window = nullptr;
    std::unique_ptr<MessageBoxWatcher> boxes;
};

void TestFrmShot::init()
{
    // Created before the frame and destroyed after it in cleanup(), so the watcher is present for
    // the frame's whole life.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    window = openThroughMenu<frmShot>(*main, QStringLiteral("mnShot"), QStringLiteral("frmShot"));
    QVERIFY(window != nullptr);
}

void TestFrmShot::cleanup()
{
    // The shooting window never asks anything.
    QVERIFY(boxes->seen().isEmpty());
    main.reset();
    boxes.reset();
}

void TestFrmShot::opensEmptyWithDistanceSelected()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Schiessen"));
    QCOMPARE(result(), QString());
    auto* distance = find<QLineEdit>(QStringLiteral("txtEntfernung"));
    // Focus may arrive only after some events have been processed, hence the waiting comparison.
    QTRY_COMPARE(QApplication::focusWidget(), distance);
    QCOMPARE(distance->selectedText(), QStringLiteral("10"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtGroesse"))->text(), QStringLiteral("2"));
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtGeschw"))->text(), QStringLiteral("0"));
    // Each name is a group of radio buttons whose members carry their index in brackets; the one
    // with index 0 has to be checked at the start.
    for (const char* group : {"optTyp", "optWeather", "optFeuerbereitschaft", "optSicht", "optZielhilfe",
                              "optMove", "optWeapon", "optCover", "optMovement"}) {
        QVERIFY2(find<QRadioButton>(QStringLiteral("%1(0)").arg(QLatin1String(group)))->isChecked(), group);
    }
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    // Size 2 has range index 15 and distance 10 has 19, and 15 - 19 = -4.
    QCOMPARE(result(), QStringLiteral("-4"));
}

void TestFrmShot::typingWaitsForBerechnen()
{
    auto* distance = find<QLineEdit>(QStringLiteral("txtEntfernung"));
    distance->setFocus();
    // With the old text selected, the typed digits replace it instead of being added to it.
    distance->selectAll();
    QTest::keyClicks(distance, QStringLiteral("20"));
    QCOMPARE(distance->text(), QStringLiteral("20"));
    QCOMPARE(result(), QString());
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    // Distance 20 has range index 21, so the total is 15 - 21 = -6.
    QCOMPARE(result(), QStringLiteral("-6"));
}

// Sizes use the decimal comma. The total follows from the written size at distance 10: 0,07 has
// range index 8, and 8 - 19 = -11; 0,9 lies in the same step as 1, so both give 13 - 19 = -6.
void TestFrmShot::coverWritesItsSize_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("total");
    QTest::newRow("head down behind minimal cover") << 8 << "0,07" << "-11";
    QTest::newRow("only the head visible") << 1 << "0,2" << "-9";
    QTest::newRow("behind light cover") << 4 << "1" << "-6";
    QTest::newRow("crawling or kneeling") << 9 << "0,9" << "-6";
    QTest::newRow("standing without cover") << 0 << "2" << "-4";
}

void TestFrmShot::coverWritesItsSize()
{
    QFETCH(int, index);
    QFETCH(QString, size);
    QFETCH(QString, total);
    // A size that no cover writes, so the comparison below can succeed only if the click overwrote
    // it. That matters for index 0, which is already checked: clicking it again emits clicked()
    // but not toggled().
    find<QLineEdit>(QStringLiteral("txtGroesse"))->setText(QStringLiteral("55"));
    find<QRadioButton>(QStringLiteral("optCover(%1)").arg(index))->click();
    QCOMPARE(find<QLineEdit>(QStringLiteral("txtGroesse"))->text(), size);
    QCOMPARE(result(), total);
    // Writing the size must not move the selection away from the chosen cover.
    QVERIFY(find<QRadioButton>(QStringLiteral("optCover(%1)").arg(index))->isChecked());
}

// The expected text is the opening text of the box plus the characters let through, so the rows
// depend on the opening values 10, 2 and 0.
void TestFrmShot::keyFilterPassesOnlyDigitsCommaAndBackspace_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits and comma") << "txtGroesse" << "2,55" << "22,55";
    QTest::newRow("letters") << "txtEntfernung" << "abc" << "10";
    QTest::newRow("full stop") << "txtGeschw" << "." << "0";
    QTest::newRow("minus") << "txtEntfernung" << "-" << "10";
    QTest::newRow("blank") << "txtEntfernung" << " " << "10";
    // The filter judges single characters, not the number as a whole; a text such as 1,,5 is
    // caught when the number is read.
    QTest::newRow("two commas pass") << "txtGeschw" << ",," << "0,,";
}

void TestFrmShot::keyFilterPassesOnlyDigitsCommaAndBackspace()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    auto* edit = find<QLineEdit>(box);
    edit->setFocus();
    // The opening text may be selected on focus; without dropping the selection and going to the
    // end, the first key would replace it.
    edit->deselect();
    edit->end(false);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);

    // Backspace has to work after accepted and refused keys alike: 22,55 becomes 22,5, and the 10
    // left by refused letters becomes 1.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), expected.chopped(1));
}

// Guards the editing keys against the key filter, which must not swallow them although they are
// neither digits nor commas.
void TestFrmShot::editingKeysKeepTheirAction_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // -1: the whole text selected
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard"); // after the key; "x" before it

    // The columns hold plain integers, which the test turns back into Qt's key and modifier types.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Delete removes the digit after the cursor")
        << "txtEntfernung" << "12345" << 0 << "" << int(Qt::Key_Delete) << none << "2345" << "" << "x";
    QTest::newRow("Delete removes the selection")
        << "txtGroesse" << "2,5" << -1 << "" << int(Qt::Key_Delete) << none << "" << "" << "x";
    QTest::newRow("Ctrl+A selects the whole text")
        << "txtGeschw" << "120" << 0 << "" << int(Qt::Key_A) << ctrl << "120" << "120" << "x";
    QTest::newRow("Ctrl+C copies the selection")
        << "txtEntfernung" << "12345" << -1 << "" << int(Qt::Key_C) << ctrl << "12345" << "12345" << "12345";
    QTest::newRow("Ctrl+X cuts the selection")
        << "txtEntfernung" << "12345" << -1 << "" << int(Qt::Key_X) << ctrl << "" << "" << "12345";
    // The pasted x stays in the box, so the filter applies to typed keys and not to pasted text.
    QTest::newRow("Ctrl+V pastes at the cursor")
        << "txtGroesse" << "2" << 1 << "" << int(Qt::Key_V) << ctrl << "2x" << "" << "x";
    // setText() clears the undo history, so one undo removes the typed 7 from 107 and leaves the
    // start text 10.
    QTest::newRow("Ctrl+Z takes back the digit typed last")
        << "txtGeschw" << "10" << 2 << "7" << int(Qt::Key_Z) << ctrl << "10" << "" << "x";
    // The start text is ignored for this box, because the test sets a start only in plain line
    // edits.
    QTest::newRow("Ctrl+A selects the shown condition")
        << "cmbZustand" << "" << 0 << "" << int(Qt::Key_A) << ctrl << "Guter Zustand" << "Guter Zustand"
        << "x";
    QTest::newRow("Ctrl+C copies the shown condition")
        << "cmbZustand" << "" << -1 << "" << int(Qt::Key_C) << ctrl << "Guter Zustand" << "Guter Zustand"
        << "Guter Zustand";
}

void TestFrmShot::editingKeysKeepTheirAction()
{
    QFETCH(QString, box);
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, typedFirst);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);

    // The cast gives null for a plain line edit. For the condition list the keys go to the line
    // edit embedded in it.
    auto* condition = qobject_cast<QComboBox*>(find<QWidget>(box));
    QLineEdit* edit = condition != nullptr ? condition->lineEdit() : find<QLineEdit>(box);
    edit->setFocus();
    // Has to run before the row sets its own selection or cursor, which the pending selection
    // would otherwise replace.
    QCoreApplication::processEvents(); // the selection made on focus
    if (condition == nullptr) {
        edit->setText(start);
    }
    if (cursor < 0) {
        edit->selectAll();
    } else {
        edit->setCursorPosition(cursor);
    }
    // Sends nothing when the row has no text to type first.
    QTest::keyClicks(edit, typedFirst);
    // A known content shows both whether copying replaced it and whether the other keys left it
    // alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));

    const auto pressed = static_cast<Qt::Key>(key);
    const Qt::KeyboardModifiers held(modifiers);
    // sendKeyEvent() takes the event's text from the caller, so the key carries what
    // textAsX11Gives() returns, not a text that keyClick() would derive.
    QTest::sendKeyEvent(QTest::Click, edit, pressed, textAsX11Gives(pressed, held), held);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// Return in an input box works like a click on cmdOK and leaves no character behind in the box.
void TestFrmShot::enterPressesBerechnen()
{
    auto* speed = find<QLineEdit>(QStringLiteral("txtGeschw"));
    speed->setFocus();
    QTest::keyClick(speed, Qt::Key_Return);
    QCOMPARE(result(), QStringLiteral("-4"));
    QCOMPARE(speed->text(), QStringLiteral("0"));
}

// Each row clicks one control in a fresh window, so the difference from -4 is that control's
// share: haze gives -5 through -1, the off hand -8 through -4.
void TestFrmShot::everyControlRecomputes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("total");
    QTest::newRow("haze") << "optWeather(1)" << "-5";
    QTest::newRow("infrared in daylight") << "optSicht(2)" << "-5";
    QTest::newRow("laser pointer") << "optZielhilfe(1)" << "-3";
    QTest::newRow("braced") << "chkAbgestuetzt" << "-3";
    QTest::newRow("running") << "optMove(2)" << "-6";
    // The bow costs nothing while the shooter stands; its share appears only together with
    // movement.
    QTest::newRow("bow while standing") << "optWeapon(2)" << "-4";
    QTest::newRow("off hand") << "chkFalscheHand" << "-8";
    QTest::newRow("pop-up attack") << "chkPopUpAttack" << "-10";
    QTest::newRow("opportunity fire") << "optFeuerbereitschaft(5)" << "-12";
    // Making sure counts only together with opportunity fire, so alone it leaves the total at -4.
    QTest::newRow("making sure alone") << "chkVergewissern" << "-4";
    QTest::newRow("unusual type") << "optTyp(2)" << "-8";
    QTest::newRow("rat on the ground") << "optMovement(3)" << "-7";
}

void TestFrmShot::everyControlRecomputes()
{
    QFETCH(QString, name);
    QFETCH(QString, total);
    // The common base class lets one column name radio buttons and check boxes alike.
    auto* button = find<QAbstractButton>(name);
    button->click();
    // No click on cmdOK is needed: the control itself starts the computation.
    QCOMPARE(result(), total);
}

void TestFrmShot::conditionListOpensWithNoItemChosen()
{
    auto* condition = find<QComboBox>(QStringLiteral("cmbZustand"));
    // The box shows the good condition as text while no entry is chosen; code that reads the index
    // must therefore cope with -1.
    QCOMPARE(condition->currentIndex(), -1);
    QCOMPARE(condition->currentText(), QStringLiteral("Guter Zustand"));
    QCOMPARE(condition->count(), 5);
    condition->setCurrentIndex(3);
    // Entry 3 costs 7, so the total is -4 - 7 = -11, computed on setCurrentIndex() alone.
    QCOMPARE(result(), QStringLiteral("-11"));
    QCOMPARE(condition->currentText(), QStringLiteral("Mieserabler Zustand"));
}

// The keys leave text and index alone yet start a computation: the result goes from empty to -4,
// the total for a good condition.
void TestFrmShot::keyInConditionListRecomputesWithoutTyping()
{
    auto* condition = find<QComboBox>(QStringLiteral("cmbZustand"));
    condition->setFocus();
    QTest::keyClicks(condition, QStringLiteral("xy"));
    QCOMPARE(condition->currentText(), QStringLiteral("Guter Zustand"));
    QCOMPARE(condition->currentIndex(), -1);
    QCOMPARE(result(), QStringLiteral("-4"));
}

// Picks an entry in one of four ways named by the string; a word other than the three tested for
// means the keyboard. A failed wait returns only from this helper, so the caller runs on with the
// test already marked as failed.
void TestFrmShot::chooseCondition(const QString& how, int entry)
{
    auto* condition = find<QComboBox>(QStringLiteral("cmbZustand"));
    if (how == QLatin1String("program")) {
        // Changes the index without opening the list.
        condition->setCurrentIndex(entry);
        return;
    }
    QAbstractItemView* list = condition->view();
    if (how == QLatin1String("list opened from code")) {
        // As a screen reader opens it: no press or key reaches the box itself.
        condition->showPopup();
        QTRY_VERIFY(list->isVisible());
        // Moves the list's current entry only; the Return that follows chooses it and closes the
        // list.
        list->setCurrentIndex(list->model()->index(entry, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        return;
    }
    condition->setFocus();
    if (how == QLatin1String("mouse")) {
        // The arrow at the right end opens the list; a click on the entry chooses it.
        const QPoint onArrow(condition->width() - 6, condition->height() / 2);
        QTest::mouseClick(condition, Qt::LeftButton, {}, onArrow);
        QTRY_VERIFY(list->isVisible());
        // A click within the double-click time of the one that opened the
        // list does not count; the user's next one does.
        const QPoint onEntry = list->visualRect(list->model()->index(entry, 0)).center();
        // The expression is evaluated anew on each try, so the click is repeated until the list
        // has closed.
        QTRY_VERIFY([&] {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onEntry);
            return !list->isVisible();
        }());
    } else {
        QTest::keyClick(condition->lineEdit(), Qt::Key_F4);
        QTRY_VERIFY(list->isVisible());
        // With nothing chosen the index is -1 and counting starts at entry 0, so entry 1 takes one
        // step down. From entry 1 to entry 3 it takes two, and for the shown entry none, only
        // Return.
        const int from = std::max(condition->currentIndex(), 0);
        // Moves downwards only, so a keyboard row must not name an entry above the current one.
        for (int step = from; step < entry; ++step) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QTest::keyClick(list, Qt::Key_Return);
    }
    QTRY_VERIFY(!list->isVisible());
}

// The first choice is made at distance 10, the second at 30, whose range index is 22. Entry 1
// costs 4, so it gives -4 - 4 = -8 and then 15 - 22 - 4 = -11.
void TestFrmShot::choosingAConditionRecomputesOnce_data()
{
    QTest::addColumn<QString>("firstBy");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("first10m");
    QTest::addColumn<QString>("againBy");
    QTest::addColumn<int>("again");
    QTest::addColumn<QString>("again30m");
    // Choosing the entry already shown does not change the index, so currentIndexChanged() stays
    // silent, yet the new distance must be taken into account.
    QTest::newRow("the shown entry again, by mouse") << "mouse" << 1 << "-8" << "mouse" << 1 << "-11";
    QTest::newRow("the shown entry again, by keyboard")
        << "keyboard" << 1 << "-8" << "keyboard" << 1 << "-11";
    QTest::newRow("the shown entry again after it was set")
        << "program" << 1 << "-8" << "mouse" << 1 << "-11";
    QTest::newRow("the shown entry again after it was set, from a list opened from code")
        << "program" << 1 << "-8" << "list opened from code" << 1 << "-11";
    QTest::newRow("another entry, from a list opened from code")
        << "mouse" << 1 << "-8" << "list opened from code" << 2 << "-12";
    QTest::newRow("another entry, by mouse") << "mouse" << 1 << "-8" << "mouse" << 2 << "-12";
    QTest::newRow("another entry, by keyboard") << "keyboard" << 1 << "-8" << "keyboard" << 3 << "-14";
    QTest::newRow("another entry, set") << "mouse" << 2 << "-9" << "program" << 4 << "-16";
}

// Checks the total and the number of computations after each choice. A choice by the user can
// raise both an index change and an activation, while setting the index raises only the change; in
// either case one computation is due.
void TestFrmShot::choosingAConditionRecomputesOnce()
{
    QFETCH(QString, firstBy);
    QFETCH(int, first);
    QFETCH(QString, first10m);
    QFETCH(QString, againBy);
    QFETCH(int, again);
    QFETCH(QString, again30m);
    auto* condition = find<QComboBox>(QStringLiteral("cmbZustand"));
    // Attached before the first choice, so that one is counted as well.
    auto* counter = new RecomputeCounter(find<QLabel>(QStringLiteral("lblModi")));

    chooseCondition(firstBy, first);
    QCOMPARE(condition->currentIndex(), first);
    QCOMPARE(result(), first10m);
    QCOMPARE(counter->count, 1);

    // Typing waits for a trigger; choosing from the list is one.
    auto* distance = find<QLineEdit>(QStringLiteral("txtEntfernung"));
    distance->setFocus();
    distance->selectAll();
    QTest::keyClicks(distance, QStringLiteral("30"));
    QCOMPARE(result(), first10m);

    // Set back so that the second choice is measured alone, without the first computation.
    counter->count = 0;
    chooseCondition(againBy, again);
    QCOMPARE(condition->currentIndex(), again);
    QCOMPARE(condition->currentText(), condition->itemText(again));
    QCOMPARE(result(), again30m);
    QCOMPARE(counter->count, 1);
}

void TestFrmShot::unreadableNumberEmptiesTheResultAndMarksTheBox()
{
    auto* distance = find<QLineEdit>(QStringLiteral("txtEntfernung"));
    auto* size = find<QLineEdit>(QStringLiteral("txtGroesse"));
    // Taken while the box is unmarked, as the colour that marked and cleared boxes are compared
    // with.
    const QColor normal = size->palette().color(QPalette::Base);
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(result(), QStringLiteral("-4"));

    distance->setText(QString());
    size->setText(QStringLiteral("1,,5"));
    // The laser pointer triggers the computation and stays chosen, which matters for the last
    // total of this test.
    find<QRadioButton>(QStringLiteral("optZielhilfe(1)"))->click();
    QCOMPARE(result(), QString());
    QCOMPARE(distance->toolTip(), QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5"));
    QCOMPARE(size->toolTip(), QStringLiteral("Bitte eine Zahl eingeben, z. B. 2,5"));
    QVERIFY(distance->palette().color(QPalette::Base) != normal);
    // Only boxes with a faulty number are marked; the speed still reads 0.
    QVERIFY(find<QLineEdit>(QStringLiteral("txtGeschw"))->toolTip().isEmpty());

    // A number too large for any computation is not taken for a missing one.
    size->setText(QString(400, u'9'));
    // 400 nines exceed the largest double, about 1.8e308, so the text has the form of a number but
    // no usable value.
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(result(), QString());
    QCOMPARE(size->toolTip(), QStringLiteral("Diese Zahl ist zu groß, um damit zu rechnen"));

    distance->setText(QStringLiteral("10"));
    size->setText(QStringLiteral("2"));
    find<QPushButton>(QStringLiteral("cmdOK"))->click();
    // The laser pointer chosen above still adds 1 to the -4 of the opening values.
    QCOMPARE(result(), QStringLiteral("-3"));
    QVERIFY(size->toolTip().isEmpty());
    QVERIFY(distance->toolTip().isEmpty());
    QCOMPARE(distance->palette().color(QPalette::Base), normal);
}

void TestFrmShot::resultToolTipExplainsTheTotal()
{
    // The tip lists the shares that are not zero, here -4 and -4, and ends with their sum.
    find<QAbstractButton>(QStringLiteral("chkFalscheHand"))->click();
    QCOMPARE(find<QLabel>(QStringLiteral("lblModi"))->toolTip(),
             QStringLiteral("Größe gegen Entfernung und Geschwindigkeit: -4\nFalsche Hand: -4\nGesamt: -8"));
}

// RangeIndex() is the list position plus one, and at least 2: the entry 0,07 at position 7 has
// index 8, the entry 1 at position 12 has index 13.
void TestFrmShot::hiddenRangeListHoldsTheTable()
{
    auto* list = find<QListWidget>(QStringLiteral("lstTabelle"));
    QVERIFY(!list->isVisible());
    QCOMPARE(list->count(), 44);
    QCOMPARE(list->item(0)->text(), QStringLiteral("0,0025"));
    QCOMPARE(list->item(7)->text(), QStringLiteral("0,07"));
    QCOMPARE(list->item(12)->text(), QStringLiteral("1"));
    QCOMPARE(list->item(43)->text(), QStringLiteral("300000000"));
}

void TestFrmShot::lightingLabelAndSlider()
{
    QCOMPARE(find<QLabel>(QStringLiteral("lblHell"))->text(), QStringLiteral("Normale\r\nBeleuchtung"));
    auto* slider = find<QSlider>(QStringLiteral("sldBeleuchtung"));
    QCOMPARE(slider->minimum(), -10);
    QCOMPARE(slider->maximum(), 0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(slider->singleStep(), 1);
    QCOMPARE(slider->pageStep(), 3);
    QCOMPARE(slider->tickInterval(), 1);
    slider->setValue(-10);
    // Moving the slider computes at once: -4 - 10 = -14.
    QCOMPARE(result(), QStringLiteral("-14"));
    slider->setFocus();
    // One page is three steps, so the value goes from -10 to -7 and the total to -4 - 7 = -11.
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(slider->value(), -7);
    QCOMPARE(result(), QStringLiteral("-11"));
}

// Walks through the window with Tab alone. A group of radio buttons appears once, with its checked
// member, because Tab passes over the others.
void TestFrmShot::tabOrder()
{
    const QStringList expected = {
        "txtEntfernung", "txtGroesse", "txtGeschw", "cmdOK", "sldBeleuchtung", "optWeather(0)",
        "optSicht(0)", "optZielhilfe(0)", "chkAbgestuetzt", "optMove(0)", "optWeapon(0)",
        "chkFalscheHand", "optCover(0)", "chkPopUpAttack", "optFeuerbereitschaft(0)",
        "chkVergewissern", "cmbZustand", "optTyp(0)", "optMovement(0)",
    };
    auto* first = find<QWidget>(expected.front());
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // Focus may lie on the line edit inside the condition list; the list's own name is then
        // compared, since that is what the expected order holds.
        const QString name = qobject_cast<QLineEdit*>(focused) != nullptr
                                     && qobject_cast<QComboBox*>(focused->parentWidget()) != nullptr
                                 ? focused->parentWidget()->objectName()
                                 : focused->objectName();
        QCOMPARE(name, expected[i]);
    }
}

// Creates the QApplication without which no widget can exist.
QTEST_MAIN(TestFrmShot)
#include "tst_frmshot.moc"
