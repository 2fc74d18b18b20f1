/*
 * Plays the same user step in the real program and in a plain Qt floor, and prints time and paint
 * counts for both. Each scene owns a stage with the two main windows and, in its constructor,
 * drives the program once to learn what the floor must show. A round then calls prepare, act and
 * tidy for each side, with only act and the wait for its painting measured. The scenes settle
 * through the shared paint counter, so the paint watch must exist before a scene is made.
 */
#include "scenes.h"

#include "census.h"
#include "floor.h"
#include "measure.h"

#include "app/frmMain.h"
#include "chars/charfields.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

enum class Side { Program, Floor };

// Both main windows, shown; a round makes the one it works in the active
// window first, as the user's click would, outside the measured step.
class Stage
{
public:
    // The initialiser relies on the order of the members: folder is built before program, which
    // takes its path, and is destroyed after it.
    Stage()
        : program(folder.path())
    {
        buildFloorMainWindow(floor);
        program.show();
        floor.show();
        settle();
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The cast gives both branches the same type, so the result is a reference to the window
    // itself.
    QMainWindow& main(Side side) { return side == Side::Program ? static_cast<QMainWindow&>(program) : floor; }
    QMdiArea* area(Side side) { return qobject_cast<QMdiArea*>(main(side).centralWidget()); }

    void activate(Side side)
    {
        QMainWindow& window = main(side);
        if (QApplication::activeWindow() != &window) {
            window.activateWindow();
            // Activation is granted by the window system and arrives as an event, hence the loop.
            // After 1000 passes the process exits with 3, since a step in an inactive window would
            // not be comparable.
            for (int pass = 0; pass < 1000 && QApplication::activeWindow() != &window; ++pass) {
                QApplication::processEvents();
            }
            if (QApplication::activeWindow() != &window) {
                std::fprintf(stderr, "bench: the %s window could not be made active\n",
                             side == Side::Program ? "program's" : "floor's");
                std::exit(3);
            }
        }
        // Drains the repainting that activation causes, so that it does not count towards the
        // measured step.
        settle();
    }

    QWidget* openTwin(const WindowCensus& census) { return ::openTwin(area(Side::Floor), census); }

    static void click(QWidget* target)
    {
        QWidget* top = target->window();
        // The click is sent to the top-level window at the target's centre, so Qt has to find the
        // widget under the pointer just as for a real click. The window must already have been
        // shown, or it has no handle.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
    }

private:
    QTemporaryDir folder;
    frmMain program;
    QMainWindow floor;
};

class Scene
{
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    // Outside the measured step: before it and after it.
    virtual void prepare(Side side) { stage.activate(side); }
    virtual void tidy(Side /*side*/) {}
    // The measured step: what the user does. The measure then waits until
    // the result is painted.
    virtual void act(Side side) = 0;

protected:
    Stage stage;
};

// Ends the process with 3 when the child is missing, so callers may use the result unchecked.
template <class Widget>
Widget* named(QWidget& within, const QString& name)
{
    auto* found = within.findChild<Widget*>(name);
    if (found == nullptr) {
        std::fprintf(stderr, "bench: no %s\n", qPrintable(name));
        std::exit(3);
    }
    return found;
}

// Index of a side in every two-element array here; the printed columns rely on the program being 0
// and the floor 1.
std::size_t at(Side side)
{
    return side == Side::Program ? 0 : 1;
}

// A click on an aiming aid of the shooting window flips the total; the
// floor's options set one label to the same texts. Everything the step
// touches is found beforehand, so that the step is the click alone.
class OptionClick final : public Scene
{
public:
    OptionClick()
    {
        stage.main(Side::Program).findChild<QAction*>(QStringLiteral("mnShot"))->trigger();
        settle();
        QWidget& window = *named<QWidget>(stage.main(Side::Program), QStringLiteral("frmShot"));
        auto* result = named<QLabel>(window, QStringLiteral("lblModi"));
        // Going from 1 to 0 leaves option 0 chosen, which matches flips starting as false: the
        // first act turns flip to true and clicks option 1, a real change. The other order would
        // make the first click hit the option already chosen.
        for (std::size_t i : {1, 0}) {
            named<QRadioButton>(window, option(i))->click();
            results[i] = result->text();
        }
        settle();
        // The census is taken with option 0 chosen, so the twin is modelled on the state from
        // which the program starts.
        QWidget* twin = stage.openTwin(takeCensus(&window));
        auto* twinResult = named<QLabel>(*twin, QStringLiteral("lblModi"));
        for (std::size_t i : {0, 1}) {
            options[0][i] = named<QRadioButton>(window, option(i));
            options[1][i] = named<QRadioButton>(*twin, option(i));
            // The floor only shows the text recorded from the program and computes nothing, which
            // makes it the bare cost of the visible change.
            QObject::connect(options[1][i], &QRadioButton::clicked, twin,
                             [this, twinResult, i] { twinResult->setText(results[i]); });
        }
        settle();
    }

