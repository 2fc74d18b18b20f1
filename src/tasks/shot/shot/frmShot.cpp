#include "shot/frmShot.h"

#include "common/accessibility.h"
#include "common/announcer.h"
#include "common/controls.h"
#include "common/editkeys.h"
#include "common/inputmark.h"
#include "common/numbertext.h"
#include "common/twips.h"
#include "common/windowkit.h"
#include "common/wrappingbuttons.h"
#include "shot/shotmodifier.h"
#include "shot/shotplaces.h"
#include "shot/shottables.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Every row of an option group's table leads with its caption.
template <class Row>
const char* captionOf(const Row& row)
{
    return row.caption;
}

// A check box built from its row, in a frame's column.
QCheckBox* checkBox(const CheckedModifier& row, const char* name, QWidget* frame)
{
    auto* check = new WrappingCheckBox(QString::fromUtf8(row.caption), frame);
    check->setObjectName(QLatin1String(name));
    check->setToolTip(QString::fromUtf8(row.toolTip));
    return check;
}

// A column without spacing of its own, within the margins given in pixels.
QVBoxLayout* compactLayout(QWidget* owner, const QMargins& margins = {})
{
    auto* layout = new QVBoxLayout(owner);
    layout->setSpacing(0);
    layout->setContentsMargins(margins);
    return layout;
}

// A column indented by the frame's indent.
QVBoxLayout* indentedLayout(QWidget* owner, const ShotFrame& frame)
{
    return compactLayout(owner, {frame.indent, 0, 0, 0});
}

// The frame of the table's row at its place, with its column inside it.
QGroupBox* placedFrame(const ShotFrame& frame, QWidget* parent)
{
    QGroupBox* box = placedFrame(QString::fromUtf8(frame.name), parent, frame.place);
    compactLayout(box, frame.margins);
    return box;
}

// The column that placedFrame gave the frame.
QVBoxLayout* columnOf(QGroupBox* box)
{
    return static_cast<QVBoxLayout*>(box->layout());
}

// A container without border or caption, so that its options form a group
// of their own inside a frame.
QWidget* container(QWidget* parent)
{
    return new QWidget(parent);
}

} // namespace

// Builds one option group from its caption table: the options in index order,
// named "name(i)", the first one selected, and option i running the handler
// with i whenever it is chosen.
template <class Table, class Handler>
static auto buildOptions(QWidget* parent, QVBoxLayout* layout, const Table& table, const char* name,
                         frmShot* window, Handler onClick)
{
    std::array<QRadioButton*, std::tuple_size_v<Table>> options{};
    auto* group = new QButtonGroup(window);
    group->setObjectName(QLatin1String(name));
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto* option = new WrappingRadioButton(QString::fromUtf8(captionOf(table[i])), parent);
        option->setObjectName(indexedName(name, i));
        group->addButton(option, static_cast<int>(i));
        layout->addWidget(option);
        options[i] = option;
    }
    options[0]->setChecked(true);
    onOptionChosen(group, window, onClick);
    return options;
}

frmShot::frmShot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmShot"));
    offerShownControls(this);
    setWindowTitle(QStringLiteral("Schiessen"));
    fixClientSizeTwips(this, shotWidth, shotHeight);

    buildLeftColumn();
    buildWeaponFrame();
    buildVisibilityFrame();
    buildOpportunityFireFrame();
    buildAttackerFrame();
    buildTargetFrame();
    buildRangeList();
    setTabChain(txtEntfernung, txtGroesse, txtGeschw, cmdOK, sldBeleuchtung, optWeather, optSicht,
                optZielhilfe, chkAbgestuetzt, optMove, optWeapon, chkFalscheHand, optCover, chkPopUpAttack,
                optFeuerbereitschaft, chkVergewissern, cmbZustand, optTyp, optMovement);

    // Load: the lighting label reads on two lines.
    lblHell->setText(QStringLiteral("Normale\r\nBeleuchtung"));
    lblHell->setAccessibleName(QStringLiteral("Normale Beleuchtung")); // heard without the line break

    txtEntfernung->setFocus();
    txtEntfernung->selectAll();
}

