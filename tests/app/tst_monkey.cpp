#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "chars/slotfiles.h"
#include "common/accessibility.h"

#include "characters.h"
#include "filefaults.h"
#include "taskwindows.h"
#include "x11keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// How long and from where the monkey wanders: one sequence of steps from the
// seed, or, given seconds, sequence after sequence from seed, seed + 1, ...
// until the time is up, the last one cut short there. Each sequence starts
// afresh in an empty folder, so that a failing one is replayed with its own
// seed and length.
struct Wandering
{
    quint32 seed = 20240611;
    int steps = 800;
    int seconds = 0;
    bool tell = false; // every step to the log, to follow a replay
};

Wandering wandering;

// QtTest ends a test function after QTEST_FUNCTION_TIMEOUT milliseconds, or
// five minutes when that is unset or not a positive number; it reads the
// variable once, as the first function starts, and a function's rows share
// its time. The walk is one function and ends between two steps once its
// time is up, so it gets its time on top of that limit, which is left for
// the last step and still ends a walk that hangs.
void makeRoomForTheWalk()
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &ok);
    const qint64 limit = ok && given > 0 ? given : 5 * 60 * 1000;
    const qint64 room = std::min<qint64>(limit + qint64{wandering.seconds} * 1000, INT_MAX);
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(room));
}

// The offscreen platform says for every window that it cannot do what a
// window system would ("This plugin does not support raise()"). Thousands of
// these would fill QtTest's limit on warnings, after which it drops the
// program's own; they are counted apart and told once at the end, and every
// other message goes on to the test log.
QtMessageHandler testLog = nullptr;
QMap<QString, qint64> platformNotes;

void sortMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support "))) {
        ++platformNotes[message];
        return;
    }
    testLog(type, context, message);
}

// Texts of every kind a game master may type or paste: numbers the boxes
// read, numbers they do not, letters, umlauts, quotes and line breaks that a
// slot file cannot hold, control characters, characters that Windows-1252
// lacks, and a text far longer than a field takes.
const QStringList textPieces = {
    QStringLiteral("10"),
    QStringLiteral("2,5"),
    QStringLiteral("0"),
    QStringLiteral("0,0"),
    QStringLiteral("00"),
    QStringLiteral("-3"),
    QStringLiteral("17"),
    QStringLiteral("18"),
    QStringLiteral("32767"),
    QStringLiteral("32768"),
    QStringLiteral("99999999999999999999999"),
    QStringLiteral(","),
    QStringLiteral("1,2,3"),
    QStringLiteral("1.5"),
    QStringLiteral("1e3"),
    QStringLiteral(" 7 "),
    QStringLiteral("-"),
    QStringLiteral("Ingrid"),
    QStringLiteral("Kurt & Co."),
    QStringLiteral("äöüß"),
    QStringLiteral("€"),
    QStringLiteral("\""),
    QStringLiteral("\t"),
    QStringLiteral("\r\n"),
    QStringLiteral("\x01"),
    QStringLiteral("\x7f"),
    QStringLiteral("\u0081"),
    QStringLiteral("\u009d"),
    QStringLiteral("漢字"),
    QStringLiteral("😀"),
    QStringLiteral("%1"),
    QString(),
    QString(5000, u'9'),
};

// The editing keys, as X11 delivers them with the character each carries.
struct EditingKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const EditingKey editingKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},   {Qt::Key_Left, Qt::NoModifier},
    {Qt::Key_Right, Qt::NoModifier},     {Qt::Key_Home, Qt::NoModifier},     {Qt::Key_End, Qt::NoModifier},
    {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_C, Qt::ControlModifier},   {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},   {Qt::Key_Return, Qt::NoModifier},
    {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Space, Qt::NoModifier},
};

Qt::Key keyOf(QChar c)
{
    if (c >= u'0' && c <= u'9') {
        return static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - u'0'));
    }
    if (c.toUpper() >= u'A' && c.toUpper() <= u'Z') {
        return static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    }
    if (c == u',') {
        return Qt::Key_Comma;
    }
    return c == u'-' ? Qt::Key_Minus : Qt::Key_unknown;
}

