/*
 * Walks all descendant widgets of a window and turns what is wrong with their geometry, captions
 * or names into lines of text. The checks share one filter: a widget counts only when it would
 * show along with the window and is not a part of a composite control. layoutProblems first
 * measures each control by itself and then compares the controls in pairs. inputNameProblems
 * starts from the result of unnamedInputs and adds what the accessibility interface reports. Sizes
 * are read as they stand, so the window must have its final layout before the call.
 */
#include "layoutcheck.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTextOption>

#include <QMap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Parts that a composite control draws itself (the text part of a combo
// box, a list's scroll bars) are not controls of the window.
bool insideComposite(const QWidget* widget, const QWidget* window)
{
    // The walk starts at the parent, so a combo box is not inside a composite, but its text part
    // is. It stops at the window, so that a window which itself sits in a scroll area, such as an
    // MDI area, does not lose all its controls.
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractScrollArea*>(up) != nullptr
            || qobject_cast<const QLineEdit*>(up) != nullptr || qobject_cast<const QAbstractSlider*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

// A plain QFrame counts only when it draws a shape; without one it is just a container. Labels and
// scroll areas are frames too, but are accepted whatever their shape.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr
           || qobject_cast<const QAbstractButton*>(widget) != nullptr
           || qobject_cast<const QComboBox*>(widget) != nullptr
           || qobject_cast<const QAbstractSlider*>(widget) != nullptr
           || qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
           || qobject_cast<const QGroupBox*>(widget) != nullptr
           || (qobject_cast<const QFrame*>(widget) != nullptr
               && static_cast<const QFrame*>(widget)->frameShape() != QFrame::NoFrame);
}

// The object name comes first. Without one, a label or group box is told by its text and anything
// else by its class, so that a message can still be traced to its widget.
QString describe(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            name = QStringLiteral("label \"%1\"").arg(label->text());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            name = QStringLiteral("frame \"%1\"").arg(box->title());
        } else {
            name = QString::fromLatin1(widget->metaObject()->className());
        }
    }
    return name;
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a real one, a single one marks the mnemonic. The pairs are
    // parked as character 1 while the single ones are removed: "Save && &Quit" becomes "Save &
    // Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The room beside a button's indicator, or between a push button's margins,
// that its caption has, as the style gives it.
int captionRoom(const QAbstractButton* button)
{
    // The deductions match the sums for one-line captions in captionProblem, so the two must
    // change together. A check box 100 wide with an indicator of 13 and a spacing of 6 leaves 81.
    const QStyle* style = button->style();
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        return button->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
               - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    }
    if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        return button->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
               - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    }
    return button->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
}

// A caption wrapped at word boundaries into the room, laid out here line by
// line by the text engine: the width of its widest line and the height of
// all of them. It is measured afresh, so that a wrong measure of the
// program's own cannot pass for a right one.
QSize wrappedCaptionSize(const QAbstractButton* button, int room)
{
    QTextLayout layout(withoutMnemonic(button->text()), button->font());
    QTextOption wrapping;
    // WordWrap does not split a word, so a word wider than the room makes the widest line exceed
    // it, which the caller reports.
    wrapping.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrapping);
    qreal widest = 0;
    qreal height = 0;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up, which ends the loop. The width
    // must be set before the line is measured, since it decides where the line breaks.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        widest = std::max(widest, line.naturalTextWidth());
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, so that a fraction of a pixel too much still counts: 80.2 becomes 81 and no
    // longer fits a room of 80.
    return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height))};
}

// Whether the caption of a control fits; the reason when not.
QString captionProblem(const QWidget* widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Rich text is left out because the font metrics would measure its markup as if it were
        // shown.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
            return {};
        }
        // With the wrap flag the text is broken at the width of the area, so a text that is too
        // long shows up as too much height; without it, as too much width.
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect area = label->contentsRect();
        const QRect needed = metrics.boundingRect(area, flags, label->text());
        if (needed.width() > area.width() || needed.height() > area.height()) {
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height());
        }
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) {
            return {};
        }
        // A button whose height depends on its width is judged in both directions: the lines
        // together against the button's height, the widest one against the room beside the
        // indicator.
        if (button->hasHeightForWidth()) { // a wrapping caption
            const int room = captionRoom(button);
            const QSize needed = wrappedCaptionSize(button, room);
            if (needed.height() > button->height() || needed.width() > room) {
                return QStringLiteral("wrapped caption needs %1x%2 in %3x%4")
                    .arg(needed.width()).arg(needed.height()).arg(room).arg(button->height());
            }
            return {};
        }
        const QStyle* style = button->style();
        const int textWidth = metrics.horizontalAdvance(withoutMnemonic(button->text()));
        // The sum for a push button, which a check box or radio button replaces below: a text of
        // 60, an indicator of 13 and a spacing of 6 need 79.
        int needed = textWidth + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (qobject_cast<const QCheckBox*>(button) != nullptr) {
            needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                     + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button) + textWidth;
        } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
            needed = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button)
                     + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button) + textWidth;
        }
        if (needed > button->width() || metrics.height() > button->height()) {
            return QStringLiteral("caption needs %1 wide, has %2").arg(needed).arg(button->width());
        }
        return {};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        // The title stays on one line; with the 8 added, a title of 93 pixels needs 101 and is
        // reported for a box 100 wide.
        const int needed = metrics.horizontalAdvance(withoutMnemonic(box->title())) + 8;
        if (needed > box->width()) {
            return QStringLiteral("title needs %1 wide, has %2").arg(needed).arg(box->width());
        }
    }
    // Controls without a caption of their own, such as text boxes and sliders, also end here and
    // count as fitting.
    return {};
}

