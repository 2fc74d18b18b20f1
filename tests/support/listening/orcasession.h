#pragma once

#include "accessibilitydesktop.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class RealDisplay;

// The program as a blind game master meets it: Debian's Orca reads it in
// German through speech-dispatcher, whose output module writes each
// utterance into a file instead of a sound card, on the given display and
// on a session bus and an accessibility bus of the session's own. Keys go in
// through the X server as a keyboard sends them, one key event at a time,
// and each waits until the program has handed it to the screen reader and
// had it back, and until the program, the screen reader and the speech have
// gone quiet. Qt waits 100 ms for the screen reader's answer to each key
// and lets the key through unseen after that, so a key that Orca cannot
// answer at once reaches the program out of step with the speech; with one
// key event at a time into a quiet screen reader the answer comes in a few
// milliseconds, and a late one is reported as a failure of the session.
// Everything it starts ends with it, and with the test process.
class OrcaSession final
{
public:
    explicit OrcaSession(RealDisplay& display);
    ~OrcaSession();

    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // Empty while everything runs as it should; otherwise the first fault.
    QString failure() const { return error; }
    // The fault, which the session then forgets, so that the next test
    // starts clean.
    QString takeFailure() { return std::exchange(error, QString()); }

    // Starts a copy of the program in a folder of its own, where its
    // characters are kept, with that folder's characters from earlier runs
    // removed; returns what is heard until the program and the screen
    // reader have settled.
    QStringList startProgram(const QString& executable);
    QString programFolder() const;
    // Ends the program; true when it ended of its own accord, as "B&eenden"
    // ends it, within the time given.
    bool waitForProgramEnd(int timeout);
    void stopProgram();

    // Presses a key or a chord of keys joined by "+", as xdotool names them
    // ("Tab", "shift+Tab", "alt+a", "Return", "space"), and returns what is
    // heard from the first key going down until everything is quiet again.
    QStringList press(const QString& chord);

    // Types the text one key at a time (digits, letters, comma, space).
    QStringList type(const QString& text);

    // The program's own output so far, for a failure's message.
    QString programOutput() const;

private:
    bool fail(const QString& why);
    bool startSpeech();
    bool startScreenReader();
    bool startBusMonitor();
    QProcess* launch(const QString& program, const QStringList& arguments, const QString& log);
    bool keyEvent(const QString& key, bool down, bool mayBeShortcut);
    void readMonitor();
    void readSpeech();
    qint64 screenReaderCpuTime() const;
    // Waits until nothing has been said, told over the accessibility bus or
    // worked out by the screen reader for a while.
    bool settle();
    bool waitFor(const std::function<bool()>& condition, int timeout);
    QStringList heardSince(qsizetype first) const;

    // A file or folder of the session's own.
    QString scratch(const QString& name) const;

    RealDisplay& display;
    AccessibilityDesktop desktop;
    QString error;

    std::unique_ptr<QProcess> speech;
    std::unique_ptr<QProcess> screenReader;
    std::unique_ptr<QProcess> monitor;
    std::unique_ptr<QProcess> program;
    QByteArray programLog;

    // Everything said, one utterance each, and what of the file is read.
    QStringList heard;
    QByteArray unreadSpeech;
    qint64 speechRead = 0;

    // The accessibility bus as the monitor shows it: the last message, and
    // each key that the program has handed to the screen reader.
    QElapsedTimer clock;
    qint64 lastBusMessage = 0;
    QByteArray unreadMonitor;
    struct HandOff
    {
        QString caller;
        double sentAt = 0;
    };
    QHash<QString, HandOff> pendingHandOffs; // by the caller's serial
    int answeredHandOffs = 0;
};
