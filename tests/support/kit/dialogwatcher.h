#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QDialog;

// Watches for an active modal dialog that is not a message box (such as the
// character chooser) while the code under test holds it open, and runs the
// next queued action on it; a dialog without a queued action is rejected, as
// by its close box. Message boxes are left to the MessageBoxWatcher.
class DialogWatcher final : public QObject
{
public:
    using Action = std::function<void(QDialog&)>;

    DialogWatcher();

    void queue(Action action);
    // The object names of the dialogs seen, in order.
    const QStringList& seen() const { return dialogs; }

private:
    void poll();

    QTimer timer;
    std::deque<Action> actions;
    QStringList dialogs;
};

// Double-clicks on the row of the dialog's list, or below the last row when
// the row is -1, as the user picks a character.
DialogWatcher::Action doubleClickRow(const QString& list, int row);
