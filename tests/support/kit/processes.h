#pragma once

// Starting and stopping the servers that the real-display suites run the
// program on: each dies with the test process, and each is waited for
// without ever stopping the program under test.

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>

// Waits for a condition, letting the program under test run meanwhile
// once it exists; false when the time runs out first.
bool waitUntil(const std::function<bool()>& condition, int timeout);

// Starts a program with its output in a log file and the given descriptor
// left open for it. The environment is this process's, with each NAME=value
// of `environment` set and each NAME of `removed` taken out. The program
// gets SIGTERM when the test process dies.
pid_t spawn(const QString& program, const QStringList& arguments, const QStringList& environment,
            const QString& log, int keepOpen = -1, const QStringList& removed = {});

bool hasExited(pid_t process);

// SIGTERM, and SIGKILL when that is not enough; waits until it has gone.
void stop(pid_t process);

QString readLog(const QString& path);
