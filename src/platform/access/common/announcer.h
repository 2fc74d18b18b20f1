#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// Tells a screen reader the result of an action right after the action,
// without taking the keyboard from where the game master is. Qt 6.4: Qt has
// no announcement of its own; Orca speaks a notification that appears, and
// this is one that stays out of sight: nothing painted, no place taken, not
// reachable by Tab, and not there at all before its first announcement.
// Each announcement appears anew, also when it says the same as the last.
class Announcer final : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    // Told once the event that computed it is done, so that the control the
    // user moved to is heard first; of several in one event the last counts.
    void announce(const QString& text);

private:
    void tell();

    std::optional<QString> waiting;
};
