/*
 * Answers modal message boxes from a timer. A box's exec() blocks the code under test but runs an
 * event loop, in which the timer keeps firing and poll() can record and close the box.
 */
#include "messageboxwatcher.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>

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

void MessageBoxWatcher::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The mark keeps a box that is still visible at a later tick from being recorded and answered
    // twice.
    if (box == nullptr || !box->isVisible() || box->property("ostrelAnswered").toBool()) {
        return;
    }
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
    // The hook runs before the answer is chosen, so it can still queue one for this very box.
    if (whileOpen) {
        whileOpen(seenBox);
    }

    QMessageBox::StandardButton answer = fallbackAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // An answer the box has no button for is used up all the same, and the box is rejected.
    if (QAbstractButton* button = box->button(answer)) {
        button->click();
    } else {
        box->reject();
    }
}
