#pragma once

#include "common/messagetext.h"

#include <QMessageBox>

// Every message box of the program, as a task's word table gives it:
// application-modal, plain text, and held open until the game master closes
// it, so that the code that asked goes on only afterwards.
void showMessage(QWidget* parent, const MessageText& message);

// A question with Yes, No and Cancel, Yes being the default; the answer given.
QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const MessageText& question);