    void act(Side side) override
    {
        // Each side has its own flip, so both go through 1, 0, 1, 0 whichever of them comes first
        // in a round.
        bool& flip = flips[at(side)];
        flip = !flip;
        Stage::click(options[at(side)][flip ? 1 : 0]);
    }

private:
    static QString option(std::size_t i) { return QStringLiteral("optZielhilfe(%1)").arg(i); }

    std::array<QString, 2> results;
    std::array<std::array<QRadioButton*, 2>, 2> options{};
    std::array<bool, 2> flips{};
};

// "Erstellen" on a filled sheet whose strength changed since the last one;
// the floor's button sets the same twelve boxes to the same texts.
class ErstellenClick final : public Scene
{
public:
    ErstellenClick()
    {
        QMainWindow& program = stage.main(Side::Program);
        program.findChild<QAction*>(QStringLiteral("mnPlayers"))->trigger();
        settle();
        QWidget& sheet = *named<QWidget>(program, QStringLiteral("frmPlayers"));
        const std::pair<const char*, const char*> inputs[] = {
            {"txtST", "11"}, {"txtGE", "13"}, {"txtKO", "10"}, {"txtNahkampf", "13"}, {"txtSchild", "8"}};
        for (const auto& [name, text] : inputs) {
            named<QLineEdit>(sheet, QLatin1String(name))->setText(QLatin1String(text));
        }
        // Records the derived texts for strength 12, then for 11, and so ends on state 0. The
        // first prepare flips to state 1 and types 12, so the first measured click already has
        // something to change.
        for (std::size_t state : {1, 0}) {
            named<QLineEdit>(sheet, QStringLiteral("txtST"))->setText(strengths[state]);
            named<QPushButton>(sheet, QStringLiteral("cmdOK"))->click();
            for (const QString& name : derived()) {
                // Texts are stored in the order of derived(), the same order in which the twin's
                // boxes are gathered below; the click handler pairs them by index.
                texts[state].append(named<QLineEdit>(sheet, name)->text());
            }
        }
        settle();
        QWidget* twin = stage.openTwin(takeCensus(&sheet));
        for (const auto& [side, window] : {std::pair{Side::Program, &sheet}, std::pair{Side::Floor, twin}}) {
            strength[at(side)] = named<QLineEdit>(*window, QStringLiteral("txtST"));
            button[at(side)] = named<QPushButton>(*window, QStringLiteral("cmdOK"));
        }
        std::vector<QLineEdit*> boxes;
        for (const QString& name : derived()) {
            boxes.push_back(named<QLineEdit>(*twin, name));
        }
        QObject::connect(button[1], &QPushButton::clicked, twin, [this, boxes] {
            // prepare has already flipped the state by the time of the click, so this picks the
            // texts that belong to the strength just typed.
            const QStringList& shown = texts[flips[1] ? 1 : 0];
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                boxes[i]->setText(shown[static_cast<qsizetype>(i)]);
            }
        });
        settle();
    }

    void prepare(Side side) override
    {
        Scene::prepare(side);
        bool& flip = flips[at(side)];
        flip = !flip;
        // The user typed the strength, so the click takes the keyboard from its box.
        strength[at(side)]->setFocus();
        strength[at(side)]->setText(strengths[flip ? 1 : 0]);
        // Paints the typed strength and the focus change now, leaving only the effect of the
        // button to the measured step.
        settle();
    }

    void act(Side side) override { Stage::click(button[at(side)]); }

private:
    // The boxes that "Erstellen" fills: the sheet's derived fields.
    static QStringList derived()
    {
        QStringList names;
        for (const CharFieldInfo& field : charFields) {
            if (field.input == FieldInput::Derived) {
                names.append(QLatin1String(field.boxName));
            }
        }
        return names;
    }

    const std::array<QString, 2> strengths{QStringLiteral("11"), QStringLiteral("12")};
    std::array<QStringList, 2> texts;
    std::array<QLineEdit*, 2> strength{};
    std::array<QPushButton*, 2> button{};
    std::array<bool, 2> flips{};
};

// A task window from its menu entry until it is painted; the floor's entry
// opens the plain twin. Each round closes the window again afterwards.
class Opening final : public Scene
{
public:
    // Opens the program's window once to take its census and closes it again before the floor's
    // entry is connected, so both sides start with no task window open.
    explicit Opening(const TaskWindowRow& task)
    {
        for (const Side side : {Side::Program, Side::Floor}) {
            entries[at(side)] = stage.main(side).findChild<QAction*>(QLatin1String(task.entry));
        }
        entries[0]->trigger();
        settle();
        // Takes the first subwindow, which is the one just opened, as no other is open at this
        // point.
        census = takeCensus(stage.area(Side::Program)->subWindowList().value(0)->widget());
        close(Side::Program);
        // The census is a member because the handler reads it at every opening, long after the
        // constructor has returned.
        QObject::connect(entries[1], &QAction::triggered, &stage.main(Side::Floor), [this] { stage.openTwin(census); });
    }

