#pragma once

// Resident memory, measured in fresh processes so that none inherits
// another's heap: the program with its four task windows open against the
// floor with their four plain twins, and the program before and after a
// thousand more openings of every window.

#include <QString>

// The child's side: "program" or "floor CENSUS_FILE" prints its resident KiB
// with the four windows open; "cycles" prints the KiB before and after.
int runMemoryProbe(const QString& which, const QString& censusFile);

// The resident memory of this process in KiB, or -1 where it cannot be read.
long residentKiB();
