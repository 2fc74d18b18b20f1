/*
 * Converts lengths in twips to pixels at the primary screen's logical resolution and applies them
 * to widgets. The placing functions lead to one rounding, in twipsToPixels().
 */
#include "common/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, 96 DPI is assumed.
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Converting both edges, rather than the size, keeps neighbours that
    // touch in twips touching in pixels.
    const int x = twipsToPixels(left);
    const int y = twipsToPixels(top);
    // At 96 DPI, left 100 and width 100 give x = 7 and a right edge of 13, so the width is 6; a
    // neighbour at 200 starts at 13.
    return {x, y, twipsToPixels(left + width) - x, twipsToPixels(top + height) - y};
}

QRect twipsRect(const TwipsPlace& place)
{
    return twipsRect(place.left, place.top, place.width, place.height);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void placeTwips(QWidget* widget, const TwipsPlace& place)
{
    widget->setGeometry(twipsRect(place));
}

void fixClientSizeTwips(QWidget* window, int width, int height)
{
    window->setFixedSize(twipsToPixels(width), twipsToPixels(height));
}
