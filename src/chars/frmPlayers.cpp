/*
 * Lays out a character sheet at fixed positions in twips and moves its texts between boxes, slot
 * files and derived values. The build methods create the boxes through fieldBox, which also enters
 * them in sheet under their charFields index, so that record and showRecord can handle the whole
 * sheet as one CharRecord. Choosing a load level or pressing cmdOK reads the inputs, shows the
 * derived values and marks inputs with a problem. Loading and deleting first run a chooser, which
 * passes its choice through the shared context as a slot path; an empty path ends the action.
 */
#include "chars/frmPlayers.h"

#include "chars/charactercontext.h"
#include "chars/charfields.h"
#include "chars/charvalues.h"
#include "chars/frmOpen.h"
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

namespace {

// Geometry of the sheet, in twips.
constexpr int windowWidth = 5415;
// At 96 dpi a pixel is 15 twips, so the client area of 5415 by 7245 comes to 361 by 483 pixels.
constexpr int windowHeight = 7245;
constexpr int margin = 120;
// With boxes 300 high this leaves 30 twips between two rows.
constexpr int rowStep = 330;
constexpr int boxHeight = 300;
constexpr int headingHeight = 270;
constexpr int blockTop = 780;
// The left half fills the block almost to here: its last box ends at 4590, so another row of 330
// would run over the frame.
constexpr int blockBottom = 4770;
constexpr int halfLeft = 2520; // where the right half of the block begins
constexpr int innerIndent = 120;

// The position in this array is the load level: it becomes the button's id, the index into
// optBelastung and txtBelastung, and the level used for computing.
constexpr std::array<const char*, 5> levelCaptions{
    "Keine (0) = 1 x ST", "Gering (1) = 2 x ST", "Mittel (2) = 3x ST",
    "Stark (3) = 6x ST",  "Extrem (4) = 10x ST",
};

// How the box of a field is called, for a screen reader, a message or a label.
QString captionOf(std::size_t field)
{
    // The field must be below charFieldCount, as the index is not checked here.
    return QString::fromUtf8(charFields[field].caption);
}

// The label before a box: its caption, as a rule followed by a colon.
QString labelOf(std::size_t field)
{
    return captionOf(field) + QLatin1Char(':');
}

// Counts UTF-16 units, so a character written as a surrogate pair is tested as its two halves.
qsizetype unstorableCount(const QString& text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !IsStorableCharacter(c); });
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
    // The box is the validator's parent and so deletes it, which keeps the guarded pointer valid
    // for as long as the validator exists.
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
        // Numbers are compared, not positions: a loaded text with two unstorable characters may be
        // cut to one or have one exchanged for another, but a third is refused.
        if (unstorableCount(input) > unstorableCount(before)) {
            return Invalid;
        }
        // With a limit of 10 and a loaded text of 14, an edit down to 13 passes although it is
        // still too long, while 15 is refused. From 10, a step to 11 is refused as well.
        if (input.size() > limit && input.size() > before.size()) {
            return Invalid;
        }
        // Whether an input is a usable number is not judged while typing; that shows as a mark
        // once the values are computed.
        return Acceptable;
    }

private:
    QLineEdit* guarded;
    qsizetype limit;
    // The text last reported by the box, which during validation is still the one from before the
    // edit.
    QString before;
};

QLabel* label(const QString& text, QWidget* parent, int left, int top, int width,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* caption = new QLabel(text, parent);
    caption->setAlignment(alignment | Qt::AlignVCenter);
    PlaceTwips(caption, left, top, width, boxHeight);
    return caption;
}

// Takes the literals of this source file, whose umlauts need decoding as UTF-8.
QLabel* label(const char* text, QWidget* parent, int left, int top, int width,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    return label(QString::fromUtf8(text), parent, left, top, width, alignment);
}

QLabel* boldLabel(const QString& text, QWidget* parent, int left, int top, int width,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    QLabel* caption = BoldLabel(text, parent);
    caption->setAlignment(alignment | Qt::AlignVCenter);
    PlaceTwips(caption, left, top, width, boxHeight);
    return caption;
}

