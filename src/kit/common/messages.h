#pragma once

#include "common/messagetext.h"

#include <QMessageBox>

// Every message box of the program: application-modal, plain text, and held
// open until the game master closes it, so that the code that asked goes on
// only afterwards.
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// A question with Yes, No and Cancel, Yes being the default; the answer given.
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const QString& title, const QString& text);

// The same for a message that a task's word table gives; a question asks
// with Yes, No and Cancel.
void showMessage(QWidget* parent, const MessageText& message);
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const MessageText& question);