// A key pressed and let go, as the platform sends it to the widget.
void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

// A widget's name for the log; the text part of the combo box has none.
QString nameOf(const QWidget* widget)
{
    if (!widget->objectName().isEmpty() || widget->parentWidget() == nullptr) {
        return widget->objectName();
    }
    return QStringLiteral("the text of ") + widget->parentWidget()->objectName();
}

// A text for the log, control characters escaped, a long one cut short.
QString shown(const QString& text)
{
    QString out;
    for (const QChar c : text.left(24)) {
        out += c.category() == QChar::Other_Control
                   ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                   : QString(c);
    }
    return QStringLiteral("\"%1\"%2")
        .arg(out, text.size() > 24 ? QStringLiteral("... (%1)").arg(text.size()) : QString());
}

QString roleName(QMessageBox::ButtonRole role)
{
    switch (role) {
    case QMessageBox::AcceptRole:
        return QStringLiteral("accept");
    case QMessageBox::RejectRole:
        return QStringLiteral("reject");
    case QMessageBox::YesRole:
        return QStringLiteral("yes");
    case QMessageBox::NoRole:
        return QStringLiteral("no");
    default:
        return QStringLiteral("role %1").arg(int(role));
    }
}

// The monkey's own lines go straight to the error stream and at once, so that
// the seed of a sequence that crashes is in the log before the crash.
template <class... Values> void report(const char* format, Values... values)
{
    std::fprintf(stderr, format, values...);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool isWholeRecord(const QByteArray& bytes)
{
    const std::optional<QByteArray> again = formatCharRecord(parseCharRecord(bytes));
    return again && *again == bytes;
}

bool isSlotName(const QString& name)
{
    for (int slot = 0; slot < slotCount; ++slot) {
        if (name == slotFileName(slot)) {
            return true;
        }
    }
    return false;
}

bool isTemporaryName(const QString& name)
{
    static const QRegularExpression temporary(QStringLiteral("^char-save-[0-9a-f]{8}\\.tmp$"));
    return temporary.match(name).hasMatch();
}

} // namespace

// A seeded random walk through everything a user can do with the program:
// the menus, every control of every task window, typed and pasted text of
// every kind, the slider and the combo box, the chooser and every answer to
// every message box, closing and reopening windows and the program, while
// the slot files are changed from outside. After every step nothing may have
// crashed, the menu marks must match the windows, every slot file is a whole
// record or what came from outside, and no stray or temporary file is left.
class TestMonkey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keepsTheProgramsOwnWarnings();
    void wandersWithoutHarm();
    void cleanupTestCase();

private:
    struct Action
    {
        int weight;
        std::function<QString()> run; // what was done, or empty when it did not apply
    };

    void runSequence(quint32 seed);
    bool timeUp() const;
    void buildActions();
    void startProgram();
    void step();
    QString check();

    int below(int count) { return static_cast<int>(random.bounded(static_cast<quint32>(count))); }
    bool chance(int percent) { return below(100) < percent; }
    QString randomText(bool pasted);
    QWidget* randomTaskWindow();
    QLineEdit* randomBox();
    template <class Widget> Widget* randomChild(QWidget* window, bool (*usable)(Widget*));

    QString typeInto();
    QString pasteInto();
    QString pressEditingKey();
    QString clickControl();
    QString moveSlider();
    QString chooseCondition();
    QString triggerEntry();
    QString closeTaskWindow();
    QString endProgram();
    QString restartProgram();
    QString saveCharacter();
    QString changeFromOutside();
    QString changeSomethingFromOutside();

    void answerModal();
    QString answerChooser(QDialog& chooser);

    QRandomGenerator random;
    std::unique_ptr<QTemporaryDir> base;
    QString folder;
    std::unique_ptr<frmMain> main;
    std::vector<Action> actions;
    int totalWeight = 0;
    QTimer answerer;
    // What was put into the folder from outside, as the folder showed it then.
    QMap<QString, QByteArray> fromOutside;
    QStringList recent; // the last steps, to tell what led to a failure
    QStringList during; // what happened in the step's message boxes and chooser
    int boxesThisStep = 0;
    qint64 actionsDone = 0;
    int currentStep = 0;
    quint32 currentSeed = 0;
    QString problem;
    QElapsedTimer walkClock;
};

