// Takes a shot of KWin's whole workspace through its ScreenShot2 D-Bus
// interface and writes it as a PNG file: `ostrel_kwinshot FILE`. It runs as
// the desktop's user on the desktop's bus, since the interface hands the
// pixels over through a pipe, which the command-line D-Bus tools cannot pass.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// Everything that KWin writes into the pipe, until it closes its end.
QByteArray readAll(int from)
{
    QByteArray all;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got > 0) {
            all.append(chunk, got);
        } else if (got == 0 || errno != EINTR) {
            return all;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostrel_kwinshot FILE\n");
        return 2;
    }
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return 1;
    }
    QVariantMap answer;
    {
        // The message keeps a copy of the pipe's writing end; it goes with
        // it, so that the reading below ends when KWin closes its own.
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                           QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        call << QVariantMap{{QStringLiteral("include-cursor"), false}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]));
        ::close(ends[1]);
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            std::fprintf(stderr, "ostrel_kwinshot: %s\n", qPrintable(reply.errorMessage()));
            return 1;
        }
        answer = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    }
    const QByteArray pixels = readAll(ends[0]);
    ::close(ends[0]);
    // The raw pixels, laid out as the answer tells.
    const int width = answer.value(QStringLiteral("width")).toInt();
    const int height = answer.value(QStringLiteral("height")).toInt();
    const int stride = answer.value(QStringLiteral("stride")).toInt();
    const auto format = static_cast<QImage::Format>(answer.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "ostrel_kwinshot: %d x %d, %lld bytes\n", width, height,
                     static_cast<long long>(pixels.size()));
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
