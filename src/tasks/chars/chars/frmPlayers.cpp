/*
 * Builds the character sheet from tables of fields and places, computes the derived values, and
 * loads, saves and deletes characters as slot files. The array sheet holds one box per field, in
 * the order of a CharRecord, so whole characters are read and shown by index; the named box
 * members point to the same boxes. Choosing a load level or pressing cmdOK computes, marks the
 * inputs and announces the changes. Loading and deleting first run the chooser, which leaves its
 * choice in the context as the current slot path. The context also carries every change to the
 * player menu.
 */
#include "chars/frmPlayers.h"

#include "chars/charactercontext.h"
#include "chars/charfields.h"
#include "chars/charvalues.h"
#include "chars/charwords.h"
#include "chars/frmOpen.h"
#include "chars/sheetplaces.h"
#include "common/accessibility.h"
#include "common/announcer.h"
#include "common/controls.h"
#include "common/inputmark.h"
#include "common/messages.h"
#include "common/numbertext.h"
#include "common/twips.h"
#include "common/windowkit.h"

#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

namespace {

// Calls whichever of the visitors takes the piece at hand.
template <class... Visitors>
struct Overloaded : Visitors...
{
    using Visitors::operator()...;
};
// Lets Overloaded{...} deduce its visitor types from the lambdas given to it, whose types have no
// name to write out.
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// How the box of a field is called, for a screen reader, a message or a label.
QString captionOf(std::size_t field)
{
    // The index is not checked, so callers pass only values below charFieldCount; save tests this
    // before it asks for a caption.
    return QString::fromUtf8(charFields[field].caption);
}

// The label before a box: its caption, as a rule followed by a colon.
QString labelOf(std::size_t field)
{
    return captionOf(field) + QLatin1Char(':');
}

// Gives a count rather than a yes or no, so that the validator can tell an edit that adds such a
// character from one that leaves an old one standing.
qsizetype unstorableCount(const QString& text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !isStorableCharacter(c); });
}

// Keeps the user's edits of a box within what a slot file can store and within
// the box's typing limit, whether typed, pasted or dropped. A text that the
// program sets, such as a loaded character, leaves the box unmodified and is
// shown whole; of the user's edits only one that adds an unstorable character,
// or makes the text longer than the limit and than before, is refused, so a
// long loaded text can still be shortened.
class SheetValidator final : public QValidator
{
public:
    // The box is the parent of its validator, so the pointer kept in guarded stays valid for as
    // long as the validator lives.
    SheetValidator(QLineEdit* edit, qsizetype typingLimit)
        : QValidator(edit)
        , guarded(edit)
        , limit(typingLimit)
        , before(edit->text())
    {
        // Validation runs before the box reports its new text.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before = text; });
    }

    State validate(QString& input, int& /*pos*/) const override
    {
        if (!guarded->isModified()) {
            return Acceptable;
        }
        // A loaded text with two unstorable characters can be edited and can lose one of them, but
        // an edit that brings in a third is refused.
        if (unstorableCount(input) > unstorableCount(before)) {
            return Invalid;
        }
        // Both conditions are needed: with a limit of 10 and a loaded text of 15 characters,
        // cutting it to 14 passes although it is still too long, while growing it to 16 is
        // refused.
        if (input.size() > limit && input.size() > before.size()) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    QLineEdit* guarded;
    qsizetype limit;
    QString before;
};

// What the mark of the ST box says when ST leaves its range.
QString strengthRangeTip()
{
    return QStringLiteral("Gerundet muss ST zwischen %1 und %2 liegen")
        .arg(std::numeric_limits<Modifier>::min())
        .arg(std::numeric_limits<Modifier>::max());
}

} // namespace

frmPlayers::frmPlayers(CharacterContext& characters, QWidget* parent)
    : QWidget(parent)
    , context(characters)
{
    setObjectName(QStringLiteral("frmPlayers"));
    offerShownControls(this);
    setWindowTitle(QStringLiteral("Spielerverwaltung"));
    fixClientSizeTwips(this, sheetWidth, sheetHeight);

    buildHeading();
    buildSheet();
    buildButtons();
    announcer = new Announcer(this);
    // Each field needs a piece in sheetPieces, because record and showRecord use every box without
    // a null test. Only builds with Q_ASSERT enabled check this.
    Q_ASSERT(std::all_of(sheet.begin(), sheet.end(), [](const QLineEdit* box) { return box != nullptr; }));

    // The chain can be set only now that buildSheet and buildButtons have created every box,
    // button and option it names.
    setTabChain(txtName, txtST, txtGE, txtIQ, txtKO, txtSR, txtPV, txtSchusswaffen, txtWerfen, txtUnbewNah,
                txtNahkampf, txtSchild, cmdLoad, cmdDelete, cmdSave, cmdNew, txtSchw, txtStoss,
                txtGrundgeschw, txtBelastung, cmdOK, txtAusweichen, txtParieren, txtAbblocken, txtBW,
                optBelastung);
    txtName->setFocus();
}

