#pragma once

// Resident memory is measured in fresh processes, one for the bare window
// and one for the program with all four task windows open, so that neither
// inherits the other's heap.
struct MemoryFigure
{
    bool measured = false;
    double baselineMiB = 0;
    double subjectMiB = 0;
    double extraMiB = 0;
};

// Runs this program twice with --memory-probe and compares.
MemoryFigure MeasureMemory(const char* self);

// Resident memory before and after opening and closing every task window a
// thousand times, in a fresh process: the difference should stay near zero.
MemoryFigure MeasureWindowCycles(const char* self);

// The child's side: builds "baseline" or "ostrel" and prints its resident
// KiB, or for "cycles" prints the KiB before and after the cycles.
int RunMemoryProbe(int argc, char* argv[], const char* which);

// The resident memory of this process in KiB, or -1 where it cannot be read.
long ResidentKiB();
