#include "textlook.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double neededContrast = 4.5;
// A text may show a little less ink than drawn whole, as a style may draw it
// a little differently; a letter cut off is more.
constexpr double neededInk = 0.93;

double linear(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour)
{
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

// One text of the window: where its control lies, how to take the text away
// and give it back, and, where it is measured for cuts, what it says.
struct ShownText
{
    const QWidget* control = nullptr;
    QString name;
    QRect area; // in the window's coordinates, as far as the control can be seen
    QString text;
    std::vector<QFont> fonts; // the text needs at least the ink of the lightest of them
    std::function<void()> hide;
    std::function<void()> show;
};

QString describe(const QWidget* widget)
{
    if (!widget->objectName().isEmpty()) {
        return widget->objectName();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return QStringLiteral("label \"%1\"").arg(label->text());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return QStringLiteral("button \"%1\"").arg(button->text());
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return QStringLiteral("frame \"%1\"").arg(frame->title());
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

QString withoutAccessKeys(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The part of a widget that can be seen within the window: its rectangle,
// clipped by every parent up to the window.
QRect seenArea(const QWidget* widget, const QWidget* window)
{
    QRect area = widget->rect();
    QPoint offset; // from the widget to the parent reached
    for (const QWidget* at = widget; at != window && at != nullptr; at = at->parentWidget()) {
        offset += at->pos();
        if (const QWidget* parent = at->parentWidget()) {
            area &= parent->rect().translated(-offset);
        }
    }
    return area.translated(offset) & window->rect();
}

QString plainTextOf(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QString text = rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void collect(QWidget* window, const std::function<bool(const QWidget*)>& isDrawing, std::vector<ShownText>& texts)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || (isDrawing && isDrawing(widget))) {
            continue;
        }
        ShownText shown;
        shown.control = widget;
        shown.name = describe(widget);
        shown.area = seenArea(widget, window);
        shown.fonts = {widget->font()};
        if (shown.area.isEmpty()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) {
                continue;
            }
            const QString original = label->text();
            shown.text = plainTextOf(label);
            shown.hide = [label] { label->setText(QString()); };
            shown.show = [label, original] { label->setText(original); };
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) {
                continue;
            }
            const QString original = button->text();
            shown.text = withoutAccessKeys(original);
            shown.hide = [button] { button->setText(QString()); };
            shown.show = [button, original] { button->setText(original); };
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            if (frame->title().trimmed().isEmpty()) {
                continue;
            }
            // A blank keeps the frame where a title puts it; the style may
            // draw the title in bold or not.
            const QString original = frame->title();
            shown.text = withoutAccessKeys(original).trimmed();
            QFont bold = widget->font();
            bold.setBold(true);
            shown.fonts.push_back(bold);
            shown.hide = [frame] { frame->setTitle(QStringLiteral(" ")); };
            shown.show = [frame, original] { frame->setTitle(original); };
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            if (box->displayText().isEmpty()) {
                continue;
            }
            const QString original = box->text();
            const int cursor = box->cursorPosition();
            const bool modified = box->isModified();
            shown.text = box->displayText();
            shown.hide = [box] {
                const QSignalBlocker quiet(box);
                box->setText(QString());
            };
            shown.show = [box, original, cursor, modified] {
                const QSignalBlocker quiet(box);
                box->setText(original);
                box->setCursorPosition(cursor);
                box->setModified(modified);
            };
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int row = 0; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const QRect inView = list->visualItemRect(item) & list->viewport()->rect();
                if (item->isHidden() || item->text().isEmpty() || inView.isEmpty()) {
                    continue;
                }
                ShownText entry = shown;
                entry.name = QStringLiteral("%1 row %2").arg(shown.name).arg(row);
                const QPoint origin = list->viewport()->mapTo(window, QPoint(0, 0));
                entry.area = inView.translated(origin) & shown.area;
                const QString original = item->text();
                entry.text = original;
                entry.hide = [item] { item->setText(QString()); };
                entry.show = [item, original] { item->setText(original); };
                texts.push_back(entry);
            }
            continue;
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            // The menu titles move up when one of them goes, so they are
            // taken away together and judged only for their colours.
            QList<QAction*> titles;
            QStringList originals;
            for (QAction* action : bar->actions()) {
                if (action->isVisible() && !action->text().isEmpty()) {
                    titles << action;
                    originals << action->text();
                }
            }
            if (titles.isEmpty()) {
                continue;
            }
            shown.hide = [titles] {
                for (QAction* action : titles) {
                    action->setText(QStringLiteral(" "));
                }
            };
            shown.show = [titles, originals] {
                for (qsizetype i = 0; i < titles.size(); ++i) {
                    titles[i]->setText(originals[i]);
                }
            };
        } else {
            continue;
        }
        texts.push_back(shown);
    }
}

