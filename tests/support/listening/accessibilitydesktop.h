#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A desktop session of the tests' own on the display that DISPLAY names: a
// home, runtime and settings folders, and a session bus that starts the
// accessibility bus and its registry when asked. A
// program started in it, or this test process once it has taken it on, is
// accessible as under a desktop whose screen reader runs: Qt's bridge to
// the accessibility bus is active and Qt tells every accessibility event.
// Nothing of the user's session leaks in or out; the buses end with it.
class AccessibilityDesktop final
{
public:
    AccessibilityDesktop();
    ~AccessibilityDesktop();

    AccessibilityDesktop(const AccessibilityDesktop&) = delete;
    AccessibilityDesktop& operator=(const AccessibilityDesktop&) = delete;

    // Empty while everything runs; otherwise what went wrong.
    QString failure() const { return error; }

    // For the programs started in the session.
    QProcessEnvironment environment() const { return variables; }
    void setVariable(const QString& name, const QString& value);
    QString folder(const QString& name) const;

    // The programs started in the session speak German, as a German
    // desktop's do; false, with failure() set, when the system has no
    // German locale and OSTREL_LOCALE_PATH names no folder that holds one.
    bool useGermanLocale();

    // Says on the session bus that a screen reader runs, as a desktop does
    // when one starts; every toolkit that asks then turns accessibility on.
    bool announceScreenReader();

    // Takes the session's variables on for this process, before its
    // QApplication exists.
    void enterThisProcess() const;

    // Where the accessibility bus listens, once something has started it.
    QString accessibilityBusAddress() const;

private:
    bool fail(const QString& why);

    QTemporaryDir scratch;
    QProcessEnvironment variables;
    std::unique_ptr<QProcess> bus;
    QString error;
};
