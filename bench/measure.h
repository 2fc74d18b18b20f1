#pragma once

// Timing, paint watching, callgrind collection and child processes: what
// every figure of the benchmark measures with.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Wall-clock nanoseconds of a steady clock.
double nowNs();

// The middle and the quartiles of a set of readings.
struct Spread
{
    double median = 0;
    double low = 0;  // first quartile
    double high = 0; // third quartile
};
Spread spreadOf(std::vector<double> values);

// Counts every paint event of the process from its creation on.
class PaintWatch
{
public:
    PaintWatch();
    ~PaintWatch();
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    int count() const;
};

// Runs the event loop until a pass brings no more painting.
void settle();

// Runs the event loop until something has been painted since the count was
// `before` and a further pass brings no more: the moment a user sees the
// result.
bool waitPainted(int before);

// Callgrind counts only what lies between a pair of these, when the child
// runs with --collect-atstart=no; elsewhere they cost nothing.
void toggleCollect();

// Runs a child to its end and gives its wall time, or none when it fails.
std::optional<double> runTimedNs(const QString& program, const QStringList& arguments);

// The path of valgrind, or empty when it is not installed.
QString valgrindPath();

// The command line that runs a child under callgrind, writing its counts
// to the file; with collectAtStart false, only what lies between pairs of
// toggleCollect() is counted.
QStringList underCallgrind(const QString& outFile, bool collectAtStart, const QString& program,
                           const QStringList& arguments);

// The instructions counted in a callgrind output file, or none.
std::optional<double> countedInstructions(const QString& outFile);

// Runs children side by side, at most `parallel` at a time, and gives each
// one's standard output, or none for a child that failed.
// Each child is a command line, the program first.
std::vector<std::optional<QByteArray>> runAll(const std::vector<QStringList>& children, int parallel);
