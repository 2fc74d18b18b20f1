#include "app/frmMain.h"
#include "common/accessibility.h"
#include "common/twips.h"

#include "dialogwatcher.h"
#include "framefixture.h"
#include "messageboxwatcher.h"
#include "realdisplay.h"
#include "taskwindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>

// The windows on a real X display, as a user meets them there: an Xvfb
// server of the suite's own, bare or under openbox (chosen by
// OSTREL_TEST_WINDOW_MANAGER, the screen by OSTREL_TEST_SCREEN), and the
// geometry read back from the server and the manager rather than from the
// toolkit.
namespace {

constexpr int settleTimeout = 20000; // ms; the suites share the machine under the sanitizers

QSize screenSizeFromEnvironment()
{
    const QStringList parts =
        qEnvironmentVariable("OSTREL_TEST_SCREEN", QStringLiteral("1280x1024")).split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize(1280, 1024);
}

bool underWindowManager()
{
    return qEnvironmentVariable("OSTREL_TEST_WINDOW_MANAGER") == QLatin1String("openbox");
}

// Counts the mouse releases that reach the program, so that a test knows
// when the program has taken in a drag.
class ReleaseCounter final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()) {
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

QString rectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestRealDisplay : public QObject
{
    Q_OBJECT
public:
    explicit TestRealDisplay(RealDisplay& server)
        : display(server)
    {
    }

private slots:
    void init();
    void cleanup();
    void mainWindowCoversTheScreen();
    void taskWindowsKeepTheirSize_data();
    void taskWindowsKeepTheirSize();
    void everyTaskWindowOpensOnTheScreen();
    void chooserIsCentredAndFixed();
    // Last: it starts a manager on the bare display.
    void mainWindowFollowsAManagerThatComesLate();

private:
    RealDisplay::WindowId id(const QWidget* window) const
    {
        return static_cast<RealDisplay::WindowId>(window->winId());
    }
    // The program's logical pixels as the server's device pixels, at the
    // scale the program draws in (1.5 at 150 %), as the toolkit rounds them.
    qreal scale() const { return main->devicePixelRatioF(); }
    QPoint native(const QPoint& logical) const;
    QRect native(const QRect& logical) const;
    // The other way, as the toolkit takes the server's rectangles in.
    QRect logical(const QRect& device) const;
    QMargins logical(const QMargins& device) const;
    // Whether a device rectangle holds another, to within that rounding.
    bool covers(const QRect& device, const QRect& inner) const;
    // Where a widget of the main window stands on the screen, by the
    // server's account of the main window.
    QRect onScreen(const QWidget* widget) const;
    QWidget* openByEntry(const QString& entryName, const QString& windowName);
    bool dragHandledByProgram(QPoint from, QPoint to);
    // Waits until the server, the manager and the program agree on where the
    // window is, and a round trip with the manager changes nothing.
    bool settle(const QWidget* window);

    RealDisplay& display;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<DialogWatcher> dialogs;
    std::unique_ptr<frmMain> main;
    ReleaseCounter releases;
};

void TestRealDisplay::init()
{
    qApp->installEventFilter(&releases);
    folder = std::make_unique<QTemporaryDir>();
    boxes = std::make_unique<MessageBoxWatcher>();
    dialogs = std::make_unique<DialogWatcher>();
    main = std::make_unique<frmMain>(folder->path());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get(), settleTimeout));
    if (display.hasWindowManager()) {
        QTRY_VERIFY_WITH_TIMEOUT(display.isManaged(id(main.get())), settleTimeout);
    }
    QVERIFY(settle(main.get()));
}

void TestRealDisplay::cleanup()
{
    main.reset();
    dialogs.reset();
    QVERIFY(boxes->seen().isEmpty());
    boxes.reset();
    folder.reset();
    qApp->removeEventFilter(&releases);
}

QPoint TestRealDisplay::native(const QPoint& logical) const
{
    return {qRound(logical.x() * scale()), qRound(logical.y() * scale())};
}

