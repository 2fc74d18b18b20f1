#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Checks a window from its pixels, as the game master sees it drawn: every
// text in it (the captions of labels, buttons, options, check boxes and
// frames, the texts of boxes and list entries, the menu bar) reads at 4.5:1
// or better against the background right behind it, shows all of its ink
// (nothing of it cut off by its control, its frame or a neighbour), and
// shares no pixel with another text and none with another control.
//
// It finds each text by drawing its control once with the text and once
// without, so it relies on nothing that the program or the style says about
// where a text lies; the ink that a text needs comes from drawing it whole
// in its own font and colours. It looks at the window active, as the game
// master works in it, with the cursor and the selection taken out of its
// boxes, so that neither counts as text. A sub-window's title bar is the
// toolkit's frame, not the window's, and is left out.
//
// isDrawing names the controls whose text only names a picture that they
// paint instead (the scatter marks): they are left out too.
QStringList textLookProblems(QWidget* window, const std::function<bool(const QWidget*)>& isDrawing = {});

// The contrast of two colours by the WCAG formula, 1 to 21.
double contrastRatio(unsigned int rgb1, unsigned int rgb2);
