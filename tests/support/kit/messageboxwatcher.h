#pragma once

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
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
    // The boxes seen so far, described as describedBoxes() does, and forgets them.
    QStringList take();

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

// The box that showMessage shows: the one button OK, application-modal.
SeenMessageBox okBox(QMessageBox::Icon icon, const QString& title, const QString& text);

// The question that askYesNoCancel asks: Yes, No and Cancel, Yes the default.
SeenMessageBox questionBox(const QString& title, const QString& text);

// A line for each box with its title, text, icon, buttons, default button and
// modality, so that a test compares whole boxes in one go and a failure shows
// what came against what was expected.
QStringList describedBoxes(const QList<SeenMessageBox>& boxes);