void frmShot::buildLeftColumn()
{
    struct NumberRow
    {
        const char* name;
        const char* initial;
        QLineEdit** box;
    };
    const NumberRow rows[] = {
        {"txtEntfernung", "10", &txtEntfernung},
        {"txtGroesse", "2", &txtGroesse},
        {"txtGeschw", "0", &txtGeschw},
    };
    for (const NumberRow& row : rows) {
        const NumberBoxPlace& place = rowNamed(shotNumberBoxes, row.name);
        const QString caption = placedLabel(place.caption, this)->text();
        QLineEdit* box = placedBox(row.name, this, place.box, Qt::AlignRight);
        box->setText(QString::fromUtf8(row.initial));
        box->setAccessibleName(caption.chopped(1)); // the label without its colon
        box->installEventFilter(this);
        placedLabel(place.unit, this);
        *row.box = box;
    }

    cmdOK = new QPushButton(QStringLiteral("Berechnen"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, rowNamed(shotPlaces, "cmdOK").place);
    connect(cmdOK, &QPushButton::clicked, this, &frmShot::recompute);
    // Enter in a number box computes, as "Berechnen" does.
    pressOnEnter(cmdOK, {txtEntfernung, txtGroesse, txtGeschw});

    placeTwips(sunkenLine(this), resultLine);
    placedLabel(resultHeading, this);

    lblModi = new QLabel(this);
    lblModi->setObjectName(QStringLiteral("lblModi"));
    announcer = new Announcer(this);
    lblModi->setAlignment(Qt::AlignCenter);
    setLargeResultFont(lblModi);
    placeTwips(lblModi, rowNamed(shotPlaces, "lblModi").place);
}

void frmShot::buildWeaponFrame()
{
    const ShotFrame& frame = rowNamed(shotFrames, "Waffe");
    QGroupBox* box = placedFrame(frame, this);
    QVBoxLayout* layout = columnOf(box);

    cmbZustand = new QComboBox(box);
    cmbZustand->setObjectName(QStringLiteral("cmbZustand"));
    cmbZustand->setAccessibleName(QStringLiteral("Zustand der Waffe"));
    for (const CaptionedModifier& condition : weaponConditions) {
        cmbZustand->addItem(QString::fromUtf8(condition.caption));
    }
    // The old drop-down shows "Guter Zustand" with no item chosen; its text
    // part takes no typing, only a choice from the list.
    cmbZustand->setEditable(true);
    cmbZustand->lineEdit()->setReadOnly(true);
    cmbZustand->setCurrentIndex(-1);
    cmbZustand->setEditText(QString::fromUtf8(weaponConditions[0].caption));
    cmbZustand->installEventFilter(this);
    cmbZustand->lineEdit()->installEventFilter(this);
    // When the opening list takes the focus, the text part would match its
    // text to an item and choose "Guter Zustand" on its own; only the user
    // chooses here.
    disconnect(cmbZustand->lineEdit(), &QLineEdit::editingFinished, cmbZustand, nullptr);
    // Every choice recomputes, also of the entry already shown, which is no
    // change; a choice that is a change has been computed on the change, just
    // before, for the very controls that the choice finds.
    connect(cmbZustand, &QComboBox::currentIndexChanged, this, &frmShot::recompute);
    connect(cmbZustand, &QComboBox::activated, this, [this] {
        if (!lastComputed || readInput() != lastComputed) {
            recompute();
        }
    });
    layout->addWidget(cmbZustand);
    layout->addSpacing(frame.gap);

    optTyp = buildOptions(box, layout, familiarity, "optTyp", this, [this](int) { recompute(); });
    layout->addStretch();
}

void frmShot::buildVisibilityFrame()
{
    const ShotFrame& frame = rowNamed(shotFrames, "Sichtverhältnisse");
    QGroupBox* box = placedFrame(frame, this);
    QVBoxLayout* layout = columnOf(box);

    auto* labels = new QHBoxLayout;
    auto* dark = new QLabel(QStringLiteral("Absolute Dunkelheit"), box);
    dark->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    dark->setWordWrap(true);
    lblHell = new QLabel(box);
    lblHell->setObjectName(QStringLiteral("lblHell"));
    lblHell->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    labels->addWidget(dark);
    labels->addWidget(lblHell);
    layout->addLayout(labels);

    sldBeleuchtung = new QSlider(Qt::Horizontal, box);
    sldBeleuchtung->setObjectName(QStringLiteral("sldBeleuchtung"));
    sldBeleuchtung->setAccessibleName(QStringLiteral("Beleuchtung"));
    sldBeleuchtung->setRange(-10, 0);
    sldBeleuchtung->setValue(0);
    sldBeleuchtung->setSingleStep(1);
    sldBeleuchtung->setPageStep(3);
    sldBeleuchtung->setTickPosition(QSlider::TicksBelow);
    sldBeleuchtung->setTickInterval(1);
    connect(sldBeleuchtung, &QSlider::valueChanged, this, &frmShot::recompute);
    layout->addWidget(sldBeleuchtung);
    layout->addSpacing(frame.gap);
    layout->addWidget(sunkenLine(box));
    layout->addSpacing(frame.gap);

    QWidget* weather = container(box);
    optWeather = buildOptions(weather, indentedLayout(weather, frame), weathers, "optWeather", this,
                              [this](int) { recompute(); });
    layout->addWidget(weather);
    layout->addStretch();
}

void frmShot::buildOpportunityFireFrame()
{
    QGroupBox* box = placedFrame(rowNamed(shotFrames, "Feuerbereitschaft"), this);
    QVBoxLayout* layout = columnOf(box);
    optFeuerbereitschaft = buildOptions(box, layout, opportunityFire, "optFeuerbereitschaft", this,
                                        [this](int) { recompute(); });

    chkVergewissern = checkBox(makingSureCheck, "chkVergewissern", box);
    connect(chkVergewissern, &QCheckBox::toggled, this, &frmShot::recompute);
    layout->addWidget(chkVergewissern);
    layout->addStretch();
}

void frmShot::buildAttackerFrame()
{
    const ShotFrame& frame = rowNamed(shotFrames, "Angreifer");
    QGroupBox* box = placedFrame(frame, this);
    QVBoxLayout* layout = columnOf(box);
    const auto recomputeOnChoice = [this](int) { recompute(); };
    const auto addLine = [layout, box, gap = frame.gap] {
        layout->addSpacing(gap);
        layout->addWidget(sunkenLine(box));
        layout->addSpacing(gap);
    };

    optSicht = buildOptions(box, layout, visionAids, "optSicht", this, recomputeOnChoice);
    addLine();

    QWidget* aiming = container(box);
    optZielhilfe = buildOptions(aiming, compactLayout(aiming), aimingAids, "optZielhilfe", this, recomputeOnChoice);
    layout->addWidget(aiming);
    addLine();

    chkAbgestuetzt = checkBox(bracedCheck, "chkAbgestuetzt", box);
    layout->addWidget(chkAbgestuetzt);
    addLine();

    QWidget* moving = container(box);
    optMove = buildOptions(moving, compactLayout(moving), ownMovements, "optMove", this, recomputeOnChoice);
    layout->addWidget(moving);
    QWidget* weapon = container(box);
    optWeapon = buildOptions(weapon, indentedLayout(weapon, frame), weaponKinds, "optWeapon", this,
                             recomputeOnChoice);
    layout->addWidget(weapon);
    layout->addSpacing(frame.gap);

    chkFalscheHand = checkBox(offHandCheck, "chkFalscheHand", box);
    layout->addWidget(chkFalscheHand);

    chkPopUpAttack = checkBox(popUpAttackCheck, "chkPopUpAttack", box);
    layout->addWidget(chkPopUpAttack);
    layout->addStretch();

    // Every change of a box recomputes once, whether clicked, typed or set from code.
    for (QCheckBox* check : {chkAbgestuetzt, chkFalscheHand, chkPopUpAttack}) {
        connect(check, &QCheckBox::toggled, this, &frmShot::recompute);
    }
}

void frmShot::buildTargetFrame()
{
    const ShotFrame& frame = rowNamed(shotFrames, "Ziel");
    QGroupBox* box = placedFrame(frame, this);
    QVBoxLayout* layout = columnOf(box);

    optCover = buildOptions(box, layout, coverPresets, "optCover", this, [this](int index) {
        txtGroesse->setText(QString::fromUtf8(coverPresets[static_cast<std::size_t>(index)].sizeText));
        recompute();
    });
    for (std::size_t i = 0; i < coverPresets.size(); ++i) {
        if (coverPresets[i].toolTip != nullptr) {
            optCover[i]->setToolTip(QString::fromUtf8(coverPresets[i].toolTip));
        }
    }
    layout->addSpacing(frame.gap);
    layout->addWidget(sunkenLine(box));
    layout->addSpacing(frame.gap);

    QWidget* movement = container(box);
    optMovement = buildOptions(movement, compactLayout(movement), targetMovements, "optMovement", this,
                               [this](int) { recompute(); });
    layout->addWidget(movement);
    layout->addStretch();
}

void frmShot::buildRangeList()
{
    // The range table is also an invisible list of the window, above its top
    // edge and hidden, built from the same table.
    lstTabelle = new QListWidget(this);
    lstTabelle->setObjectName(QStringLiteral("lstTabelle"));
    for (double step : rangeTable) {
        lstTabelle->addItem(writeNumber(step));
    }
    placeTwips(lstTabelle, rowNamed(shotPlaces, "lstTabelle").place);
    lstTabelle->hide();
}

std::array<QLineEdit*, 3> frmShot::numberBoxes() const
{
    return {txtEntfernung, txtGroesse, txtGeschw};
}

std::array<NumberReading, 3> frmShot::readNumberBoxes() const
{
    const std::array<QLineEdit*, 3> boxes = numberBoxes();
    std::array<NumberReading, 3> numbers;
    std::transform(boxes.begin(), boxes.end(), numbers.begin(),
                   [](const QLineEdit* box) { return readBoxNumber(box->text()); });
    return numbers;
}

std::optional<ShotInput> frmShot::inputWith(const std::array<NumberReading, 3>& numbers) const
{
    const std::optional<double> distance = numbers[0].usable();
    const std::optional<double> size = numbers[1].usable();
    const std::optional<double> speed = numbers[2].usable();
    if (!distance || !size || !speed) {
        return std::nullopt;
    }

    // Each group's buttons carry their indices as their ids in the group.
    const auto selected = [](const auto& options) { return std::max(options.front()->group()->checkedId(), 0); };
    ShotInput input;
    input.distance = *distance;
    input.size = *size;
    input.speed = *speed;
    input.lighting = sldBeleuchtung->value();
    input.visionAid = selected(optSicht);
    input.weather = selected(optWeather);
    input.aimingAid = selected(optZielhilfe);
    input.braced = chkAbgestuetzt->checkState() != Qt::Unchecked;
    input.ownMovement = selected(optMove);
    input.weaponKind = selected(optWeapon);
    input.offHand = chkFalscheHand->checkState() != Qt::Unchecked;
    input.popUpAttack = chkPopUpAttack->checkState() != Qt::Unchecked;
    input.opportunityFire = selected(optFeuerbereitschaft);
    input.makingSure = chkVergewissern->checkState() != Qt::Unchecked;
    input.weaponCondition = cmbZustand->currentIndex();
    input.familiarity = selected(optTyp);
    input.targetMovement = selected(optMovement);
    return input;
}

std::optional<ShotInput> frmShot::readInput() const
{
    return inputWith(readNumberBoxes());
}

void frmShot::recompute()
{
    const std::array<NumberReading, 3> numbers = readNumberBoxes();
    lastComputed = inputWith(numbers);
    // The computation has judged the boxes: each is marked as it was read.
    const std::array<QLineEdit*, 3> boxes = numberBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        marks.mark(boxes[i], numbers[i].problem);
    }
    if (!lastComputed) {
        lblModi->clear();
        lblModi->setToolTip(QString());
        announcer->announce(unreadableBoxes());
        return;
    }
    const ShotInput& input = *lastComputed;

    const ShotResult result = CalcShot(input);
    lblModi->setText(result.text);
    lblModi->setToolTip(shotExplanation(result));
    announcer->announce(spokenShotResult(result));
}

