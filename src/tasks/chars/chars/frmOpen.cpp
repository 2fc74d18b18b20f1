#include "chars/frmOpen.h"

#include "chars/charactercontext.h"
#include "chars/slotfiles.h"
#include "chars/slotwatch.h"
#include "common/accessibility.h"
#include "common/frameplacement.h"
#include "common/twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace {

// Each name in the list carries the path of its slot file.
constexpr int slotPathRole = Qt::UserRole;

} // namespace

frmOpen::frmOpen(QWidget& owner, CharacterContext& characters)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , context(characters)
{
    setObjectName(QStringLiteral("frmOpen"));
    offerShownControls(this);
    setWindowTitle(QStringLiteral("Charakter wählen..."));
    fixClientSizeTwips(this, 4680, 2640);

    lstChars = new QListWidget(this);
    lstChars->setObjectName(QStringLiteral("lstChars"));
    lstChars->setAccessibleName(QStringLiteral("Gespeicherte Charaktere"));
    lstChars->setGeometry(rect());
    lstChars->viewport()->installEventFilter(this);
    lstChars->installEventFilter(this);

    lstCharFile = new QListWidget(this);
    lstCharFile->setObjectName(QStringLiteral("lstCharFile"));
    lstCharFile->hide();

    context.showPlayerEntries(fillLists());
    // While it is open, the list follows the slot files as the menu does.
    connect(new SlotFolderWatch(context.slotFolder(), this), &SlotFolderWatch::slotsChanged, this,
            &frmOpen::fillLists);

    // Centred over the owner's frame with its own, once the window manager
    // has told how large that is; the toolkit would only guess it.
    new FramePlacement(this, [ownerWindow = &owner](QSize outerSize) {
        const QRect over = outerGeometry(ownerWindow);
        return QRect(over.topLeft() + QPoint((over.width() - outerSize.width()) / 2,
                                             (over.height() - outerSize.height()) / 2),
                     outerSize);
    });

    lstChars->setFocus();
}

bool frmOpen::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click chooses wherever it lands in the list, also below the last name.
    if (watched == lstChars->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        choose();
        return true;
    }
    // Enter chooses as a double-click does, so that the keyboard alone can load and delete.
    if (watched == lstChars && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The entry the keyboard stands on: where the arrows have put the
            // selection, or the first one, which the list takes as its place
            // when it gets the keyboard.
            chooseRow(lstChars->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOpen::choose()
{
    const QList<QListWidgetItem*> selected = lstChars->selectedItems();
    const int row = selected.isEmpty() ? -1 : lstChars->row(selected.front());
    chooseRow(row);
}

void frmOpen::chooseRow(int row)
{
    // The hidden list follows, as the program's other windows know it.
    lstCharFile->setCurrentRow(row);
    const QListWidgetItem* chosen = lstChars->item(row);
    context.setCurrentSlotPath(chosen != nullptr ? chosen->data(slotPathRole).toString() : QString());
    accept();
}

std::vector<ListedChar> frmOpen::fillLists()
{
    // A character chosen in the list stays chosen while it is still there.
    const QListWidgetItem* current = lstChars->currentItem();
    const QString chosen = current != nullptr ? current->data(slotPathRole).toString() : QString();
    lstChars->clear();
    lstCharFile->clear();
    std::vector<ListedChar> listed = ListChars(context.slotFolder());
    for (const ListedChar& character : listed) {
        auto* item = new QListWidgetItem(character.name, lstChars);
        item->setData(slotPathRole, character.path);
        lstCharFile->addItem(character.path);
        if (!chosen.isEmpty() && character.path == chosen) {
            lstChars->setCurrentRow(lstChars->count() - 1);
        }
    }
    return listed;
}