QRect TestRealDisplay::native(const QRect& logical) const
{
    return {native(logical.topLeft()), QSize(qRound(logical.width() * scale()), qRound(logical.height() * scale()))};
}

QRect TestRealDisplay::logical(const QRect& device) const
{
    return {qRound(device.x() / scale()), qRound(device.y() / scale()), qRound(device.width() / scale()),
            qRound(device.height() / scale())};
}

QMargins TestRealDisplay::logical(const QMargins& device) const
{
    return {qRound(device.left() / scale()), qRound(device.top() / scale()), qRound(device.right() / scale()),
            qRound(device.bottom() / scale())};
}

bool TestRealDisplay::covers(const QRect& device, const QRect& inner) const
{
    // A widget's place in device pixels is worked out here as the toolkit
    // rounds it, which can be a device pixel out at 150 %.
    const int slack = scale() == std::floor(scale()) ? 0 : 1;
    return device.adjusted(-slack, -slack, slack, slack).contains(inner);
}

QRect TestRealDisplay::onScreen(const QWidget* widget) const
{
    const QPoint origin = display.clientRect(id(main.get())).topLeft();
    return native(QRect(widget->mapTo(main.get(), QPoint(0, 0)), widget->size())).translated(origin);
}

QWidget* TestRealDisplay::openByEntry(const QString& entryName, const QString& windowName)
{
    QWidget* window = openThroughMenu(*main, entryName, windowName);
    if (window != nullptr && !QTest::qWaitForWindowExposed(window->parentWidget(), settleTimeout)) {
        return nullptr;
    }
    return window;
}

bool TestRealDisplay::settle(const QWidget* window)
{
    struct Seen
    {
        QRect client, outer, programClient, programOuter;
        QMargins frame;
        bool operator==(const Seen&) const = default;
    };
    const auto look = [&] {
        return Seen{display.clientRect(id(window)), display.outerRect(id(window)), window->geometry(),
                    window->frameGeometry(), display.frameExtents(id(window))};
    };
    return QTest::qWaitFor(
        [&] {
            const Seen seen = look();
            // The program takes the server's rectangles in its own pixels.
            const QRect client = logical(seen.client);
            if (client != seen.programClient || client.marginsAdded(logical(seen.frame)) != seen.programOuter ||
                seen.outer != seen.client.marginsAdded(seen.frame)) {
                return false;
            }
            QCoreApplication::processEvents();
            if (display.hasWindowManager() && !display.roundTripWithManager()) {
                return false;
            }
            QCoreApplication::processEvents();
            return look() == seen;
        },
        settleTimeout);
}

bool TestRealDisplay::dragHandledByProgram(QPoint from, QPoint to)
{
    const int before = releases.count;
    if (!display.drag(from, to)) {
        return false;
    }
    return QTest::qWaitFor([&] { return releases.count > before; }, settleTimeout);
}

void TestRealDisplay::mainWindowCoversTheScreen()
{
    // The run is scaled as it says, by the factor or by the font resolution.
    if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty()) {
        QCOMPARE(scale(), factor.toDouble());
    } else if (const QByteArray dpi = qgetenv("OSTREL_TEST_XFT_DPI"); !dpi.isEmpty()) {
        QCOMPARE(scale(), dpi.toDouble() / 96);
    }
    const QRect screen = display.screen();
    QCOMPARE(display.outerRect(id(main.get())), screen);
    // The program sees it the same way.
    QCOMPARE(main->frameGeometry(),
             logical(display.clientRect(id(main.get()))).marginsAdded(logical(display.frameExtents(id(main.get())))));
    QCOMPARE(main->windowState(), Qt::WindowNoState);
    if (!display.hasWindowManager()) {
        QCOMPARE(display.clientRect(id(main.get())), screen);
        return;
    }
    // The manager frames it, and the window is neither maximised nor full-screen.
    QVERIFY(display.frameExtents(id(main.get())).top() > 0);
    for (const QString& state : display.states(id(main.get()))) {
        QVERIFY2(!state.contains(QLatin1String("MAXIMIZED")) && !state.contains(QLatin1String("FULLSCREEN")),
                 qPrintable(state));
    }

    // It stays an ordinary window: the user may make it smaller by its
    // corner, and it is not pulled back.
    const QPoint corner = screen.bottomRight() - QPoint(1, 1);
    QVERIFY(display.drag(corner, corner - QPoint(80, 60)));
    QVERIFY(display.roundTripWithManager());
    QVERIFY(settle(main.get()));
    QCOMPARE(display.outerRect(id(main.get())), QRect(screen.topLeft(), screen.size() - QSize(80, 60)));
}

