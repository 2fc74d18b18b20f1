#include "gnomedesktop.h"

#include "processes.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr int startTimeout = 60000; // ms; the shell starts slowly when the suites run side by side

const QString extension = QStringLiteral("ostrel-suite@ostrel");

QRect rectOf(const QJsonValue& value)
{
    const QJsonArray r = value.toArray();
    return {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
}

} // namespace

bool GnomeDesktop::installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gnome-shell")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty();
}

GnomeDesktop::GnomeDesktop(QSize size)
    : DesktopSession(size)
{
    if (!error.isEmpty() || !makeRuntimeFolder("gnome")) {
        return;
    }
    // The extension opens the shell's Eval method to the suite, gives the
    // seat a pointer and a keyboard of the suite's own from the start, as a
    // game master's seat has them before the program connects, and keeps
    // the overview from opening on the start, as it does on a desktop
    // without windows; the settings enable it, in a key file instead of a
    // dconf database.
    const QString extensionFolder = QStringLiteral(".local/share/gnome-shell/extensions/") + extension;
    const bool written =
        writeOwnFile(extensionFolder + QStringLiteral("/metadata.json"),
                     QStringLiteral("{\"uuid\": \"%1\", \"name\": \"Ostrel suite\", \"description\": \"Lets the "
                                    "suite ask the shell\", \"shell-version\": [\"43\", \"44\"]}\n")
                         .arg(extension)
                         .toUtf8())
        && writeOwnFile(extensionFolder + QStringLiteral("/extension.js"),
                        "function init() {}\n"
                        "function enable() {\n"
                        "    global.context.unsafe_mode = true;\n"
                        "    const Clutter = imports.gi.Clutter;\n"
                        "    const seat = Clutter.get_default_backend().get_default_seat();\n"
                        "    global.ostrelPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);\n"
                        "    global.ostrelKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);\n"
                        "    const Main = imports.ui.main;\n"
                        "    if (Main.layoutManager._startingUp) {\n"
                        "        const had = Main.sessionMode.hasOverview;\n"
                        "        Main.sessionMode.hasOverview = false;\n"
                        "        Main.layoutManager.connect('startup-complete', () => {\n"
                        "            Main.sessionMode.hasOverview = had; });\n"
                        "    }\n"
                        "}\n"
                        "function disable() { global.context.unsafe_mode = false; }\n")
        && writeOwnFile(QStringLiteral(".config/glib-2.0/settings/keyfile"),
                        QStringLiteral("[org/gnome/shell]\nenabled-extensions=['%1']\ndisable-user-extensions=false\n"
                                       "welcome-dialog-last-shown-version='999'\n"
                                       "[org/gnome/desktop/notifications]\nshow-banners=false\n"
                                       "[org/gnome/desktop/screensaver]\nlock-enabled=false\n"
                                       "[org/gnome/desktop/session]\nidle-delay=uint32 0\n")
                            .arg(extension)
                            .toUtf8());
    if (!written) {
        fail(QStringLiteral("cannot write the shell's settings"));
        return;
    }
    // The shell wants a system bus as well as a session bus; both are its own.
    pid_t systemBus = 0;
    pid_t sessionBus = 0;
    if (!startBus(QStringLiteral("system_bus"), systemBus) || !startBus(QStringLiteral("bus"), sessionBus)) {
        return;
    }
    const QString log = QDir(folder).filePath(QStringLiteral("gnome-shell.log"));
    const pid_t shell = start(QStringLiteral("gnome-shell"),
                              {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                               QStringLiteral("--wayland-display"), QStringLiteral("wayland-0"),
                               QStringLiteral("--virtual-monitor"),
                               QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                              {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=%1/bus").arg(folder),
                               QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=unix:path=%1/system_bus").arg(folder),
                               QStringLiteral("GSETTINGS_BACKEND=keyfile"), QStringLiteral("XDG_SESSION_TYPE=wayland"),
                               QStringLiteral("XDG_CURRENT_DESKTOP=GNOME"), QStringLiteral("NO_AT_BRIDGE=1")},
                              log);
    processes.append(shell);
    // Started once the extension answers and the shell has come up with
    // its overview closed.
    QByteArray started;
    const bool ready = waitUntil(
        [&] {
            if (hasExited(shell)) {
                return true;
            }
            started = evaluate(QStringLiteral(
                "if (Main.overview.visible && !Main.overview.animationInProgress) Main.overview.hide();"
                "JSON.stringify(Main.layoutManager._startingUp || Main.overview.visible ? null :"
                "[imports.gi.GLib.getenv('DISPLAY'), imports.gi.GLib.getenv('XAUTHORITY')])"));
            return !started.isEmpty() && started != "null";
        },
        startTimeout);
    if (!ready || hasExited(shell)) {
        fail(QStringLiteral("GNOME Shell did not start: %1").arg(readLog(log)));
        return;
    }
    const QJsonArray x11 = QJsonDocument::fromJson(started).array();
    xDisplay = x11.at(0).toString();
    xAuthority = x11.at(1).toString();
    waylandSocket = QDir(folder).filePath(QStringLiteral("wayland-0"));
    if (!xDisplay.startsWith(QLatin1Char(':'))) {
        fail(QStringLiteral("GNOME Shell names no X11 display for Xwayland"));
    }
}

QByteArray GnomeDesktop::evaluate(const QString& script) const
{
    const QByteArray reply = run(QStringLiteral("dbus-send"),
                                 {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                                  QStringLiteral("--dest=org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                  QStringLiteral("org.gnome.Shell.Eval"), QStringLiteral("string:") + script},
                                 {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=%1/bus").arg(folder)});
    // "boolean true", then the value as JSON, which for a string the script
    // made with JSON.stringify is the JSON text quoted once more.
    const qsizetype lineEnd = reply.indexOf('\n');
    if (lineEnd < 0 || !reply.left(lineEnd).trimmed().endsWith("true")) {
        return {};
    }
    const QJsonArray value = QJsonDocument::fromJson("[" + reply.mid(lineEnd + 1).trimmed() + "]").array();
    return value.at(0).toString().toUtf8();
}

QRect GnomeDesktop::workArea() const
{
    return rectOf(QJsonDocument::fromJson(
                      evaluate(QStringLiteral("let a = Main.layoutManager.getWorkAreaForMonitor(0);"
                                              "JSON.stringify([a.x, a.y, a.width, a.height])")))
                      .array());
}

QList<DesktopSession::Window> GnomeDesktop::windows() const
{
    // The shell's windows in the order in which they lie on each other,
    // without the shell's own.
    const QByteArray facts = evaluate(QStringLiteral(
        "const Meta = imports.gi.Meta;"
        "const box = r => [r.x, r.y, r.width, r.height];"
        "JSON.stringify(global.get_window_actors().map(a => a.meta_window)"
        ".filter(w => w.get_window_type() !== Meta.WindowType.OVERRIDE_OTHER)"
        ".map(w => ({title: w.get_title() || '', outer: box(w.get_frame_rect()),"
        "client: box(w.frame_rect_to_client_rect(w.get_frame_rect())), focused: w.has_focus(),"
        "modal: w.get_window_type() === Meta.WindowType.MODAL_DIALOG,"
        "x11: w.get_client_type() === Meta.WindowClientType.X11, decorated: w.decorated && "
        "w.get_client_type() === Meta.WindowClientType.X11,"
        "parent: w.get_transient_for() ? (w.get_transient_for().get_title() || '') : ''})))"));
    QList<Window> all;
    const QJsonArray list = QJsonDocument::fromJson(facts).array();
    for (const QJsonValue& value : list) {
        const QJsonObject fact = value.toObject();
        Window one;
        one.title = fact.value(QLatin1String("title")).toString();
        one.outer = rectOf(fact.value(QLatin1String("outer")));
        one.client = rectOf(fact.value(QLatin1String("client")));
        one.focused = fact.value(QLatin1String("focused")).toBool();
        one.modal = fact.value(QLatin1String("modal")).toBool();
        one.x11 = fact.value(QLatin1String("x11")).toBool();
        one.decorated = fact.value(QLatin1String("decorated")).toBool();
        one.transientFor = fact.value(QLatin1String("parent")).toString();
        one.stacking = static_cast<int>(all.size());
        all.append(one);
    }
    return all;
}

bool GnomeDesktop::clickInto(const QString& title, QPoint where)
{
    const std::optional<Window> target = window(title);
    if (!target) {
        return false;
    }
    const QPoint at = target->client.topLeft() + where;
    // The suite's pointer of the shell's input. The button is held as long
    // as a user holds it, 150 ms: a program may give the keyboard on while
    // the button is down, which GNOME Shell takes as the user's own doing.
    const QByteArray done = evaluate(
        QStringLiteral("const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib;"
                       "const p = global.ostrelPointer;"
                       "p.notify_absolute_motion(GLib.get_monotonic_time(), %1, %2);"
                       "p.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);"
                       "GLib.timeout_add(GLib.PRIORITY_DEFAULT, 150, () => { p.notify_button(GLib.get_monotonic_time(),"
                       " Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED); return GLib.SOURCE_REMOVE; });"
                       "JSON.stringify(true)")
            .arg(at.x())
            .arg(at.y()));
    return done == "true";
}

bool GnomeDesktop::pressKey(Key key)
{
    // The keys' X keysyms, which the shell's keyboard takes as its values.
    const QByteArray done = evaluate(
        QStringLiteral("const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib;"
                       "const k = global.ostrelKeyboard;"
                       "k.notify_keyval(GLib.get_monotonic_time(), %1, Clutter.KeyState.PRESSED);"
                       "GLib.timeout_add(GLib.PRIORITY_DEFAULT, 50, () => { k.notify_keyval(GLib.get_monotonic_time(),"
                       " %1, Clutter.KeyState.RELEASED); return GLib.SOURCE_REMOVE; });"
                       "JSON.stringify(true)")
            .arg(key == Key::Return ? 0xff0d : 0xff1b));
    return done == "true";
}

bool GnomeDesktop::shoot(const QString& pngPath)
{
    // The shell writes the file, as the desktop's user, into the runtime
    // folder, and tells in a global of its own when it has done.
    const QString own = nextShotFile();
    const QByteArray started = evaluate(
        QStringLiteral("const Shell = imports.gi.Shell; const Gio = imports.gi.Gio;"
                       "global.ostrelShot = 'busy';"
                       "const stream = Gio.File.new_for_path('%1').replace(null, false, Gio.FileCreateFlags.NONE, null);"
                       "new Shell.Screenshot().screenshot(false, stream, (shooter, result) => {"
                       " try { shooter.screenshot_finish(result); stream.close(null); global.ostrelShot = 'done'; }"
                       " catch (e) { global.ostrelShot = String(e); } });"
                       "JSON.stringify(true)")
            .arg(own));
    if (started != "true") {
        return false;
    }
    QByteArray state;
    waitUntil(
        [&] {
            state = evaluate(QStringLiteral("JSON.stringify(global.ostrelShot)"));
            return state != "\"busy\"";
        },
        startTimeout);
    return state == "\"done\"" && takeShot(own, pngPath);
}
