#include "dice/frmWurf.h"

#include "common/accessibility.h"
#include "common/announcer.h"
#include "common/inputmark.h"
#include "common/messages.h"
#include "common/numbertext.h"
#include "common/randomsource.h"
#include "common/twips.h"
#include "common/windowkit.h"
#include "dice/diceplaces.h"
#include "dice/dicewords.h"
#include "dice/threedice.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

QLineEdit* dieBox(const char* name, int number, QWidget* frame)
{
    QLineEdit* box = placedBox(name, frame, rowNamed(dicePlaces, name).place, Qt::AlignCenter);
    box->setMaxLength(1);
    box->setAccessibleName(QStringLiteral("Würfel %1").arg(number));
    return box;
}

} // namespace

frmWurf::frmWurf(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmWurf"));
    offerShownControls(this);
    setWindowTitle(QStringLiteral("Würfel"));
    fixClientSizeTwips(this, diceWidth, diceHeight);

    QGroupBox* frame = placedFrame(QStringLiteral(" Würfel "), this, diceFramePlace);

    txtDice1 = dieBox("txtDice1", 1, frame);
    txtDice2 = dieBox("txtDice2", 2, frame);
    txtDice3 = dieBox("txtDice3", 3, frame);

    equalsLabel = placedLabel(equalsSign, frame);

    txtSum = placedBox("txtSum", frame, rowNamed(dicePlaces, "txtSum").place, Qt::AlignCenter);
    txtSum->setAccessibleName(QStringLiteral("Summe"));
    makeResultBox(txtSum);
    // Out of the keyboard order, but a click still lets the sum be selected.
    txtSum->setFocusPolicy(Qt::ClickFocus);

    chkWurf = new QCheckBox(QStringLiteral("Auto-Würfeln"), frame);
    chkWurf->setObjectName(QStringLiteral("chkWurf"));
    chkWurf->setChecked(true);
    placeTwips(chkWurf, rowNamed(dicePlaces, "chkWurf").place);

    cmdWurf = new QPushButton(QStringLiteral("Würfeln"), frame);
    cmdWurf->setObjectName(QStringLiteral("cmdWurf"));
    placeTwips(cmdWurf, rowNamed(dicePlaces, "cmdWurf").place);

    setTitleBold(frame);
    equalsLabel->adjustSize();

    // The roll of this window's own button is told once any warning is closed;
    // a roll for a throw is told by the grenade window with the throw.
    announcer = new Announcer(this);
    connect(cmdWurf, &QPushButton::clicked, this, [this] {
        Wurf();
        announcer->announce(spokenRoll({txtDice1->text(), txtDice2->text(), txtDice3->text()}, txtSum->text()));
    });
    connect(txtSum, &QLineEdit::textChanged, this, &frmWurf::checkSum);

    setTabChain(txtDice1, txtDice2, txtDice3, cmdWurf, chkWurf);
    txtDice1->setFocus();
}

void frmWurf::Wurf()
{
    const std::array<int, 3> dice = rollThreeDice(sharedRandom());
    const std::array<QLineEdit*, 3> boxes = {txtDice1, txtDice2, txtDice3};
    for (std::size_t i = 0; i < dice.size(); ++i) {
        boxes[i]->setText(QString::number(dice[i]));
    }
    if (const std::optional<int> total = diceTotal()) {
        setSum(QString::number(*total));
    }
}

void frmWurf::setSum(const QString& text)
{
    if (txtSum->text() == text) {
        // setText announces only a changed text.
        checkSum();
        return;
    }
    txtSum->setText(text); // its textChanged runs the check
}

std::optional<int> frmWurf::diceTotal() const
{
    int total = 0;
    for (const QLineEdit* box : {txtDice1, txtDice2, txtDice3}) {
        const std::optional<double> die = readWholePart(box->text()).usable();
        if (!die) {
            return std::nullopt;
        }
        // One character each, so a die is a single digit at most.
        total += static_cast<int>(*die);
    }
    return total;
}

bool frmWurf::canRollForThrow() const
{
    return rollsHere() || diceTotal().has_value();
}

int frmWurf::rollForThrow()
{
    // Writing the sum sets off the warnings on 17 and 18.
    if (rollsHere()) {
        Wurf();
    } else if (const std::optional<int> total = diceTotal()) {
        setSum(QString::number(*total));
    }
    return static_cast<int>(readWholePart(txtSum->text()).usable().value_or(0));
}

bool frmWurf::rollsHere() const
{
    return chkWurf->checkState() != Qt::Unchecked;
}

void frmWurf::checkSum()
{
    const std::optional<MessageText> warning = criticalFailureWarning(criticalFailureOf(txtSum->text()));
    if (!warning) {
        return;
    }
    // The box holds the code that wrote the sum until the game master closes
    // the box, so a grenade throw goes on only afterwards.
    showMessage(this, *warning);
}

void frmWurf::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label is as large as its text, in whatever font the window ends up with.
    if (event->type() == QEvent::FontChange && equalsLabel != nullptr) {
        equalsLabel->adjustSize();
    }
}