    void act(Side side) override { entries[at(side)]->trigger(); }
    void tidy(Side side) override { close(side); }

private:
    void close(Side side)
    {
        // Triggering a checkable program entry again closes its window. Otherwise the first
        // subwindow is deleted; value(0) is null for an empty list, and deleting null does
        // nothing.
        if (side == Side::Program && entries[0]->isCheckable()) {
            entries[0]->trigger();
        } else {
            delete stage.area(side)->subWindowList().value(0);
        }
        // Finishes the repainting of the uncovered area before the next step is measured.
        settle();
    }

    std::array<QAction*, 2> entries{};
    WindowCensus census;
};

// Builds only the scene asked for, and gives null for an unknown id. The ids have to agree with
// those in sceneFigures().
std::unique_ptr<Scene> makeScene(const QString& id)
{
    if (id == QLatin1String("click-option")) {
        return std::make_unique<OptionClick>();
    }
    if (id == QLatin1String("click-erstellen")) {
        return std::make_unique<ErstellenClick>();
    }
    // The openings' figures, in the order of taskWindows.
    const char* const openings[] = {"open-shot", "open-grenades", "open-dice", "open-characters"};
    // An entry added to taskWindows without an id here stops the build; the order of the two lists
    // is not checked and has to be kept by hand.
    static_assert(std::size(openings) == std::size(taskWindows));
    for (std::size_t i = 0; i < std::size(openings); ++i) {
        if (id == QLatin1String(openings[i])) {
            return std::make_unique<Opening>(taskWindows[i]);
        }
    }
    return nullptr;
}

} // namespace

const std::vector<SceneFigure>& sceneFigures()
{
    static const std::vector<SceneFigure> figures = {
        {"click-option", "an option click in the shooting window"},
        {"click-erstellen", "\"Erstellen\" in the character window"},
        {"open-shot", "opening the shooting window"},
        {"open-grenades", "opening the grenade window"},
        {"open-dice", "opening the dice window"},
        {"open-characters", "opening the character window"},
    };
    return figures;
}

// Returns 0 on success, 2 for an unknown id and 3 when a step paints nothing. Any countedSide
// other than "program" or "floor" leaves instruction collection untouched.
int runScene(const QString& id, int warmup, int rounds, const QString& countedSide)
{
    // A blinking cursor would paint at random moments.
    QApplication::setCursorFlashTime(0);
    // Created before the scene, whose constructor already settles, and destroyed after it.
    const PaintWatch paints;
    std::unique_ptr<Scene> scene = makeScene(id);
    if (scene == nullptr) {
        return 2;
    }
    const bool countProgram = countedSide == QLatin1String("program");
    const bool countFloor = countedSide == QLatin1String("floor");
    for (int round = 0; round < warmup + rounds; ++round) {
        // Warm-up rounds run in full but are neither printed nor counted: with warmup 2 and rounds
        // 3, rounds 0 to 4 run and 2, 3 and 4 give a line each.
        const bool measured = round >= warmup;
        std::array<double, 2> nanoseconds{};
        std::array<int, 2> painted{};
        // The order alternates, so that neither side always follows the other.
        const std::array<Side, 2> order = round % 2 == 0 ? std::array{Side::Program, Side::Floor}
                                                         : std::array{Side::Floor, Side::Program};
        for (const Side side : order) {
            const bool counted = measured && ((side == Side::Program && countProgram) || (side == Side::Floor && countFloor));
            scene->prepare(side);
            // Read after prepare, so the painting done there is left out of the difference.
            const int before = paints.count();
            const double start = nowNs();
            if (counted) {
                toggleCollect();
            }
            scene->act(side);
            const bool seen = waitPainted(before);
            if (counted) {
                // The toggle flips the state, so this call must mirror the one above under the
                // same condition, or collection would run on into tidy and the other side.
                toggleCollect();
            }
            // Stored by side and not by turn, so the columns stay program then floor in rounds
            // where the floor went first.
            nanoseconds[at(side)] = nowNs() - start;
            painted[at(side)] = paints.count() - before;
            if (!seen) {
                std::fprintf(stderr, "bench: %s painted nothing\n", qPrintable(id));
                return 3;
            }
            scene->tidy(side);
        }
        if (measured) {
            std::printf("%.0f %.0f %d %d\n", nanoseconds[0], nanoseconds[1], painted[0], painted[1]);
        }
    }
    return 0;
}
