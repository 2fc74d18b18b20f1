/*
 * Lets a screen reader read and edit a QLineEdit through Qt's accessibility interfaces. No text,
 * caret or selection is kept here: each answer is read from the box when asked and each change
 * goes straight to it, so the two can't drift apart. The searches before, after and at an offset
 * first turn the special offsets into real ones, then leave the word and line boundaries to Qt's
 * base class, which gets the text back through this class.
 */
#include "common/textboxaccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>

namespace {

// Offsets -2 and -1 stand for the caret and for the end of the text.
int resolvedOffset(int offset, const QLineEdit* box)
{
    // In a box holding "10" with the caret after the 1, -2 becomes 1 and -1 becomes 2. Other
    // offsets pass unchecked.
    if (offset == -2) {
        return box->cursorPosition();
    }
    if (offset == -1) {
        return static_cast<int>(box->text().size());
    }
    return offset;
}

} // namespace

QString oneRunOfPlainText(int length, int offset, int* startOffset, int* endOffset)
{
    // The offset just past the last character counts as inside, since the caret can stand there:
    // for length 2, offsets 0 to 2 give the run 0 to 2, and 3 gives -1 and -1.
    if (offset < 0 || offset > length) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = length;
    return QString();
}

TextBoxAccessible::TextBoxAccessible(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QLineEdit* TextBoxAccessible::box() const
{
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each interface is a separate base with its own address inside the object. The result travels
    // as void*, so the pointer has to be adjusted here; a bare this would point at the wrong base.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString TextBoxAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value && !box()->text().isEmpty()) {
        return box()->text();
    }
    return QAccessibleWidget::text(kind);
}

void TextBoxAccessible::setText(QAccessible::Text kind, const QString& text)
{
    if (kind != QAccessible::Value) {
        QAccessibleWidget::setText(kind, text);
        return;
    }
    // A validator may rewrite the text it is given, so it works on a copy, and the copy is what
    // the box receives. Intermediate is refused too: with a QIntValidator from 10 to 99, "5"
    // leaves the box as it was.
    QString checked = text;
    int position = 0;
    if (box()->validator() != nullptr && box()->validator()->validate(checked, position) != QValidator::Acceptable) {
        return;
    }
    box()->setText(checked);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly()) {
        state.readOnly = true;
    } else {
        state.editable = true;
    }
    state.selectableText = true;
    return state;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // The box has a single selection, number 0, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    return oneRunOfPlainText(characterCount(), offset, startOffset, endOffset);
}

int TextBoxAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    // Where the character stands as the box lays out a text that fits it;
    // a review needs the box's line, not the pixel.
    const QString shown = box()->displayText();
    if (offset < 0 || offset >= shown.size()) {
        return QRect();
    }
    const QFontMetrics metrics(box()->font());
    const QRect area = box()->contentsRect().marginsRemoved(box()->textMargins()).adjusted(2, 0, -2, 0);
    const int textWidth = metrics.horizontalAdvance(shown);
    // Resolves the alignment for the layout direction: in a right-to-left box, plain AlignLeft
    // comes out as AlignRight.
    const Qt::Alignment alignment = QStyle::visualAlignment(box()->layoutDirection(), box()->alignment());
    int left = area.left();
    if (alignment & Qt::AlignRight) {
        // QRect::right() is the last pixel inside, hence the 1: an area from 2 to 101 with a text
        // 30 wide starts it at 72.
        left = area.right() + 1 - textWidth;
    } else if (alignment & Qt::AlignHCenter) {
        left = area.left() + (area.width() - textWidth) / 2;
    }
    const QRect character(left + metrics.horizontalAdvance(shown.left(offset)),
                          area.top() + (area.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
    return QRect(box()->mapToGlobal(character.topLeft()), character.size());
}

int TextBoxAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !box()->hasSelectedText()) {
        return;
    }
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    // Offsets 3 and 2 would give mid() a length of -1, which it takes as everything to the end.
    if (startOffset > endOffset) {
        return QString();
    }
    return box()->text().mid(startOffset, endOffset - startOffset);
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return QAccessibleTextInterface::textBeforeOffset(resolvedOffset(offset, box()), boundaryType, startOffset,
                                                      endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    return QAccessibleTextInterface::textAfterOffset(resolvedOffset(offset, box()), boundaryType, startOffset,
                                                     endOffset);
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    return QAccessibleTextInterface::textAtOffset(resolvedOffset(offset, box()), boundaryType, startOffset,
                                                  endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        box()->deselect();
    }
}

void TextBoxAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        // QLineEdit wants a start and a length, not an end: 1 and 4 select three characters.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int TextBoxAccessible::characterCount() const
{
    return static_cast<int>(box()->text().size());
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    box()->setCursorPosition(endIndex);
    // Set last, so the caret stays at the start of the range.
    box()->setCursorPosition(startIndex);
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // text() returns a copy, so the edit reaches the box only through setText(), which replaces
    // the whole text and leaves the caret at its end.
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void TextBoxAccessible::insertText(int offset, const QString& text)
{
    box()->setText(box()->text().insert(offset, text));
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // The end is exclusive: replacing 1 to 3 of "12345" with "x" gives "1x45".
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}
