#include "app/frmMain.h"
#include "app/platformchoice.h"
#include "chars/frmPlayers.h"
#include "dice/frmWurf.h"

#include "desktopsession.h"
#include "dialogwatcher.h"
#include "framefixture.h"
#include "gnomedesktop.h"
#include "kwindesktop.h"
#include "messageboxwatcher.h"
#include "processes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

// The program on the desktops that most game masters have, GNOME and KDE
// Plasma, each started headless by the suite. OSTREL_TEST_DESKTOP says which
// ("gnome" or "kde"), OSTREL_TEST_PLATFORM how the program meets it:
// "session" as the program chooses in that desktop's Wayland session,
// "xcb" as an X11 program through Xwayland, "wayland" natively, both as a
// user who sets QT_QPA_PLATFORM chooses. Where the windows lie, which one
// has the keyboard and which are modal is read back from the desktop.
// When OSTREL_DESKTOP_SHOTS names a folder, the suite also writes what the
// desktop shows at each step into <folder>/<desktop>_<platform>/, for a
// developer to look at; a shot that fails is told and fails nothing.
namespace {

constexpr int settleTimeout = 30000; // ms; the suites share the machine under the sanitizers

const QString mainTitle = QStringLiteral("Ostrel® - G.U.R.P.S. Tool");

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class TestDesktops : public QObject
{
    Q_OBJECT
public:
    TestDesktops(DesktopSession* session, QString whySkipped)
        : desktop(session)
        , skipped(std::move(whySkipped))
    {
    }

private slots:
    void init();
    void cleanup();
    void programMeetsTheDesktopAsItsSessionSuits();
    void mainWindowFillsTheWorkArea();
    void layoutFollowsTheGivenSize();
    void dialogsLieOverTheMainWindowAndKeepTheKeyboard();

private:
    // The window as the desktop has it once the desktop and the program
    // have settled: the same on three looks in a row.
    std::optional<DesktopSession::Window> settled(const QString& title) const;
    void checkDialog(QWidget& dialog, DesktopSession::Key closing, const QString& what);
    // A shot of the desktop as NN-what.png, when the shots are asked for.
    void shoot(const QString& what);

    DesktopSession* desktop;
    QString skipped;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<frmMain> main;
    int shots = 0;
};

void TestDesktops::init()
{
    if (desktop == nullptr) {
        QSKIP(qPrintable(skipped));
    }
    folder = std::make_unique<QTemporaryDir>();
}

void TestDesktops::cleanup()
{
    main.reset();
    folder.reset();
}

void TestDesktops::shoot(const QString& what)
{
    const QString into = qEnvironmentVariable("OSTREL_DESKTOP_SHOTS");
    if (into.isEmpty()) {
        return;
    }
    const QString run = QStringLiteral("%1_%2").arg(qEnvironmentVariable("OSTREL_TEST_DESKTOP", QStringLiteral("gnome")),
                                                    qEnvironmentVariable("OSTREL_TEST_PLATFORM", QStringLiteral("session")));
    const QString path = QDir(into).filePath(QStringLiteral("%1/%2-%3.png").arg(run).arg(++shots, 2, 10, QLatin1Char('0')).arg(what));
    if (!desktop->shoot(path)) {
        qInfo("no shot of the desktop into %s", qPrintable(path));
    }
}

std::optional<DesktopSession::Window> TestDesktops::settled(const QString& title) const
{
    std::optional<DesktopSession::Window> last;
    int same = 0;
    const bool steady = QTest::qWaitFor(
        [&] {
            const std::optional<DesktopSession::Window> now = desktop->window(title);
            const bool unchanged = now && last && now->outer == last->outer && now->client == last->client
                                   && now->focused == last->focused && now->stacking == last->stacking;
            same = unchanged ? same + 1 : 0;
            last = now;
            QTest::qWait(100);
            return same >= 2;
        },
        settleTimeout);
    return steady ? last : std::nullopt;
}

void TestDesktops::programMeetsTheDesktopAsItsSessionSuits()
{
    if (qEnvironmentVariable("OSTREL_TEST_PLATFORM") != QLatin1String("session")) {
        QSKIP("only in the desktop's own session, where the program chooses");
    }
    // The program itself, started as the desktop starts it: GNOME gets an
    // X11 program, KDE Plasma a Wayland one.
    const QString log = QDir(folder->path()).filePath(QStringLiteral("program.log"));
    const pid_t program = spawn(QStringLiteral(OSTREL_PROGRAM), {}, {QStringLiteral("ASAN_OPTIONS=detect_leaks=0")},
                                log, -1, {QStringLiteral("QT_QPA_PLATFORM")});
    const auto stopAnyway = qScopeGuard([program] { stop(program); });
    const std::optional<DesktopSession::Window> seen = settled(mainTitle);
    QVERIFY2(seen.has_value(), qPrintable(readLog(log)));
    shoot(QStringLiteral("program"));
    QCOMPARE(seen->x11, desktop->currentDesktop() == QLatin1String("GNOME"));
    QVERIFY2(seen->decorated || !seen->x11, "the desktop draws no title bar for the program");
}

void TestDesktops::mainWindowFillsTheWorkArea()
{
    main = startFrame(folder->path());
    QVERIFY(main != nullptr);
    const std::optional<DesktopSession::Window> seen = settled(mainTitle);
    QVERIFY(seen.has_value());
    shoot(QStringLiteral("main-window"));
    const QRect area = desktop->workArea();
    QVERIFY(!area.isEmpty());
    const QString where = QStringLiteral("%1 (client %2) in %3")
                              .arg(rectText(seen->outer), rectText(seen->client), rectText(area));
    // On the output inside the area that the panels leave, title bar and
    // borders included, and as good as the whole of it.
    QVERIFY2(desktop->output().contains(area), qPrintable(where));
    QVERIFY2(area.contains(seen->outer), qPrintable(where));
    QVERIFY2(seen->outer.width() >= area.width() * 9 / 10 && seen->outer.height() >= area.height() * 9 / 10,
             qPrintable(where));
    // With a title bar and its close button: the desktop's own above the
    // client area, or under Wayland one that the toolkit draws inside it.
    if (seen->decorated) {
        QVERIFY2(seen->outer.top() < seen->client.top(), qPrintable(where));
    } else {
        QVERIFY2(main->windowHandle()->frameMargins().top() > 0, qPrintable(where));
    }
}

void TestDesktops::layoutFollowsTheGivenSize()
{
    main = startFrame(folder->path());
    QVERIFY(main != nullptr);
    const std::optional<DesktopSession::Window> seen = settled(mainTitle);
    QVERIFY(seen.has_value());
    QTest::qWait(200);
    // What the window manager gave is what the window is laid out for.
    const QRect given = seen->client;
    const QString where = QStringLiteral("laid out %1 at %2, given %3")
                              .arg(rectText(main->geometry()), rectText(QRect(main->mapToGlobal(QPoint()), main->size())),
                                   rectText(given));
    if (onX11()) {
        QVERIFY2(main->size() == given.size(), qPrintable(where));
        QVERIFY2(main->mapToGlobal(QPoint()) == given.topLeft(), qPrintable(where));
    } else {
        QVERIFY2(QRect(QPoint(), main->windowHandle()->frameGeometry().size()).contains(QRect(QPoint(), main->size())),
                 qPrintable(where));
    }
    // A task window put at the workspace's bottom right lies wholly inside
    // what the desktop shows of the main window.
    auto* dice = openThroughMenu<frmWurf>(*main, QStringLiteral("mnWurf"), QStringLiteral("frmWurf"));
    QVERIFY(dice != nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(dice->parentWidget());
    QVERIFY(sub != nullptr);
    const QWidget* workspace = sub->parentWidget();
    sub->move(workspace->width() - sub->width(), workspace->height() - sub->height());
    QTest::qWait(100);
    shoot(QStringLiteral("task-window"));
    const QRect subOnScreen(main->mapFromGlobal(sub->mapToGlobal(QPoint())), sub->size());
    const QRect shown(QPoint(), onX11() ? given.size() : main->size());
    QVERIFY2(shown.contains(subOnScreen),
             qPrintable(QStringLiteral("task window at %1 in the window's %2; %3")
                            .arg(rectText(subOnScreen), rectText(shown), where)));
}

void TestDesktops::checkDialog(QWidget& dialog, DesktopSession::Key closing, const QString& what)
{
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, settleTimeout));
    const std::optional<DesktopSession::Window> shown = settled(dialog.windowTitle());
    QVERIFY2(shown.has_value(), qPrintable(dialog.windowTitle()));
    shoot(what);
    const std::optional<DesktopSession::Window> parent = desktop->window(mainTitle);
    QVERIFY(parent.has_value());
    const QString where = QStringLiteral("%1 at %2 over %3")
                              .arg(dialog.windowTitle(), rectText(shown->outer), rectText(parent->outer));
    // On the output, in front of its window, with the keyboard, and modal
    // for the whole program.
    QVERIFY2(desktop->output().contains(shown->outer), qPrintable(where));
    QVERIFY2(shown->stacking > parent->stacking, qPrintable(where));
    QVERIFY2(shown->focused, qPrintable(where));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(QGuiApplication::modalWindow(), dialog.windowHandle());
    QCOMPARE(dialog.windowHandle()->transientParent(), main->windowHandle());
    const bool gnomeNatively = !onX11() && desktop->currentDesktop() == QLatin1String("GNOME");
    if (!gnomeNatively) {
        // Centred over the main window, under a title bar of the desktop's own.
        QVERIFY2(parent->outer.contains(shown->outer), qPrintable(where));
        const QPoint off = shown->outer.center() - parent->outer.center();
        QVERIFY2(qAbs(off.x()) <= 40 && qAbs(off.y()) <= 80, qPrintable(where));
        QVERIFY2(shown->decorated, qPrintable(where));
        QCOMPARE(shown->transientFor, mainTitle);
    }
    if (onX11()) {
        QVERIFY2(shown->modal, qPrintable(where));
    }