// What the mark of the ST box says when ST leaves its range.
QString strengthRangeTip()
{
    // The bounds come from the type itself, so the tip stays right if Modifier changes.
    return QStringLiteral("Gerundet muss ST zwischen %1 und %2 liegen")
        .arg(std::numeric_limits<Modifier>::min())
        .arg(std::numeric_limits<Modifier>::max());
}

} // namespace

// The order counts: the build methods fill the box pointers, and the assertion and the tab chain
// then use them.
frmPlayers::frmPlayers(CharacterContext& characters, QWidget* parent)
    : QWidget(parent)
    , context(characters)
{
    setObjectName(QStringLiteral("frmPlayers"));
    OfferShownControls(this);
    setWindowTitle(QStringLiteral("Spielerverwaltung"));
    FixClientSizeTwips(this, windowWidth, windowHeight);

    buildHeading();
    buildFrameLines();
    buildAttributes();
    buildMovementAndDefence();
    buildEncumbrance();
    buildResistance();
    buildSkills();
    buildButtons();
    announcer = new Announcer(this);
    // record and showRecord follow every pointer in sheet without a test, so a field that no build
    // method gave a box would crash them. The check is gone in builds without assertions.
    Q_ASSERT(std::all_of(sheet.begin(), sheet.end(), [](const QLineEdit* box) { return box != nullptr; }));

    // Without this chain Tab would follow the order of creation. A new control has to be added
    // here as well as in its build method.
    SetTabChain(txtName, txtST, txtGE, txtIQ, txtKO, txtSR, txtPV, txtSchusswaffen, txtWerfen, txtUnbewNah,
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
    PlaceTwips(heading, margin, 60, 3000, 285);

    const std::size_t name = FieldIndex("txtName");
    label(labelOf(name), this, margin, 405, 600);
    // The box takes what the label leaves of the width, up to the right margin: 5415 - 120 - 720 =
    // 4575.
    txtName = fieldBox(name, 720, 405, windowWidth - margin - 720, Qt::AlignLeft);
}

void frmPlayers::buildFrameLines()
{
    // The lines are 30 thick and start 15 before the edge they mark, which centres them on it: the
    // upper one covers 765 to 795 around blockTop at 780.
    const int right = windowWidth - margin;
    PlaceTwips(SunkenLine(this), margin, blockTop - 15, right - margin, 30);
    PlaceTwips(SunkenLine(this), margin, blockBottom - 15, right - margin, 30);
    PlaceTwips(SunkenLine(this, Qt::Vertical), margin - 15, blockTop, 30, blockBottom - blockTop);
    PlaceTwips(SunkenLine(this, Qt::Vertical), right - 15, blockTop, 30, blockBottom - blockTop);
    PlaceTwips(SunkenLine(this, Qt::Vertical), halfLeft - 15, blockTop, 30, blockBottom - blockTop);
}

void frmPlayers::buildAttributes()
{
    const int left = margin + innerIndent;
    const int top = blockTop + 90;
    // Pairs a field with the address of the member that receives its box, so that the loop can
    // create the box and set the member in one step.
    const struct
    {
        std::size_t field;
        QLineEdit** box;
    } attributes[] = {
        {FieldIndex("txtST"), &txtST},
        {FieldIndex("txtGE"), &txtGE},
        {FieldIndex("txtIQ"), &txtIQ},
        {FieldIndex("txtKO"), &txtKO},
    };
    int row = top;
    for (const auto& attribute : attributes) {
        // The attributes go by their bare abbreviations.
        label(captionOf(attribute.field), this, left, row, 330);
        *attribute.box = fieldBox(attribute.field, left + 330, row, 435, Qt::AlignHCenter);
        row += rowStep;
    }

    // The damage column starts right of the attribute boxes, which end at 240 + 330 + 435 = 1005.
    const int damageLeft = 1110;
    const int damageBoxLeft = 1665;
    const int damageBoxWidth = halfLeft - innerIndent - damageBoxLeft;
    label("Grundschaden:", this, damageLeft, top, halfLeft - innerIndent - damageLeft);
    const std::size_t swing = FieldIndex("txtSchw");
    label(labelOf(swing), this, damageLeft, top + rowStep, damageBoxLeft - damageLeft);
    txtSchw = fieldBox(swing, damageBoxLeft, top + rowStep, damageBoxWidth, Qt::AlignRight);
    const std::size_t thrust = FieldIndex("txtStoss");
    label(labelOf(thrust), this, damageLeft, top + 2 * rowStep, damageBoxLeft - damageLeft);
    txtStoss = fieldBox(thrust, damageBoxLeft, top + 2 * rowStep, damageBoxWidth, Qt::AlignRight);
}

void frmPlayers::buildMovementAndDefence()
{
    const int left = margin + innerIndent;
    const int boxLeft = 1500;
    const int boxWidth = halfLeft - innerIndent - boxLeft;
    const int captionWidth = boxLeft - left;

    // Starts below the four attribute rows: 780 + 90 + 4 * 330 + 30 = 2220. Another attribute
    // needs a larger factor here, and everything below in this half moves down with it.
    int top = blockTop + 90 + 4 * rowStep + 30;
    PlaceTwips(SunkenLine(this), margin, top, halfLeft - margin, 30);
    top += 60;
    label("Bewegung:", this, left, top, boxLeft + boxWidth - left);
    top += headingHeight + 30;
    const std::size_t speed = FieldIndex("txtGrundgeschw");
    label(labelOf(speed), this, left, top, captionWidth);
    txtGrundgeschw = fieldBox(speed, boxLeft, top, boxWidth, Qt::AlignHCenter);
    top += rowStep;
    const std::size_t move = FieldIndex("txtBW");
    label(labelOf(move), this, left, top, captionWidth);
    txtBW = fieldBox(move, boxLeft, top, boxWidth, Qt::AlignHCenter);

    top += boxHeight + 60;
    PlaceTwips(SunkenLine(this), margin, top, halfLeft - margin, 30);
    top += 60;
    label("Aktive Verteidigung", this, left, top, boxLeft + boxWidth - left);
    top += headingHeight + 30;
    const struct
    {
        std::size_t field;
        QLineEdit** box;
    } defences[] = {
        {FieldIndex("txtAusweichen"), &txtAusweichen},
        {FieldIndex("txtParieren"), &txtParieren},
        {FieldIndex("txtAbblocken"), &txtAbblocken},
    };
    for (const auto& defence : defences) {
        label(labelOf(defence.field), this, left, top, captionWidth);
        *defence.box = fieldBox(defence.field, boxLeft, top, boxWidth, Qt::AlignHCenter);
        // The three rows stand at 3630, 3960 and 4290.
        top += rowStep;
    }
}

void frmPlayers::buildEncumbrance()
{
    const int left = halfLeft + innerIndent;
    const int boxWidth = 540;
    const int boxLeft = windowWidth - margin - innerIndent - boxWidth;
    const int top = blockTop + 90;
    label("Belastung:", this, left, top, boxLeft + boxWidth - left);

    // The load limits stand in the record one after the other, lightest first.
    constexpr std::size_t lightest = FieldIndex("txtBelastung(0)");
    // Compares the two ends of the run: with five captions, the last limit must stand four places
    // after the first. Otherwise lightest + i would put boxes under the wrong fields of the
    // record.
    static_assert(FieldIndex("txtBelastung(4)") == lightest + levelCaptions.size() - 1);
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("optBelastung"));
    int row = top + rowStep;
    for (std::size_t i = 0; i < levelCaptions.size(); ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(levelCaptions[i]), this);
        option->setObjectName(IndexedName("optBelastung", i));
        PlaceTwips(option, left, row, boxLeft - 45 - left, boxHeight);
        // The id is the level that the handler below receives.
        group->addButton(option, static_cast<int>(i));
        optBelastung[i] = option;

        txtBelastung[i] = fieldBox(lightest + i, boxLeft, row, boxWidth, Qt::AlignHCenter);
        row += rowStep;
    }
    // Tab reaches the group at its selected option, not at the one last focused.
    const auto tabToSelected = [this] {
        for (QRadioButton* option : optBelastung) {
            // StrongFocus accepts Tab and click, ClickFocus the click alone, so the other options
            // can still be chosen with the mouse.
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    // Connected before the first option is checked, so that this first choice already sets the
    // focus policies.
    connect(group, &QButtonGroup::idToggled, this, tabToSelected);
    optBelastung[0]->setChecked(true);
    // Attached after the initial choice on purpose: computing at that moment would reach for the
    // skill boxes and the announcer, which are created later.
    OnOptionChosen(group, this, [this](int level) { computeAtLevel(level); });
}

void frmPlayers::buildResistance()
{
    const int left = halfLeft + innerIndent;
    const int boxWidth = 540;
    const int boxLeft = windowWidth - margin - innerIndent - boxWidth;
    // Six rows are the heading and the five levels: 870 + 6 * 330 = 2850, just under the last
    // limit box, which ends at 2820.
    const int belowLevels = blockTop + 90 + 6 * rowStep;
    // Splits the rest of the block into two equal sections of (4770 - 2850) / 2 = 960.
    const int sectionHeight = (blockBottom - belowLevels) / 2;

    int top = belowLevels;
    PlaceTwips(SunkenLine(this), halfLeft, top, windowWidth - margin - halfLeft, 30);
    // Centres the box in its section: (960 - 300) / 2 = 330 puts it at 3180.
    top += (sectionHeight - boxHeight) / 2;
    // The two totals are captioned without a colon, like the attributes.
    const std::size_t resistance = FieldIndex("txtSR");
    label(captionOf(resistance), this, left, top, boxLeft - 45 - left);
    txtSR = fieldBox(resistance, boxLeft, top, boxWidth, Qt::AlignHCenter);

    top = belowLevels + sectionHeight;
    PlaceTwips(SunkenLine(this), halfLeft, top, windowWidth - margin - halfLeft, 30);
    top += (sectionHeight - boxHeight) / 2;
    const std::size_t passive = FieldIndex("txtPV");
    label(captionOf(passive), this, left, top, boxLeft - 45 - left);
    txtPV = fieldBox(passive, boxLeft, top, boxWidth, Qt::AlignHCenter);
}

void frmPlayers::buildSkills()
{
    const int captionWidth = 1980;
    // The boxes start at 2160 and end at 2700, clear of the button column that begins at 3420.
    const int boxLeft = margin + captionWidth + 60;
    const struct
    {
        std::size_t field;
        QLineEdit** box;
    } skills[] = {
        {FieldIndex("txtSchusswaffen"), &txtSchusswaffen},
        {FieldIndex("txtWerfen"), &txtWerfen},
        {FieldIndex("txtUnbewNah"), &txtUnbewNah},
        {FieldIndex("txtNahkampf"), &txtNahkampf},
        {FieldIndex("txtSchild"), &txtSchild},
    };
    int top = blockBottom + 105;
    for (const auto& skill : skills) {
        boldLabel(labelOf(skill.field), this, margin, top, captionWidth, Qt::AlignRight);
        *skill.box = fieldBox(skill.field, boxLeft, top, 540, Qt::AlignHCenter);
        top += rowStep;
    }
}

void frmPlayers::buildButtons()
{
    const auto button = [this](const char* caption, const char* name, int left, int top, int width) {
        auto* push = new QPushButton(QString::fromUtf8(caption), this);
        push->setObjectName(QLatin1String(name));
        // Keeps Enter from pressing one of these buttons if the sheet is ever placed in a dialog.
        push->setAutoDefault(false);
        PlaceTwips(push, left, top, width, 375);
        return push;
    };
    const int columnWidth = 1875;
    const int columnLeft = windowWidth - margin - columnWidth;
    const int top = blockBottom + 105;
    const int step = 405;
    cmdLoad = button("Charakter laden", "cmdLoad", columnLeft, top, columnWidth);
    cmdDelete = button("Charakter löschen", "cmdDelete", columnLeft, top + step, columnWidth);
    cmdSave = button("Charakter speichern", "cmdSave", columnLeft, top + 2 * step, columnWidth);
    cmdNew = button("Neuer Charakter", "cmdNew", columnLeft, top + 3 * step, columnWidth);
    // Placed from the bottom edge: 7245 - 120 - 375 - 120 = 6630, below the last skill box, which
    // ends at 6495.
    cmdOK = button("Erstellen", "cmdOK", margin, windowHeight - margin - 375 - 120, 1335);

    connect(cmdOK, &QPushButton::clicked, this, &frmPlayers::erstellen);
    connect(cmdLoad, &QPushButton::clicked, this, &frmPlayers::load);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPlayers::remove);
    connect(cmdSave, &QPushButton::clicked, this, &frmPlayers::save);
    connect(cmdNew, &QPushButton::clicked, this, &frmPlayers::ClearChar);
}

