#include "app/frmMain.h"
#include "chars/slotfiles.h"

#include "accessibilitydesktop.h"
#include "characters.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "realdisplay.h"
#include "screenreader.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

// What a screen reader is told, event by event and in order, as the game
// master works the windows from the keyboard: the program on a real display
// under a window manager, in a desktop session whose accessibility bus is on,
// with every event that reaches Qt's bridge to the screen reader recorded.
// The listening check hears what Orca makes of these; this suite holds the
// events themselves, fast and exact.
namespace {

struct Told
{
    QAccessible::Event type;
    QString object; // the object's name, or its class when it has none
    int part;       // the entry of a list, or -1
    QAccessible::State changed;
    QString name;
};

QList<Told>& told()
{
    static QList<Told> events;
    return events;
}

QString describe(const QObject* object)
{
    if (object == nullptr) {
        return QStringLiteral("-");
    }
    return object->objectName().isEmpty() ? QLatin1String(object->metaObject()->className()) : object->objectName();
}

// The end of the chain: what gets here would reach the bridge.
void record(QAccessibleEvent* event)
{
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged) {
        changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    }
    const QAccessibleInterface* element = event->accessibleInterface();
    told().append({event->type(), describe(event->object()), event->child(), changed,
                   element != nullptr ? element->text(QAccessible::Name) : QString()});
}

QStringList listed(const QList<Told>& events)
{
    QStringList lines;
    for (const Told& event : events) {
        lines << QStringLiteral("%1 %2[%3] %4 active=%5")
                     .arg(event.type, 0, 16)
                     .arg(event.object)
                     .arg(event.part)
                     .arg(event.name)
                     .arg(event.changed.active);
    }
    return lines;
}

qsizetype indexOf(const QList<Told>& events, QAccessible::Event type, const QString& object, qsizetype from = 0)
{
    for (qsizetype i = from; i < events.size(); ++i) {
        if (events[i].type == type && events[i].object == object) {
            return i;
        }
    }
    return -1;
}

// The focus as the screen reader last heard of it.
const Told* lastFocus(const QList<Told>& events)
{
    for (auto event = events.crbegin(); event != events.crend(); ++event) {
        if (event->type == QAccessible::Focus) {
            return &*event;
        }
    }
    return nullptr;
}

} // namespace

class TestAccessibilityEvents : public QObject
{
    Q_OBJECT
public:
    explicit TestAccessibilityEvents(RealDisplay& server)
        : display(server)
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aBoxReachedByTabIsToldFocusedBeforeItsSelection();
    void openingFromTheMenuTellsNoActivationAfterTheFocus();
    void tabPastTheLastControlTellsTheFirstControl();
    void eachConditionChosenByKeyIsToldAsAMovedCaret();
    void theChooserTellsItsCurrentEntry();
    void aResultAppearsAsANotification();

private:
    // The events told since the mark.
    QList<Told> since(qsizetype mark) const { return told().mid(mark); }
    QWidget* openShooting();

    RealDisplay& display;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> main;
};

void TestAccessibilityEvents::initTestCase()
{
    // Before the first window, so that the program's shaping hands its
    // events on to the recorder.
    QAccessible::installUpdateHandler(&record);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
}

void TestAccessibilityEvents::init()
{
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    told().clear();
}

void TestAccessibilityEvents::cleanup()
{
    main.reset();
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files)) {
        QFile::remove(QDir(folder.path()).filePath(file));
    }
}

QWidget* TestAccessibilityEvents::openShooting()
{
    // From the menu with the keys of a keyboard: the drop-down takes the
    // keyboard from the main window and gives it back as the entry is chosen.
    auto* menu = main->findChild<QMenu*>(QStringLiteral("mnAction"));
    if (!display.key(QStringLiteral("alt+a")) || !QTest::qWaitFor([menu] { return menu->isVisible(); })) {
        return nullptr;
    }
    if (!display.key(QStringLiteral("1"))) {
        return nullptr;
    }
    QWidget* shot = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        shot = main->findChild<QWidget*>(QStringLiteral("frmShot"));
        return shot != nullptr && QApplication::focusWidget() != nullptr &&
               QApplication::focusWidget()->objectName() == QLatin1String("txtEntfernung");
    });
    return opened ? shot : nullptr;
}

