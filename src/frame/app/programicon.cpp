#include "app/programicon.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct IconFile
{
    int side = 0;
    QString path;
    bool offered = false;
    bool read = false;
};

// The files of one icon and the pictures read from them so far, shared by
// every copy of the icon.
struct IconFiles
{
    std::vector<IconFile> files; // by ascending side
    QIcon read;

    // The file that a picture of the given size is drawn from: the smallest
    // one at least as large, or else the largest.
    IconFile* fileFor(const QSize& size)
    {
        if (files.empty()) {
            return nullptr;
        }
        const int wanted = std::max(size.width(), size.height());
        const auto found =
            std::find_if(files.begin(), files.end(), [wanted](const IconFile& file) { return file.side >= wanted; });
        return found != files.end() ? &*found : &files.back();
    }

    void readFor(const QSize& size)
    {
        IconFile* file = fileFor(size);
        if (file != nullptr && !file->read) {
            file->read = true;
            read.addFile(file->path, QSize(file->side, file->side));
        }
    }
};

class LazyIconEngine final : public QIconEngine
{
public:
    explicit LazyIconEngine(std::shared_ptr<IconFiles> iconFiles)
        : shared(std::move(iconFiles))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        shared->readFor(rect.size() * painter->device()->devicePixelRatio());
        shared->read.paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        shared->readFor(size);
        return shared->read.pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const IconFile* file = shared->fileFor(size);
        const int side = file != nullptr ? file->side : 0;
        QSize actual(side, side);
        if (side > size.width() || side > size.height()) {
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const IconFile& file : shared->files) {
                if (file.offered) {
                    sizes.append(QSize(file.side, file.side));
                }
            }
        }
        return sizes;
    }

    bool isNull() override { return shared->files.empty(); }

    QIconEngine* clone() const override { return new LazyIconEngine(shared); }

private:
    std::shared_ptr<IconFiles> shared;
};

} // namespace

QIcon lazyIcon(const QString& pathPattern, const QList<int>& offeredSides, const QList<int>& largerSides)
{
    auto files = std::make_shared<IconFiles>();
    for (const auto& [sides, offered] : {std::pair{&offeredSides, true}, std::pair{&largerSides, false}}) {
        for (const int side : *sides) {
            files->files.push_back({side, pathPattern.arg(side), offered, false});
        }
    }
    std::sort(files->files.begin(), files->files.end(),
              [](const IconFile& a, const IconFile& b) { return a.side < b.side; });
    return QIcon(new LazyIconEngine(std::move(files)));
}

QIcon programIcon()
{
    // Made once per program run and then shared, so that each picture is
    // read at most once; the desktop entry carries the large pictures to
    // the desktop itself.
    static const QIcon icon =
        lazyIcon(QStringLiteral(":/ostrel/ostrel-%1.png"), {16, 32, 48, 64}, {128, 256});
    return icon;
}
