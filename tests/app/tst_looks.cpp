/*
 * Runs the program's windows through a table of scenes and judges how their texts look. A
 * data-driven test starts a frame on a temporary folder for each row, lets the scene's function
 * bring a window into some state, and passes when the list of problems it returns is empty. Two
 * further tests read drawn pixels and palettes directly, and a last one feeds the text checker
 * badly placed widgets to show that it finds them. The look must be chosen before the application
 * object exists, so main() sets it up first and keeps it until the application is gone.
 */
#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "common/randomsource.h"
#include "dice/frmWurf.h"
#include "shot/frmShot.h"
#include "throw/frmGrenades.h"
#include "throw/scattermark.h"

#include "characters.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "layoutcheck.h"
#include "looks.h"
#include "mainactions.h"
#include "messageboxwatcher.h"
#include "textlook.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

// Every window as the desktop draws it, in the look that OSTREL_LOOK names
// (looks.rows): in its first state and after its main action, every text
// reads against its own background and shows whole, overlapping nothing.
namespace {

// The scatter marks paint arrows and a dot; their texts only name them.
bool isScatterMark(const QWidget* widget)
{
    return qobject_cast<const ScatterMark*>(widget) != nullptr;
}

// The task window with the frame that its sub-window draws around it.
QWidget* framed(QWidget* window)
{
    // Null is handed on, so that problemsOf() can report a window that never opened.
    return window != nullptr ? window->parentWidget() : nullptr;
}

QStringList problemsOf(QWidget* shown)
{
    // A missing window becomes a problem like the others, so the scene fails with a message in its
    // row instead of passing with an empty list.
    if (shown == nullptr) {
        return {QStringLiteral("the window did not open")};
    }
    return textLookProblems(shown, isScatterMark);
}

// A task window is also tidy by the measures of the style it is drawn in.
QStringList taskWindowProblems(QWidget* window)
{
    QStringList problems = problemsOf(framed(window));
    // problemsOf() has already reported a null window; the layout can only be measured on a real
    // one.
    if (window != nullptr) {
        problems += layoutProblems(window);
    }
    return problems;
}

// The window type appears only in the result, so callers must name it. The entry is the menu
// action's object name, the other the window's.
template <class Window>
Window* opened(frmMain& main, const char* entry, const char* name)
{
    return openThroughMenu<Window>(main, QLatin1String(entry), QLatin1String(name));
}

// Box names and texts are paired by index, so the two lists must keep the same order, and there
// must be a text for each name. A box that is absent or read-only is passed over without shifting
// the texts that follow.
void fillSheet(frmPlayers& sheet)
{
    const QStringList& texts = ingrid;
    for (qsizetype i = 0; i < boxNames.size(); ++i) {
        if (auto* box = sheet.findChild<QLineEdit*>(boxNames[i]); box != nullptr && !box->isReadOnly()) {
            box->setText(texts[i]);
        }
    }
}

// A window state and how to look at it: each scene starts from a fresh frame
// on an empty folder and gives what it found.
struct Scene
{
    const char* name;
    // An empty list means that nothing was found; each string is one line of the failure message.
    std::function<QStringList(frmMain&, const QString& folder)> look;
};

// A row's position here is the number the test fetches, and its name becomes the QtTest row name,
// so names should stay distinct.
const Scene scenes[] = {
    {"main window", [](frmMain& main, const QString&) { return problemsOf(&main); }},
    {"shooting, opened",
     [](frmMain& main, const QString&) { return taskWindowProblems(opened<frmShot>(main, "mnShot", "frmShot")); }},
    {"shooting, computed",
     [](frmMain& main, const QString&) {
         auto* window = opened<frmShot>(main, "mnShot", "frmShot");
         computeAShot(*window);
         return taskWindowProblems(window);
     }},
    {"shooting, a box without a number",
     [](frmMain& main, const QString&) {
         auto* window = opened<frmShot>(main, "mnShot", "frmShot");
         window->txtGroesse->setText(QStringLiteral(","));
         window->cmdOK->click();
         return taskWindowProblems(window);
     }},
    {"grenades, opened",
     [](frmMain& main, const QString&) {
         return taskWindowProblems(opened<frmGrenades>(main, "mnGrenades", "frmGrenades"));
     }},
    {"grenades, thrown",
     [](frmMain& main, const QString&) {
         auto* window = opened<frmGrenades>(main, "mnGrenades", "frmGrenades");
         throwAGrenade(*window, main.diceWindow());
         return taskWindowProblems(window);
     }},
    {"grenades, missed",
     [](frmMain& main, const QString&) {
         // The watcher has to stand before the click: a modal message box would hold click() until
         // somebody answers it.
         MessageBoxWatcher boxes;
         auto* window = opened<frmGrenades>(main, "mnGrenades", "frmGrenades");
         window->txtGewicht->setText(QStringLiteral("1"));
         window->txtST->setText(QStringLiteral("10"));
         window->txtWerfen->setText(QStringLiteral("3"));
         window->cmdOK->click();
         return taskWindowProblems(window);
     }},
    {"dice, opened",
     [](frmMain& main, const QString&) { return taskWindowProblems(opened<frmWurf>(main, "mnWurf", "frmWurf")); }},
    {"dice, rolled",
     [](frmMain& main, const QString&) {
         MessageBoxWatcher boxes;
         auto* window = opened<frmWurf>(main, "mnWurf", "frmWurf");
         window->cmdWurf->click();
         return taskWindowProblems(window);
     }},
    {"dice, warning",
     [](frmMain& main, const QString&) {
         // Declared before the watcher because the callback keeps a reference to it; locals are
         // destroyed in reverse order, so the list outlives the callback.
         QStringList problems;
         MessageBoxWatcher boxes;
         // The box can only be looked at while it is open. By the time setSum() returns, it has
         // been answered and is gone.
         boxes.whileOpen = [&problems](const SeenMessageBox&) {
             problems += problemsOf(QApplication::activeModalWidget());
         };
         auto* window = opened<frmWurf>(main, "mnWurf", "frmWurf");
         window->setSum(QStringLiteral("18"));
         // Without this count a warning that never came would leave the list empty and the scene
         // would pass without having looked at anything.
         if (boxes.seen().size() != 1) {
             problems << QStringLiteral("no warning came");
         }
         return problems;
     }},
    {"characters, opened",
     [](frmMain& main, const QString&) {
         return taskWindowProblems(opened<frmPlayers>(main, "mnPlayers", "frmPlayers"));
     }},
    {"characters, computed",
     [](frmMain& main, const QString&) {
         auto* sheet = opened<frmPlayers>(main, "mnPlayers", "frmPlayers");
         fillSheet(*sheet);
         // Emptied after the sheet is filled, so that filling cannot put a text back.
         sheet->txtBelastung[0]->setText(QString());
         sheet->cmdOK->click();
         return taskWindowProblems(sheet);
     }},
    {"characters, a box without a number",
     [](frmMain& main, const QString&) {
         auto* sheet = opened<frmPlayers>(main, "mnPlayers", "frmPlayers");
         fillSheet(*sheet);
         sheet->txtST->setText(QStringLiteral("x"));
         sheet->cmdOK->click();
         return taskWindowProblems(sheet);
     }},
    {"chooser",
     [](frmMain& main, const QString& folder) {
         // Slots 0 and 2 are filled and slot 1 is left out, so the saved characters have a gap
         // between them. The files are written before the sheet opens.
         saveSlot(folder, 0, ingrid);
         QStringList named = ingrid;
         named[0] = QStringLiteral("Kurt & Co.");
         saveSlot(folder, 2, named);
         auto* sheet = opened<frmPlayers>(main, "mnPlayers", "frmPlayers");
         QStringList problems;
         DialogWatcher dialogs;
         dialogs.queue([&problems](QDialog& chooser) {
             problems += problemsOf(&chooser);
             // The handler must close the chooser itself, or the click on cmdLoad would not
             // return.
             chooser.reject();
         });
         sheet->cmdLoad->click();
         if (dialogs.seen().size() != 1) {
             problems << QStringLiteral("the chooser did not come");
         }
         return problems;
     }},
    {"delete question",
     [](frmMain& main, const QString& folder) {
         saveSlot(folder, 0, ingrid);
         auto* sheet = opened<frmPlayers>(main, "mnPlayers", "frmPlayers");
         QStringList problems;
         DialogWatcher dialogs;
         // Deleting takes two windows in turn: the double-click on row 0 of the chooser picks the
         // saved character, then the question appears and is looked at while open. Both watchers
         // are set up before the click that starts the chain.
         dialogs.queue(doubleClickRow(QStringLiteral("lstChars"), 0));
         // Answered with No, so the scene ends without agreeing to the deletion.
         MessageBoxWatcher question(QMessageBox::No);
         question.whileOpen = [&problems](const SeenMessageBox&) {
             problems += problemsOf(QApplication::activeModalWidget());
         };
         sheet->cmdDelete->click();
         if (question.seen().size() != 1) {
             problems << QStringLiteral("no question came");
         }
         return problems;
     }},
};

} // namespace

