/*
 * Polls by timer for an open message box, because the code that opened it waits in the box's own
 * event loop, where timers still run. Each box is copied into a SeenMessageBox, passed to
 * whileOpen if that is set, and only then answered, with the front queued answer or else the
 * fallback. okBox and questionBox build records to expect, and describedBoxes turns records into
 * text that can be compared.
 */
#include "messageboxwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaEnum>
#include <QPushButton>

namespace {

// "Yes No Cancel": each button by its own name, not by an alias such as FirstButton.
QString buttonNames(QMessageBox::StandardButtons buttons)
{
    const QMetaEnum names = QMetaEnum::fromType<QMessageBox::StandardButtons>();
    QStringList found;
    // Going through the bits gives the names in the order of their values, however the buttons
    // were combined. Bit 31 is left out, as it is the sign of an int.
    for (int bit = 0; bit < 31; ++bit) {
        const int button = 1 << bit;
        if ((buttons.toInt() & button) != 0) {
            found.append(QLatin1String(names.valueToKey(button)));
        }
    }
    return found.isEmpty() ? QStringLiteral("no button") : found.join(QLatin1Char(' '));
}

} // namespace

MessageBoxWatcher::MessageBoxWatcher(QMessageBox::StandardButton fallback)
    : fallbackAnswer(fallback)
{
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &MessageBoxWatcher::poll);
    timer.start();
}

void MessageBoxWatcher::queueAnswer(QMessageBox::StandardButton answer)
{
    answers.push_back(answer);
}

QStringList MessageBoxWatcher::take()
{
    // Described before the list is cleared, so the next call gives only the boxes seen since this
    // one.
    const QStringList described = describedBoxes(boxes);
    boxes.clear();
    return described;
}

void MessageBoxWatcher::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->property("ostrelAnswered").toBool()) {
        return;
    }
    // Marked first, so that a poll() during whileOpen or the click does not record and answer the
    // same box again.
    box->setProperty("ostrelAnswered", true);
    SeenMessageBox seenBox;
    seenBox.title = box->windowTitle();
    seenBox.text = box->text();
    seenBox.icon = box->icon();
    seenBox.buttons = box->standardButtons();
    for (QAbstractButton* button : box->buttons()) {
        seenBox.buttonTexts.insert(box->standardButton(button), button->text().remove(QLatin1Char('&')));
    }
    if (QAbstractButton* preferred = box->defaultButton()) {
        seenBox.defaultButton = box->standardButton(preferred);
    }
    seenBox.applicationModal = box->windowModality() == Qt::ApplicationModal;
    boxes.append(seenBox);
    if (whileOpen) {
        whileOpen(seenBox);
    }

    // Chosen after whileOpen has run, so the callback can still queue the answer for this very
    // box.
    QMessageBox::StandardButton answer = fallbackAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // A box that lacks the chosen button is rejected instead, so that the code waiting for it goes
    // on.
    if (QAbstractButton* button = box->button(answer)) {
        button->click();
    } else {
        box->reject();
    }
}

SeenMessageBox okBox(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    SeenMessageBox box;
    box.title = title;
    box.text = text;
    box.icon = icon;
    box.buttons = QMessageBox::Ok;
    box.defaultButton = QMessageBox::Ok;
    box.applicationModal = true;
    return box;
}

SeenMessageBox questionBox(const QString& title, const QString& text)
{
    SeenMessageBox box;
    box.title = title;
    box.text = text;
    box.icon = QMessageBox::Question;
    box.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    box.defaultButton = QMessageBox::Yes;
    box.applicationModal = true;
    return box;
}

QStringList describedBoxes(const QList<SeenMessageBox>& boxes)
{
    const QMetaEnum icons = QMetaEnum::fromType<QMessageBox::Icon>();
    QStringList lines;
    for (const SeenMessageBox& box : boxes) {
        // The strings are passed in one call of arg(), so a "%1" inside a title or text is not
        // replaced in turn.
        lines.append(QStringLiteral("%1 | %2 | %3 | %4 | default %5 | %6")
                         .arg(box.title, box.text, QLatin1String(icons.valueToKey(box.icon)),
                              buttonNames(box.buttons), buttonNames(box.defaultButton),
                              box.applicationModal ? QStringLiteral("application-modal")
                                                   : QStringLiteral("not application-modal")));
    }
    return lines;
}
