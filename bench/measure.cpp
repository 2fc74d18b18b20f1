/*
 * Measures time, painting and instruction counts, both in this process and in children it starts.
 * An application-wide event filter raises one shared paint counter, and the event-loop waits
 * compare that counter between passes to tell when drawing has come to rest, so they need a live
 * PaintWatch to notice any painting. The child runners report a result only for a normal exit with
 * code 0.
 */
#include "measure.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Never reset, so a reading means something only as a difference from an earlier one.
int paints = 0;

class PaintFilter final : public QObject
{
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the event go on to its receiver; true would swallow it and the widget would
        // not be drawn.
        return false;
    }
};

PaintFilter* filter = nullptr;

// Interpolates between the two nearest readings: for {10, 20, 30, 40} and q = 0.25, at is 0.75,
// below is 0 and above is 1, which gives 17.5. The readings must be sorted and not empty, as
// size() - 1 would wrap round at zero.
double quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

} // namespace

double nowNs()
{
    // A double holds whole nanoseconds exactly up to 2^53, about 104 days of clock time.
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

Spread spreadOf(std::vector<double> values)
{
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75)};
}

PaintWatch::PaintWatch()
{
    filter = new PaintFilter;
    QApplication::instance()->installEventFilter(filter);
}

PaintWatch::~PaintWatch()
{
    // Destroying a QObject also removes it from the application's event filters.
    delete filter;
    filter = nullptr;
}

int PaintWatch::count() const
{
    return paints;
}

void settle()
{
    int before = 0;
    do {
        before = paints;
        QApplication::processEvents();
    } while (paints != before);
}

// Passes without painting do not end the wait before the first paint; the limit on passes makes a
// step that paints nothing give false instead of hanging.
bool waitPainted(int before)
{
    // A pass that paints nothing ends the wait once anything was painted.
    for (int pass = 0; pass < 100000; ++pass) {
        const int seen = paints;
        QApplication::processEvents();
        if (paints == seen && paints != before) {
            return true;
        }
    }
    return false;
}

void toggleCollect()
{
    CALLGRIND_TOGGLE_COLLECT;
}

std::optional<double> runTimedNs(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments) {
        words.push_back(argument.toLocal8Bit());
    }
    // Pointers are taken only once words is complete, and words must outlive the spawn because
    // argv merely points into it.
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // What the child prints would only be noise among the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const double start = nowNs();
    pid_t child = 0;
    // posix_spawn does not search PATH, so the program has to be given as a path. The clock is
    // already running, so process creation is part of the figure.
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return nowNs() - start;
}

QString valgrindPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("valgrind"));
}

QStringList underCallgrind(const QString& outFile, bool collectAtStart, const QString& program,
                           const QStringList& arguments)
{
    return QStringList{valgrindPath(), QStringLiteral("--tool=callgrind"),
                       QStringLiteral("--callgrind-out-file=") + outFile,
                       QStringLiteral("--collect-atstart=") + (collectAtStart ? "yes" : "no"), program}
           + arguments;
}

std::optional<double> countedInstructions(const QString& outFile)
{
    QFile file(outFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<double> total;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        for (const char* key : {"totals:", "summary:"}) {
            if (line.startsWith(key)) {
                // The first number after the key is taken, so "summary: 500 20" gives 500. There
                // is no early exit: when several lines match, the last one decides.
                total = line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').value(0).toDouble();
            }
        }
    }
    return total;
}

// The results keep the order of the children, whatever order they finish in, because each running
// process carries its index. parallel must be at least 1, or nothing would start and the loop
// would not end.
std::vector<std::optional<QByteArray>> runAll(const std::vector<QStringList>& children, int parallel)
{
    std::vector<std::optional<QByteArray>> outputs(children.size());
    std::vector<std::pair<std::size_t, std::unique_ptr<QProcess>>> running;
    std::size_t next = 0;
    while (next < children.size() || !running.empty()) {
        while (next < children.size() && static_cast<int>(running.size()) < parallel) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::SeparateChannels);
            process->start(children[next].first(), children[next].mid(1));
            running.emplace_back(next++, std::move(process));
        }
        for (auto it = running.begin(); it != running.end();) {
            QProcess& process = *it->second;
            // Waiting at most 20 ms on each process keeps one slow child from holding up the
            // collection of the others.
            if (process.state() != QProcess::NotRunning && !process.waitForFinished(20)) {
                ++it;
                continue;
            }
            // The error is compared with FailedToStart alone, because a wait that ran out earlier
            // also leaves an error on a process that later ended well.
            if (process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit
                && process.exitCode() == 0) {
                outputs[it->first] = process.readAllStandardOutput();
            }
            it = running.erase(it);
        }
    }
    return outputs;
}