void frmPlayers::buildHeading()
{
    auto* heading = new QLabel(QStringLiteral("Spielercharakter:"), this);
    QFont font = heading->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    font.setUnderline(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(heading, 120, 60, 3000, 285);
}

void frmPlayers::buildSheet()
{
    auto* levels = new QButtonGroup(this);
    levels->setObjectName(QStringLiteral("optBelastung"));
    // One lambda for each kind of SheetPiece; std::visit does not compile if a kind has none, so a
    // new kind cannot be forgotten here.
    const auto build = Overloaded{
        [this](const SheetLine& line) {
            placeTwips(sunkenLine(this, line.orientation), line.left, line.top, line.width, line.height);
        },
        [this](const SheetHeading& heading) {
            placedLabel(QString::fromUtf8(heading.text), this,
                        {heading.left, heading.top, heading.width, sheetBoxHeight});
        },
        [this, levels](const SheetField& place) {
            const TwipsPlace captionPlace{place.captionLeft, place.top, place.captionWidth, sheetBoxHeight};
            switch (place.caption) {
            case FieldCaption::Bare:
                placedLabel(captionOf(place.field), this, captionPlace);
                break;
            case FieldCaption::Colon:
                placedLabel(labelOf(place.field), this, captionPlace);
                break;
            case FieldCaption::BoldRight:
                placedLabel(labelOf(place.field), this, captionPlace, QFont::Bold, Qt::AlignRight);
                break;
            case FieldCaption::Level: {
                // The load fields have to follow one another from lightestLoadField on: the field
                // two places after it becomes level 2, which serves as caption index, button id
                // and position in optBelastung alike. A smaller field would wrap around, as the
                // index is unsigned.
                const std::size_t level = place.field - lightestLoadField;
                auto* option = new QRadioButton(QString::fromUtf8(levelCaptions[level]), this);
                option->setObjectName(indexedName("optBelastung", level));
                placeTwips(option, captionPlace);
                levels->addButton(option, static_cast<int>(level));
                optBelastung[level] = option;
                break;
            }
            }
            // Runs for every caption style, so a load level gets its box beside its radio button.
            fieldBox(place.field, place.left, place.top, place.width, place.alignment);
        },
    };
    for (const SheetPiece& piece : sheetPieces) {
        std::visit(build, piece);
    }
    // These are second pointers to boxes that sheet already holds, which is why the pieces have to
    // be built first.
    for (std::size_t level = 0; level < txtBelastung.size(); ++level) {
        txtBelastung[level] = sheet[lightestLoadField + level];
    }
    // Pairs each box name with the member that is to point to it, so the rest of the class can use
    // names where sheet knows only indices. A new named box needs a row here, or its member is
    // never set.
    const std::pair<std::size_t, QLineEdit* frmPlayers::*> named[] = {
        {fieldIndex("txtName"), &frmPlayers::txtName},
        {fieldIndex("txtST"), &frmPlayers::txtST},
        {fieldIndex("txtGE"), &frmPlayers::txtGE},
        {fieldIndex("txtIQ"), &frmPlayers::txtIQ},
        {fieldIndex("txtKO"), &frmPlayers::txtKO},
        {fieldIndex("txtSchw"), &frmPlayers::txtSchw},
        {fieldIndex("txtStoss"), &frmPlayers::txtStoss},
        {fieldIndex("txtGrundgeschw"), &frmPlayers::txtGrundgeschw},
        {fieldIndex("txtBW"), &frmPlayers::txtBW},
        {fieldIndex("txtAusweichen"), &frmPlayers::txtAusweichen},
        {fieldIndex("txtParieren"), &frmPlayers::txtParieren},
        {fieldIndex("txtAbblocken"), &frmPlayers::txtAbblocken},
        {fieldIndex("txtSR"), &frmPlayers::txtSR},
        {fieldIndex("txtPV"), &frmPlayers::txtPV},
        {fieldIndex("txtSchusswaffen"), &frmPlayers::txtSchusswaffen},
        {fieldIndex("txtWerfen"), &frmPlayers::txtWerfen},
        {fieldIndex("txtUnbewNah"), &frmPlayers::txtUnbewNah},
        {fieldIndex("txtNahkampf"), &frmPlayers::txtNahkampf},
        {fieldIndex("txtSchild"), &frmPlayers::txtSchild},
    };
    for (const auto& [field, box] : named) {
        this->*box = sheet[field];
    }

    // Tab reaches the group at its selected option, not at the one last focused.
    const auto tabToSelected = [this] {
        for (QRadioButton* option : optBelastung) {
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    connect(levels, &QButtonGroup::idToggled, this, tabToSelected);
    // The place of this line matters: tabToSelected is connected already, so the focus policies
    // are right from the start, while the level handler follows only below. Opening the sheet thus
    // computes nothing, at a time when the announcer does not exist yet.
    optBelastung[0]->setChecked(true);
    onOptionChosen(levels, this, [this](int level) { computeAtLevel(level); });
}

void frmPlayers::buildButtons()
{
    const auto button = [this](const char* caption, const char* name, int left, int top, int width) {
        auto* push = new QPushButton(QString::fromUtf8(caption), this);
        push->setObjectName(QLatin1String(name));
        // Keeps Enter in a box from pressing one of these buttons when the sheet stands inside a
        // QDialog.
        push->setAutoDefault(false);
        placeTwips(push, left, top, width, 375);
        return push;
    };
    const int columnWidth = 1875;
    const int columnLeft = 3420;
    const int top = 4875; // beside the skills
    const int step = 405;
    cmdLoad = button("Charakter laden", "cmdLoad", columnLeft, top, columnWidth);
    cmdDelete = button("Charakter löschen", "cmdDelete", columnLeft, top + step, columnWidth);
    cmdSave = button("Charakter speichern", "cmdSave", columnLeft, top + 2 * step, columnWidth);
    cmdNew = button("Neuer Charakter", "cmdNew", columnLeft, top + 3 * step, columnWidth);
    cmdOK = button("Erstellen", "cmdOK", 120, 6630, 1335);

    connect(cmdOK, &QPushButton::clicked, this, &frmPlayers::erstellen);
    connect(cmdLoad, &QPushButton::clicked, this, &frmPlayers::load);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPlayers::remove);
    connect(cmdSave, &QPushButton::clicked, this, &frmPlayers::save);
    connect(cmdNew, &QPushButton::clicked, this, &frmPlayers::ClearChar);
}

QLineEdit* frmPlayers::fieldBox(std::size_t field, int left, int top, int width, Qt::Alignment alignment)
{
    const CharFieldInfo& info = charFields[field];
    QLineEdit* edit = placedBox(info.boxName, this, {left, top, width, sheetBoxHeight}, alignment);
    edit->setAccessibleName(captionOf(field));
    // A derived box is filled by the program alone and needs no validator; all others get one with
    // the typing limit of their field.
    if (info.input == FieldInput::Derived) {
        makeResultBox(edit);
    } else {
        edit->setValidator(new SheetValidator(edit, info.typingLimit));
    }
    // Entering the box here is what makes it part of record and showRecord.
    sheet[field] = edit;
    return edit;
}

// Reads every box as it stands, derived ones included, so a saved character keeps its computed
// values along with its inputs.
CharRecord frmPlayers::record() const
{
    CharRecord texts;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        texts[i] = sheet[i]->text();
    }
    return texts;
}

void frmPlayers::showRecord(const CharRecord& texts)
{
    // The derived boxes take the texts of the record too; nothing is recomputed. The texts set
    // here count as unmodified, so the validators let them through whole.
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        sheet[i]->setText(texts[i]);
    }
    // A mark judged the text that stood before.
    marks.clear();
}

