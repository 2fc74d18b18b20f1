#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>

class QButtonGroup;
class QLineEdit;
class QObject;
class QPushButton;

// The object name of an element of a control array: "optCover(5)".
QString indexedName(const char* name, std::size_t index);

// Runs onChosen(id) exactly once whenever option id of the group becomes
// selected, however that happens: a click, Space, an arrow key, a screen
// reader's toggle, or setChecked() or toggle() from code. A click on the
// option that is selected already runs it too, as the old option buttons did.
void onOptionChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& onChosen);

// Enter or Return in any of the boxes presses the button, as the old windows'
// default button was pressed; the key goes no further.
void pressOnEnter(QPushButton* button, std::initializer_list<QLineEdit*> boxes);
