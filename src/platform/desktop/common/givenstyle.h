#pragma once

class QStyle;
class QWidget;

// The windows' geometry is given in twips for the measures of Qt's Fusion
// style: the size of its option and check indicators, the padding of its
// boxes and buttons, the margins of its frames. A desktop style such as
// Adwaita draws all of them larger, and at the given sizes its captions then
// run into each other and its boxes cut their texts. So a window that is
// handed to drawInGivenStyle() draws its controls in Fusion whatever style the
// desktop has chosen, while its colours and fonts stay the desktop's: a dark
// palette stays dark. Under Fusion itself nothing changes.
void drawInGivenStyle(QWidget* window);

// The one Fusion style that those windows share; it lives as long as the
// application and is owned by it.
QStyle* givenStyle();
