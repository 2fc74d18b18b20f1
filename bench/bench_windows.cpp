/*
 * Times opening and closing four task windows of the program against sub-windows filled with plain
 * Qt widgets in the same places. For the baseline a probe opens the real window once, outside the
 * timing, and notes kind, rectangle, caption and visibility of its controls; each iteration then
 * builds plain widgets from that list. One table drives it all: a static initialiser walks its
 * rows, registers two benchmarks for each and passes their names to registerRatio with the figure
 * 1.5.
 */
#include "ratios.h"

#include "app/frmMain.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <vector>

namespace {

// Every control of a window by kind, place and caption, so that the
// baseline can build the same plain controls in the same places: both then
// paint the same area and the same texts.
enum class Kind { Label, Box, Button, Option, Check, Combo, Slider, List, Frame, Line };

struct Control
{
    Kind kind;
    QRect geometry; // within the window
    QString text;
    bool visible;
};

// Climbs from the widget's parent towards the window and reports whether a composite control lies
// in between. The widget itself is not tested: a combo box placed on the window gives false and is
// kept, while the line edit inside it gives true and is dropped, as a rebuilt combo box makes its
// own parts.
bool insideComposite(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractScrollArea*>(up) != nullptr
            || qobject_cast<const QAbstractSlider*>(up) != nullptr || qobject_cast<const QLineEdit*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

std::vector<Control> censusOf(const QWidget* window)
{
    std::vector<Control> controls;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (insideComposite(w, window)) {
            continue;
        }
        // The position is mapped to the window however deeply the control is nested, so the
        // rebuilt controls can all be direct children of one parent. Visibility is asked relative
        // to the window, which also works while the main window is not shown. Line is the starting
        // kind and stays for a QFrame that no test below recognises.
        Control c{Kind::Line, QRect(w->mapTo(window, QPoint(0, 0)), w->size()), QString(), w->isVisibleTo(window)};
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            c.kind = Kind::Label;
            c.text = label->text();
        } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            c.kind = Kind::Box;
            c.text = box->text();
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            c.kind = Kind::Button;
            c.text = button->text();
        } else if (const auto* option = qobject_cast<const QRadioButton*>(w)) {
            c.kind = Kind::Option;
            c.text = option->text();
        } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
            c.kind = Kind::Check;
            c.text = check->text();
        } else if (qobject_cast<const QComboBox*>(w) != nullptr) {
            c.kind = Kind::Combo;
        } else if (qobject_cast<const QSlider*>(w) != nullptr) {
            c.kind = Kind::Slider;
        } else if (qobject_cast<const QListWidget*>(w) != nullptr) {
            c.kind = Kind::List;
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
            c.kind = Kind::Frame;
            c.text = frame->title();
        } else if (qobject_cast<const QFrame*>(w) == nullptr) {
            // This test has to come last, because QLabel and QListWidget are frames as well.
            continue; // a plain container only groups, the baseline needs none
        }
        controls.push_back(c);
    }
    return controls;
}

QWidget* buildPlain(const Control& c, QWidget* parent)
{
    switch (c.kind) {
    case Kind::Label:
        return new QLabel(c.text, parent);
    case Kind::Box:
        return new QLineEdit(c.text, parent);
    case Kind::Button:
        return new QPushButton(c.text, parent);
    case Kind::Option:
        return new QRadioButton(c.text, parent);
    case Kind::Check:
        return new QCheckBox(c.text, parent);
    // The census keeps no items, so each combo box gets the same three entries; the list below
    // likewise gets two fixed ones.
    case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->addItems({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")});
        return combo;
    }
    case Kind::Slider:
        return new QSlider(Qt::Horizontal, parent);
    case Kind::List: {
        auto* list = new QListWidget(parent);
        list->addItems({QStringLiteral("1"), QStringLiteral("2")});
        return list;
    }
    case Kind::Frame:
        return new QGroupBox(c.text, parent);
    case Kind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        return line;
    }
    }
    return nullptr;
}

void buildPlain(QWidget* parent, const std::vector<Control>& controls)
{
    for (const Control& c : controls) {
        QWidget* plain = buildPlain(c, parent);
        plain->setGeometry(c.geometry);
        plain->setVisible(c.visible);
    }
}

// One row for each pair of benchmarks. The pointers refer to string literals and stay valid for
// the whole run.
struct TaskWindow
{
    const char* figure;
    const char* entry;  // the menu entry that opens and closes it
    const char* window; // its object name
};

constexpr std::array<TaskWindow, 4> taskWindows = {{
    {"opening the shooting window, against plain widgets", "mnShot", "frmShot"},
    {"opening the grenade window, against plain widgets", "mnGrenades", "frmGrenades"},
    {"opening the dice window, against plain widgets", "mnWurf", "frmWurf"},
    {"opening the character window, against plain widgets", "mnPlayers", "frmPlayers"},
}};

void openBaseline(benchmark::State& state, const TaskWindow& task)
{
    std::vector<Control> census;
    QSize size;
    {
        // The probe lives in this block alone, so the program's window is gone before the timing
        // starts; census and size are copies that outlast it.
        QTemporaryDir folder;
        frmMain probe(folder.path());
        probe.findChild<QAction*>(QLatin1String(task.entry))->trigger();
        const QWidget* window = probe.findChild<QWidget*>(QLatin1String(task.window));
        census = censusOf(window);
        size = window->size();
    }
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    for (auto _ : state) {
        auto* content = new QWidget;
        content->setFixedSize(size);
        buildPlain(content, census);
        // The sub-window becomes the parent of the content, so deleting it below also frees the
        // content and its plain controls. Without that, windows would pile up from one iteration
        // to the next.
        QMdiSubWindow* sub = area->addSubWindow(content);
        sub->show();
        QApplication::processEvents();
        delete sub;
    }
}

void openOstrel(benchmark::State& state, const TaskWindow& task)
{
    QTemporaryDir folder;
    frmMain main(folder.path());
    main.show();
    QAction* entry = main.findChild<QAction*>(QLatin1String(task.entry));
    for (auto _ : state) {
        entry->trigger(); // opens
        QApplication::processEvents();
        // A checkable entry works as a switch, and its second trigger closes the window. For other
        // entries the first sub-window is deleted directly; value(0) gives a null pointer on an
        // empty list, and deleting that does nothing.
        if (entry->isCheckable()) {
            entry->trigger(); // closes
        } else {
            delete main.workspace()->subWindowList().value(0);
        }
    }
}

const bool registered = [] {
    for (const TaskWindow& task : taskWindows) {
        const std::string base = std::string("open/") + task.window + "/baseline";
        const std::string subject = std::string("open/") + task.window + "/ostrel";
        // The lambdas hold a reference to the row and run long after this loop has ended, which
        // works because the table has static storage. For the first row the names are
        // open/frmShot/baseline and open/frmShot/ostrel.
        benchmark::RegisterBenchmark(base.c_str(), [&task](benchmark::State& s) { openBaseline(s, task); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(subject.c_str(), [&task](benchmark::State& s) { openOstrel(s, task); })
            ->Unit(benchmark::kMicrosecond);
        registerRatio({task.figure, base, subject, 1.5});
    }
    return true;
}();

} // namespace
