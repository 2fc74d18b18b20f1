#pragma once

// Ten slot files, char0.dat to char9.dat in the program's folder, keep one
// character each. The bytes of a slot file are the codec's (slotcodec.h);
// the slots of a folder, their listing, reading and deleting are the
// folder's (slotfolder.h); a save into the lowest free slot, which never
// leaves a half-written file, is slotsave.h.

#include "chars/slotcodec.h"
#include "chars/slotfolder.h"
#include "chars/slotsave.h"
