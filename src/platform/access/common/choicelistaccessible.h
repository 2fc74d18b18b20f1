#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down to choose from, never to type into: named by its accessible
// name, with its shown entry as its value and as its one line of text, and
// its list as its only part. Every change of the entry moves the caret of
// that line and is told as such: Orca reads the line at the caret when the
// arrow keys move it. Qt 6.4: Qt's own news of a changed entry needs an
// interface for selections that Qt gives drop-downs only from 6.5 on.
class ChoiceListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ChoiceListAccessible(QComboBox* list);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* part) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // The text interface, read only: the shown entry.
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    QComboBox* list() const;
    QString shownText() const;
};
