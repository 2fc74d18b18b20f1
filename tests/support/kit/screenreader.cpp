/*
 * Finds and operates controls through Qt's accessibility tree. descendants flattens the tree below
 * an element, and both findAccessible and chooseMenuEntry search that list. chooseMenuEntry then
 * descends by caption and hands the last match to doAccessibleAction. A null element is passed
 * along and ends in false or nullptr, so lookups can be nested without checks between them.
 */
#include "screenreader.h"

#include <QWidget>

QAccessibleInterface* accessibleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QList<QAccessibleInterface*> descendants(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> found;
    if (root == nullptr) {
        return found;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            // The child goes in before its own descendants, which makes the first match in this
            // list the first in tree order.
            found.append(child);
            found.append(descendants(child));
        }
    }
    return found;
}

QAccessibleInterface* findAccessible(QAccessibleInterface* root, QAccessible::Role role, const QString& name)
{
    for (QAccessibleInterface* element : descendants(root)) {
        if (element->role() == role && element->text(QAccessible::Name) == name) {
            return element;
        }
    }
    return nullptr;
}

bool doAccessibleAction(QAccessibleInterface* element, const QString& action)
{
    QAccessibleActionInterface* actions = element != nullptr ? element->actionInterface() : nullptr;
    if (actions == nullptr || !actions->actionNames().contains(action)) {
        return false;
    }
    // True means that the action was offered and requested, not that it had an effect.
    actions->doAction(action);
    return true;
}

bool replaceAccessibleText(QAccessibleInterface* element, const QString& text)
{
    if (element == nullptr || element->editableTextInterface() == nullptr || element->textInterface() == nullptr) {
        return false;
    }
    // The end offset is exclusive: for "abc" the range is 0 to 3, and for an empty field 0 to 0,
    // which just inserts.
    element->editableTextInterface()->replaceText(0, element->textInterface()->characterCount(), text);
    return true;
}

bool chooseMenuEntry(QWidget* mainWindow, const QStringList& path)
{
    QAccessibleInterface* bar = nullptr;
    for (QAccessibleInterface* element : descendants(accessibleOf(mainWindow))) {
        if (element->role() == QAccessible::MenuBar) {
            bar = element;
            break;
        }
    }
    QAccessibleInterface* level = bar;
    QAccessibleInterface* entry = nullptr;
    for (const QString& caption : path) {
        // Cleared at each level, so that a caption not found here can't pass with the match of the
        // level above.
        entry = nullptr;
        // Without a menu bar, level is null, the loop is skipped and the path fails at its first
        // caption.
        for (int i = 0; level != nullptr && i < level->childCount(); ++i) {
            QAccessibleInterface* candidate = level->child(i);
            if (candidate != nullptr && candidate->text(QAccessible::Name) == caption) {
                entry = candidate;
                break;
            }
        }
        if (entry == nullptr) {
            return false;
        }
        // A menu of the bar holds its entries as the children of its only child, the drop-down.
        level = entry->childCount() == 1 && entry->child(0)->role() == QAccessible::PopupMenu ? entry->child(0) : entry;
    }
    // Just the last entry is pressed; the menus leading to it are walked, not opened. An empty
    // path leaves entry null and returns false.
    return doAccessibleAction(entry, QAccessibleActionInterface::pressAction());
}
