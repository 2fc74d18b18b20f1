#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "dice/frmWurf.h"

#include "dialogwatcher.h"
#include "framefixture.h"
#include "messageboxwatcher.h"
#include "processes.h"
#include "swaydisplay.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <memory>

// The program on a Wayland desktop whose compositor draws the title bars
// itself and lets windows overlap: sway, headless, started by the suite.
// OSTREL_TEST_WAYLAND says how the program meets it, "native" as a Wayland
// program or "xwayland" as an X11 program through sway's Xwayland. Where
// the windows lie is read back from sway.
namespace {

constexpr int settleTimeout = 20000; // ms; the suites share the machine under the sanitizers

const QString mainTitle = QStringLiteral("Ostrel® - G.U.R.P.S. Tool");

bool nativeWayland()
{
    return qEnvironmentVariable("OSTREL_TEST_WAYLAND", QStringLiteral("native")) == QLatin1String("native");
}

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT
public:
    TestWayland(SwayDisplay* desktop, QString whySkipped)
        : sway(desktop)
        , skipped(std::move(whySkipped))
    {
    }

private slots:
    void init();
    void cleanup();
    void mainWindowLiesOnTheOutput();
    void dialogsLieOverTheirParentAndAreModal();
    void programIsKnownByItsDesktopEntry();

private:
    // The window as sway has it once sway and the program have settled:
    // the same on three looks in a row.
    std::optional<SwayDisplay::Window> settled(const QString& title) const;
    // Checks a dialog of the program, open in front of the main window.
    void checkDialog(QWidget& dialog);

    SwayDisplay* sway;
    QString skipped;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<frmMain> main;
};

void TestWayland::init()
{
    if (sway == nullptr) {
        QSKIP(qPrintable(skipped));
    }
    folder = std::make_unique<QTemporaryDir>();
}

void TestWayland::cleanup()
{
    main.reset();
    folder.reset();
}

std::optional<SwayDisplay::Window> TestWayland::settled(const QString& title) const
{
    std::optional<SwayDisplay::Window> last;
    int same = 0;
    const bool steady = QTest::qWaitFor(
        [&] {
            const std::optional<SwayDisplay::Window> now = sway->window(title);
            const bool unchanged = now && last && now->outer == last->outer && now->focused == last->focused
                                   && now->stacking == last->stacking;
            same = unchanged ? same + 1 : 0;
            last = now;
            QTest::qWait(50);
            return same >= 2;
        },
        settleTimeout);
    return steady ? last : std::nullopt;
}

void TestWayland::mainWindowLiesOnTheOutput()
{
    main = startFrame(folder->path());
    QVERIFY(main != nullptr);
    const std::optional<SwayDisplay::Window> seen = settled(mainTitle);
    QVERIFY(seen.has_value());
    const QRect output = sway->output();
    // Wholly on the output, title bar and borders included, and as good as
    // the whole of it.
    QVERIFY2(output.contains(seen->outer), qPrintable(rectText(seen->outer)));
    QVERIFY2(seen->outer.width() >= output.width() * 9 / 10 && seen->outer.height() >= output.height() * 9 / 10,
             qPrintable(rectText(seen->outer)));
}

void TestWayland::checkDialog(QWidget& dialog)
{
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, settleTimeout));
    const std::optional<SwayDisplay::Window> shown = settled(dialog.windowTitle());
    QVERIFY2(shown.has_value(), qPrintable(dialog.windowTitle()));
    const std::optional<SwayDisplay::Window> parent = sway->window(mainTitle);
    QVERIFY(parent.has_value());
    const QString where = QStringLiteral("%1 at %2 over %3")
                              .arg(dialog.windowTitle(), rectText(shown->outer), rectText(parent->outer));
    // On the output, over its parent and in front of it, with the keyboard.
    QVERIFY2(sway->output().contains(shown->outer), qPrintable(where));
    QVERIFY2(parent->outer.contains(shown->outer), qPrintable(where));
    QVERIFY2(shown->stacking > parent->stacking, qPrintable(where));
    QVERIFY2(shown->focused, qPrintable(where));
    if (!nativeWayland()) {
        QCOMPARE(shown->transientFor, parent->x11Window);
    }
    // Modal for the whole program, and belonging to the main window.
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(QGuiApplication::modalWindow(), dialog.windowHandle());
    QCOMPARE(dialog.windowHandle()->transientParent(), main->windowHandle());
}

void TestWayland::dialogsLieOverTheirParentAndAreModal()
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
        checkDialog(chooser);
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
            checkDialog(*box);
            boxChecked = !QTest::currentTestFailed();
        }
    };
    main->diceWindow().setSum(QStringLiteral("18"));
    QCOMPARE(boxes.seen().size(), 1);
    QVERIFY(boxChecked);
}

void TestWayland::programIsKnownByItsDesktopEntry()
{
    // The program itself under another file name: the desktop finds its entry
    // by the program's own name for itself, not by the file's.
    const QString renamed = QDir(folder->path()).filePath(QStringLiteral("spielleiter"));
    QVERIFY(QFile::copy(QStringLiteral(OSTREL_PROGRAM), renamed));
    QVERIFY(QFile::setPermissions(renamed, QFile::permissions(renamed) | QFileDevice::ExeOwner));
    const QString log = QDir(folder->path()).filePath(QStringLiteral("program.log"));
    const pid_t program = spawn(renamed, {}, {QStringLiteral("ASAN_OPTIONS=detect_leaks=0")}, log);
    const auto stopAnyway = qScopeGuard([program] { stop(program); });
    const std::optional<SwayDisplay::Window> seen = settled(mainTitle);
    QVERIFY2(seen.has_value(), qPrintable(readLog(log)));

    // A Wayland desktop matches the app id with the entry's file name, an X11
    // one the window class with the entry's StartupWMClass.
    const QString entryPath = QStringLiteral(OSTREL_DESKTOP_ENTRY);
    if (nativeWayland()) {
        QCOMPARE(seen->appId, QFileInfo(entryPath).completeBaseName());
    } else {
        QFile entry(entryPath);
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QString windowClass;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("StartupWMClass="))) {
                windowClass = line.section(QLatin1Char('='), 1).trimmed();
            }
        }
        QVERIFY2(!windowClass.isEmpty(), "the desktop entry names no StartupWMClass");
        QCOMPARE(seen->x11Class, windowClass);
    }
}

int main(int argc, char* argv[])
{
    // The compositor comes first and goes last; the program reaches it as
    // the run says, natively or as an X11 program.
    std::unique_ptr<SwayDisplay> sway;
    QString skipped;
    if (!SwayDisplay::installed()) {
        skipped = QStringLiteral("sway is not installed (./dev installs it)");
    } else {
        sway = std::make_unique<SwayDisplay>(QSize(1280, 1024));
        if (!sway->failure().isEmpty()) {
            std::fprintf(stderr, "tst_wayland: %s\n", qPrintable(sway->failure()));
            return 1;
        }
        if (nativeWayland()) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            qputenv("WAYLAND_DISPLAY", sway->waylandDisplay().toLocal8Bit());
            qunsetenv("DISPLAY");
        } else {
            qputenv("QT_QPA_PLATFORM", "xcb");
            qputenv("DISPLAY", sway->x11Display().toLocal8Bit());
            qunsetenv("WAYLAND_DISPLAY");
        }
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        TestWayland test(sway.get(), skipped);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_wayland.moc"
