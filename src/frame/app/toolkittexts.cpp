/*
 * Installs the first German Qt catalogue that loads from a list of folders, replacing the
 * translator of an earlier call.
 */
#include "app/toolkittexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

const QString& catalogueName()
{
    static const QString name = QStringLiteral("qtbase_de.qm");
    return name;
}

} // namespace

QStringList toolkitTranslationFolders()
{
    return {QCoreApplication::applicationDirPath(), QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString loadToolkitTranslations(const QStringList& folders)
{
    // The application owns the translator; QPointer turns null once it is deleted, so a later call
    // does not touch a dead object.
    static QPointer<QTranslator> installed;
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    for (const QString& folder : folders) {
        QString path = QDir(folder).filePath(catalogueName());
        // An empty folder name would make QDir look in the current directory.
        if (folder.isEmpty() || !QFileInfo::exists(path)) {
            continue;
        }
        auto* translator = new QTranslator(QCoreApplication::instance());
        // A file that exists but does not load falls through to the next folder.
        if (translator->load(path) && QCoreApplication::installTranslator(translator)) {
            installed = translator;
            return path;
        }
        delete translator;
    }
    return {};
}
