#pragma once

// The main action of a window, as the screenshots render it and the looks
// suite checks it: the same situation at the table for both.

class frmGrenades;
class frmShot;
class frmWurf;

// An aimed shot at 25 m on a target showing half its body, through
// infrared sight, in poor light, braced; then "Berechnen".
void computeAShot(frmShot& window);

// Half a kilo thrown by ST 11 with throwing skill 12 on the typed dice 2, 3
// and 4, a hit; then "Berechnen".
void throwAGrenade(frmGrenades& window, frmWurf& dice);