// Needs the current slot path to be set. When the file cannot be read, the user gets a message,
// the sheet keeps its texts and the result is false.
bool frmPlayers::ShowChar()
{
    const QString path = context.currentSlotPath();
    const CharReading reading = ReadChar(path);
    if (reading.error == ReadError::None) {
        showRecord(reading.record);
        return true;
    }
    reportUnreadable(path, reading.error, Purpose::Load);
    return false;
}

void frmPlayers::reportUnreadable(const QString& path, ReadError error, Purpose purpose)
{
    // Only a missing file costs the player entry its place in the menu; with any other error the
    // entry stays.
    if (error == ReadError::Missing) {
        // The entry of a slot whose file is gone leads nowhere any more.
        hideEntryOf(path);
    }
    showMessage(this, purpose == Purpose::Load ? loadFailureMessage(error, path)
                                               : deleteRefusalMessage(error, path));
}

void frmPlayers::ClearChar()
{
    // An empty record blanks every box and removes the marks; no slot file is touched.
    showRecord(CharRecord{});
}

void frmPlayers::CalcChar()
{
    computeAtLevel(0);
}

void frmPlayers::computeAtLevel(int level)
{
    // The texts have to be taken before the new values are shown, since the announcement is worked
    // out from the difference between the two records.
    const CharRecord before = record();
    showValuesAtLevel(level);
    announcer->announce(spokenValueChanges(before, record()));
}

