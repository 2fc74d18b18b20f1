#include "census.h"
#include "floor.h"
#include "measure.h"
#include "memoryprobe.h"
#include "scenes.h"

#include "app/frmMain.h"
#include "chars/slotfiles.h"
#include "common/accessibility.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

// ./dev bench: every figure compares the program with a floor that does the
// same visible work, measured in the same run and interleaved round by
// round. Wall time moves with the machine's load; callgrind's instruction
// counts do not, and they decide whether a figure is within its bound.
namespace {

constexpr int startupRounds = 40;
constexpr int startupCounts = 3; // callgrind runs of each side, the median counts
constexpr int sceneWarmup = 3;
constexpr int sceneCountedWarmup = 2;
constexpr int clickCountedRounds = 20;
constexpr int openingCountedRounds = 5;
constexpr int memoryRuns = 5;
// The table is information; the run fails only where a figure passes its
// floor's by more than a tenth: the instructions of a timed figure (its wall
// time where valgrind is missing), the resident memory of a memory figure.
constexpr double bound = 1.10;

bool isClick(const SceneFigure& figure)
{
    return std::strncmp(figure.id, "click", 5) == 0;
}

int sceneRounds(const SceneFigure& figure)
{
    return isClick(figure) ? 200 : 60;
}

int countedRounds(const SceneFigure& figure)
{
    return isClick(figure) ? clickCountedRounds : openingCountedRounds;
}

// Repeated counts of a figure agree to about 0.2 %, so a ratio is judged as
// printed, to two decimals.
double asPrinted(double ratio)
{
    return std::round(ratio * 100) / 100;
}

struct Row
{
    std::string figure;
    std::optional<double> floorNs;
    std::optional<double> programNs;
    Spread timeRatio;
    std::optional<double> floorInstructions; // per process or per round
    std::optional<double> programInstructions;
    QString paints; // program/floor per round, where it tells something
};

std::string shortTime(std::optional<double> ns)
{
    char text[32] = "-";
    if (!ns) {
        return text;
    }
    if (*ns >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f ms", *ns / 1e6);
    } else if (*ns >= 1e3) {
        std::snprintf(text, sizeof text, "%.1f us", *ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f ns", *ns);
    }
    return text;
}

std::string instructionCount(std::optional<double> count)
{
    char text[32] = "-";
    if (count) {
        std::snprintf(text, sizeof text, "%.3f M", *count / 1e6);
    }
    return text;
}

// Ten characters in the program's folder, as the menu reads them at start:
// whole sheets, saved as the sheet saves them.
void writeTenCharacters(const QString& folder)
{
    CharRecord record;
    record[fieldIndex("txtST")] = QStringLiteral("12");
    record[fieldIndex("txtGE")] = QStringLiteral("11");
    record[fieldIndex("txtIQ")] = QStringLiteral("10");
    record[fieldIndex("txtKO")] = QStringLiteral("13");
    record[fieldIndex("txtSchw")] = QStringLiteral("1W+2");
    record[fieldIndex("txtStoss")] = QStringLiteral("1W-1");
    record[fieldIndex("txtGrundgeschw")] = QStringLiteral("5,75");
    record[fieldIndex("txtBW")] = QStringLiteral("5");
    record[fieldIndex("txtAusweichen")] = QStringLiteral("5");
    record[fieldIndex("txtParieren")] = QStringLiteral("6,5");
    record[fieldIndex("txtAbblocken")] = QStringLiteral("4");
    record[fieldIndex("txtBelastung(0)")] = QStringLiteral("12");
    record[fieldIndex("txtBelastung(1)")] = QStringLiteral("24");
    record[fieldIndex("txtBelastung(2)")] = QStringLiteral("36");
    record[fieldIndex("txtBelastung(3)")] = QStringLiteral("72");
    record[fieldIndex("txtBelastung(4)")] = QStringLiteral("120");
    record[fieldIndex("txtSR")] = QStringLiteral("3");
    record[fieldIndex("txtPV")] = QStringLiteral("2");
    record[fieldIndex("txtSchusswaffen")] = QStringLiteral("14");
    record[fieldIndex("txtWerfen")] = QStringLiteral("13");
    record[fieldIndex("txtUnbewNah")] = QStringLiteral("12");
    record[fieldIndex("txtNahkampf")] = QStringLiteral("13");
    record[fieldIndex("txtSchild")] = QStringLiteral("8");
    for (int slot = 0; slot < slotCount; ++slot) {
        record[fieldIndex("txtName")] = QStringLiteral("Held %1").arg(slot);
        if (SaveChar(folder, record).error != SaveError::None) {
            return;
        }
    }
}

// The program's main window against the floor's, and the four task windows
// described for the floor's twins; empty when the floor no longer matches.
QString checkFloorAndTakeCensus(const QString& censusFile)
{
    const QTemporaryDir folder;
    installAccessibility();
    frmMain program(folder.path());
    QMainWindow floor;
    buildFloorMainWindow(floor);
    const QString difference = floorDifference(program, floor);
    if (!difference.isEmpty()) {
        return difference;
    }
    program.show();
    QJsonArray windows;
    for (const TaskWindowRow& task : taskWindows) {
        program.findChild<QAction*>(QLatin1String(task.entry))->trigger();
        settle();
    }
    // Nothing else opens a window meanwhile: the sub-windows hold the task
    // windows in the order of their entries.
    for (const QMdiSubWindow* sub : program.workspace()->subWindowList(QMdiArea::CreationOrder)) {
        windows.append(toJson(takeCensus(sub->widget())));
    }
    QFile file(censusFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(windows).toJson()) < 0) {
        return QStringLiteral("the census could not be written");
    }
    return QString();
}

// Per-round pairs from a scene child: program and floor nanoseconds and paints.
struct SceneRounds
{
    std::vector<double> program;
    std::vector<double> floor;
    std::vector<double> ratios;
    int programPaints = 0;
    int floorPaints = 0;
};

std::optional<SceneRounds> parseRounds(const QByteArray& output)
{
    SceneRounds rounds;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 4) {
            continue;
        }
        rounds.program.push_back(words[0].toDouble());
        rounds.floor.push_back(words[1].toDouble());
        rounds.ratios.push_back(rounds.program.back() / rounds.floor.back());
        rounds.programPaints = words[2].toInt();
        rounds.floorPaints = words[3].toInt();
    }
    if (rounds.program.empty()) {
        return std::nullopt;
    }
    return rounds;
}

