#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program is asked on its command line before it shows a window:
// "--help" and "--version" are answered with a text and no window, so that
// they work also without a display; every other argument is the toolkit's
// ("-style", "-platform" and the like).
enum class CommandLineRequest { Start, Help, Version };

// The first "--help" or "--version" among the arguments after the program's
// name decides; without either the program starts.
CommandLineRequest requestOf(const QStringList& arguments);

// The text that answers the request, naming the folder that holds the
// character files; empty for Start.
QString answerTo(CommandLineRequest request, const QString& programFolder);

// Answers "--help" or "--version" on standard output and gives the exit
// status; none, having done nothing, when the program is to start. Runs
// before the application object is made.
std::optional<int> answerCommandLine(int argc, char* argv[]);
