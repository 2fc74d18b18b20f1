#pragma once

#include "throw/frmGrenades.h"
#include "throw/scattermark.h"

#include <QColor>

// How many marks of the grenade window's scatter display are red: none
// before a throw, one after it.
inline int redMarks(const frmGrenades& window)
{
    const QColor red(255, 0, 0);
    int count = window.lblTreffer->colour() == red ? 1 : 0;
    for (std::size_t k = 1; k < window.lblPfeil.size(); ++k) {
        count += window.lblPfeil[k]->colour() == red ? 1 : 0;
    }
    return count;
}
