#pragma once

// Drives the program as a screen reader does: through the accessibility
// interfaces alone, walking the tree from a window down, reading roles,
// names, descriptions, states and values, and acting through the action,
// editable-text and value interfaces.

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// The interface of an object, as a screen reader is handed it.
QAccessibleInterface* accessibleOf(QObject* object);

// Every interface below root, depth first, root itself not included.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* root);

// The first interface below root with that role and name, or nullptr.
QAccessibleInterface* findAccessible(QAccessibleInterface* root, QAccessible::Role role, const QString& name);

// Runs an action that the interface offers; false when it offers none such.
bool doAccessibleAction(QAccessibleInterface* element, const QString& action);

// Replaces the whole text of an editable element through its editable-text
// interface; false when it has none.
bool replaceAccessibleText(QAccessibleInterface* element, const QString& text);

// Chooses an entry of the main window's menu bar by its spoken captions,
// such as {"Aktion", "1. Schießen"}; false when the path is not there.
bool chooseMenuEntry(QWidget* mainWindow, const QStringList& path);
