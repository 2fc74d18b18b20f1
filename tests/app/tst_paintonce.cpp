/*
 * Opens the program's windows one at a time and checks that the sub-window and each control
 * visible in it receives exactly one paint event. Each data row names the action or button that
 * does the opening and the window expected from it, and may name a window to open beforehand. An
 * event filter on the application does the counting. The test first waits until nothing in the
 * window is unpainted, then lets the event queue run on, and only then compares the counts with
 * one.
 */
#include "app/frmMain.h"
#include "common/randomsource.h"

#include "framefixture.h"
#include "messageboxwatcher.h"
#include "taskwindows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Counts the paint events of every widget of the program.
class PaintCounter final : public QObject
{
public:
    PaintCounter() { QApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    // Gives 0 for a widget that has not been painted yet, so the waiting loop can ask before the
    // first paint arrives.
    int of(const QWidget* widget) const { return counts.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++counts[watched];
        }
        // False passes the event on to its widget. True would swallow the paint, and the counted
        // widgets would stay undrawn.
        return false;
    }

private:
    QHash<const QObject*, int> counts;
};

// The sub-window and every control of it that is shown.
QList<QWidget*> shownParts(QMdiSubWindow* sub)
{
    QList<QWidget*> parts{sub};
    // The search is recursive, so controls nested in frames are found too. Hidden ones must stay
    // out: they get no paint event, and the wait for a first paint would time out on them.
    for (QWidget* child : sub->findChildren<QWidget*>()) {
        if (child->isVisible()) {
            parts.append(child);
        }
    }
    return parts;
}

} // namespace

class TestPaintOnce : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingPaintsEveryControlOnce_data();
    void openingPaintsEveryControlOnce();

private:
    QTemporaryDir folder;
    std::unique_ptr<MessageBoxWatcher> boxes;
    std::unique_ptr<frmMain> main;
};

void TestPaintOnce::init()
{
    // Made before the main window, so that it is already there while the window starts up.
    boxes = std::make_unique<MessageBoxWatcher>();
    main = startFrame(folder.path());
    QVERIFY(main != nullptr);
    // A roll that brings no warning on 17 or 18.
    sharedRandom() = RandomSource(11, [] { return std::uint64_t{99}; });
}

void TestPaintOnce::cleanup()
{
    QVERIFY(boxes->seen().isEmpty());
    main.reset();
    boxes.reset();
}

void TestPaintOnce::openingPaintsEveryControlOnce_data()
{
    // The window opened first, the menu entry or button of the opening, the window it opens.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("windowName");
    for (const TaskWindowCase& task : taskWindowCases) {
        QTest::addRow("%s by its entry", task.row) << "" << task.entry << task.window;
    }
    QTest::newRow("dice behind a throw") << "mnGrenades" << "cmdOK" << "frmWurf";
    QTest::newRow("characters behind Verbinde Charakter") << "mnGrenades" << "cmdLinkChar" << "frmPlayers";
}

void TestPaintOnce::openingPaintsEveryControlOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, opener);
    QFETCH(QString, windowName);
    if (!before.isEmpty()) {
        main->findChild<QAction*>(before)->trigger();
        // What a throw needs: weight, strength and throwing value.
        for (const auto& [box, text] : {std::pair{"txtGewicht", "0,5"}, {"txtST", "11"}, {"txtWerfen", "12"}}) {
            auto* field = main->findChild<QLineEdit*>(QLatin1String(box));
            // Typing inserts into what the box already holds, so any text in it has to go first.
            field->clear();
            QTest::keyClicks(field, QLatin1String(text));
        }
    }
    // Counting starts only here, so painting caused by the first window and by the typing is left
    // out.
    PaintCounter paints;
    // The opener is looked up as an action first; a name such as cmdOK that matches no action is
    // taken as a button.
    if (auto* entry = main->findChild<QAction*>(opener)) {
        entry->trigger();
    } else {
        QTest::mouseClick(main->findChild<QPushButton*>(opener), Qt::LeftButton);
    }
    auto* window = main->findChild<QWidget*>(windowName);
    QVERIFY(window != nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QVERIFY(sub != nullptr);
    const QList<QWidget*> parts = shownParts(sub);
    QTRY_VERIFY(std::all_of(parts.begin(), parts.end(), [&paints](const QWidget* w) { return paints.of(w) > 0; }));
    // A second pass would be queued behind the first: let the queue run dry.
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
    for (const QWidget* part : parts) {
        // After the wait above a count is at least 1, so a failure here means a repeated paint.
        QVERIFY2(paints.of(part) == 1, qPrintable(QStringLiteral("%1 (%2) painted %3 times")
                                                      .arg(part->objectName(), part->metaObject()->className())
                                                      .arg(paints.of(part))));
    }
}

QTEST_MAIN(TestPaintOnce)
#include "tst_paintonce.moc"
