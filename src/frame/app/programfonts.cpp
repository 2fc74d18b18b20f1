/*
 * Registers the .ttf files of one folder with Qt's font database, in name order, and collects
 * their family names.
 */
#include "app/programfonts.h"

#include <QDir>
#include <QFontDatabase>

QString programFontFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("fonts"));
}

QStringList loadProgramFonts(const QString& programFolder)
{
    QStringList families;
    const QDir folder(programFontFolder(programFolder));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        // A file that Qt cannot load gives the id -1, which has no families, so it adds nothing.
        const int id = QFontDatabase::addApplicationFont(folder.filePath(name));
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family)) {
                families.append(family);
            }
        }
    }
    return families;
}
