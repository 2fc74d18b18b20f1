/*
 * Builds a private desktop session in a temporary folder. The constructor makes the folders,
 * assembles the environment in variables, then starts a dbus-daemon and adds the address it
 * prints. The methods that start helper programs hand them that same set, so a variable set later
 * reaches only the programs started after it. The first thing that goes wrong stays in error, and
 * the constructor leaves early when the bus does not come up, so check failure() before using the
 * session.
 */
#include "accessibilitydesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/prctl.h>

namespace {

constexpr int startTimeout = 60000; // ms; the suites start side by side under the sanitizers

// With a path, one file inside the compiled locale decides, and the system's own locales are not
// asked. Without one, a whole line of "locale -a" must match, in any case; if that command cannot
// run, its output is empty and the answer is false.
bool hasGermanLocale(const QString& localePath)
{
    if (!localePath.isEmpty()) {
        return QFileInfo::exists(localePath + QStringLiteral("/de_DE.UTF-8/LC_CTYPE"));
    }
    QProcess locales;
    locales.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    locales.waitForFinished();
    return QString::fromLocal8Bit(locales.readAllStandardOutput())
        .split(QLatin1Char('\n'))
        .contains(QStringLiteral("de_DE.utf8"), Qt::CaseInsensitive);
}

} // namespace

AccessibilityDesktop::AccessibilityDesktop()
{
    if (qEnvironmentVariableIsSet("OSTREL_LISTEN_KEEP")) {
        scratch.setAutoRemove(false);
        qInfo("accessibility desktop in %s", qPrintable(scratch.path()));
    }
    for (const char* name : {"home", "run", "config", "cache", "data"}) {
        QDir().mkpath(folder(QLatin1String(name)));
    }
    // The XDG rules want the runtime folder open to its owner alone, and programs may refuse or
    // complain about one that others can enter.
    QFile::setPermissions(folder(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    variables = QProcessEnvironment::systemEnvironment();
    // Inherited, these would lead programs to the buses and the speech server of the user's
    // session, or choose their Qt platform for them.
    for (const char* name : {"QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS"}) {
        variables.remove(QLatin1String(name));
    }
    setVariable(QStringLiteral("HOME"), folder(QStringLiteral("home")));
    setVariable(QStringLiteral("XDG_RUNTIME_DIR"), folder(QStringLiteral("run")));
    setVariable(QStringLiteral("XDG_CONFIG_HOME"), folder(QStringLiteral("config")));
    setVariable(QStringLiteral("XDG_CACHE_HOME"), folder(QStringLiteral("cache")));
    setVariable(QStringLiteral("XDG_DATA_HOME"), folder(QStringLiteral("data")));
    // GSettings then keeps its values in each process's memory, so nothing is read from or written
    // to the user's settings store.
    setVariable(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    // The session bus, with the services of the system's own session: the
    // accessibility bus starts when first asked for.
    bus = std::make_unique<QProcess>();
    bus->setProcessEnvironment(variables);
    // Runs in the child before dbus-daemon takes over: the kernel sends it SIGTERM when its parent
    // dies, so a test that crashes before the destructor leaves no bus behind.
    bus->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    bus->start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:dir=") + folder(QStringLiteral("run"))});
    if (!bus->waitForStarted(startTimeout)) {
        fail(QStringLiteral("dbus-daemon does not start: %1").arg(bus->errorString()));
        return;
    }
    // The address comes on standard output and may arrive in pieces, so this waits for a whole
    // line, in steps of 100 ms up to the deadline.
    QDeadlineTimer deadline(startTimeout);
    while (!bus->canReadLine() && !deadline.hasExpired()) {
        bus->waitForReadyRead(100);
    }
    const QString address = QString::fromLocal8Bit(bus->readLine()).trimmed();
    if (address.isEmpty()) {
        fail(QStringLiteral("the session bus gives no address"));
        return;
    }
    setVariable(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
}

AccessibilityDesktop::~AccessibilityDesktop()
{
    if (bus != nullptr && bus->state() != QProcess::NotRunning) {
        // The accessibility bus and its registry end with the session bus.
        bus->terminate();
        if (!bus->waitForFinished(5000)) {
            bus->kill();
            bus->waitForFinished(5000);
        }
    }
}

bool AccessibilityDesktop::fail(const QString& why)
{
    // Later failures often follow from the first, so only the first is kept. The constant false
    // lets callers write "return fail(...)".
    if (error.isEmpty()) {
        error = why;
    }
    return false;
}

void AccessibilityDesktop::setVariable(const QString& name, const QString& value)
{
    variables.insert(name, value);
}

QString AccessibilityDesktop::folder(const QString& name) const
{
    return scratch.filePath(name);
}

bool AccessibilityDesktop::useGermanLocale()
{
    const QString localePath = qEnvironmentVariable("OSTREL_LOCALE_PATH");
    if (!hasGermanLocale(localePath)) {
        return fail(QStringLiteral("no German locale de_DE.UTF-8; ./dev listen generates one into build/locale"));
    }
    // LC_ALL overrides any other LC_ variable taken over from the user's environment, and LANGUAGE
    // puts German first for gettext's translations.
    setVariable(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    setVariable(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    setVariable(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    // glibc looks for compiled locales in LOCPATH; it is left alone when the system has the locale
    // itself.
    if (!localePath.isEmpty()) {
        setVariable(QStringLiteral("LOCPATH"), localePath);
    }
    return true;
}

bool AccessibilityDesktop::announceScreenReader()
{
    QProcess send;
    send.setProcessEnvironment(variables);
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:ScreenReaderEnabled"),
                QStringLiteral("variant:boolean:true")});
    // With --print-reply dbus-send waits for the answer, so its exit code tells whether the
    // property was really set.
    if (!send.waitForFinished(startTimeout) || send.exitCode() != 0) {
        return fail(QStringLiteral("the accessibility bus does not take the screen reader: %1")
                        .arg(QString::fromLocal8Bit(send.readAllStandardError())));
    }
    return true;
}

void AccessibilityDesktop::enterThisProcess() const
{
    for (const QString& name : variables.keys()) {
        qputenv(name.toLocal8Bit().constData(), variables.value(name).toLocal8Bit());
    }
}

QString AccessibilityDesktop::accessibilityBusAddress() const
{
    QProcess query;
    query.setProcessEnvironment(variables);
    query.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                 QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                 QStringLiteral("org.a11y.Bus.GetAddress")});
    // A failed or unanswered call prints nothing on standard output, so the caller gets an empty
    // string. The literal form indents the address, hence the trimming.
    query.waitForFinished(startTimeout);
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}
