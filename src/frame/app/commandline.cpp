#include "app/commandline.h"

#include <QCoreApplication>
#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>

CommandLineRequest requestOf(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--help") {
            return CommandLineRequest::Help;
        }
        if (arguments[i] == u"--version") {
            return CommandLineRequest::Version;
        }
    }
    return CommandLineRequest::Start;
}

namespace {

// The toolkit's options that a user of this desktop has: the platform
// plugin and its parameters differ between Windows and the X11 and Wayland
// desktops.
QString toolkitOptions()
{
#ifdef Q_OS_WIN
    return QStringLiteral(
        "  -style NAME            die Darstellung der Fenster (windowsvista, Windows, Fusion)\n"
        "  -platform windows:darkmode=2\n"
        "                         dunkle Rahmen und Farben, wenn Windows dunkel eingestellt ist\n"
        "  -platform windows:darkmode=0\n"
        "                         helle Rahmen, auch wenn Windows dunkel eingestellt ist\n"
        "  -reverse               die Fenster von rechts nach links\n");
#else
    return QStringLiteral(
        "  -style NAME            die Darstellung der Fenster (Fusion, Windows)\n"
        "  -platform NAME         das Anzeigesystem (xcb, wayland, offscreen)\n"
        "  -display ANZEIGE       die X-Anzeige, etwa :0\n"
        "  -reverse               die Fenster von rechts nach links\n");
#endif
}

#ifdef Q_OS_WIN

// Writes all of the bytes to a file or pipe, as they are: no "\r" before a
// line's end, as the C library's text mode would add.
bool writeAll(HANDLE out, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(out, data, static_cast<DWORD>(left), &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// A program of the window subsystem has a standard output only where the one
// who starts it hands it a file or pipe (a test, "ostrel --version >
// datei.txt"); started from a console, it has none and writes to the console
// that it started from, which shows the text after the prompt that has come
// back meanwhile. Started without any console, from Explorer or a link, the
// text is shown in a message box.
bool tell(const QString& answer)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) == FILE_TYPE_UNKNOWN) {
        out = INVALID_HANDLE_VALUE;
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
        }
        if (out == INVALID_HANDLE_VALUE) {
            return MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(answer.utf16()), L"Ostrel",
                               MB_OK | MB_ICONINFORMATION)
                   != 0;
        }
    }
    // A console shows the text in UTF-16 whatever its code page; a file or
    // pipe takes UTF-8, as on the other desktops.
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        const auto* text = reinterpret_cast<const wchar_t*>(answer.utf16());
        qsizetype left = answer.size();
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(out, text, static_cast<DWORD>(left), &written, nullptr) || written == 0) {
                return false;
            }
            text += written;
            left -= written;
        }
        return true;
    }
    return writeAll(out, answer.toUtf8());
}

#else

bool tell(const QString& answer)
{
    const QByteArray bytes = answer.toUtf8();
    const std::size_t written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return written == static_cast<std::size_t>(bytes.size()) && std::fflush(stdout) == 0;
}

#endif

} // namespace

QString answerTo(CommandLineRequest request, const QString& programFolder)
{
    QString version = QStringLiteral("Ostrel " OSTREL_VERSION "\n");
    switch (request) {
    case CommandLineRequest::Start:
        return QString();
    case CommandLineRequest::Version:
        return version;
    case CommandLineRequest::Help:
        break;
    }
    return version
           + QStringLiteral(
                 "Ein Werkzeug für den Spielleiter einer GURPS-Runde: der Modifikator eines Schusses, "
                 "Wurfweite,\n"
                 "Schaden und Abweichung einer Granate, ein Wurf mit drei Würfeln und bis zu zehn "
                 "Charaktere.\n"
                 "\n"
                 "Aufruf: ostrel [Optionen]\n"
                 "\n"
                 "  --help                 zeigt diese Hilfe\n"
                 "  --version              zeigt die Version\n"
                 "\n"
                 "Die Charaktere liegen als char0.dat bis char9.dat im Ordner des Programms:\n"
                 "  %1\n"
                 "Kopieren Sie diese Dateien, um die Charaktere zu sichern.\n"
                 "\n"
                 "Die Optionen von Qt gelten ebenfalls, zum Beispiel:\n")
                 .arg(QDir::toNativeSeparators(programFolder))
           + toolkitOptions();
}

std::optional<int> answerCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const CommandLineRequest request = requestOf(arguments);
    if (request == CommandLineRequest::Start) {
        return std::nullopt;
    }
    // A core application knows the program's folder and needs no display.
    const QCoreApplication core(argc, argv);
    return tell(answerTo(request, QCoreApplication::applicationDirPath())) ? EXIT_SUCCESS : EXIT_FAILURE;
}