// Grabbing a part of the window at a fractional pixel ratio shifts the
// drawing by a fraction of a pixel unless the part starts where a logical
// pixel starts on a device pixel.
QRect alignedToDevicePixels(QRect area, qreal ratio, const QRect& bounds)
{
    for (int step = 0; step < 8; ++step) {
        const bool aligned = std::abs(area.left() * ratio - std::round(area.left() * ratio)) < 1e-6;
        if (aligned || area.left() <= bounds.left()) {
            break;
        }
        area.setLeft(area.left() - 1);
    }
    for (int step = 0; step < 8; ++step) {
        const bool aligned = std::abs(area.top() * ratio - std::round(area.top() * ratio)) < 1e-6;
        if (aligned || area.top() <= bounds.top()) {
            break;
        }
        area.setTop(area.top() - 1);
    }
    return area;
}

QImage grabbed(QWidget* window, const QRect& area)
{
    return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// How fully a pixel is covered by ink of the colour over the background.
double coverage(QRgb shown, QRgb background, QRgb ink)
{
    const double dr = qRed(ink) - qRed(background);
    const double dg = qGreen(ink) - qGreen(background);
    const double db = qBlue(ink) - qBlue(background);
    const double length = dr * dr + dg * dg + db * db;
    if (length < 1) {
        return 0;
    }
    const double along = (qRed(shown) - qRed(background)) * dr + (qGreen(shown) - qGreen(background)) * dg
                         + (qBlue(shown) - qBlue(background)) * db;
    return std::clamp(along / length, 0.0, 1.0);
}

// The text drawn whole in the font, in the colour over the background, as
// the image of device pixels that it covers; shifted by a fraction of a
// pixel to the right, as a centred caption may fall.
QImage drawnWhole(const QString& text, const QFont& font, QRgb colour, QRgb background, qreal ratio, qreal shift)
{
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const QSizeF size(width + 4 * metrics.height(), (lines.size() + 2) * metrics.lineSpacing());
    // Drawn as a window is grabbed, into a pixmap.
    QPixmap image((size * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(background));
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(colour));
        const QPointF start(std::ceil(2 * metrics.height()) + shift, std::ceil(metrics.lineSpacing()));
        painter.drawText(QRectF(start, size), Qt::AlignLeft | Qt::AlignTop, text);
    }
    return image.toImage().convertToFormat(QImage::Format_RGB32);
}

// How much ink the text leaves when drawn whole, on average over where its
// glyphs may fall on the pixel grid, and the pixel that it covers most fully
// wherever it falls: a comma or a full stop covers none wholly.
struct WholeInk
{
    double weight = 0;
    QRgb strongest = 0; // the pixel that stands out most from the background
};

WholeInk wholeInk(const QString& text, const QFont& font, QRgb colour, QRgb background, qreal ratio)
{
    WholeInk ink;
    ink.strongest = background;
    double strongest = 1;
    constexpr int shifts = 4;
    for (int shift = 0; shift < shifts; ++shift) {
        const QImage image = drawnWhole(text, font, colour, background, ratio, qreal(shift) / shifts / ratio);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                ink.weight += coverage(row[x], background, colour) / shifts;
                if (const double contrast = contrastRatio(row[x], background); contrast > strongest) {
                    strongest = contrast;
                    ink.strongest = row[x];
                }
            }
        }
    }
    return ink;
}

