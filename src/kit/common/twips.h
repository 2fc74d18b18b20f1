#pragma once

#include <QRect>

class QWidget;

// The windows' geometry is given in twips, 1440 to the inch. Converting
// through the screen's logical resolution keeps every window's proportions
// at any DPI; at 96 DPI a pixel is 15 twips.
int twipsToPixels(int twips);

QRect twipsRect(int left, int top, int width, int height);

// Places a control at a position and size given in twips within its parent.
void placeTwips(QWidget* widget, int left, int top, int width, int height);

// Gives a window the fixed client area of the given twips.
void fixClientSizeTwips(QWidget* window, int width, int height);