// Creates the box of a field and enters it in sheet. A box made any other way would be missing
// from loading, saving and clearing.
QLineEdit* frmPlayers::fieldBox(std::size_t field, int left, int top, int width, Qt::Alignment alignment)
{
    const CharFieldInfo& info = charFields[field];
    QLineEdit* edit = PlacedBox(info.boxName, this, left, top, width, boxHeight, alignment);
    edit->setAccessibleName(captionOf(field));
    // Derived boxes get no validator, since their texts are set by the program.
    if (info.input == FieldInput::Derived) {
        MakeResultBox(edit);
    } else {
        edit->setValidator(new SheetValidator(edit, info.typingLimit));
    }
    sheet[field] = edit;
    return edit;
}

// Takes the texts as they stand, derived values included, so a saved character holds the results
// last shown and not freshly computed ones.
CharRecord frmPlayers::record() const
{
    CharRecord texts;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        texts[i] = sheet[i]->text();
    }
    return texts;
}

// Replaces the whole sheet without computing anything; the derived boxes show what the record
// holds. An empty text clears its box.
void frmPlayers::showRecord(const CharRecord& texts)
{
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // setText resets the modified flag, which makes SheetValidator accept the text whatever
        // its length or characters.
        sheet[i]->setText(texts[i]);
    }
    // A mark judged the text that stood before.
    for (QLineEdit* input : {txtST, txtGE, txtKO, txtNahkampf, txtSchild}) {
        MarkProblem(input, NumberProblem::None);
    }
}