double median(std::vector<double> values)
{
    return spreadOf(std::move(values)).median;
}

// The start-up child's arguments for one side: the whole process, or with
// "window" only the main window's part, whose wall time the child prints.
QStringList startupArguments(bool program, const QString& characters, bool windowOnly)
{
    QStringList arguments{program ? QStringLiteral("program") : QStringLiteral("floor"), characters};
    if (windowOnly) {
        arguments.append(QStringLiteral("window"));
    }
    return arguments;
}

std::optional<double> timedStartup(const QString& startup, bool program, const QString& characters,
                                   bool windowOnly)
{
    const QStringList arguments = startupArguments(program, characters, windowOnly);
    if (!windowOnly) {
        return runTimedNs(startup, arguments);
    }
    const std::optional<QByteArray> output = runAll({QStringList{startup} + arguments}, 1)[0];
    bool ok = false;
    const double ns = output ? output->trimmed().toDouble(&ok) : 0;
    return ok ? std::optional<double>(ns) : std::nullopt;
}

// Both sides of a start-up row in turns, the order alternating round by round.
void timeStartup(Row& row, const QString& startup, const QString& characters, bool windowOnly)
{
    std::vector<double> program, floor, ratios;
    for (int round = 0; round < startupRounds; ++round) {
        std::optional<double> p, f;
        if (round % 2 == 0) {
            p = timedStartup(startup, true, characters, windowOnly);
            f = timedStartup(startup, false, characters, windowOnly);
        } else {
            f = timedStartup(startup, false, characters, windowOnly);
            p = timedStartup(startup, true, characters, windowOnly);
        }
        if (p && f) {
            program.push_back(*p);
            floor.push_back(*f);
            ratios.push_back(*p / *f);
        }
    }
    if (!ratios.empty()) {
        row.programNs = median(program);
        row.floorNs = median(floor);
        row.timeRatio = spreadOf(ratios);
    }
}