void TestAccessibilityEvents::aBoxReachedByTabIsToldFocusedBeforeItsSelection()
{
    QVERIFY(openShooting() != nullptr);
    QTRY_COMPARE(lastFocus(told()) != nullptr ? lastFocus(told())->object : QString(), QStringLiteral("txtEntfernung"));
    const qsizetype mark = told().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtGroesse"));
    QTRY_COMPARE(lastFocus(since(mark)) != nullptr ? lastFocus(since(mark))->object : QString(),
                 QStringLiteral("txtGroesse"));
    const QList<Told> events = since(mark);
    const QString all = listed(events).join(QLatin1Char('\n'));
    // Nothing of the box that was left, its lost selection least of all.
    for (const Told& event : events) {
        QVERIFY2(event.object != QLatin1String("txtEntfernung") || event.type == QAccessible::Focus ||
                     event.type == QAccessible::StateChanged,
                 qPrintable(all));
    }
    // The box reached is told to have the keyboard before anything of its text.
    const qsizetype focus = indexOf(events, QAccessible::Focus, QStringLiteral("txtGroesse"));
    QVERIFY2(focus >= 0, qPrintable(all));
    for (const QAccessible::Event textual : {QAccessible::TextSelectionChanged, QAccessible::TextCaretMoved}) {
        const qsizetype first = indexOf(events, textual, QStringLiteral("txtGroesse"));
        QVERIFY2(first < 0 || first > focus, qPrintable(all));
    }
    // And its text is all selected by then, to be read with the focus.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QCOMPARE(box->selectedText(), box->text());
}

void TestAccessibilityEvents::openingFromTheMenuTellsNoActivationAfterTheFocus()
{
    const qsizetype mark = told().size();
    QVERIFY(openShooting() != nullptr);
    QTRY_COMPARE(lastFocus(since(mark)) != nullptr ? lastFocus(since(mark))->object : QString(),
                 QStringLiteral("txtEntfernung"));
    // The keyboard's way back from the drop-down makes Qt say that the main
    // window became active again, which a screen reader takes for a new
    // window and reads over the box just reached; it says so as the window
    // system gives the main window the keyboard back.
    QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    QCoreApplication::processEvents();
    const QList<Told> events = since(mark);
    if (qEnvironmentVariableIsSet("OSTREL_EVENTS_TELL")) {
        qInfo("%s", qPrintable(listed(events).join(QLatin1Char('\n'))));
    }
    const qsizetype focus = indexOf(events, QAccessible::Focus, QStringLiteral("txtEntfernung"));
    for (qsizetype i = 0; i < events.size(); ++i) {
        QVERIFY2(!(events[i].type == QAccessible::StateChanged && events[i].changed.active &&
                   events[i].object == QLatin1String("frmMain") && i > focus),
                 qPrintable(listed(events).join(QLatin1Char('\n'))));
    }
}

void TestAccessibilityEvents::tabPastTheLastControlTellsTheFirstControl()
{
    QWidget* shot = openShooting();
    QVERIFY(shot != nullptr);
    shot->findChild<QRadioButton*>(QStringLiteral("optMovement(0)"))->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("optMovement(0)"));
    const qsizetype mark = told().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtEntfernung"));
    QTRY_VERIFY(lastFocus(since(mark)) != nullptr);
    // The window hands the keyboard on to its first box; the window is not
    // told after the box, or the screen reader names the window instead.
    QCOMPARE(lastFocus(since(mark))->object, QStringLiteral("txtEntfernung"));
    QCOMPARE(indexOf(since(mark), QAccessible::Focus, QStringLiteral("QMdiSubWindow")), -1);
}