// Frame lines may cross: a block divided into halves is drawn that way.
bool isLine(const QWidget* widget)
{
    const auto* frame = qobject_cast<const QFrame*>(widget);
    return frame != nullptr && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

bool isAncestor(const QWidget* maybeAncestor, const QWidget* widget)
{
    // Starts at the parent, so a widget is not its own ancestor. The overlap check relies on this
    // to let a frame hold controls at any depth.
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up == maybeAncestor) {
            return true;
        }
    }
    return false;
}

// Narrower than isControl: labels, frames and push buttons are left out. inputNameProblems adds
// the push buttons itself.
bool isInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr
           || qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr
           || qobject_cast<const QAbstractSlider*>(widget) != nullptr
           || qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
}

} // namespace

QStringList layoutProblems(const QWidget* window)
{
    QStringList problems;
    std::vector<std::pair<const QWidget*, QRect>> controls;
    const QRect inside = window->rect();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would show once the window does, so a window that
        // is not on screen can be checked too.
        if (!widget->isVisibleTo(window) || insideComposite(widget, window) || !isControl(widget)) {
            continue;
        }
        // A widget's position is relative to its parent, so it is mapped to the window: a box at
        // 10,5 in a frame at 100,50 lies at 110,55.
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        // Touching the edge is allowed: in a window 200 wide, a control at x 150 may be 50 wide,
        // but not 51.
        if (!inside.contains(area)) {
            problems << QStringLiteral("%1 at %2,%3 %4x%5 leaves the window")
                            .arg(describe(widget)).arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        }
        if (const QString caption = captionProblem(widget); !caption.isEmpty()) {
            problems << QStringLiteral("%1: %2").arg(describe(widget), caption);
        }
        // Kept even when a problem was found above, so that the control still takes part in the
        // overlap check.
        controls.emplace_back(widget, area);
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Starting after i compares each pair once and no control with itself: three controls give
        // 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [a, areaA] = controls[i];
            const auto& [b, areaB] = controls[j];
            if (isAncestor(a, b) || isAncestor(b, a) || (isLine(a) && isLine(b))) {
                continue;
            }
            // Neighbours that only touch do not intersect: a control at x 10 with width 50 ends at
            // pixel 59, so the next may start at 60.
            if (areaA.intersects(areaB)) {
                problems << QStringLiteral("%1 overlaps %2").arg(describe(a), describe(b));
            }
        }
    }
    return problems;
}

QStringList unnamedInputs(const QWidget* window)
{
    QStringList unnamed;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!isInput(widget) || insideComposite(widget, window) || !widget->isVisibleTo(window)) {
            continue;
        }
        // Buttons are named by their own caption.
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // For a text box only the name set on the widget counts, not one that the accessibility
        // interface could derive from a buddy label.
        const bool named = !widget->accessibleName().isEmpty() || (button != nullptr && !button->text().isEmpty());
        if (!named) {
            unnamed << describe(widget);
        }
    }
    return unnamed;
}

QStringList inputNameProblems(const QWidget* window)
{
    QStringList problems = unnamedInputs(window);
    // Maps each name to the first control that bears it. When three controls share a name, the
    // second and the third are both reported against the first.
    QMap<QString, QString> controlOfName;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const bool control = isInput(widget) || qobject_cast<const QPushButton*>(widget) != nullptr;
        if (!control || insideComposite(widget, window) || !widget->isVisibleTo(window)) {
            continue;
        }
        // Asks the interface that a screen reader uses, because it also gives names derived from a
        // caption. A widget without an interface is treated as having no name.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        const QString name = spoken != nullptr ? spoken->text(QAccessible::Name) : QString();
        if (name.isEmpty()) {
            continue; // reported as unnamed, or a button without a caption
        }
        // Written out so that a message shows a control character too.
        QString shown;
        for (const QChar c : name) {
            // The code is padded to two hexadecimal digits, so a line feed is shown as \x0a.
            shown += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                          : QString(c);
        }
        // The two differ only when a character was written out, so the comparison itself finds the
        // control characters.
        if (shown != name) {
            problems << QStringLiteral("%1: control character in its name \"%2\"").arg(describe(widget), shown);
        }
        if (controlOfName.contains(name)) {
            problems << QStringLiteral("%1 and %2 are both named \"%3\"").arg(controlOfName.value(name),
                                                                              describe(widget), shown);
        } else {
            controlOfName.insert(name, describe(widget));
        }
    }
    return problems;
}