// The programs a run starts and the folder it works in.
struct Run
{
    QString self;    // this executable, for the scenes and the memory probes
    QString startup; // the start-up figures' executable
    QString characters;
    QString censusFile;
    const QTemporaryDir* work = nullptr;
};

// The offscreen platform's notes on every window would drown the figures.
void quietenThePlatform()
{
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtWarningMsg || !message.contains(QLatin1String("propagateSizeHints"))) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
    });
}

// As a child of a run: a scene or a memory probe. None when the arguments
// ask for the run itself.
std::optional<int> runAsChild(int argc, char* argv[])
{
    if (argc == 6 && std::strcmp(argv[1], "--scene") == 0) {
        QApplication app(argc, argv);
        installAccessibility(); // before the scene builds the program's windows
        return runScene(QString::fromLatin1(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                        QString::fromLatin1(argv[5]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "--memory-probe") == 0) {
        QApplication app(argc, argv);
        return runMemoryProbe(QString::fromLatin1(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    return std::nullopt;
}

// The two start-up rows come first, the whole process and the main window's part.
constexpr std::size_t startupRows = 2;

bool windowOnlyRow(std::size_t startupRow)
{
    return startupRow == 1;
}

// Wall time, one child at a time, on an otherwise quiet machine.
std::vector<Row> timeEveryFigure(const Run& run)
{
    std::vector<Row> rows;
    for (std::size_t startupRow = 0; startupRow < startupRows; ++startupRow) {
        const bool windowOnly = windowOnlyRow(startupRow);
        Row row;
        row.figure = windowOnly ? "start-up within the process, to first paint"
                                : "start-up with ten characters, whole process";
        timeStartup(row, run.startup, run.characters, windowOnly);
        rows.push_back(row);
    }
    for (const SceneFigure& figure : sceneFigures()) {
        Row row;
        row.figure = figure.row;
        const QStringList command{run.self,
                                  QStringLiteral("--scene"),
                                  QLatin1String(figure.id),
                                  QString::number(sceneWarmup),
                                  QString::number(sceneRounds(figure)),
                                  QStringLiteral("none")};
        if (const std::optional<QByteArray> output = runAll({command}, 1)[0]) {
            if (const std::optional<SceneRounds> rounds = parseRounds(*output)) {
                row.programNs = median(rounds->program);
                row.floorNs = median(rounds->floor);
                row.timeRatio = spreadOf(rounds->ratios);
                row.paints = QStringLiteral("%1/%2").arg(rounds->programPaints).arg(rounds->floorPaints);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// The children that count instructions under callgrind and probe the
// memory, which do not move with the load and so run side by side.
struct CountingJobs
{
    std::vector<QStringList> jobs;
    std::vector<QString> startupFiles[startupRows][2]; // program, floor
    std::vector<std::pair<QString, QString>> sceneFiles;
    std::size_t firstMemoryJob = 0;
};

CountingJobs planCounting(const Run& run, bool counting)
{
    CountingJobs plan;
    int job = 0;
    const auto outFile = [&run, &job] { return run.work->filePath(QStringLiteral("callgrind.%1").arg(job++)); };
    if (counting) {
        for (std::size_t startupRow = 0; startupRow < startupRows; ++startupRow) {
            const bool windowOnly = windowOnlyRow(startupRow);
            for (int count = 0; count < startupCounts; ++count) {
                for (int side = 0; side < 2; ++side) {
                    const QString file = outFile();
                    plan.startupFiles[startupRow][side].push_back(file);
                    plan.jobs.push_back(underCallgrind(file, !windowOnly, run.startup,
                                                       startupArguments(side == 0, run.characters, windowOnly)));
                }
            }
        }
        for (const SceneFigure& figure : sceneFigures()) {
            std::pair<QString, QString> files{outFile(), outFile()};
            for (const auto& [file, side] : {std::pair{files.first, QStringLiteral("program")},
                                             std::pair{files.second, QStringLiteral("floor")}}) {
                plan.jobs.push_back(underCallgrind(file, false, run.self,
                                                   {QStringLiteral("--scene"), QLatin1String(figure.id),
                                                    QString::number(sceneCountedWarmup),
                                                    QString::number(countedRounds(figure)), side}));
            }
            plan.sceneFiles.push_back(files);
        }
    }
    plan.firstMemoryJob = plan.jobs.size();
    for (int probe = 0; probe < memoryRuns; ++probe) {
        plan.jobs.push_back({run.self, QStringLiteral("--memory-probe"), QStringLiteral("program")});
        plan.jobs.push_back({run.self, QStringLiteral("--memory-probe"), QStringLiteral("floor"), run.censusFile});
    }
    plan.jobs.push_back({run.self, QStringLiteral("--memory-probe"), QStringLiteral("cycles")});
    return plan;
}

// Each row's instructions, the median of a start-up's counts, a scene's per round.
void takeInstructions(std::vector<Row>& rows, const CountingJobs& plan)
{
    for (std::size_t startupRow = 0; startupRow < startupRows; ++startupRow) {
        std::vector<double> counts[2];
        for (int side = 0; side < 2; ++side) {
            for (const QString& file : plan.startupFiles[startupRow][side]) {
                if (const std::optional<double> count = countedInstructions(file)) {
                    counts[side].push_back(*count);
                }
            }
        }
        if (!counts[0].empty() && !counts[1].empty()) {
            rows[startupRow].programInstructions = median(counts[0]);
            rows[startupRow].floorInstructions = median(counts[1]);
        }
    }
    for (std::size_t i = 0; i < plan.sceneFiles.size(); ++i) {
        const std::optional<double> program = countedInstructions(plan.sceneFiles[i].first);
        const std::optional<double> floor = countedInstructions(plan.sceneFiles[i].second);
        if (program && floor && *floor > 0) {
            rows[i + startupRows].programInstructions = *program / countedRounds(sceneFigures()[i]);
            rows[i + startupRows].floorInstructions = *floor / countedRounds(sceneFigures()[i]);
        }
    }
}

// Whether a ratio, as printed, stays within the bound.
bool withinBound(double ratio)
{
    return asPrinted(ratio) <= bound;
}

// The table of figures; whether every figure stayed within the bound.
bool printFigures(const std::vector<Row>& rows)
{
    std::printf("Every figure runs until the result is painted; each ratio is ostrel's over the floor's, the time\n"
                "ratio the median of the rounds' ratios with its quartiles. The run fails only where a ratio, as\n"
                "printed, passes %.2fx: the instruction ratio, or for the memory rows the memory's.\n\n",
                bound);
    std::printf("%-46s %10s %10s %6s %12s %10s %10s %6s %7s\n", "figure", "floor", "ostrel", "time", "(quartiles)",
                "floor", "ostrel", "instr", "paints");
    bool allWithin = true;
    for (const Row& row : rows) {
        const bool counted = row.programInstructions && row.floorInstructions;
        const std::optional<double> judged =
            counted ? std::optional<double>(*row.programInstructions / *row.floorInstructions)
                    : (row.programNs ? std::optional<double>(row.timeRatio.median) : std::nullopt);
        const bool within = judged && withinBound(*judged);
        allWithin = allWithin && within;
        char ratio[16] = "-";
        if (counted) {
            std::snprintf(ratio, sizeof ratio, "%.2fx", *judged);
        }
        std::printf("%-46s %10s %10s %5.2fx  (%.2f-%.2f) %10s %10s %6s %7s%s\n", row.figure.c_str(),
                    shortTime(row.floorNs).c_str(), shortTime(row.programNs).c_str(), row.timeRatio.median,
                    row.timeRatio.low, row.timeRatio.high, instructionCount(row.floorInstructions).c_str(),
                    instructionCount(row.programInstructions).c_str(), ratio, qPrintable(row.paints),
                    within ? "" : (judged ? "  OVER THE BOUND" : "  NOT MEASURED"));
    }
    return allWithin;
}

bool printMemoryRow(const char* figure, std::optional<double> floorMiB, std::optional<double> programMiB)
{
    const bool measured = floorMiB && programMiB && *floorMiB > 0;
    const double extra = measured ? *programMiB - *floorMiB : 0;
    const double ratio = measured ? *programMiB / *floorMiB : 0;
    const bool within = measured && withinBound(ratio);
    std::printf("%-46s %6.1f MiB %6.1f MiB %+6.2f MiB %30s %5.2fx%s\n", figure, floorMiB.value_or(0),
                programMiB.value_or(0), extra, "", ratio,
                within ? "" : (measured ? "  OVER THE BOUND" : "  NOT MEASURED"));
    return within;
}

// The memory rows from the probes' outputs; whether both stayed within the bound.
bool printMemory(const std::vector<std::optional<QByteArray>>& outputs, const CountingJobs& plan)
{
    std::vector<double> readings[2]; // program, floor
    for (int probe = 0; probe < memoryRuns; ++probe) {
        for (int side = 0; side < 2; ++side) {
            if (const std::optional<QByteArray>& output = outputs[plan.firstMemoryJob + 2 * probe + side]) {
                readings[side].push_back(output->trimmed().toDouble() / 1024.0);
            }
        }
    }
    const auto medianOf = [](const std::vector<double>& values) {
        return values.empty() ? std::nullopt : std::optional<double>(median(values));
    };
    const bool open =
        printMemoryRow("memory, the four task windows open", medianOf(readings[1]), medianOf(readings[0]));
    // The growth row's floor is the program's own memory after the first
    // thousand openings of each window.
    std::optional<double> before, after;
    if (const std::optional<QByteArray>& output = outputs.back()) {
        const QList<QByteArray> words = output->trimmed().split(' ');
        if (words.size() == 2) {
            before = words[0].toDouble() / 1024.0;
            after = words[1].toDouble() / 1024.0;
        }
    }
    const bool growth = printMemoryRow("memory, growth over 1000 more openings of each", before, after);
    return open && growth;
}

} // namespace

int main(int argc, char* argv[])
{
    quietenThePlatform();
    if (const std::optional<int> child = runAsChild(argc, argv)) {
        return *child;
    }

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!(argc > 1 && std::strcmp(argv[1], "--no-calls") == 0)) {
        std::printf("On their own, per call:\n");
        benchmark::RunSpecifiedBenchmarks();
        std::printf("\n");
    }

    const QTemporaryDir work;
    const Run run{QCoreApplication::applicationFilePath(),
                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostrel_startup")),
                  work.filePath(QStringLiteral("characters")), work.filePath(QStringLiteral("census.json")), &work};
    QDir().mkpath(run.characters);
    writeTenCharacters(run.characters);
    if (const QString difference = checkFloorAndTakeCensus(run.censusFile); !difference.isEmpty()) {
        std::printf("The floor no longer matches the program: %s\n", qPrintable(difference));
        return 1;
    }

    std::vector<Row> rows = timeEveryFigure(run);
    const bool counting = !valgrindPath().isEmpty();
    const CountingJobs plan = planCounting(run, counting);
    const std::vector<std::optional<QByteArray>> outputs =
        runAll(plan.jobs, std::max(2, QThread::idealThreadCount() / 3));
    if (counting) {
        takeInstructions(rows, plan);
    }
    const bool figuresWithin = printFigures(rows);
    const bool memoryWithin = printMemory(outputs, plan);
    if (!counting) {
        std::printf("valgrind is not installed: the figures were judged by wall time.\n");
    }
    benchmark::Shutdown();
    return figuresWithin && memoryWithin ? 0 : 1;
}