void TestAccessibilityEvents::eachConditionChosenByKeyIsToldAsAMovedCaret()
{
    QWidget* shot = openShooting();
    QVERIFY(shot != nullptr);
    auto* condition = shot->findChild<QComboBox*>(QStringLiteral("cmbZustand"));
    condition->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(lastFocus(told()) != nullptr ? lastFocus(told())->object : QString(), QStringLiteral("cmbZustand"));
    QList<int> carets;
    for (const QString& entry : {QStringLiteral("Guter Zustand"), QStringLiteral("Schlechter Zustand")}) {
        const qsizetype mark = told().size();
        QTest::keyClick(condition, Qt::Key_Down);
        QCOMPARE(condition->currentText(), entry);
        const QList<Told> events = since(mark);
        const qsizetype moved = indexOf(events, QAccessible::TextCaretMoved, QStringLiteral("cmbZustand"));
        QVERIFY2(moved >= 0, qPrintable(listed(events).join(QLatin1Char('\n'))));
        // Read from the list's own text, never from the hidden text part.
        QCOMPARE(indexOf(events, QAccessible::TextSelectionChanged, QStringLiteral("QLineEdit")), -1);
        QCOMPARE(indexOf(events, QAccessible::TextCaretMoved, QStringLiteral("QLineEdit")), -1);
        const int caret = accessibleOf(condition)->textInterface()->cursorPosition();
        QVERIFY(!carets.contains(caret));
        carets.append(caret);
    }
}

void TestAccessibilityEvents::theChooserTellsItsCurrentEntry()
{
    QVERIFY(SaveChar(folder.path(), recordOf(ingrid)).error == SaveError::None);
    QVERIFY(main->findChild<QAction*>(QStringLiteral("mnPlayers")) != nullptr);
    main->findChild<QAction*>(QStringLiteral("mnPlayers"))->trigger();
    auto* load = main->findChild<QPushButton*>(QStringLiteral("cmdLoad"));
    QVERIFY(load != nullptr);
    DialogWatcher dialogs;
    QString heardFocus;
    int heardPart = -2;
    dialogs.queue([&](QDialog& chooser) {
        auto* names = chooser.findChild<QListWidget*>(QStringLiteral("lstChars"));
        QTRY_VERIFY(names->hasFocus());
        QTRY_VERIFY(lastFocus(told()) != nullptr && lastFocus(told())->object == QLatin1String("lstChars"));
        heardFocus = lastFocus(told())->object;
        heardPart = lastFocus(told())->part;
        chooser.reject();
    });
    QTest::keyClick(load, Qt::Key_Space);
    QTRY_COMPARE(dialogs.seen().size(), 1);
    // The entry the keyboard stands on is heard with the list, not the list alone.
    QCOMPARE(heardFocus, QStringLiteral("lstChars"));
    QCOMPARE(heardPart, 0);
}

void TestAccessibilityEvents::aResultAppearsAsANotification()
{
    QWidget* shot = openShooting();
    QVERIFY(shot != nullptr);
    auto* calculate = shot->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    calculate->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(lastFocus(told()) != nullptr ? lastFocus(told())->object : QString(), QStringLiteral("cmdOK"));
    for (int press = 0; press < 2; ++press) {
        const qsizetype mark = told().size();
        QTest::keyClick(calculate, Qt::Key_Space);
        // It appears once the press is done, anew each time, saying the result.
        QTRY_VERIFY(indexOf(since(mark), QAccessible::ObjectShow, QStringLiteral("announcer")) >= 0);
        const QList<Told> events = since(mark);
        const Told shown = events[indexOf(events, QAccessible::ObjectShow, QStringLiteral("announcer"))];
        QCOMPARE(shown.name, QStringLiteral("Gesamtmodifikator -4"));
        QCOMPARE(lastFocus(told())->object, QStringLiteral("cmdOK"));
    }
}

int main(int argc, char* argv[])
{
    // The display and the desktop come first and go last.
    RealDisplay display(QSize(1280, 1024));
    if (!display.failure().isEmpty() || !display.startWindowManager()) {
        std::fprintf(stderr, "tst_accessibilityevents: %s\n", qPrintable(display.failure()));
        return 1;
    }
    AccessibilityDesktop desktop;
    if (!desktop.failure().isEmpty() || !desktop.announceScreenReader()) {
        std::fprintf(stderr, "tst_accessibilityevents: %s\n", qPrintable(desktop.failure()));
        return 1;
    }
    desktop.enterThisProcess();
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestAccessibilityEvents test(display);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_accessibilityevents.moc"
