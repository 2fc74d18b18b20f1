#pragma once

#include <QString>

#include <cstddef>
#include <functional>

class QButtonGroup;
class QObject;

// The object name of an element of a control array: "optCover(5)".
QString IndexedName(const char* name, std::size_t index);

// Runs onChosen(id) exactly once whenever option id of the group becomes
// selected, however that happens: a click, Space, an arrow key, a screen
// reader's toggle, or setChecked() or toggle() from code. A click on the
// option that is selected already runs it too, as the old option buttons did.
void OnOptionChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& onChosen);