class TestLooks : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds this function by its name, the test's name with _data added; the two must be
    // renamed together.
    void everyTextReadsWhole_data();
    void everyTextReadsWhole();
    void scatterMarksAreToldApart();
    void taskWindowsKeepTheDesktopsColours();
    void checkerFindsUnreadableCutAndOverlappingTexts();
};

void TestLooks::everyTextReadsWhole_data()
{
    // The column holds an index into the table, since an int needs no meta-type registration as a
    // Scene would. Its name must match the one in QFETCH.
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        QTest::newRow(scenes[i].name) << static_cast<int>(i);
    }
}

void TestLooks::everyTextReadsWhole()
{
    QFETCH(int, scene);
    // The dice fall the same way on every run.
    sharedRandom() = RandomSource(5, [] { return std::uint64_t{0}; });
    // Declared before the frame, so the frame is destroyed first and the folder is removed only
    // after it.
    QTemporaryDir folder;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    const QStringList problems = scenes[scene].look(*main, folder.path());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestLooks::scatterMarksAreToldApart()
{
    // A miss in the first direction of this source: one arrow red, the rest black.
    sharedRandom() = RandomSource(5, [] { return std::uint64_t{0}; });
    QTemporaryDir folder;
    MessageBoxWatcher boxes;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    auto* window = opened<frmGrenades>(*main, "mnGrenades", "frmGrenades");
    QVERIFY(window != nullptr);
    window->txtGewicht->setText(QStringLiteral("1"));
    window->txtST->setText(QStringLiteral("10"));
    window->txtWerfen->setText(QStringLiteral("3"));
    window->cmdOK->click();
    // Pending events are delivered before the window is grabbed.
    QApplication::processEvents();

    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Widget positions are in logical pixels, the image in device pixels. At a ratio of 2, a mark
    // of 20 by 20 at (10, 30) covers 40 by 40 image pixels from (20, 60).
    const qreal ratio = drawn.devicePixelRatio();
    int reds = 0;
    for (ScatterMark* mark : window->findChildren<ScatterMark*>()) {
        // The mark's colour where it is drawn most strongly against the window.
        const QRect area(mark->mapTo(window, QPoint(0, 0)) * ratio, mark->size() * ratio);
        QRgb strongest = drawn.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb pixel = drawn.pixel(x, y);
                // Either condition is enough. Black wins by its contrast with the grey, pure red
                // by its red less green, which is 255 where grey and black give 0.
                if (contrastRatio(pixel, qRgb(192, 192, 192)) > contrastRatio(strongest, qRgb(192, 192, 192))
                    || (qRed(pixel) - qGreen(pixel)) > (qRed(strongest) - qGreen(strongest))) {
                    strongest = pixel;
                }
            }
        }
        // The limits allow for slight blending only: red half mixed with the grey of 192 gives
        // about (223, 96, 96), which counts as neither red nor black.
        const bool looksRed = qRed(strongest) > 200 && qGreen(strongest) < 60 && qBlue(strongest) < 60;
        const bool looksBlack = qRed(strongest) < 60 && qGreen(strongest) < 60 && qBlue(strongest) < 60;
        // The mark's own colour decides what is expected: exactly pure red must look red, and any
        // other colour must look black.
        const bool marked = mark->colour() == QColor(255, 0, 0);
        QVERIFY2(marked ? looksRed : looksBlack,
                 qPrintable(QStringLiteral("%1 drawn in %2").arg(mark->objectName(), QColor(strongest).name())));
        reds += looksRed ? 1 : 0;
    }
    // This also catches a window without marks, where the loop checks nothing and the count stays
    // 0.
    QCOMPARE(reds, 1);
}