void TestMonkey::initTestCase()
{
    installAccessibility();
    if (QGuiApplication::platformName() == u"offscreen") {
        testLog = qInstallMessageHandler(sortMessage);
    }
}

void TestMonkey::keepsTheProgramsOwnWarnings()
{
    if (testLog == nullptr) {
        QSKIP("only the offscreen platform's notes are counted apart");
    }
    const QString note = QStringLiteral("This plugin does not support raise()");
    const qint64 before = platformNotes.value(note);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^This plugin does not support ")));
    qWarning("%s", qPrintable(note));
    QTest::ignoreMessage(QtWarningMsg, "The program's own warning");
    qWarning("The program's own warning");
    const qint64 counted = platformNotes.value(note);
    platformNotes[note] = before; // the count at the end tells of the walk alone
    QCOMPARE(counted, before + 1);
}

void TestMonkey::cleanupTestCase()
{
    if (testLog == nullptr) {
        return;
    }
    qInstallMessageHandler(testLog);
    for (auto it = platformNotes.cbegin(); it != platformNotes.cend(); ++it) {
        if (it.value() > 0) {
            report("monkey: left out of the log: %lld x \"%s\"", it.value(), qPrintable(it.key()));
        }
    }
}

void TestMonkey::wandersWithoutHarm()
{
    buildActions();
    answerer.setInterval(0);
    connect(&answerer, &QTimer::timeout, this, &TestMonkey::answerModal);
    answerer.start();

    walkClock.start();
    int sequences = 0;
    do {
        runSequence(wandering.seed + static_cast<quint32>(sequences));
        ++sequences;
        if (QTest::currentTestFailed()) {
            return;
        }
    } while (wandering.seconds > 0 && !timeUp());
    QVERIFY(wandering.seconds > 0 ? actionsDone > 0 : actionsDone >= wandering.steps);
    const int lastSteps = currentStep - 1;
    report("monkey: %lld actions in %d sequences of %d steps from seed %u%s, nothing found", actionsDone,
           sequences, wandering.steps, wandering.seed,
           lastSteps < wandering.steps
               ? qPrintable(QStringLiteral(" (the last cut short after step %1)").arg(lastSteps))
               : "");
}

bool TestMonkey::timeUp() const
{
    return wandering.seconds > 0 && walkClock.elapsed() >= qint64{wandering.seconds} * 1000;
}

void TestMonkey::runSequence(quint32 seed)
{
    currentSeed = seed;
    random.seed(seed);
    // Said before it runs, so that a crash can be replayed from its seed.
    report("monkey: sequence from seed %u", seed);
    recent.clear();
    fromOutside.clear();
    base = std::make_unique<QTemporaryDir>();
    QVERIFY(base->isValid());
    folder = makeProgramFolder(base->path());
    QVERIFY(!folder.isEmpty());
    // Permissions bind an ordinary user only, so a file made unreadable
    // from outside is unreadable to the program too.
    const Unprivileged user(folder);
    startProgram();
    for (currentStep = 1; currentStep <= wandering.steps && !timeUp(); ++currentStep) {
        step();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("seed %1, step %2 of %3: %4\nlast steps:\n  %5")
                                                   .arg(currentSeed)
                                                   .arg(currentStep)
                                                   .arg(wandering.steps)
                                                   .arg(problem, recent.join(QStringLiteral("\n  ")))));
    }
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestMonkey::startProgram()
{
    main = std::make_unique<frmMain>(folder);
    main->show();
}

