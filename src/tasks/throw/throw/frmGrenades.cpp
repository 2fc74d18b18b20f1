#include "throw/frmGrenades.h"

#include "common/accessibility.h"
#include "common/announcer.h"
#include "common/controls.h"
#include "common/inputmark.h"
#include "common/messages.h"
#include "common/numbertext.h"
#include "common/randomsource.h"
#include "common/twips.h"
#include "common/windowkit.h"
#include "common/wrappingbuttons.h"
#include "throw/grenadeplaces.h"
#include "throw/scatter.h"
#include "throw/scatterdirections.h"
#include "throw/scattermark.h"
#include "throw/throwcalc.h"
#include "throw/throwingvalue.h"
#include "throw/throwpartners.h"
#include "throw/throwtable.h"
#include "throw/throwwords.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <string_view>

namespace {

// A heading or a unit of the window's label table.
QLabel* tableLabel(std::string_view text, QWidget* parent)
{
    return placedLabel(rowNamed(grenadeLabels, text), parent);
}

// A box or a frame of the window's place table.
TwipsPlace placeOf(std::string_view name)
{
    return rowNamed(grenadePlaces, name).place;
}

} // namespace

frmGrenades::frmGrenades(ThrowDice& throwDice, Thrower& linkedThrower, QWidget* parent)
    : QWidget(parent)
    , dice(throwDice)
    , thrower(linkedThrower)
{
    setObjectName(QStringLiteral("frmGrenades"));
    offerShownControls(this);
    setWindowTitle(QStringLiteral("Granaten"));
    fixClientSizeTwips(this, grenadesWidth, grenadesHeight);
    giveBackground(this, QPalette::Window, QColor(192, 192, 192));
    setAutoFillBackground(true);

    buildInputColumn();
    buildResultColumn();
    buildThrowTableLists();
    announcer = new Announcer(this);

    setTabChain(txtGewicht, txtST, txtWerfen, cmdLinkChar, cmdOK, txtWeite, chkFW, optFl, optPnt, txtSchaden);
    txtGewicht->setFocus();
}