void TestRealDisplay::taskWindowsKeepTheirSize_data()
{
    addTaskWindowRows(true);
}

void TestRealDisplay::taskWindowsKeepTheirSize()
{
    QFETCH(QString, entryName);
    QFETCH(QString, windowName);
    QFETCH(QSize, client);
    QWidget* window = openByEntry(entryName, windowName);
    QVERIFY(window != nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QCOMPARE(window->size(), client);
    QCOMPARE(sub->contentsRect(), window->geometry());
    const QSize outer = sub->size();

    // Every corner and edge, dragged outwards and inwards; a drag that
    // moves the window instead is fine, so each starts from the same place.
    for (const QPoint& pull : {QPoint(40, 30), QPoint(-30, -20)}) {
        for (int handle = 0; handle < 8; ++handle) {
            sub->move(40, 40);
            const QPoint from = borderHandles(onScreen(sub)).at(handle);
            QVERIFY(dragHandledByProgram(from, from + pull));
            QCOMPARE(sub->size(), outer);
            QCOMPARE(window->size(), client);
            QCOMPARE(sub->contentsRect(), window->geometry());
        }
    }

    // The system menu, opened by a click on the icon in the title bar.
    sub->move(40, 40);
    QVERIFY(display.click(onScreen(sub).topLeft() + native(QPoint(window->x() + 8, window->y() / 2))));
    const auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    QTRY_VERIFY_WITH_TIMEOUT(popup() != nullptr, settleTimeout);
    QMenu* menu = popup();
    QCOMPARE(menu, sub->systemMenu());
    const QStringList offers = offeredEntries(*menu);
    QVERIFY(display.key(QStringLiteral("Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, settleTimeout);
    QVERIFY2(!offers.contains(mdiText("&Size")) && !offers.contains(mdiText("Ma&ximize")),
             qPrintable(offers.join(QLatin1Char(' '))));
    QVERIFY2(offers.contains(mdiText("Mi&nimize")), qPrintable(offers.join(QLatin1Char(' '))));
}

void TestRealDisplay::everyTaskWindowOpensOnTheScreen()
{
    const QRect screen = display.screen();
    const QRect workspace = onScreen(main->workspace()->viewport());
    QVERIFY2(covers(screen, workspace), qPrintable(QStringLiteral("workspace at ") + rectText(workspace)));
    for (const TaskWindowCase& task : taskWindowCases) {
        QVERIFY(openByEntry(QLatin1String(task.entry), QLatin1String(task.window)) != nullptr);
    }
    for (const TaskWindowCase& task : taskWindowCases) {
        const QRect sub = onScreen(main->findChild<QWidget*>(QLatin1String(task.window))->parentWidget());
        QVERIFY2(covers(screen, sub) && covers(workspace, sub),
                 qPrintable(QLatin1String(task.window) + QStringLiteral(" at ") + rectText(sub)));
    }
}

void TestRealDisplay::chooserIsCentredAndFixed()
{
    QWidget* sheet = openByEntry(QStringLiteral("mnPlayers"), QStringLiteral("frmPlayers"));
    QVERIFY(sheet != nullptr);
    bool checked = false;
    dialogs->queue([&](QDialog& chooser) {
        const auto closeAnyway = qScopeGuard([&chooser] { chooser.reject(); });
        QVERIFY(QTest::qWaitForWindowExposed(&chooser, settleTimeout));
        if (display.hasWindowManager()) {
            QTRY_VERIFY_WITH_TIMEOUT(display.isManaged(id(&chooser)), settleTimeout);
        }
        QVERIFY(settle(&chooser));
        const QSize client = native(QRect(0, 0, twipsToPixels(4680), twipsToPixels(2640))).size();
        QCOMPARE(display.clientRect(id(&chooser)).size(), client);

        // Centred over the main window's frame with its own, to the pixel.
        const QRect owner = display.outerRect(id(main.get()));
        const QRect outer = display.outerRect(id(&chooser));
        QCOMPARE(outer.topLeft(), owner.topLeft() + QPoint((owner.width() - outer.width()) / 2,
                                                           (owner.height() - outer.height()) / 2));

        if (display.hasWindowManager()) {
            // The manager offers neither sizing nor maximising, and a drag on
            // any corner or edge of the frame changes nothing.
            const QStringList actions = display.allowedActions(id(&chooser));
            for (const char* refused : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                        "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
                QVERIFY2(!actions.contains(QLatin1String(refused)), refused);
            }
            for (int handle = 0; handle < 8; ++handle) {
                const QPoint from = borderHandles(display.outerRect(id(&chooser))).at(handle);
                QVERIFY(display.drag(from, from + QPoint(40, 30)));
                QVERIFY(display.roundTripWithManager());
                QVERIFY(settle(&chooser));
                QCOMPARE(display.outerRect(id(&chooser)).size(), outer.size());
                QCOMPARE(display.clientRect(id(&chooser)).size(), client);
            }
        }
        checked = true;
    });
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("cmdLoad")), Qt::LeftButton);
    QCOMPARE(dialogs->seen(), QStringList{QStringLiteral("frmOpen")});
    QVERIFY(checked);
}

void TestRealDisplay::mainWindowFollowsAManagerThatComesLate()
{
    if (display.hasWindowManager()) {
        QSKIP("needs a display that starts without a window manager");
    }
    const QRect screen = display.screen();
    QCOMPARE(display.outerRect(id(main.get())), screen);

    const auto stopAnyway = qScopeGuard([this] { display.stopWindowManager(); });
    QVERIFY2(display.startWindowManager(), qPrintable(display.failure()));
    QTRY_VERIFY_WITH_TIMEOUT(display.isManaged(id(main.get())), settleTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(display.outerRect(id(main.get())), screen, settleTimeout);
    QVERIFY(settle(main.get()));
    QVERIFY(display.frameExtents(id(main.get())).top() > 0);
    QCOMPARE(display.outerRect(id(main.get())), screen);

    // And when the manager leaves, the client area takes the whole screen again.
    QVERIFY2(display.stopWindowManager(), qPrintable(display.failure()));
    QTRY_COMPARE_WITH_TIMEOUT(display.clientRect(id(main.get())), screen, settleTimeout);
    QVERIFY(settle(main.get()));
    QCOMPARE(display.outerRect(id(main.get())), screen);
}

int main(int argc, char* argv[])
{
    // The server comes first and goes last: the program's connection to it
    // must close before it stops.
    RealDisplay display(screenSizeFromEnvironment());
    if (!display.failure().isEmpty()) {
        std::fprintf(stderr, "tst_realdisplay: %s\n", qPrintable(display.failure()));
        return 1;
    }
    // A desktop scaled to 150 % by its font resolution, as the X resources give it.
    if (const QByteArray dpi = qgetenv("OSTREL_TEST_XFT_DPI"); !dpi.isEmpty()
        && !display.setResources("Xft.dpi:\t" + dpi + "\n")) {
        std::fprintf(stderr, "tst_realdisplay: %s\n", qPrintable(display.failure()));
        return 1;
    }
    if (underWindowManager() && !display.startWindowManager()) {
        std::fprintf(stderr, "tst_realdisplay: %s\n", qPrintable(display.failure()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        installAccessibility();
        TestRealDisplay test(display);
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_realdisplay.moc"
