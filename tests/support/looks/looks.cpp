/*
 * Applies one row of looks.rows to the running process. The row's settings go into the environment
 * first; the platform theme then in force decides whether a private qt6ct configuration or an X
 * server for GTK is added. LookSetup owns both, so it must outlive the application that uses them,
 * while the environment variables stay set after it is gone.
 */
#include "looks.h"

#ifdef OSTREL_HAVE_REAL_DISPLAY
#include "realdisplay.h"
#else
// Without the libxcb headers no X server is started: a look holds none.
class RealDisplay final
{};
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// A dark palette of qt6ct's own format, in the order of QPalette's roles:
// WindowText, Button, Light, Midlight, Dark, Mid, Text, BrightText,
// ButtonText, Base, Window, Shadow, Highlight, HighlightedText, Link,
// LinkVisited, AlternateBase, NoRole, ToolTipBase, ToolTipText,
// PlaceholderText.
constexpr const char* darkScheme =
    "[ColorScheme]\n"
    "active_colors=#ffe6e6e6, #ff3c3f41, #ff5a5d60, #ff4b4e50, #ff1e2022, #ff2d2f31, #ffe6e6e6, #ffffffff, "
    "#ffe6e6e6, #ff1b1d1e, #ff2b2d2f, #ff000000, #ff3574b5, #ffffffff, #ff80b4ff, #ffc39bff, #ff24272a, "
    "#ff000000, #ff3c3f41, #ffe6e6e6, #80e6e6e6\n"
    "inactive_colors=#ffe6e6e6, #ff3c3f41, #ff5a5d60, #ff4b4e50, #ff1e2022, #ff2d2f31, #ffe6e6e6, #ffffffff, "
    "#ffe6e6e6, #ff1b1d1e, #ff2b2d2f, #ff000000, #ff3574b5, #ffffffff, #ff80b4ff, #ffc39bff, #ff24272a, "
    "#ff000000, #ff3c3f41, #ffe6e6e6, #80e6e6e6\n"
    "disabled_colors=#ff8c8c8c, #ff3c3f41, #ff5a5d60, #ff4b4e50, #ff1e2022, #ff2d2f31, #ff8c8c8c, #ffffffff, "
    "#ff8c8c8c, #ff2b2d2f, #ff2b2d2f, #ff000000, #ff4f5254, #ff8c8c8c, #ff80b4ff, #ffc39bff, #ff24272a, "
    "#ff000000, #ff3c3f41, #ffe6e6e6, #808c8c8c\n";

// A short write counts as a failure too. The file is closed on return, so a later reader finds the
// whole text.
bool write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

// A row such as "dark | A=1 B=2" gives the name "dark" and two settings; spaces separate settings,
// so no value can hold one. If the resource cannot be opened the list is empty, and LookSetup then
// knows no name.
QList<Look> allLooks()
{
    QList<Look> looks;
    QFile rows(QStringLiteral(":/looks.rows"));
    if (!rows.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return looks;
    }
    for (const QString& line : QString::fromUtf8(rows.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('|'));
        // value() yields an empty string for a field that is not there, so a row without a bar is
        // a look with no settings.
        looks.append({fields.value(0).trimmed(), fields.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
    return looks;
}

LookSetup::LookSetup(const QString& name)
{
    const QList<Look> looks = allLooks();
    const auto look = std::find_if(looks.begin(), looks.end(), [&name](const Look& l) { return l.name == name; });
    if (look == looks.end()) {
        error = QStringLiteral("no look is called \"%1\"").arg(name);
        return;
    }
    for (const QString& setting : look->environment) {
        // Only the first equals sign divides, so "A=b=c" sets A to "b=c".
        const qsizetype equals = setting.indexOf(QLatin1Char('='));
        qputenv(setting.left(equals).toLocal8Bit().constData(), setting.mid(equals + 1).toLocal8Bit());
    }
    // Read back from the environment rather than from the row, so a theme that was set before this
    // process began counts as well.
    const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME");
    if (theme == "qt6ct") {
        // Nothing of the user's own qt6ct settings may come in.
        configuration = std::make_unique<QTemporaryDir>();
        const QDir folder(configuration->path());
        folder.mkpath(QStringLiteral("qt6ct/colors"));
        const QString scheme = folder.filePath(QStringLiteral("qt6ct/colors/dark.conf"));
        const QByteArray settings = "[Appearance]\ncustom_palette=true\nstyle=Fusion\ncolor_scheme_path="
                                    + scheme.toUtf8() + "\n";
        if (!write(scheme, darkScheme) || !write(folder.filePath(QStringLiteral("qt6ct/qt6ct.conf")), settings)) {
            error = QStringLiteral("cannot write the qt6ct configuration");
            return;
        }
        // Set only once both files are written. qt6ct looks for its folder below this path.
        qputenv("XDG_CONFIG_HOME", configuration->path().toLocal8Bit());
    } else if (theme == "gtk3") {
        // GTK opens a display of its own even where the program draws offscreen.
#ifdef OSTREL_HAVE_REAL_DISPLAY
        display = std::make_unique<RealDisplay>(QSize(1280, 1024));
        error = display->failure();
#else
        error = QStringLiteral("built without the libxcb headers, so without an X server for GTK");
#endif
    }
}

// Defaulted here and not in the header, because the unique_ptr members need the complete types to
// delete them.
LookSetup::~LookSetup() = default;
