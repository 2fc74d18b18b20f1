#include "memoryprobe.h"
#include "ratios.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

std::vector<RatioFigure>& ratioFigures()
{
    static std::vector<RatioFigure> figures;
    return figures;
}

bool registerRatio(RatioFigure figure)
{
    ratioFigures().push_back(std::move(figure));
    return true;
}

namespace {

// Keeps the time per iteration of every benchmark next to the usual output.
class CollectingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; a noisy
        // machine moves single runs by a fifth either way.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(single || median)) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (single && nanoseconds.count(name) != 0 && repeated.count(name) != 0) {
                continue; // a repetition; its median comes later
            }
            if (median) {
                repeated.insert(name);
            }
            nanoseconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit)
                                * 1e9;
        }
    }

    std::map<std::string, double> nanoseconds;
    std::set<std::string> repeated;
};

std::string shortTime(double ns)
{
    char text[32];
    if (ns >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    } else if (ns >= 1e3) {
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    }
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--memory-probe") == 0) {
        return RunMemoryProbe(argc, argv, argv[2]);
    }
    // The offscreen platform's notes on every window would drown the figures.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtWarningMsg || !message.contains(QLatin1String("propagateSizeHints"))) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool allMet = true;
    std::printf("\n%-58s %12s %12s %8s %8s\n", "figure", "baseline", "ostrel", "ratio", "target");
    for (const RatioFigure& figure : ratioFigures()) {
        const auto base = reporter.nanoseconds.find(figure.baseline);
        const auto subject = reporter.nanoseconds.find(figure.subject);
        if (base == reporter.nanoseconds.end() || subject == reporter.nanoseconds.end()) {
            continue; // filtered out of this run
        }
        const double ratio = subject->second / base->second;
        const bool met = ratio <= figure.target;
        allMet = allMet && met;
        std::printf("%-58s %12s %12s %7.2fx %7.1fx%s\n", figure.figure.c_str(), shortTime(base->second).c_str(),
                    shortTime(subject->second).c_str(), ratio, figure.target, met ? "" : "  MISSED");
    }
    const auto memoryRow = [&allMet](const char* figure, const MemoryFigure& memory, double limitMiB) {
        if (!memory.measured) {
            return;
        }
        const bool met = memory.extraMiB <= limitMiB;
        allMet = allMet && met;
        std::printf("%-58s %9.1f MiB %9.1f MiB %+6.1f MiB %+6.0f MiB%s\n", figure, memory.baselineMiB,
                    memory.subjectMiB, memory.extraMiB, limitMiB, met ? "" : "  MISSED");
    };
    memoryRow("resident memory, all four task windows open", MeasureMemory(argv[0]), 10.0);
    memoryRow("resident memory, 1000 more openings of every window", MeasureWindowCycles(argv[0]), 1.0);
    benchmark::Shutdown();
    return allMet ? 0 : 1;
}
