#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class RealDisplay;

// The desktops that the windows are checked and rendered on, as the rows of
// looks.rows give them: a style, a platform theme with its palette, a scale.
struct Look
{
    QString name;
    QStringList environment; // NAME=value, as the desktop sets them
};

QList<Look> allLooks();

// Sets up the look for this process before its QApplication is created: the
// environment of the look, and what the look needs besides (a qt6ct
// configuration, an X server for GTK). Everything it starts ends with it.
class LookSetup final
{
public:
    explicit LookSetup(const QString& name);
    ~LookSetup();

    LookSetup(const LookSetup&) = delete;
    LookSetup& operator=(const LookSetup&) = delete;

    // Empty when the look is set up; otherwise what went wrong.
    QString failure() const { return error; }

private:
    QString error;
    std::unique_ptr<QTemporaryDir> configuration;
    std::unique_ptr<RealDisplay> display;
};