// On failure the sheet keeps its former texts, and the user has already been told when false is
// returned.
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

// Expects a real error, not ReadError::None. For a deletion, an unreadable plain file does not
// arrive here, because remove asks about it itself.
void frmPlayers::reportUnreadable(const QString& path, ReadError error, Purpose purpose)
{
    const bool loading = purpose == Purpose::Load;
    QString text;
    if (error == ReadError::Missing) {
        // The entry of a slot whose file is gone leads nowhere any more.
        hideEntryOf(path);
        text = loading ? QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. Der Charakter kann nicht "
                                        "geladen werden.")
                       : QStringLiteral("Die Datei „%1“ ist nicht mehr vorhanden. Der Charakter ist bereits "
                                        "gelöscht.");
    } else if (loading) {
        text = QStringLiteral(
            "Die Datei „%1“ kann nicht gelesen werden. Der Charakter kann nicht geladen werden.");
    } else {
        // A folder or a pipe that took the slot name is no character of ours.
        text = QStringLiteral("„%1“ ist keine Charakterdatei. Es wird nichts gelöscht.");
    }
    ShowMessage(this, QMessageBox::Warning,
                loading ? QStringLiteral("Charakter laden") : QStringLiteral("Charakter löschen"),
                text.arg(path));
}

// The selected load level stays as it is; the sheet's texts and marks are cleared.
void frmPlayers::ClearChar()
{
    showRecord(CharRecord{});
}

