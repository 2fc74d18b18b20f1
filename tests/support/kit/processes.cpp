/*
 * Runs programs as child processes: spawn forks and executes one with its own environment and log,
 * hasExited polls for its end, stop ends it and readLog returns what it printed. The pid that
 * spawn returns ties these calls together and is held by the caller. stop waits through waitUntil,
 * which keeps Qt's events running when there is an application.
 */
#include "processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

bool waitUntil(const std::function<bool()>& condition, int timeout)
{
    QDeadlineTimer deadline(timeout);
    // The condition is tested before the deadline, so a timeout of 0 still tests it once.
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        if (QCoreApplication::instance() != nullptr) {
            QTest::qWait(10);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return true;
}

pid_t spawn(const QString& program, const QStringList& arguments, const QStringList& environment,
            const QString& log, int keepOpen, const QStringList& removed)
{
    std::vector<std::string> argumentTexts{program.toStdString()};
    for (const QString& argument : arguments) {
        argumentTexts.push_back(argument.toStdString());
    }
    // A variable set here replaces the inherited one rather than standing
    // behind it, where the program would never see it.
    QStringList names = removed;
    // "HOME=/tmp/x" yields "HOME"; the inherited variable of that name is then left out below.
    for (const QString& variable : environment) {
        names << variable.section(QLatin1Char('='), 0, 0);
    }
    std::vector<std::string> environmentTexts;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const QString name = QString::fromLocal8Bit(*variable).section(QLatin1Char('='), 0, 0);
        if (!names.contains(name)) {
            environmentTexts.emplace_back(*variable);
        }
    }
    for (const QString& variable : environment) {
        environmentTexts.push_back(variable.toStdString());
    }
    // These pointers lead into the strings above, so both text vectors must stay unchanged until
    // execve. Building everything here also spares the child any allocation.
    std::vector<char*> argv;
    for (std::string& text : argumentTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : environmentTexts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    const int logFd = ::open(log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Taken before the fork: if the parent dies before prctl takes effect, no signal comes, and
    // the child notices by its changed parent.
    const pid_t parent = ::getpid();

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // a server so stopped removes its socket and lock
        if (::getppid() != parent) {
            ::_exit(127);
        }
        if (logFd >= 0) {
            ::dup2(logFd, STDOUT_FILENO);
            ::dup2(logFd, STDERR_FILENO);
        }
        if (keepOpen >= 0) {
            ::fcntl(keepOpen, F_SETFD, 0);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (logFd >= 0) {
        ::close(logFd);
    }
    return child;
}

// Reaps the child as it reports it, so true comes once; asked again, waitpid fails and this
// returns false.
bool hasExited(pid_t process)
{
    int status = 0;
    return ::waitpid(process, &status, WNOHANG) == process;
}

void stop(pid_t process)
{
    ::kill(process, SIGTERM);
    if (!waitUntil([process] { return hasExited(process); }, 5000)) {
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
}

QString readLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
}
