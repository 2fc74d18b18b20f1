/*
 * Polls by timer for an open modal dialog, because the code that opened it waits in the dialog's
 * own event loop, where timers still run. Each dialog is recorded by object name and handed to the
 * front queued action, so actions must be queued in the order the dialogs will open.
 */
#include "dialogwatcher.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

DialogWatcher::DialogWatcher()
{
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &DialogWatcher::poll);
    timer.start();
}

void DialogWatcher::queue(Action action)
{
    actions.push_back(std::move(action));
}

void DialogWatcher::poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || qobject_cast<QMessageBox*>(dialog) != nullptr || !dialog->isVisible() ||
        dialog->property("ostrelHandled").toBool()) {
        return;
    }
    // Marked before the action runs: an action that processes events lets poll() run again, which
    // would otherwise take the same dialog twice.
    dialog->setProperty("ostrelHandled", true);
    dialogs.append(dialog->objectName());
    if (actions.empty()) {
        dialog->reject();
        return;
    }
    const Action action = std::move(actions.front());
    actions.pop_front();
    action(*dialog);
}

DialogWatcher::Action doubleClickRow(const QString& list, int row)
{
    return [list, row](QDialog& dialog) {
        auto* names = dialog.findChild<QListWidget*>(list);
        QVERIFY(names != nullptr);
        QPoint where;
        if (row >= 0) {
            QVERIFY(row < names->count());
            where = names->visualItemRect(names->item(row)).center();
        } else {
            // With an empty list the null rectangle's bottom is -1, so the click lands at y 9.
            const QRect last =
                names->count() > 0 ? names->visualItemRect(names->item(names->count() - 1)) : QRect();
            where = QPoint(names->viewport()->width() / 2, last.bottom() + 10);
            QVERIFY(where.y() < names->viewport()->height());
        }
        // A real double-click: the first click selects, the second comes as a double-click.
        QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseDClick(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseRelease(names->viewport(), Qt::LeftButton, Qt::NoModifier, where);
    };
}