void frmPlayers::CalcChar()
{
    computeAtLevel(0);
}

// The record taken before the change is compared with the one after it, so the announcement covers
// the values that differ.
void frmPlayers::computeAtLevel(int level)
{
    const CharRecord before = record();
    showValuesAtLevel(level);
    announcer->announce(SpokenValueChanges(before, record()));
}

void frmPlayers::showValuesAtLevel(int level)
{
    // The texts are matched by position and all have the same type, so exchanging two of them
    // would compile and give wrong values.
    const CharValues values = DeriveCharValues(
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

    // Set on every computation, so a mark disappears once its input is corrected. An input marked
    // here must also be in the list in showRecord, or its mark would outlive the text it judged.
    MarkProblem(txtST, values.st, strengthRangeTip());
    MarkProblem(txtGE, values.ge);
    MarkProblem(txtKO, values.ko);
    MarkProblem(txtNahkampf, values.nahkampf);
    MarkProblem(txtSchild, values.schild);
}

void frmPlayers::erstellen()
{
    // Choosing level 0 computes by itself; only when it is chosen already
    // is there nothing to set the computation off.
    if (optBelastung[0]->isChecked()) {
        CalcChar();
    } else {
        // This reaches computeAtLevel(0) through the handler attached in buildEncumbrance, so
        // calling CalcChar as well would compute twice.
        optBelastung[0]->setChecked(true);
    }
}

void frmPlayers::save()
{
    const QString folder = context.slotFolder();
    const SaveResult result = SaveChar(folder, record());
    // Done before the result is looked at, so the entries match the folder after a failed save
    // too.
    context.showPlayerEntries(ListChars(folder));

    QMessageBox::Icon icon = QMessageBox::Critical;
    // An index of charFieldCount or above means that the error concerns no single field; the test
    // also keeps captionOf within its table.
    const QString field = result.field < charFieldCount ? captionOf(result.field) : QString();
    switch (result.error) {
    case SaveError::None:
        // A successful save ends without a message.
        return;
    case SaveError::AllSlotsTaken:
    case SaveError::UnstorableCharacter:
    case SaveError::TextTooLong:
        icon = QMessageBox::Warning; // refused before anything was written
        break;
    case SaveError::FolderNotWritable:
    case SaveError::DiskFull:
    case SaveError::WriteFailed:
        break;
    }
    ShowMessage(this, icon, QStringLiteral("Charakter speichern"),
                SaveErrorMessage(result.error, folder, field));
}

// Runs the chooser modally and ignores its return value; callers read the choice from
// context.currentSlotPath().
void frmPlayers::chooseCharacter()
{
    frmOpen chooser(*window(), context);
    chooser.exec();
}

void frmPlayers::load()
{
    chooseCharacter();
    if (!context.currentSlotPath().isEmpty()) {
        ShowChar();
    }
}

// Asks before deleting, and shows the character first if it can be read. The slot is forgotten
// only after the file is gone.
void frmPlayers::remove()
{
    chooseCharacter();
    // A copy of its own, because the context's path is emptied before hideEntryOf still needs this
    // one.
    const QString path = context.currentSlotPath();
    if (path.isEmpty()) {
        return;
    }
    const CharReading reading = ReadChar(path);
    QString question = QStringLiteral("Soll der Charakter wirklich gelöscht werden?");
    if (reading.error == ReadError::None) {
        showRecord(reading.record); // the sheet shows whom the question is about
    } else if (reading.error == ReadError::Unreadable && IsPlainFile(path)) {
        // Without a name the question names the slot's file, so that a file
        // the program cannot read can still be cleared from its slot.
        question = QStringLiteral("Die Datei „%1“ kann nicht gelesen werden, der Name des Charakters ist "
                                  "unbekannt. Soll der Charakter dieses Speicherplatzes wirklich gelöscht "
                                  "werden?")
                       .arg(path);
    } else {
        reportUnreadable(path, reading.error, Purpose::Delete);
        return;
    }
    // No and Cancel count alike: the file and the slot's entry stay, and a character that was read
    // remains on the sheet.
    if (AskYesNoCancel(this, QStringLiteral("Charakter löschen?"), question) != QMessageBox::Yes) {
        return;
    }

    // If the deletion fails, the current path, the entry and the sheet are left as they were, so
    // it can be tried again.
    if (!DeleteChar(path)) {
        ShowMessage(this, QMessageBox::Critical, QStringLiteral("Charakter löschen"),
                    QStringLiteral("Die Datei „%1“ konnte nicht gelöscht werden. Der Charakter bleibt "
                                   "gespeichert.")
                        .arg(path));
        return;
    }
    // A sheet that never showed the unreadable character keeps what was typed.
    if (reading.error == ReadError::None) {
        ClearChar();
    }
    context.setCurrentSlotPath(QString());
    hideEntryOf(path);
}

void frmPlayers::hideEntryOf(const QString& path)
{
    // A path that belongs to no slot of the folder gives no number, and then no entry is touched.
    if (const std::optional<int> slot = SlotOfPath(context.slotFolder(), path)) {
        context.hidePlayerEntry(*slot);
    }
}
