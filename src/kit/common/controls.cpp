#include "common/controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

class EnterPresses final : public QObject
{
public:
    explicit EnterPresses(QPushButton* pressed)
        : QObject(pressed)
        , button(pressed)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* button;
};

} // namespace

QString indexedName(const char* name, std::size_t index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

void onOptionChosen(QButtonGroup* group, QObject* context, const std::function<void(int)>& onChosen)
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

void pressOnEnter(QPushButton* button, std::initializer_list<QLineEdit*> boxes)
{
    auto* presses = new EnterPresses(button);
    for (QLineEdit* box : boxes) {
        box->installEventFilter(presses);
    }
}
