#pragma once

#include <QString>

// A file that the user deletes goes to the desktop's trash, as a file manager
// would put it there, so that a mistaken deletion can be undone from there.
// On Linux and the like that is the freedesktop.org trash: the home trash
// "$XDG_DATA_HOME/Trash" for a file on the home's file system, otherwise the
// trash at the top of the file's own file system ("$topdir/.Trash/$uid" or
// "$topdir/.Trash-$uid"); each holds the file under "files" and, under
// "info", where it came from and when. On Windows it is the Recycle Bin
// ("Papierkorb") of the file's drive, from which Explorer restores the file
// to where it was. Elsewhere it is the system's trash as Qt reaches it.

enum class TrashOutcome {
    Trashed, // the file is in the trash
    NoTrash, // the file's file system has no trash; the file is where it was
    Failed,  // it has one, and the file could not be moved there
};

// Moves the plain file at the path into the trash of its file system.
TrashOutcome moveToTrash(const QString& path);
