#pragma once

// What a screen reader is told, and in which order. Qt tells it every change
// of every text box as it happens: a box that takes the keyboard by Tab
// selects its text before Qt says that it has the focus, and a box that is
// left gives up its selection. Orca takes the first for the focus and then
// drops the real focus, so the box is heard without its name, and speaks the
// second as "Text ist nicht mehr ausgewählt." on every step out of a box.
// Once installed, the caret and the selection of a box are told only while
// the screen reader knows the box to have the keyboard; the box's selection
// at that moment is read with the focus itself.
void shapeAccessibleEvents();