    // A click on the main window beside the dialog leaves the keyboard with it.
    const QPoint beside(20, parent->client.height() - 20);
    QVERIFY(desktop->clickInto(mainTitle, beside));
    QTest::qWait(500);
    const std::optional<DesktopSession::Window> after = settled(dialog.windowTitle());
    QVERIFY(after.has_value());
    const std::optional<DesktopSession::Window> parentAfter = desktop->window(mainTitle);
    QVERIFY(parentAfter.has_value());
    const QWindow* focus = QGuiApplication::focusWindow();
    QVERIFY2(after->focused && !parentAfter->focused,
             qPrintable(QStringLiteral("after a click on the main window (the program's focus in %1), %2")
                            .arg(focus != nullptr ? focus->title() : QStringLiteral("none"), where)));
    QCOMPARE(QGuiApplication::focusWindow(), dialog.windowHandle());
    // And the keys that the desktop sends reach it: the key closes it.
    QVERIFY(desktop->pressKey(closing));
    QVERIFY2(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, settleTimeout),
             qPrintable(QStringLiteral("%1 stays open after its key").arg(dialog.windowTitle())));
}

void TestDesktops::dialogsLieOverTheMainWindowAndKeepTheKeyboard()
{
    main = startFrame(folder->path());
    QVERIFY(main != nullptr);
    QVERIFY(settled(mainTitle).has_value());

    // The chooser, as "Charakter laden" opens it.
    auto* sheet = openThroughMenu<frmPlayers>(*main, QStringLiteral("mnPlayers"), QStringLiteral("frmPlayers"));
    QVERIFY(sheet != nullptr);
    bool chooserChecked = false;
    DialogWatcher dialogs;
    dialogs.queue([&](QDialog& chooser) {
        const auto closeAnyway = qScopeGuard([&chooser] { chooser.reject(); });
        checkDialog(chooser, DesktopSession::Key::Escape, QStringLiteral("chooser"));
        chooserChecked = !QTest::currentTestFailed();
    });
    sheet->cmdLoad->click();
    QCOMPARE(dialogs.seen(), QStringList{QStringLiteral("frmOpen")});
    QVERIFY(chooserChecked);

    // A message box: the warning on a sum of 18.
    bool boxChecked = false;
    MessageBoxWatcher boxes;
    boxes.whileOpen = [&](const SeenMessageBox&) {
        if (QWidget* box = QApplication::activeModalWidget()) {
            checkDialog(*box, DesktopSession::Key::Return, QStringLiteral("message-box"));
            boxChecked = !QTest::currentTestFailed();
        }
    };
    main->diceWindow().setSum(QStringLiteral("18"));
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxChecked);
}