QString frmShot::unreadableBoxes() const
{
    // Each marked box is named with what it wants.
    QStringList marked;
    for (const QLineEdit* box : numberBoxes()) {
        const QString tip = marks.tipOf(box);
        if (!tip.isEmpty()) {
            marked.append(box->accessibleName() + QStringLiteral(": ") + tip);
        }
    }
    return QStringLiteral("Kein Ergebnis. ") + marked.join(QStringLiteral(". "));
}

bool frmShot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbZustand || (cmbZustand != nullptr && watched == cmbZustand->lineEdit())) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                // A typed character never reaches the list's text, but still recomputes;
                // an editing command such as copying the shown condition keeps its action.
                recompute();
                return !isEditingKey(*key);
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    for (QLineEdit* box : {txtEntfernung, txtGroesse, txtGeschw}) {
        if (watched != box) {
            continue;
        }
        if (event->type() == QEvent::FocusIn) {
            // Selected before the box tells that it has the keyboard, so that
            // a screen reader hears the selection with the focus; a click
            // places the caret afterwards, so then once more when it has.
            box->selectAll();
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::KeyPress) {
            return filterNumberKey(event);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmShot::filterNumberKey(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    if (isEditingKey(*key)) {
        return false; // Delete, Ctrl+V and the like edit as usual, whatever character they carry
    }
    const QString text = key->text();
    if (text.isEmpty()) {
        return false; // a key without a character: arrows, Home, End
    }
    const QChar c = text.front();
    const bool passes = text.size() == 1 && ((c >= u'0' && c <= u'9') || c == u',' || c == u'\b');
    return !passes;
}
