#include "common/accessibility.h"

#include "common/accessibleevents.h"
#include "common/announcer.h"
#include "common/choicelistaccessible.h"
#include "common/textboxaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVariant>

namespace {

constexpr const char* offeredProperty = "ostrelOffersShownControls";
constexpr const char* workspaceProperty = "ostrelOffersWorkspace";

// A line that divides a window or a frame is drawing, not a control.
bool isDividingLine(const QWidget* widget)
{
    const auto* frame = qobject_cast<const QFrame*>(widget);
    return frame != nullptr && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Hidden on purpose, not merely waiting for its window to be shown.
bool hiddenOnPurpose(const QWidget* widget)
{
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->testAttribute(Qt::WA_WState_Hidden);
}

bool insideOfferingWindow(const QWidget* widget)
{
    for (const QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
        if (up->property(offeredProperty).toBool()) {
            return true;
        }
        if (up->isWindow()) {
            return false;
        }
    }
    return false;
}

QString withoutAccessKey(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// A window or container that lists only the controls that are shown.
class ShownControlsAccessible : public QAccessibleWidget
{
public:
    ShownControlsAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // A container has no caption of its own; Qt would lend it the title
        // of the frame around it, which the frame says already.
        if (kind == QAccessible::Name && !widget()->isWindow()) {
            return widget()->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override
    {
        return static_cast<int>(shownControls().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> controls = shownControls();
        if (index < 0 || index >= controls.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(controls.at(index));
    }

    int indexOfChild(const QAccessibleInterface* part) const override
    {
        if (part == nullptr) {
            return -1;
        }
        return static_cast<int>(shownControls().indexOf(qobject_cast<QWidget*>(part->object())));
    }

protected:
    QList<QWidget*> shownControls() const
    {
        QList<QWidget*> controls;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control == nullptr || control->isWindow() || qobject_cast<QMenu*>(control) != nullptr
                || hiddenOnPurpose(control) || isDividingLine(control)) {
                continue;
            }
            controls.append(control);
        }
        return controls;
    }
};

// A frame groups the controls inside it under its title, which labels them:
// the frame is heard by its title, and the controls in it as its content.
class FrameAccessible final : public ShownControlsAccessible
{
public:
    explicit FrameAccessible(QGroupBox* frame)
        : ShownControlsAccessible(frame, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            // A title such as " Würfel " is set off by blanks for the eye only.
            return withoutAccessKey(frame()->title()).trimmed();
        }
        return ShownControlsAccessible::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = ShownControlsAccessible::relations(match);
        if ((match & QAccessible::Labelled) && !frame()->title().trimmed().isEmpty()) {
            for (QWidget* control : shownControls()) {
                if (QAccessibleInterface* inside = QAccessible::queryAccessibleInterface(control)) {
                    related.append({inside, QAccessible::Labelled});
                }
            }
        }
        return related;
    }

private:
    QGroupBox* frame() const
    {
        return static_cast<QGroupBox*>(widget());
    }
};

// The main window's workspace holds the task windows and says nothing of its
// own; Qt would announce it as a layered pane before every window.
class WorkspaceAccessible final : public QAccessibleWidget
{
public:
    explicit WorkspaceAccessible(QMdiArea* area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    int childCount() const override
    {
        return static_cast<int>(area()->subWindowList().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QMdiSubWindow*> windows = area()->subWindowList();
        return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows.at(index))
                                                    : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* part) const override
    {
        return part != nullptr ? static_cast<int>(area()->subWindowList().indexOf(
                                     qobject_cast<QMdiSubWindow*>(part->object())))
                               : -1;
    }

private:
    QMdiArea* area() const
    {
        return static_cast<QMdiArea*>(widget());
    }
};

// A screen reader's question for an object is put to the factories once for
// each of its classes, the most derived first. The answer here follows the
// object's type, so it is the same at each; Qt's own interfaces answer for
// the widgets of its own, and a plain QWidget, which Qt has none for, is a
// container when it stands in an offering window.
QAccessibleInterface* shownControlsFactory(const QString& /*className*/, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* area = qobject_cast<QMdiArea*>(widget); area != nullptr && area->property(workspaceProperty).toBool()) {
        return new WorkspaceAccessible(area);
    }
    if (!insideOfferingWindow(widget)) {
        return nullptr;
    }
    if (auto* choices = qobject_cast<QComboBox*>(widget)) {
        return new ChoiceListAccessible(choices);
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        return new TextBoxAccessible(box);
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        return new FrameAccessible(frame);
    }
    if (qobject_cast<Announcer*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (widget->property(offeredProperty).toBool()) {
        return new ShownControlsAccessible(widget, qobject_cast<QDialog*>(widget) != nullptr ? QAccessible::Dialog
                                                                                             : QAccessible::Client);
    }
    if (widget->metaObject() == &QWidget::staticMetaObject) {
        return new ShownControlsAccessible(widget, QAccessible::Client);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // Installed after Qt's own, the factory is asked before them.
    static const bool installed = [] {
        QAccessible::installFactory(&shownControlsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    shapeAccessibleEvents();
}

void offerShownControls(QWidget* window)
{
    window->setProperty(offeredProperty, true);
}

void offerWorkspace(QMdiArea* workspace)
{
    workspace->setProperty(workspaceProperty, true);
}