int main(int argc, char* argv[])
{
    // The desktop comes first and goes last; the program meets it as the run says.
    const QString which = qEnvironmentVariable("OSTREL_TEST_DESKTOP", QStringLiteral("gnome"));
    const QString platform = qEnvironmentVariable("OSTREL_TEST_PLATFORM", QStringLiteral("session"));
    std::unique_ptr<DesktopSession> desktop;
    QString skipped;
    const bool gnome = which == QLatin1String("gnome");
    if (gnome ? !GnomeDesktop::installed() : !KwinDesktop::installed()) {
        skipped = QStringLiteral("%1 is not installed (./dev installs it)").arg(gnome ? "GNOME Shell" : "KWin");
    } else {
        if (gnome) {
            desktop = std::make_unique<GnomeDesktop>(QSize(1280, 1024));
        } else {
            desktop = std::make_unique<KwinDesktop>(QSize(1280, 1024));
        }
        if (!desktop->failure().isEmpty()) {
            std::fprintf(stderr, "tst_desktops: %s\n", qPrintable(desktop->failure()));
            return 1;
        }
        // The environment of the desktop's Wayland session.
        qputenv("WAYLAND_DISPLAY", desktop->waylandDisplay().toLocal8Bit());
        qputenv("DISPLAY", desktop->x11Display().toLocal8Bit());
        if (desktop->x11Authority().isEmpty()) {
            qunsetenv("XAUTHORITY");
        } else {
            qputenv("XAUTHORITY", desktop->x11Authority().toLocal8Bit());
        }
        qputenv("XDG_CURRENT_DESKTOP", desktop->currentDesktop().toLocal8Bit());
        qputenv("XDG_SESSION_TYPE", "wayland");
        if (platform == QLatin1String("session")) {
            // As the program itself chooses in that session.
            qunsetenv("QT_QPA_PLATFORM");
            choosePlatform();
        } else {
            qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
        }
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestDesktops test(desktop.get(), skipped);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_desktops.moc"