void TestMonkey::step()
{
    boxesThisStep = 0;
    during.clear();
    QString done;
    while (done.isEmpty()) {
        int pick = below(totalWeight);
        for (const Action& action : actions) {
            pick -= action.weight;
            if (pick < 0) {
                done = action.run();
                break;
            }
        }
    }
    ++actionsDone;
    recent.append(QStringLiteral("%1. %2").arg(currentStep).arg(done));
    recent.append(during);
    if (wandering.tell) {
        report("%s", qPrintable(recent.join(u'\n')));
        recent.clear();
    }
    while (recent.size() > 40) {
        recent.removeFirst();
    }
    // The user's next action comes only after the event loop has run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (problem.isEmpty()) {
        problem = check();
    }
}

void TestMonkey::buildActions()
{
    actions = {
        {14, [this] { return typeInto(); }},       {5, [this] { return pasteInto(); }},
        {6, [this] { return pressEditingKey(); }}, {22, [this] { return clickControl(); }},
        {3, [this] { return moveSlider(); }},      {3, [this] { return chooseCondition(); }},
        {14, [this] { return triggerEntry(); }},   {5, [this] { return closeTaskWindow(); }},
        {1, [this] { return endProgram(); }},      {1, [this] { return restartProgram(); }},
        {4, [this] { return saveCharacter(); }},   {6, [this] { return changeFromOutside(); }},
    };
    totalWeight = 0;
    for (const Action& action : actions) {
        totalWeight += action.weight;
    }
}

QString TestMonkey::randomText(bool pasted)
{
    QString text;
    const int pieces = 1 + below(3);
    for (int i = 0; i < pieces; ++i) {
        text += textPieces[below(static_cast<int>(textPieces.size()))];
    }
    // Nobody types five thousand characters; pasting them is another matter.
    return pasted ? text : text.left(40);
}

QWidget* TestMonkey::randomTaskWindow()
{
    QList<QWidget*> open;
    for (const TaskWindowCase& task : taskWindowCases) {
        if (auto* window = main->findChild<QWidget*>(QLatin1String(task.window))) {
            open.append(window);
        }
    }
    return open.isEmpty() ? nullptr : open[below(static_cast<int>(open.size()))];
}

template <class Widget> Widget* TestMonkey::randomChild(QWidget* window, bool (*usable)(Widget*))
{
    if (window == nullptr) {
        return nullptr;
    }
    QList<Widget*> found;
    for (Widget* child : window->findChildren<Widget*>()) {
        if (child->isVisible() && child->isEnabled() && usable(child)) {
            found.append(child);
        }
    }
    return found.isEmpty() ? nullptr : found[below(static_cast<int>(found.size()))];
}

QLineEdit* TestMonkey::randomBox()
{
    // Mostly a box that takes typing; now and then a read-only one, which must not.
    if (chance(85)) {
        return randomChild<QLineEdit>(randomTaskWindow(), [](QLineEdit* box) { return !box->isReadOnly(); });
    }
    return randomChild<QLineEdit>(randomTaskWindow(), [](QLineEdit*) { return true; });
}

QString TestMonkey::typeInto()
{
    QLineEdit* box = randomBox();
    if (box == nullptr) {
        return QString();
    }
    if (chance(50)) {
        box->selectAll(); // the box was entered by Tab, which selects its text
    }
    const QString text = randomText(false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond 16 bits comes as one key with both halves.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        press(box, keyOf(text.at(i)), Qt::NoModifier, text.mid(i, length));
        i += length - 1;
    }
    return QStringLiteral("types %1 into %2").arg(shown(text), nameOf(box));
}

QString TestMonkey::pasteInto()
{
    QLineEdit* box = randomBox();
    if (box == nullptr) {
        return QString();
    }
    const QString text = randomText(true);
    QGuiApplication::clipboard()->setText(text);
    if (chance(50)) {
        press(box, Qt::Key_A, Qt::ControlModifier, textAsX11Gives(Qt::Key_A, Qt::ControlModifier));
    }
    press(box, Qt::Key_V, Qt::ControlModifier, textAsX11Gives(Qt::Key_V, Qt::ControlModifier));
    return QStringLiteral("pastes %1 into %2").arg(shown(text), nameOf(box));
}

