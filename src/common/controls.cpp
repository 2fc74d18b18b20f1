#include "common/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <memory>

QString IndexedName(const char* name, std::size_t index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

void OnOptionChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& onChosen)
{
    // Every click begins with a press, which notes the option selected then.
    // A click that selects another option has run the handler through the
    // selection already; a click on the option that was selected at its
    // press changes nothing and asks anew.
    auto selectedAtPress = std::make_shared<int>(-1);
    QObject::connect(group, &QButtonGroup::idPressed, context,
                     [group, selectedAtPress](int /*id*/) { *selectedAtPress = group->checkedId(); });
    QObject::connect(group, &QButtonGroup::idToggled, context, [onChosen](int id, bool selected) {
        if (selected) {
            onChosen(id);
        }
    });
    QObject::connect(group, &QButtonGroup::idClicked, context, [selectedAtPress, onChosen](int id) {
        if (*selectedAtPress == id) {
            onChosen(id);
        }
    });
}
