#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// An icon drawn from square pictures, each read from its file (the pattern
// with %1 for the side in pixels) only when a picture of about its size is
// first asked for. The window system asks for every size that an icon
// offers, so only the offered sides are listed; the larger ones still serve
// a request for a large picture.
QIcon lazyIcon(const QString& pathPattern, const QList<int>& offeredSides, const QList<int>& largerSides);

// The program's own icon, shared by the main window and every task window.
QIcon programIcon();
