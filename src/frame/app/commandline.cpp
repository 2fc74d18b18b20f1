#include "app/commandline.h"

#include <QCoreApplication>
#include <QDir>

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
                 "Die Optionen von Qt gelten ebenfalls, zum Beispiel:\n"
                 "  -style NAME            die Darstellung der Fenster (Fusion, Windows)\n"
                 "  -platform NAME         das Anzeigesystem (xcb, wayland, offscreen)\n"
                 "  -display ANZEIGE       die X-Anzeige, etwa :0\n"
                 "  -reverse               die Fenster von rechts nach links\n")
                 .arg(QDir::toNativeSeparators(programFolder));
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
    const QByteArray answer = answerTo(request, QCoreApplication::applicationDirPath()).toUtf8();
    const std::size_t written =
        std::fwrite(answer.constData(), 1, static_cast<std::size_t>(answer.size()), stdout);
    const bool told = written == static_cast<std::size_t>(answer.size()) && std::fflush(stdout) == 0;
    return told ? EXIT_SUCCESS : EXIT_FAILURE;
}
