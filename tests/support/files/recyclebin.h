#pragma once

// Where a deleted file lies in the Recycle Bin under Wine, which keeps the
// bin as the freedesktop.org trash of the Unix side's user: the file under
// "files" and, under "info", a note with the Unix path it came from, which
// the bin's restore reads.

#include <QString>

#include <optional>

struct BinEntry
{
    QString file; // the file in the bin
    QString note; // its note
};

// Whether the process runs under Wine, where the bin's folder is known.
bool underWine();

// The entry whose note names the file of the path (one on drive Z:, the
// Unix root), as the bin holds it; none when there is none or more than one.
std::optional<BinEntry> wineBinEntry(const QString& originalPath);

// A folder path on drive Z: inside the Unix side's home, for files whose
// Unix path a test must know; empty when not under Wine.
QString wineHomeFolder();
