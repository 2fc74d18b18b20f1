#pragma once

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// What a test saw of one message box.
struct SeenMessageBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The caption of each button as shown, access-key marks removed: "Ja".
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
    bool applicationModal = false;
};

// Watches for the active modal message box while the code under test holds
// it open, records it and answers it, in the manner of Qt's ExecCloseHelper.
// Each box gets the next queued answer, or the fallback when none is queued.
class MessageBoxWatcher final : public QObject
{
public:
    explicit MessageBoxWatcher(QMessageBox::StandardButton fallback = QMessageBox::Ok);

    void queueAnswer(QMessageBox::StandardButton answer);
    const QList<SeenMessageBox>& seen() const { return boxes; }
    void clear() { boxes.clear(); }

    // A hook that runs while each box is open, before it is answered, so a
    // test can look at the windows behind it.
    std::function<void(const SeenMessageBox&)> whileOpen;

private:
    void poll();

    QTimer timer;
    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton fallbackAnswer;
    QList<SeenMessageBox> boxes;
};
