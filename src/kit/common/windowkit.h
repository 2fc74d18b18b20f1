#pragma once

#include "common/twips.h"

#include <QFont>
#include <QPalette>
#include <QString>

#include <ranges>
#include <string_view>
#include <vector>

class QColor;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// The pieces every window is built from: placed boxes and frames, headings,
// sunken lines, the large result type and the tab chain. Geometry is in
// twips, as everywhere (twips.h); texts are passed as they are shown.

// A label in the bold type that the windows use for their headings.
QLabel* boldLabel(const QString& text, QWidget* parent);

// A label as a window's place table gives it: its text, its place in twips,
// its weight (bold for a heading or a caption) and how it is aligned across
// its width; down its height it is always centred.
struct PlacedLabel
{
    const char* text; // UTF-8
    TwipsPlace place;
    QFont::Weight weight = QFont::Normal;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A label's row is found by its text.
constexpr std::string_view placeKey(const PlacedLabel& label)
{
    return label.text;
}

// The label of the row, placed within its parent.
QLabel* placedLabel(const PlacedLabel& label, QWidget* parent);

// The same, for a text that is made at run time.
QLabel* placedLabel(const QString& text, QWidget* parent, const TwipsPlace& place,
                    QFont::Weight weight = QFont::Normal, Qt::Alignment alignment = Qt::AlignLeft);

// A text box with its object name, placed in twips within its parent.
QLineEdit* placedBox(const char* name, QWidget* parent, const TwipsPlace& place, Qt::Alignment alignment);

// A frame with its title, placed in twips within its parent.
QGroupBox* placedFrame(const QString& title, QWidget* parent, const TwipsPlace& place);

// Sets the frame's title in bold while the controls in it keep the normal
// weight, which they would otherwise take from the frame. Call it once the
// controls are in the frame; a control with a font of its own keeps it.
void setTitleBold(QGroupBox* frame);

// A sunken line, as the windows divide their parts with.
QFrame* sunkenLine(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);

// The 18-point type in which a window shows its main result.
void setLargeResultFont(QWidget* result, QFont::Weight weight = QFont::Normal);

// Gives the widget a background of its own, in the role that it fills (Window
// for a window, Base for a box), and with it a text colour that reads on it,
// in the role that its text is drawn in: black, for the light greys and the pink that the windows are given, which
// the light text of a dark desktop palette leaves unreadable. Greyed-out text
// is the background at half its brightness.
void giveBackground(QWidget* widget, QPalette::ColorRole background, const QColor& colour);

// Tab and Backtab move through the widgets in the order given.
void setTabChain(const std::vector<QWidget*>& order);

namespace windowkit_detail {

inline void appendTo(std::vector<QWidget*>& order, QWidget* widget)
{
    order.push_back(widget);
}

template <std::ranges::range Widgets>
void appendTo(std::vector<QWidget*>& order, const Widgets& widgets)
{
    order.insert(order.end(), std::ranges::begin(widgets), std::ranges::end(widgets));
}

} // namespace windowkit_detail

// The same, with single widgets and control arrays given in their place in
// the chain: setTabChain(txtName, optBelastung, cmdOK).
template <class... Parts>
void setTabChain(const Parts&... parts)
{
    std::vector<QWidget*> order;
    (windowkit_detail::appendTo(order, parts), ...);
    setTabChain(order);
}