void TestLooks::taskWindowsKeepTheDesktopsColours()
{
    QTemporaryDir folder;
    const std::unique_ptr<frmMain> main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    const QPalette desktop = QApplication::palette();
    for (const char* entry : {"mnShot", "mnWurf", "mnPlayers"}) {
        main->findChild<QAction*>(QLatin1String(entry))->trigger();
    }
    for (const char* name : {"frmShot", "frmWurf", "frmPlayers"}) {
        auto* window = main->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(window != nullptr);
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button}) {
            QCOMPARE(window->palette().color(role), desktop.color(role));
        }
        // A box can carry a palette of its own, so the window's colours alone do not settle what
        // its boxes show; the first one found is checked.
        auto* box = window->findChild<QLineEdit*>();
        QCOMPARE(box->palette().color(QPalette::Base), desktop.color(QPalette::Base));
    }
}

void TestLooks::checkerFindsUnreadableCutAndOverlappingTexts()
{
    QWidget window;
    window.resize(320, 160);
    // The window owns the controls from here on. They must be placed before show(), because a
    // child added to a visible window stays hidden.
    const auto place = [&window](QWidget* control, const char* name, const QRect& area) {
        control->setParent(&window);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(area);
    };
    // The light text of a dark palette on a light grey of its own.
    auto* faint = new QLabel(QStringLiteral("Schaden:"));
    QPalette pale = faint->palette();
    pale.setColor(QPalette::Window, QColor(224, 224, 224));
    pale.setColor(QPalette::WindowText, QColor(238, 238, 236));
    faint->setPalette(pale);
    // Without this a label does not paint its own Window colour, and the text would stand on the
    // window's background instead.
    faint->setAutoFillBackground(true);
    place(faint, "faint", {10, 10, 120, 20});
    place(new QLabel(QStringLiteral("Gewicht des Gegenstandes:")), "narrow", {10, 40, 60, 20});
    place(new QLineEdit(QStringLiteral("1W+2")), "scrolled", {10, 70, 26, 22});
    place(new QLabel(QStringLiteral("Stehend / Gehen (Gyro)")), "upper", {140, 40, 170, 24});
    // Upper covers rows 40 to 63 and lower 48 to 71, so the two labels share 16 rows over the same
    // width.
    place(new QLabel(QStringLiteral("Gehend / Laufen (Gyro)")), "lower", {140, 48, 170, 24});
    // Drawn over the box, which lies beneath it.
    place(new QLineEdit, "box", {200, 96, 100, 26});
    // The label starts 60 pixels left of the box, and its rows 100 to 119 lie within the box's 96
    // to 121, so its text meets the box once it is wider than 60 pixels.
    place(new QLabel(QStringLiteral("Guter Zustand")), "over", {140, 100, 170, 20});
    place(new QLabel(QStringLiteral("Berechnen")), "readable", {10, 130, 170, 24});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QStringList problems = textLookProblems(&window);
    const auto found = [&problems](const char* what) {
        // Exactly one match is asked for, so a fault reported twice fails just as a missed one
        // does.
        return problems.filter(QLatin1String(what)).size() == 1;
    };
    const QString all = problems.join(QLatin1Char('\n'));
    // By the usual luminance formula the two colours give about 0.904 / 0.795, or 1.14, which is
    // told as 1.1.
    QVERIFY2(found("faint: its text reads at 1.1"), qPrintable(all));
    QVERIFY2(found("narrow: shows only"), qPrintable(all));
    QVERIFY2(found("scrolled: shows only"), qPrintable(all));
    QVERIFY2(found("the text of upper overlaps that of lower"), qPrintable(all));
    QVERIFY2(found("the text of over runs into box"), qPrintable(all));
    // The filter matches parts of words, so no other problem's text may contain "readable" either.
    QVERIFY2(problems.filter(QStringLiteral("readable")).isEmpty(), qPrintable(all));
}

int main(int argc, char* argv[])
{
    // The look is set up before the application, which takes its style,
    // theme and scale when it starts.
    const QString look = qEnvironmentVariable("OSTREL_LOOK", QStringLiteral("default"));
    LookSetup setup(look);
    if (!setup.failure().isEmpty()) {
        // No application or test log exists yet, so the reason goes straight to the error stream
        // and no test is run.
        std::fprintf(stderr, "tst_looks: the look %s: %s\n", qPrintable(look), qPrintable(setup.failure()));
        return 1;
    }
    int result = 0;
    {
        // The inner block destroys the application before the look setup, which lives until main()
        // returns.
        QApplication app(argc, argv);
        TestLooks test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_looks.moc"