QString TestMonkey::pressEditingKey()
{
    QLineEdit* box = randomBox();
    if (box == nullptr) {
        return QString();
    }
    const EditingKey& key = editingKeys[below(static_cast<int>(std::size(editingKeys)))];
    press(box, key.key, key.modifiers, textAsX11Gives(key.key, key.modifiers));
    return QStringLiteral("presses %1 in %2")
        .arg(QKeySequence(key.key | key.modifiers).toString(), nameOf(box));
}

QString TestMonkey::clickControl()
{
    auto* button = randomChild<QAbstractButton>(randomTaskWindow(), [](QAbstractButton*) { return true; });
    if (button == nullptr) {
        return QString();
    }
    const QString name = button->objectName();
    if (chance(20)) {
        press(button, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        return QStringLiteral("presses the space bar on %1").arg(name);
    }
    // An option or a check box is hit at its mark, a button in its middle.
    const bool marked = qobject_cast<QPushButton*>(button) == nullptr;
    const QPoint where =
        marked ? QPoint(std::min(8, button->width() / 2), button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
    return QStringLiteral("clicks %1").arg(name);
}

QString TestMonkey::moveSlider()
{
    auto* slider = randomChild<QSlider>(randomTaskWindow(), [](QSlider*) { return true; });
    if (slider == nullptr) {
        return QString();
    }
    if (chance(50)) {
        const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
        const Qt::Key key = keys[below(static_cast<int>(std::size(keys)))];
        QTest::keyClick(slider, key);
        return QStringLiteral("presses %1 on %2").arg(QKeySequence(key).toString(), slider->objectName());
    }
    const QPoint where(below(std::max(1, slider->width())), slider->height() / 2);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, where);
    return QStringLiteral("clicks %1 at %2").arg(slider->objectName()).arg(where.x());
}

QString TestMonkey::chooseCondition()
{
    auto* combo = randomChild<QComboBox>(randomTaskWindow(), [](QComboBox*) { return true; });
    if (combo == nullptr) {
        return QString();
    }
    if (chance(40)) {
        const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_S, Qt::Key_1};
        const Qt::Key key = keys[below(static_cast<int>(std::size(keys)))];
        press(combo, key, Qt::NoModifier, key == Qt::Key_S ? QStringLiteral("s") : QString());
        return QStringLiteral("presses %1 on %2").arg(QKeySequence(key).toString(), combo->objectName());
    }
    // Open the list and pick an entry, perhaps the one already shown.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const int row = below(combo->count());
    const QRect item = list->visualRect(combo->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    if (list->isVisible()) {
        combo->hidePopup();
    }
    return QStringLiteral("chooses entry %1 of %2").arg(row).arg(combo->objectName());
}

QString TestMonkey::triggerEntry()
{
    QStringList names = {"mnShot",    "mnGrenades", "mnWurf",   "mnPlayers",
                         "mnPlayers", "mnColor1",   "mnColor2", "mnColor3"};
    for (std::size_t i = 0; i < main->mnPlayer.size(); ++i) {
        if (main->mnPlayer[i]->isVisible()) {
            names.append(main->mnPlayer[i]->objectName());
        }
    }
    const QString name = names[below(static_cast<int>(names.size()))];
    main->findChild<QAction*>(name)->trigger();
    return QStringLiteral("chooses %1").arg(name);
}

QString TestMonkey::closeTaskWindow()
{
    const QList<QMdiSubWindow*> open = main->workspace()->subWindowList();
    if (open.isEmpty()) {
        return QString();
    }
    QMdiSubWindow* sub = open[below(static_cast<int>(open.size()))];
    const QString name = sub->widget() != nullptr ? sub->widget()->objectName() : QStringLiteral("?");
    sub->close();
    return QStringLiteral("closes %1 by its close box").arg(name);
}

QString TestMonkey::endProgram()
{
    QString how;
    if (chance(50)) {
        // "Beenden" ends the event loop of the program.
        QTimer::singleShot(0, main.get(),
                           [this] { main->findChild<QAction*>(QStringLiteral("mnExit"))->trigger(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        if (QApplication::exec() != 0) {
            problem = QStringLiteral("\"B&eenden\" did not end the program");
        }
        how = QStringLiteral("ends the program by \"B&eenden\"");
    } else {
        main->close();
        how = QStringLiteral("ends the program by its close box");
    }
    main.reset(); // at once: whatever was closed a moment ago still waits to be deleted
    startProgram();
    return how + QStringLiteral(" and starts it again");
}

QString TestMonkey::restartProgram()
{
    main.reset();
    startProgram();
    return QStringLiteral("starts the program anew");
}

QString TestMonkey::saveCharacter()
{
    auto* sheet = main->findChild<frmPlayers*>(QStringLiteral("frmPlayers"));
    if (sheet == nullptr) {
        return QString();
    }
    const CharRecord record = sheet->record();
    const QMap<QString, QByteArray> before = folderSnapshot(folder);
    QTest::mouseClick(sheet->cmdSave, Qt::LeftButton);
    QStringList added;
    const QMap<QString, QByteArray> after = folderSnapshot(folder);
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key())) {
            added.append(it.key());
        }
    }
    // Saved without a word means saved whole into one new slot file; a
    // refusal comes with a message and writes nothing.
    if (boxesThisStep == 0) {
        const std::optional<QByteArray> expected = formatCharRecord(record);
        if (added.size() != 1 || !isSlotName(added.front()) || !expected ||
            after[added.front()] != *expected) {
            problem = QStringLiteral("a save without a message did not write the sheet into one new slot "
                                     "file (new: %1)")
                          .arg(added.join(u' '));
        }
    } else if (!added.isEmpty()) {
        problem = QStringLiteral("a refused save left %1").arg(added.join(u' '));
    }
    return QStringLiteral("saves the sheet (%1 new)").arg(added.join(u' '));
}

QString TestMonkey::changeFromOutside()
{
    const QDir dir(folder);
    const int slot = below(slotCount);
    const QString name = slotFileName(slot);
    const QString path = dir.filePath(name);
    const QFileInfo info(path);
    QString what;
    switch (below(10)) {
    case 0: // another copy of the program saves
        if (info.exists()) {
            return QString();
        }
        saveSlot(folder, slot, ingrid.mid(0, below(25)));
        what = QStringLiteral("writes a whole record into %1").arg(name);
        break;
    case 1:
        if (info.isDir() ? !dir.rmdir(name) : !QFile::remove(path)) {
            return QString();
        }
        fromOutside.remove(name);
        return QStringLiteral("removes %1 from outside").arg(name);
    case 2: { // damaged by another program or a broken disk
        if (info.exists() && !info.isFile()) {
            return QString();
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return QString();
        }
        QByteArray junk(below(300), '\0');
        for (char& byte : junk) {
            byte = static_cast<char>(below(256));
        }
        file.write(junk);
        what = QStringLiteral("writes %1 random bytes into %2").arg(junk.size()).arg(name);
        break;
    }
    case 3:
        if (!info.isFile() || !QFile::setPermissions(path, QFileDevice::Permissions{})) {
            return QString();
        }
        what = QStringLiteral("takes the read permission of %1").arg(name);
        break;
    case 4:
        if (!info.isFile() ||
            !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            return QString();
        }
        what = QStringLiteral("gives %1 its read permission back").arg(name);
        break;
    case 5:
        if (info.exists() || !dir.mkdir(name)) {
            return QString();
        }
        what = QStringLiteral("puts a folder under the name %1").arg(name);
        break;
    case 6:
#ifdef Q_OS_UNIX
        if (info.exists() || ::mkfifo(QFile::encodeName(path).constData(), 0644) != 0) {
            return QString();
        }
        what = QStringLiteral("puts a pipe under the name %1").arg(name);
        break;
#else
        return QString();
#endif
    case 7: { // a save killed part of the way, long ago
        const QString temporary =
            QStringLiteral("char-save-%1.tmp").arg(random.generate(), 8, 16, QLatin1Char('0'));
        QFile file(dir.filePath(temporary));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return QString();
        }
        file.write("\"Halb");
        file.close();
        ageEntry(file.fileName(), 3600);
        fromOutside.insert(temporary, folderSnapshot(folder).value(temporary));
        return QStringLiteral("leaves the stale temporary file %1").arg(temporary);
    }
    case 8: { // a stranger of the same name in capitals
#ifdef Q_OS_WIN
        // Windows's file names know no case: that name is the slot's own.
        return QString();
#endif
        QFile file(dir.filePath(name.toUpper()));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return QString();
        }
        file.write(*formatCharRecord(recordOf({QStringLiteral("Gross")})));
        file.close();
        fromOutside.insert(name.toUpper(), folderSnapshot(folder).value(name.toUpper()));
        return QStringLiteral("puts %1 beside the slots").arg(name.toUpper());
    }
    default: { // a file of the game master's own
        QFile file(dir.filePath(QStringLiteral("notizen.txt")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return QString();
        }
        file.write("Runde 3\n");
        file.close();
        fromOutside.insert(QStringLiteral("notizen.txt"),
                           folderSnapshot(folder).value(QStringLiteral("notizen.txt")));
        return QStringLiteral("adds a line to notizen.txt");
    }
    }
    // A slot whose file came from outside holds whatever it holds now.
    const QMap<QString, QByteArray> now = folderSnapshot(folder);
    if (now.contains(name)) {
        fromOutside.insert(name, now.value(name));
    } else {
        fromOutside.remove(name);
    }
    return what + QStringLiteral(" from outside");
}

