#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Tells when the slot files of a folder have changed from outside: a second
// copy of the program saved or deleted a character, or the user put back a
// backup. It watches the folder, for files that come and go, and the slot
// files in it, for a file written over in place; a burst of changes, such as
// one copy of a whole backup, is told once, a moment after it has settled.
// It only looks: nothing in the folder is ever written.
class SlotFolderWatch final : public QObject
{
    Q_OBJECT
public:
    SlotFolderWatch(const QString& folder, QObject* parent);

signals:
    void slotsChanged();

private:
    void watchSlotFiles();
    void settled();

    QString folder;
    QFileSystemWatcher* watcher = nullptr;
    QTimer* settle = nullptr;
};
