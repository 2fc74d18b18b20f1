/*
 * Shows a task's message or question in a modal box and returns once it is closed. Both public
 * functions map the message's icon and pass through run(), so they differ only in buttons and
 * default.
 */
#include "common/messages.h"

namespace {

QMessageBox::StandardButton run(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    // The box belongs to the parent's top-level window, even when the parent is a control inside
    // it.
    QMessageBox box(icon, title, text, buttons, parent != nullptr ? parent->window() : nullptr);
    // Without this, Qt would guess the format and could take a text with tags for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void showMessage(QWidget* parent, const MessageText& message)
{
    run(parent, boxIcon(message.icon), message.title, message.text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton askYesNoCancel(QWidget* parent, const MessageText& question)
{
    return run(parent, boxIcon(question.icon), question.title, question.text,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}