// The colour that a pixel covered only so far by ink over the background
// means the ink to have.
QRgb inkColour(QRgb shown, QRgb background, double covered)
{
    const auto channel = [covered](int s, int b) {
        return std::clamp(static_cast<int>(std::lround(b + (s - b) / covered)), 0, 255);
    };
    return qRgb(channel(qRed(shown), qRed(background)), channel(qGreen(shown), qGreen(background)),
                channel(qBlue(shown), qBlue(background)));
}

struct Ink
{
    std::vector<int> pixels; // device pixels of the window, row by row
    double contrast = 0;     // of the text against what lies right behind it
    QRgb colour = 0;         // of the text
    QRgb background = 0;     // right behind its most covered pixel
    double shown = 0;        // the share of its ink that can be seen, 1 when not measured
};

Ink inkOf(const ShownText& text, const QImage& with, const QImage& without, const QPoint& deviceOrigin,
          int windowDeviceWidth, qreal ratio)
{
    Ink ink;
    struct Seen
    {
        QRgb shown, behind;
    };
    std::vector<Seen> seen;
    double strongest = 0;
    for (int y = 0; y < with.height(); ++y) {
        const auto* shownRow = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* behindRow = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < with.width(); ++x) {
            if (shownRow[x] == behindRow[x]) {
                continue;
            }
            ink.pixels.push_back((deviceOrigin.y() + y) * windowDeviceWidth + deviceOrigin.x() + x);
            seen.push_back({shownRow[x], behindRow[x]});
            const double contrast = contrastRatio(shownRow[x], behindRow[x]);
            if (contrast > strongest) {
                strongest = contrast;
                ink.colour = shownRow[x];
                ink.background = behindRow[x];
            }
        }
    }
    ink.shown = 1;
    if (seen.empty()) {
        ink.shown = 0;
        return ink;
    }
    if (!text.text.isEmpty()) {
        // The text's colour is what makes the text drawn whole stand out at
        // its strongest pixel as much as the shown text does at its own; a
        // text whose glyphs cover some pixel wholly has that pixel's colour.
        const QRgb strongestShown = ink.colour;
        for (int round = 0; round < 4; ++round) {
            const WholeInk sample = wholeInk(text.text, text.fonts.front(), ink.colour, ink.background, ratio);
            const double reached = coverage(sample.strongest, ink.background, ink.colour);
            if (reached < 0.2) {
                break;
            }
            const QRgb better = inkColour(strongestShown, ink.background, reached);
            if (better == ink.colour) {
                break;
            }
            ink.colour = better;
        }
        double needed = -1;
        for (const QFont& font : text.fonts) {
            const double weight = wholeInk(text.text, font, ink.colour, ink.background, ratio).weight;
            needed = needed < 0 ? weight : std::min(needed, weight);
        }
        double weight = 0;
        for (const Seen& pixel : seen) {
            weight += coverage(pixel.shown, pixel.behind, ink.colour);
        }
        ink.shown = needed > 0 ? weight / needed : 1;
    }
    ink.contrast = contrastRatio(ink.colour, ink.background);
    std::sort(ink.pixels.begin(), ink.pixels.end());
    return ink;
}

bool isAncestor(const QWidget* maybeAncestor, const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up == maybeAncestor) {
            return true;
        }
    }
    return false;
}

// The controls that a text must keep out of.
bool isControl(const QWidget* widget)
{
    const auto* frame = qobject_cast<const QFrame*>(widget);
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QLineEdit*>(widget) != nullptr
           || qobject_cast<const QAbstractButton*>(widget) != nullptr
           || qobject_cast<const QComboBox*>(widget) != nullptr
           || qobject_cast<const QAbstractSlider*>(widget) != nullptr
           || qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
           || qobject_cast<const QGroupBox*>(widget) != nullptr
           || (frame != nullptr && frame->frameShape() != QFrame::NoFrame);
}

bool shareAPixel(const std::vector<int>& a, const std::vector<int>& b)
{
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) {
            return true;
        }
        if (*i < *j) {
            ++i;
        } else {
            ++j;
        }
    }
    return false;
}

} // namespace

