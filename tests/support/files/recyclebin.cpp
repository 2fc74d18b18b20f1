#include "recyclebin.h"

#include "characters.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString wineHomeFolder()
{
    // Wine names the Unix home in WINEHOMEDIR, as "\??\Z:\root"; drive Z:
    // is the Unix root, so a path there is the Unix one after "Z:".
    const QString home = qEnvironmentVariable("WINEHOMEDIR");
    return home.startsWith(QStringLiteral("\\??\\Z:")) ? QDir::fromNativeSeparators(home.mid(4)) : QString();
}

bool underWine()
{
    return !wineHomeFolder().isEmpty();
}

std::optional<BinEntry> wineBinEntry(const QString& originalPath)
{
    const QString home = wineHomeFolder();
    if (home.isEmpty()) {
        return std::nullopt;
    }
    // The trash of the data folder, which Wine takes from XDG_DATA_HOME or the home.
    QStringList trashes{home + QStringLiteral("/.local/share/Trash")};
    for (const char* variable : {"WINE_HOST_XDG_DATA_HOME", "XDG_DATA_HOME"}) {
        if (const QString data = qEnvironmentVariable(variable); data.startsWith(u'/')) {
            trashes.append(QStringLiteral("Z:") + data + QStringLiteral("/Trash"));
        }
    }
    for (QString& trash : trashes) {
        trash = QFileInfo(trash).canonicalFilePath(); // one trash may have two names
    }
    trashes.removeAll(QString());
    trashes.removeDuplicates();

    // "char3.dat", or "char3.dat-" and eight digits when an earlier one has that name.
    const QString original = QDir::fromNativeSeparators(QFileInfo(originalPath).absoluteFilePath());
    const QByteArray from = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original.mid(2), "/") + "\nDeletionDate=";
    std::optional<BinEntry> found;
    for (const QString& trash : trashes) {
        const QDir info(trash + QStringLiteral("/info"));
        for (const QFileInfo& note : info.entryInfoList({QFileInfo(original).fileName() + QStringLiteral("*.trashinfo")},
                                                        QDir::Files)) {
            if (contents(note.filePath()).startsWith(from)) {
                if (found) {
                    return std::nullopt;
                }
                found = BinEntry{trash + QStringLiteral("/files/") + note.completeBaseName(), note.filePath()};
            }
        }
    }
    return found;
}
