// Saves one character into a folder and ends itself with SIGKILL at a chosen
// moment of the save, as a crash or a killed process would end it, so that
// tst_slotfaults can look at what the moment left behind.
//
//   ostrel_save_and_die FOLDER MOMENT NTH TEXT...
//
// MOMENT is a step of the save (CreateTemporary, Write, Sync, Link,
// RemoveTemporary, SyncFolder), ended as it begins for the NTH time;
// HalfWritten ends it with half of the bytes in the temporary file; None lets
// the save finish and prints the slot written. The TEXTs are the record.

#include "chars/slotfiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

[[noreturn]] void die()
{
#ifdef Q_OS_WIN
    // Windows ends a process as SIGKILL does by TerminateProcess.
    TerminateProcess(GetCurrentProcess(), 9);
#else
    std::raise(SIGKILL);
#endif
    std::abort(); // never reached: the process is ended at once
}

const char* stepName(SaveStep step)
{
    switch (step) {
    case SaveStep::CreateTemporary:
        return "CreateTemporary";
    case SaveStep::Write:
        return "Write";
    case SaveStep::Sync:
        return "Sync";
    case SaveStep::Link:
        return "Link";
    case SaveStep::RemoveTemporary:
        return "RemoveTemporary";
    case SaveStep::SyncFolder:
        return "SyncFolder";
    }
    return "";
}

class DyingSteps final : public SaveSteps
{
public:
    DyingSteps(QString momentName, int nth)
        : moment(std::move(momentName))
        , remaining(nth)
    {}

    void begin(SaveStep step, int /*slot*/) override
    {
        if (moment == QLatin1String(stepName(step)) && --remaining == 0) {
            die();
        }
    }

    SaveError write(QFile& file, QByteArrayView bytes) override
    {
        if (moment == QLatin1String("HalfWritten")) {
            SaveSteps::write(file, bytes.first(bytes.size() / 2));
            die();
        }
        return SaveSteps::write(file, bytes);
    }

private:
    QString moment;
    int remaining;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER MOMENT NTH TEXT...\n", argv[0]);
        return 2;
    }
    CharRecord record;
    for (int i = 4; i < argc && std::size_t(i - 4) < record.size(); ++i) {
        record[std::size_t(i - 4)] = QString::fromLocal8Bit(argv[i]);
    }
    DyingSteps steps(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    const SaveResult saved = SaveChar(QString::fromLocal8Bit(argv[1]), record, steps);
    if (saved.error != SaveError::None) {
        std::fprintf(stderr, "save failed: %d\n", static_cast<int>(saved.error));
        return 1;
    }
    std::printf("%d\n", saved.slot);
    return 0;
}