double contrastRatio(unsigned int rgb1, unsigned int rgb2)
{
    const double a = luminance(rgb1);
    const double b = luminance(rgb2);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QStringList textLookProblems(QWidget* window, const std::function<bool(const QWidget*)>& isDrawing)
{
    // Looked at as the game master works in it: a style may grey out the
    // texts of a window in the background.
    QWidget* topLevel = window->window();
    if (!topLevel->isActiveWindow()) {
        QApplication::setActiveWindow(topLevel);
        if (!QTest::qWaitForWindowActive(topLevel)) {
            return {QStringLiteral("%1 does not become active").arg(describe(topLevel))};
        }
    }
    QApplication::processEvents();
    // A box's cursor and selection are not its text; every other control
    // keeps the focus, which some styles show on its texts.
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focused != nullptr && window->isAncestorOf(focused)) {
        focused->clearFocus();
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        box->deselect();
    }
    QApplication::processEvents();

    std::vector<ShownText> texts;
    collect(window, isDrawing, texts);

    const qreal ratio = window->devicePixelRatioF();
    const int deviceWidth = static_cast<int>(std::ceil(window->width() * ratio)) + 1;
    QStringList problems;
    std::vector<Ink> inks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ShownText& shown = texts[i];
        const QRect area = alignedToDevicePixels(shown.area, ratio, window->rect());
        const QImage with = grabbed(window, area);
        shown.hide();
        const QImage without = grabbed(window, area);
        shown.show();
        const QPoint deviceOrigin(static_cast<int>(std::lround(area.left() * ratio)),
                                  static_cast<int>(std::lround(area.top() * ratio)));
        inks[i] = inkOf(shown, with, without, deviceOrigin, deviceWidth, ratio);
        const Ink& ink = inks[i];
        if (ink.pixels.empty()) {
            problems << QStringLiteral("%1: none of its text can be seen").arg(shown.name);
            continue;
        }
        if (ink.contrast < neededContrast) {
            problems << QStringLiteral("%1: its text reads at %2:1 (%3 on %4), needs %5:1")
                            .arg(shown.name)
                            .arg(ink.contrast, 0, 'f', 2)
                            .arg(QColor(ink.colour).name(), QColor(ink.background).name())
                            .arg(neededContrast);
        }
        if (ink.shown < neededInk) {
            problems << QStringLiteral("%1: shows only %2 % of the ink of \"%3\"")
                            .arg(shown.name)
                            .arg(100.0 * ink.shown, 0, 'f', 1)
                            .arg(shown.text);
        }
    }
    QApplication::processEvents();

    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].area.intersects(texts[j].area) && shareAPixel(inks[i].pixels, inks[j].pixels)) {
                problems << QStringLiteral("the text of %1 overlaps that of %2").arg(texts[i].name, texts[j].name);
            }
        }
        const QWidget* own = texts[i].control;
        const bool titled = qobject_cast<const QGroupBox*>(own) != nullptr;
        for (const QWidget* other : controls) {
            if (other == own || !other->isVisibleTo(window) || !isControl(other) || isAncestor(other, own)
                || (!titled && isAncestor(own, other)) || (isDrawing && isDrawing(other))) {
                continue;
            }
            const QRect otherArea = seenArea(other, window);
            if (!otherArea.intersects(texts[i].area)) {
                continue;
            }
            const QRect device(QPoint(static_cast<int>(std::ceil(otherArea.left() * ratio)),
                                      static_cast<int>(std::ceil(otherArea.top() * ratio))),
                               QPoint(static_cast<int>(std::floor((otherArea.right() + 1) * ratio)) - 1,
                                      static_cast<int>(std::floor((otherArea.bottom() + 1) * ratio)) - 1));
            const bool inside = std::any_of(inks[i].pixels.begin(), inks[i].pixels.end(), [&](int pixel) {
                return device.contains(pixel % deviceWidth, pixel / deviceWidth);
            });
            if (inside) {
                problems << QStringLiteral("the text of %1 runs into %2").arg(texts[i].name, describe(other));
            }
        }
    }
    return problems;
}
