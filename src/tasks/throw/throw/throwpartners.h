#pragma once

// What the grenade window needs of the program around it: the dice that
// roll a throw, and the thrower whose values "Verbinde Charakter" takes. The
// frame hands in what implements them, so that the window knows no other
// window and a throw can be tested with two small fakes.

#include <QString>

class ThrowDice
{
public:
    // Whether the dice can be taken: rolled ("Auto-Würfeln"), or typed in,
    // each of them a number.
    virtual bool canRoll() = 0;

    // Rolls, or adds up the typed dice, and gives the sum once any warning
    // of it has been closed.
    virtual int roll() = 0;

protected:
    ~ThrowDice() = default;
};

// The thrower's strength, throwing skill and dexterity, as the texts of a
// character.
struct ThrowerTexts
{
    QString strength;
    QString throwing;
    QString dexterity;
};

class Thrower
{
public:
    virtual ThrowerTexts throwerTexts() = 0;

protected:
    ~Thrower() = default;
};