void frmPlayers::showValuesAtLevel(int level)
{
    // Only these five inputs and the level enter the computation; the other boxes that the user
    // fills have no part in it.
    const CharValues values = deriveCharValues(
        {txtST->text(), txtGE->text(), txtKO->text(), txtNahkampf->text(), txtSchild->text()}, level);
    // Laying out a box's text is the dearest part of showing it, so a value
    // that stays the same is not written again.
    const auto show = [](QLineEdit* box, const QString& text) {
        if (box->text() != text) {
            box->setText(text);
        }
    };
    show(txtStoss, values.stoss);
    show(txtSchw, values.schw);
    for (std::size_t i = 0; i < txtBelastung.size(); ++i) {
        show(txtBelastung[i], values.belastung[i]);
    }
    show(txtGrundgeschw, values.grundgeschw);
    show(txtBW, values.bw);
    show(txtAusweichen, values.ausweichen);
    show(txtParieren, values.parieren);
    show(txtAbblocken, values.abblocken);

    // The computation has judged the inputs: each is marked as it counted.
    marks.mark(txtST, values.st, strengthRangeTip());
    marks.mark(txtGE, values.ge);
    marks.mark(txtKO, values.ko);
    marks.mark(txtNahkampf, values.nahkampf);
    marks.mark(txtSchild, values.schild);
}

void frmPlayers::erstellen()
{
    // Choosing level 0 computes by itself; only when it is chosen already
    // is there nothing to set the computation off.
    if (optBelastung[0]->isChecked()) {
        CalcChar();
    } else {
        // This goes through the group's handler to computeAtLevel(0); calling CalcChar here as
        // well would compute twice.
        optBelastung[0]->setChecked(true);
    }
}

void frmPlayers::save()
{
    const QString folder = context.slotFolder();
    const SaveResult result = SaveChar(folder, record());
    // The entries are refreshed before the error is looked at, so after a failed save too they
    // show the characters the folder holds.
    context.showPlayerEntries(ListChars(folder));

    if (result.error != SaveError::None) {
        // A field index of charFieldCount or more stands for no particular field, and the message
        // then gets an empty caption.
        const QString field = result.field < charFieldCount ? captionOf(result.field) : QString();
        showMessage(this, saveFailureMessage(result.error, folder, field));
    }
}

void frmPlayers::chooseCharacter()
{
    frmOpen chooser(*window(), context);
    // Blocks until the chooser closes. The choice arrives through the context, not through a
    // return value, so load and remove read the current slot path afterwards.
    chooser.exec();
}

void frmPlayers::load()
{
    chooseCharacter();
    // An empty path means that the chooser was confirmed without an entry, for instance by a
    // double-click with nothing selected.
    if (!context.currentSlotPath().isEmpty()) {
        ShowChar();
    }
}

void frmPlayers::remove()
{
    chooseCharacter();
    const QString path = context.currentSlotPath();
    if (path.isEmpty()) {
        return;
    }
    // The reading decides how to go on: a readable character is shown and asked about, an
    // unreadable one that is a plain file can still be deleted after a question of its own, and
    // anything else is reported and left alone.
    const CharReading reading = ReadChar(path);
    MessageText question = deleteQuestion();
    if (reading.error == ReadError::None) {
        showRecord(reading.record); // the sheet shows whom the question is about
    } else if (reading.error == ReadError::Unreadable && isPlainFile(path)) {
        question = unreadableDeleteQuestion(path);
    } else {
        reportUnreadable(path, reading.error, Purpose::Delete);
        return;
    }
    // Any answer but Yes ends here with the file untouched, though a readable character stays on
    // the sheet.
    if (askYesNoCancel(this, question) != QMessageBox::Yes) {
        return;
    }

    // On failure both the sheet and the current slot path stay as they are, as the character has
    // not been deleted.
    if (!DeleteChar(path)) {
        showMessage(this, deleteFailureMessage(path));
        return;
    }
    // A sheet that never showed the unreadable character keeps what was typed.
    if (reading.error == ReadError::None) {
        ClearChar();
    }
    // Clearing the path keeps later steps from using a file that is gone. The local copy of the
    // path still serves to find the menu entry.
    context.setCurrentSlotPath(QString());
    hideEntryOf(path);
}

void frmPlayers::hideEntryOf(const QString& path)
{
    // A path that yields no slot number within the folder hides nothing.
    if (const std::optional<int> slot = slotOfPath(context.slotFolder(), path)) {
        context.hidePlayerEntry(*slot);
    }
}