QString TestMonkey::changeSomethingFromOutside()
{
    QString done;
    for (int attempt = 0; attempt < 20 && done.isEmpty(); ++attempt) {
        done = changeFromOutside();
    }
    return done;
}

void TestMonkey::answerModal()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal->property("monkeyAnswered").toBool()) {
        return;
    }
    modal->setProperty("monkeyAnswered", true);
    ++actionsDone;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++boxesThisStep;
        // By role, whatever the buttons are called in the user's language.
        const QList<QAbstractButton*> buttons = box->buttons();
        if (buttons.isEmpty()) {
            problem = QStringLiteral("the box \"%1\" has no button").arg(box->windowTitle());
            box->reject();
            return;
        }
        QAbstractButton* button = buttons[below(static_cast<int>(buttons.size()))];
        if (box->windowTitle().startsWith(QStringLiteral("Charakter löschen?")) && chance(15)) {
            during.append(QStringLiteral("   while asked: ") + changeSomethingFromOutside());
        }
        during.append(QStringLiteral("   answers \"%1\" with %2")
                          .arg(box->windowTitle(), roleName(box->buttonRole(button))));
        button->click();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal);
        dialog != nullptr && dialog->objectName() == u"frmOpen") {
        during.append(QStringLiteral("   in the chooser: ") + answerChooser(*dialog));
        return;
    }
    problem =
        QStringLiteral("an unexpected modal window %1 \"%2\"").arg(modal->objectName(), modal->windowTitle());
    modal->close();
}

