/*
 * Presents a drop-down to a screen reader as a combo box whose shown entry can also be read as a
 * line of text. Name, value, length and caret draw on the same shown text, so they agree with each
 * other. A change of the current index is reported as a caret move, which the event filter passes
 * on only while the drop-down is the focus last told and still has the keyboard. The popup's view
 * is the only child, and requests to select or to move the caret do nothing.
 */
#include "common/choicelistaccessible.h"

#include "common/textboxaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

QString shownTextOf(const QComboBox* list)
{
    return list->isEditable() && list->lineEdit() != nullptr ? list->lineEdit()->text() : list->currentText();
}

// After as many characters as the entry's place in the list, so that every
// choice moves it; Orca takes a caret that stays for no news. No entry
// chosen yet is the place before the first.
int caretOf(const QComboBox* list)
{
    // With no entry chosen the index is -1 and the caret 0; index 2 showing "Dagger" gives 3. The
    // cap keeps the caret from passing the end of a short text.
    return std::min(list->currentIndex() + 1, static_cast<int>(shownTextOf(list).size()));
}

} // namespace

ChoiceListAccessible::ChoiceListAccessible(QComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox)
{
    // The lambda holds the list, not this interface, and the list is also its context, so the
    // connection stays valid if the interface is deleted first.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        QAccessibleTextCursorEvent moved(list, caretOf(list));
        QAccessible::updateAccessibility(&moved);
    });
}

QComboBox* ChoiceListAccessible::list() const
{
    return static_cast<QComboBox*>(widget());
}

QString ChoiceListAccessible::shownText() const
{
    return shownTextOf(list());
}

void* ChoiceListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        // The cast comes before the conversion to void*, because the text interface is a separate
        // base and may lie at another address than this.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ChoiceListAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value || (kind == QAccessible::Name && widget()->accessibleName().isEmpty())) {
        return shownText();
    }
    return QAccessibleWidget::text(kind);
}

QAccessible::State ChoiceListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = list()->view()->isVisible();
    // Cleared even for a list that can be typed into, since this interface offers no way to edit.
    state.editable = false;
    return state;
}

int ChoiceListAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface* ChoiceListAccessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
}

int ChoiceListAccessible::indexOfChild(const QAccessibleInterface* part) const
{
    return part != nullptr && part->object() == list()->view() ? 0 : -1;
}

QStringList ChoiceListAccessible::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ChoiceListAccessible::doAction(const QString& action)
{
    // Both actions toggle the popup; other names go to the base class.
    if (action != showMenuAction() && action != pressAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (list()->view()->isVisible()) {
        list()->hidePopup();
    } else {
        list()->showPopup();
    }
}

void ChoiceListAccessible::addSelection(int /*startOffset*/, int /*endOffset*/)
{
}

QString ChoiceListAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    return oneRunOfPlainText(characterCount(), offset, startOffset, endOffset);
}

int ChoiceListAccessible::cursorPosition() const
{
    return caretOf(list());
}

QRect ChoiceListAccessible::characterRect(int offset) const
{
    // The offset just past the last character gets an empty rectangle too.
    if (offset < 0 || offset >= characterCount()) {
        return QRect();
    }
    // The entry's line as a whole; a review needs the line, not the letter.
    const QRect shown = list()->rect();
    return QRect(list()->mapToGlobal(shown.topLeft()), shown.size());
}

int ChoiceListAccessible::selectionCount() const
{
    return 0;
}

int ChoiceListAccessible::offsetAtPoint(const QPoint& /*point*/) const
{
    return 0;
}

void ChoiceListAccessible::selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString ChoiceListAccessible::text(int startOffset, int endOffset) const
{
    // The end is exclusive: 1 to 3 of "Elf" is "lf". Without this check, 2 to 1 would ask mid()
    // for length -1, which means everything to the end.
    if (startOffset > endOffset) {
        return QString();
    }
    return shownText().mid(startOffset, endOffset - startOffset);
}

void ChoiceListAccessible::removeSelection(int /*selectionIndex*/)
{
}

void ChoiceListAccessible::setCursorPosition(int /*position*/)
{
}

void ChoiceListAccessible::setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/)
{
}

int ChoiceListAccessible::characterCount() const
{
    return static_cast<int>(shownText().size());
}

void ChoiceListAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/)
{
}
