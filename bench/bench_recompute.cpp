/*
 * Times clicks in the program's own windows, along with two cheap yardsticks: a label whose text
 * changes and a plain radio button. Each benchmark builds its window ahead of the timing loop and
 * alternates between two states inside it. Two pairs go to registerRatio with the figure 3.0
 * during static initialisation; the plain option click runs as a benchmark but belongs to no pair.
 */
#include "ratios.h"

#include "app/frmMain.h"
#include "chars/frmPlayers.h"
#include "shot/frmShot.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void labelBaseline(benchmark::State& state)
{
    QLabel label;
    label.show();
    bool flip = false;
    for (auto _ : state) {
        // QLabel returns early when the text stays the same, so the text has to differ on each
        // pass.
        label.setText(flip ? QStringLiteral("-4") : QStringLiteral("-3"));
        flip = !flip;
    }
}

// A click on an aiming aid flips the total between -4 and -3.
void shotOptionClick(benchmark::State& state)
{
    QTemporaryDir folder;
    frmMain main(folder.path());
    main.show();
    main.findChild<QAction*>(QStringLiteral("mnShot"))->trigger();
    auto* window = main.findChild<frmShot*>();
    bool flip = false;
    for (auto _ : state) {
        window->optZielhilfe[flip ? 0 : 1]->click();
        flip = !flip;
        // An empty result label ends the run with an error, so a click that computes nothing
        // cannot pass as a fast one.
        if (window->lblModi->text().isEmpty()) {
            state.SkipWithError("no result shown");
        }
    }
}

// "Erstellen" on a filled sheet recomputes every derived box.
void erstellenClick(benchmark::State& state)
{
    QTemporaryDir folder;
    frmMain main(folder.path());
    main.show();
    frmPlayers& sheet = main.playersWindow();
    sheet.txtST->setText(QStringLiteral("11"));
    sheet.txtGE->setText(QStringLiteral("13"));
    sheet.txtKO->setText(QStringLiteral("10"));
    sheet.txtNahkampf->setText(QStringLiteral("13"));
    sheet.txtSchild->setText(QStringLiteral("8"));
    bool flip = false;
    for (auto _ : state) {
        // Strength starts at 11 and the first pass sets 12, so each click sees a changed input;
        // setting the text is timed too.
        sheet.txtST->setText(flip ? QStringLiteral("11") : QStringLiteral("12"));
        flip = !flip;
        sheet.cmdOK->click();
    }
}

BENCHMARK(labelBaseline);
BENCHMARK(shotOptionClick);
BENCHMARK(erstellenClick);

const bool registered = registerRatio({"recompute on an option click, against setting a label's text",
                                       "labelBaseline", "shotOptionClick", 3.0})
                        && registerRatio({"recompute on \"Erstellen\", against setting a label's text",
                                          "labelBaseline", "erstellenClick", 3.0});

} // namespace

namespace {

// What the click alone costs: two plain options in a group, no handler.
void plainOptionClick(benchmark::State& state)
{
    QWidget window;
    auto* group = new QButtonGroup(&window);
    QRadioButton* options[2] = {new QRadioButton(QStringLiteral("Keine Zielhilfen"), &window),
                                new QRadioButton(QStringLiteral("Laserpointer"), &window)};
    group->addButton(options[0]);
    group->addButton(options[1]);
    // Checked ahead of the loop, so the first click, on option 1, already moves the selection.
    options[0]->setChecked(true);
    window.show();
    bool flip = false;
    for (auto _ : state) {
        options[flip ? 0 : 1]->click();
        flip = !flip;
    }
}

BENCHMARK(plainOptionClick);

} // namespace
