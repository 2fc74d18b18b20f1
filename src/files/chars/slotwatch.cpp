#include "chars/slotwatch.h"

#include "chars/slotfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {

// Long enough for a copy of ten small files to end, short enough that the
// menu seems to follow at once.
constexpr int settleMilliseconds = 150;

// Whether this process may read the file now, as the watch asks it: by
// opening it, under the user the process acts as.
bool canOpen(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

SlotFolderWatch::SlotFolderWatch(const QString& slotFolder, QObject* parent)
    : QObject(parent)
    , folder(slotFolder)
    , watcher(new QFileSystemWatcher(this))
    , settle(new QTimer(this))
{
    settle->setSingleShot(true);
    settle->setInterval(settleMilliseconds);
    connect(settle, &QTimer::timeout, this, &SlotFolderWatch::settled);
    connect(watcher, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
    connect(watcher, &QFileSystemWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
    if (QFileInfo(folder).isDir()) {
        watcher->addPath(folder);
    }
    watchSlotFiles();
}

void SlotFolderWatch::watchSlotFiles()
{
    // A file that went took its watch with it; one that came needs a new one.
    const QStringList watched = watcher->files();
    QStringList added;
    for (int slot = 0; slot < slotCount; ++slot) {
        const QString path = SlotPath(folder, slot);
        // A file that cannot be read cannot be watched either; asking would
        // only bring a warning at every change. The folder's watch still
        // sees it come and go.
        if (!watched.contains(path) && isPlainFile(path) && canOpen(path)) {
            added.append(path);
        }
    }
    if (!added.isEmpty()) {
        watcher->addPaths(added);
    }
}

void SlotFolderWatch::settled()
{
    watchSlotFiles();
    emit slotsChanged();
}
