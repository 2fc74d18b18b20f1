#pragma once

#include <QChar>
#include <QString>
#include <Qt>

// The text that X11 gives a key press, as a key filter meets it: Delete
// carries the character 127, Ctrl with a letter the control character of that
// letter (Ctrl+A is 1), Backspace, Enter and Escape their control characters;
// a key without a character (an arrow, Home, End) gives none.
inline QString textAsX11Gives(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    switch (key) {
    case Qt::Key_Delete:
        return QString(QChar(0x7f));
    case Qt::Key_Backspace:
        return QString(QChar(0x08));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(0x0d));
    case Qt::Key_Escape:
        return QString(QChar(0x1b));
    default:
        break;
    }
    if (modifiers.testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return QString(QChar(key - Qt::Key_A + 1));
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return QString(QChar(key));
    }
    return QString();
}