QString TestMonkey::answerChooser(QDialog& chooser)
{
    if (chance(20)) {
        during.append(QStringLiteral("   while choosing: ") + changeSomethingFromOutside());
    }
    auto* names = chooser.findChild<QListWidget*>(QStringLiteral("lstChars"));
    if (names == nullptr) {
        problem = QStringLiteral("the chooser has no list of names");
        chooser.reject();
        return QString();
    }
    switch (below(5)) {
    case 0:
        chooser.reject();
        return QStringLiteral("closes it by its close box");
    case 1:
        press(names, Qt::Key_Escape, Qt::NoModifier, textAsX11Gives(Qt::Key_Escape));
        if (chooser.isVisible()) {
            chooser.reject();
        }
        return QStringLiteral("presses Escape");
    default: {
        // A real double-click: on a row, or below the last one.
        const int row = below(names->count() + 1);
        QPoint where(names->viewport()->width() / 2, names->viewport()->height() - 2);
        if (row < names->count()) {
            where = names->visualItemRect(names->item(row)).center();
        }
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseDClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseRelease(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        if (chooser.isVisible()) {
            chooser.reject();
        }
        return row < names->count() ? QStringLiteral("double-clicks row %1").arg(row)
                                    : QStringLiteral("double-clicks below the names");
    }
    }
}

QString TestMonkey::check()
{
    // The check marks follow their windows.
    const auto open = [this](const char* name) {
        return main->findChild<QWidget*>(QLatin1String(name)) != nullptr;
    };
    const auto marked = [this](const char* name) {
        return main->findChild<QAction*>(QLatin1String(name))->isChecked();
    };
    if (marked("mnShot") != open("frmShot") || marked("mnGrenades") != open("frmGrenades") ||
        (marked("mnWurf") && !open("frmWurf"))) {
        return QStringLiteral("a check mark of \"&Aktion\" does not match its window");
    }

    const QMap<QString, QByteArray> files = folderSnapshot(folder);
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString& name = it.key();
        if (fromOutside.contains(name)) {
            if (fromOutside.value(name) != it.value()) {
                return QStringLiteral("%1, which came from outside, was changed").arg(name);
            }
        } else if (!isSlotName(name)) {
            return QStringLiteral("a stray file %1 was left").arg(name);
        } else if (!isWholeRecord(it.value())) {
            return QStringLiteral("%1 is not a whole record").arg(name);
        }
    }
    for (auto it = fromOutside.begin(); it != fromOutside.end();) {
        if (files.contains(it.key())) {
            ++it;
            continue;
        }
        // Only a plain file under a slot name may go, deleted by the user,
        // and a stale temporary file of a killed save, cleared away.
        const bool plainSlotFile =
            isSlotName(it.key()) && it.value() != "<folder>" && it.value() != "<special>";
        if (!plainSlotFile && !isTemporaryName(it.key())) {
            return QStringLiteral("%1, which came from outside, was removed").arg(it.key());
        }
        it = fromOutside.erase(it);
    }
    return QString();
}

