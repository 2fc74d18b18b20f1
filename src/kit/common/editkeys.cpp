#include "common/editkeys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>

bool isEditingKey(const QKeyEvent& key)
{
    // With Shift it cuts, with Ctrl it deletes a word: a command either way.
    if (key.key() == Qt::Key_Delete) {
        return true;
    }
    // The platform's own bindings, so that Redo is Ctrl+Shift+Z or Ctrl+Y as the desktop has it.
    static constexpr std::array<QKeySequence::StandardKey, 9> commands{
        QKeySequence::SelectAll,         QKeySequence::Copy,
        QKeySequence::Paste,             QKeySequence::Cut,
        QKeySequence::Undo,              QKeySequence::Redo,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteCompleteLine,
    };
    for (const QKeySequence::StandardKey command : commands) {
        if (key.matches(command)) {
            return true;
        }
    }
    return false;
}
