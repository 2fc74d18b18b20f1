#pragma once

#include "common/messagetext.h"

#include <QMessageBox>

// Every message box of the program: application-modal, plain text, and held
// open until the game master closes it, so that the code that asked goes on
// only afterwards.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// A question with Yes, No and Cancel, Yes being the default; the answer given.
QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& title, const QString& text);

// The same for a message that a task's word table gives; a question asks
// with Yes, No and Cancel.
void ShowMessage(QWidget* parent, const MessageText& message);
QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const MessageText& question);