// Besides QtTest's own options: -seed N, -steps N and -seconds N, or the
// environment variables OSTREL_MONKEY_SEED, OSTREL_MONKEY_STEPS and
// OSTREL_MONKEY_SECONDS; OSTREL_MONKEY_TELL logs every step.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const auto number = [](const char* variable, auto fallback) {
        bool ok = false;
        const qlonglong value = qEnvironmentVariable(variable).toLongLong(&ok);
        return ok ? static_cast<decltype(fallback)>(value) : fallback;
    };
    wandering.seed = number("OSTREL_MONKEY_SEED", wandering.seed);
    wandering.steps = number("OSTREL_MONKEY_STEPS", wandering.steps);
    wandering.seconds = number("OSTREL_MONKEY_SECONDS", wandering.seconds);
    wandering.tell = qEnvironmentVariableIsSet("OSTREL_MONKEY_TELL");
    QStringList arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& argument = given[i];
        if ((argument == u"-seed" || argument == u"-steps" || argument == u"-seconds") &&
            i + 1 < given.size()) {
            const qlonglong value = given[++i].toLongLong();
            if (argument == u"-seed") {
                wandering.seed = static_cast<quint32>(value);
            } else if (argument == u"-steps") {
                wandering.steps = static_cast<int>(value);
            } else {
                wandering.seconds = static_cast<int>(value);
            }
        } else {
            arguments.append(argument);
        }
    }
    report("monkey: seed %u, %d steps a sequence, %d seconds", wandering.seed, wandering.steps,
           wandering.seconds);
    makeRoomForTheWalk();
    TestMonkey test;
    return QTest::qExec(&test, arguments);
}

#include "tst_monkey.moc"