void frmGrenades::buildInputColumn()
{
    tableLabel("Gewicht des Gegenstandes:", this);
    txtGewicht = placedBox("txtGewicht", this, placeOf("txtGewicht"), Qt::AlignRight);
    txtGewicht->setAccessibleName(QStringLiteral("Gewicht des Gegenstandes"));
    tableLabel("kg", this);

    tableLabel("Stärkewert:", this);
    txtST = placedBox("txtST", this, placeOf("txtST"), Qt::AlignCenter);
    txtST->setAccessibleName(QStringLiteral("Stärkewert"));

    tableLabel("Werfen-Fertigkeitswert:", this);
    txtWerfen = placedBox("txtWerfen", this, placeOf("txtWerfen"), Qt::AlignCenter);
    txtWerfen->setAccessibleName(QStringLiteral("Werfen-Fertigkeitswert"));
    chkFW = new QCheckBox(QStringLiteral("FW"), this);
    chkFW->setObjectName(QStringLiteral("chkFW"));
    placeTwips(chkFW, placeOf("chkFW"));

    tableLabel("Zielbereich:", this);
    optFl = new QRadioButton(QStringLiteral("Flächen-Bereich"), this);
    optFl->setObjectName(QStringLiteral("optFl"));
    placeTwips(optFl, placeOf("optFl"));
    optPnt = new QRadioButton(QStringLiteral("Punkt-Bereich"), this);
    optPnt->setObjectName(QStringLiteral("optPnt"));
    placeTwips(optPnt, placeOf("optPnt"));
    auto* targets = new QButtonGroup(this);
    targets->addButton(optFl);
    targets->addButton(optPnt);
    optFl->setChecked(true);

    cmdLinkChar = new WrappingPushButton(QStringLiteral("Verbinde Charakter"), this);
    cmdLinkChar->setObjectName(QStringLiteral("cmdLinkChar"));
    placeTwips(cmdLinkChar, placeOf("cmdLinkChar"));
    cmdOK = new QPushButton(QStringLiteral("Berechnen"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, placeOf("cmdOK"));

    placeTwips(sunkenLine(this, Qt::Vertical), grenadeColumnLine);

    // Enter in a number box throws, as "Berechnen" does.
    pressOnEnter(cmdOK, {txtGewicht, txtST, txtWerfen});
    connect(cmdOK, &QPushButton::clicked, this, &frmGrenades::calculate);
    connect(cmdLinkChar, &QPushButton::clicked, this, &frmGrenades::linkCharacter);

    // The throwing value follows the point-target rule through every change
    // of the game master's, be it a click, a key or a screen reader's toggle.
    // The point target's option changes with either option.
    connect(chkFW, &QCheckBox::toggled, this, &frmGrenades::followThrowingChoice);
    connect(optPnt, &QRadioButton::toggled, this, &frmGrenades::followThrowingChoice);
}

void frmGrenades::buildResultColumn()
{
    tableLabel("Maximale Wurfweite:", this);
    txtWeite = placedBox("txtWeite", this, placeOf("txtWeite"), Qt::AlignCenter);
    txtWeite->setAccessibleName(QStringLiteral("Maximale Wurfweite"));
    makeResultBox(txtWeite);
    tableLabel("m", this);

    tableLabel("Schaden:", this);
    txtSchaden = placedBox("txtSchaden", this, placeOf("txtSchaden"), Qt::AlignCenter);
    txtSchaden->setAccessibleName(QStringLiteral("Schaden"));
    makeResultBox(txtSchaden);

    QGroupBox* frame = placedFrame(QStringLiteral(" Abweichung:"), this, placeOf(" Abweichung:"));
    buildScatterDisplay(frame);
    setTitleBold(frame);
}

void frmGrenades::buildScatterDisplay(QWidget* frame)
{
    for (std::size_t mark = 0; mark < scatterDirections.size(); ++mark) {
        auto* label = new ScatterMark(static_cast<int>(mark), frame);
        const ScatterDirection& place = scatterDirections[mark];
        placeTwips(label, place.left, place.top, place.width, place.height);
        label->setMarked(false);
        if (mark == 0) {
            label->setObjectName(QStringLiteral("lblTreffer"));
            lblTreffer = label;
        } else {
            label->setObjectName(indexedName("lblPfeil", mark));
            lblPfeil[mark] = label;
        }
    }

    lblAbweichung = new QLabel(frame);
    lblAbweichung->setObjectName(QStringLiteral("lblAbweichung"));
    // Heard in words, and never as the frame's title while it is still empty;
    // a review of the window reads its name, so the name is the outcome.
    lblAbweichung->setAccessibleName(QStringLiteral("Noch kein Wurf"));
    lblAbweichung->setAccessibleDescription(QStringLiteral("Noch kein Wurf"));
    lblAbweichung->setAlignment(Qt::AlignCenter);
    setLargeResultFont(lblAbweichung, QFont::Bold);
    // As wide as given, and tall enough for the 18-point digits of this font.
    const QRect given = twipsRect(grenadeMarginPlace);
    lblAbweichung->setGeometry(given.x(), given.y(), given.width(),
                               std::max(given.height(), lblAbweichung->fontMetrics().height()));
}

void frmGrenades::buildThrowTableLists()
{
    // The throw table is also two invisible lists of the window, filled from
    // the very table that the computation reads, each in one insertion: a row
    // added alone is announced to the list's view alone.
    QStringList limits;
    QStringList multipliers;
    for (const ThrowRow& row : throwTable) {
        limits.append(writeNumber(row.ratioLimit));
        multipliers.append(writeNumber(row.multiplier));
    }
    lstTab1 = new QListWidget(this);
    lstTab1->setObjectName(QStringLiteral("lstTab1"));
    lstTab1->addItems(limits);
    lstTab1->hide();
    lstTab2 = new QListWidget(this);
    lstTab2->setObjectName(QStringLiteral("lstTab2"));
    lstTab2->addItems(multipliers);
    lstTab2->hide();
}

void frmGrenades::ResetArrows()
{
    lblTreffer->setMarked(false);
    for (std::size_t k = 1; k < lblPfeil.size(); ++k) {
        lblPfeil[k]->setMarked(false);
    }
}

bool frmGrenades::pointTarget() const
{
    return optPnt->isChecked();
}

bool frmGrenades::withSkill() const
{
    return chkFW->checkState() != Qt::Unchecked;
}

void frmGrenades::followThrowingChoice()
{
    const ThrowingChoice now{pointTarget(), withSkill()};
    // An unreadable value stays as it is; the click itself still counts.
    if (const std::optional<QString> adjusted = adjustedThrowingValue(txtWerfen->text(), valueChoice, now)) {
        txtWerfen->setText(*adjusted);
    }
    valueChoice = now;
}

void frmGrenades::calculate()
{
    const ThrowResult thrown = CalcThrow(txtGewicht->text(), txtST->text(), txtWerfen->text(), withSkill());
    if (thrown.outcome != ThrowOutcome::Computed) {
        refuseThrow(thrown);
        return;
    }
    txtWeite->setText(thrown.distanceText);
    txtSchaden->setText(thrown.damageText);

    // Both are asked for before anything is rolled, so that no roll is wasted
    // on a throw that cannot be judged.
    const NumberReading throwing = readBoxNumber(txtWerfen->text());
    const std::optional<double> throwingValue = throwing.usable();
    if (!throwingValue) {
        showMessage(this, throwingValueMessage(throwing.problem));
        txtWerfen->setFocus();
        return;
    }
    if (!dice.canRoll()) {
        showMessage(this, diceMissingMessage());
        return;
    }
    ResetArrows();
    // The dice window's warnings on 17 and 18 are closed before this goes
    // on, so the mark shows only afterwards.
    const int sum = dice.roll();
    const ScatterResult scatter = scatterRoll(sum, *throwingValue, sharedRandom());
    showScatter(scatter);
    announcer->announce(spokenThrow(thrown.distanceText, thrown.damageText, sum, scatter));
}

void frmGrenades::refuseThrow(const ThrowResult& thrown)
{
    // The weight missing takes the keyboard to its box, an invalid input to
    // the box at fault; a throw too heavy clears only its distance.
    if (thrown.outcome == ThrowOutcome::TooHeavy) {
        txtWeite->clear();
    }
    showMessage(this, throwRefusalMessage(thrown.outcome, thrown.faultyInput));
    if (thrown.outcome == ThrowOutcome::WeightMissing) {
        txtGewicht->setFocus();
    } else if (thrown.outcome == ThrowOutcome::InvalidInput) {
        const bool throwingAtFault = thrown.faultyInput == ThrowInput::Throwing
                                     || thrown.faultyInput == ThrowInput::EffectiveStrength;
        QLineEdit* faulty = thrown.faultyInput == ThrowInput::Weight ? txtGewicht
                            : throwingAtFault                         ? txtWerfen
                                                                      : txtST;
        faulty->setFocus();
    }
}

void frmGrenades::showScatter(const ScatterResult& scatter)
{
    if (scatter.hit) {
        lblTreffer->setMarked(true);
    } else {
        lblPfeil[static_cast<std::size_t>(scatter.direction)]->setMarked(true);
    }
    lblAbweichung->setText(scatter.marginText);
    lblAbweichung->setAccessibleName(scatter.spokenText);
    lblAbweichung->setAccessibleDescription(scatter.spokenText);
}

void frmGrenades::linkCharacter()
{
    const ThrowerTexts character = thrower.throwerTexts();
    txtST->setText(character.strength);
    const LinkedThrowing linked = linkedThrowingValue(character.throwing, character.dexterity, pointTarget());
    txtWerfen->setText(linked.throwingText);

    // The value taken stands for the choice it is taken with, so that
    // setting FW to match does not move it: the adjustments follow the game
    // master's own changes only.
    valueChoice = {pointTarget(), linked.withSkill};
    chkFW->setChecked(linked.withSkill);
}
