#pragma once

#include <QRect>

#include <array>
#include <stdexcept>
#include <string_view>

class QWidget;

// A control's place within its parent in twips, as the windows' place tables
// give it: left, top, width and height.
struct TwipsPlace
{
    int left, top, width, height;
};

// A control's place under the name that finds it: its object name, or a
// frame's title.
struct NamedPlace
{
    const char* name;
    TwipsPlace place;
};

constexpr std::string_view placeKey(const NamedPlace& row)
{
    return row.name;
}

// The row of a place table that its key names (placeKey: a name, or a
// label's text); a key that the table lacks does not compile where the key is
// known at compile time, and throws where it is not.
template <class Row, std::size_t size>
constexpr const Row& rowNamed(const std::array<Row, size>& table, std::string_view key)
{
    for (const Row& row : table) {
        if (placeKey(row) == key) {
            return row;
        }
    }
    throw std::out_of_range("no place of that name");
}

// The windows' geometry is given in twips, 1440 to the inch. Converting
// through the screen's logical resolution keeps every window's proportions
// at any DPI; at 96 DPI a pixel is 15 twips.
int twipsToPixels(int twips);

QRect twipsRect(int left, int top, int width, int height);
QRect twipsRect(const TwipsPlace& place);

// Places a control at a position and size given in twips within its parent.
void placeTwips(QWidget* widget, int left, int top, int width, int height);
void placeTwips(QWidget* widget, const TwipsPlace& place);

// Gives a window the fixed client area of the given twips.
void fixClientSizeTwips(QWidget* window, int width, int height);
