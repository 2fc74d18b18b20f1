#pragma once

#include "common/numbertext.h"

#include <array>

// The rules' tables of a ranged attack: the range steps and, for every option
// group of the shooting window, its captions in index order with the value
// that each option adds. The window builds its controls from these rows.

struct CaptionedModifier
{
    const char* caption; // UTF-8
    Modifier modifier;
};

// A check box adds its modifier while it is checked.
struct CheckedModifier
{
    const char* caption; // UTF-8
    const char* toolTip;
    Modifier modifier;
};

// Size, speed and range steps in metres, strictly ascending. Above 30000 the
// steps jump by a factor of ten.
inline constexpr std::array<double, 44> rangeTable = {
    0.0025, 0.005, 0.0075, 0.0125, 0.025, 0.035, 0.05, 0.07,
    0.15,   0.3,   0.45,   0.7,    1,     1.5,   2,    3,
    4.5,    7,     10,     15,     20,    30,    45,   70,
    100,    150,   200,    300,    450,   700,   1000, 1500,
    2000,   3000,  4500,   7000,   10000, 15000, 20000, 30000,
    300000, 3000000, 30000000, 300000000,
};

// A vision aid changes the lighting value by a rule of its own.
Modifier withoutVisionAid(Modifier lighting);
Modifier withResidualLightAmplifier(Modifier lighting);
Modifier withInfraredVision(Modifier lighting);
Modifier withUltrasoundVision(Modifier lighting);

struct VisionAid
{
    const char* caption;
    Modifier (*lightingWith)(Modifier lighting);
};

inline constexpr std::array<VisionAid, 4> visionAids = {{
    {"Keine optischen Hilfsmittel", &withoutVisionAid},
    {"Restlichtverstärkung", &withResidualLightAmplifier},
    {"Infrarotsicht", &withInfraredVision},
    {"Ultrasound-Sichtgerät", &withUltrasoundVision},
}};

// Weather takes its modifier off the lighting, which never drops below
// absolute darkness (-10).
inline constexpr std::array<CaptionedModifier, 4> weathers = {{
    {"Gute Verhältnisse", 0},
    {"Dunst", -1},
    {"leichter Regen / Rauch / Nebel", -2},
    {"dichter Regen / Rauch / Nebel", -4},
}};

inline constexpr std::array<CaptionedModifier, 4> aimingAids = {{
    {"Keine Zielhilfen", 0},
    {"Laserpointer", 1},
    {"Smartbrille", 1},
    {"Smartgun I / II", 2},
}};

// Moving while shooting costs each step of the shooter's movement what the
// kind of weapon costs per step.
struct MovementStep
{
    const char* caption;
    int steps;
};

inline constexpr std::array<MovementStep, 3> ownMovements = {{
    {"Stehend / Gehen (Gyro)", 0},
    {"Gehend / Laufen (Gyro)", 1},
    {"Laufend", 2},
}};

inline constexpr std::array<CaptionedModifier, 3> weaponKinds = {{
    {"mit Feuerwaffe", -1},
    {"mit Armbrust", -3},
    {"mit Bogen", -6},
}};

// The check boxes of the attacker and of opportunity fire.
inline constexpr CheckedModifier bracedCheck = {
    "Abgestützt (wenn gezielt wird)", "Man muß mindestens eine Runde aufgestützt gezielt haben", 1};

inline constexpr CheckedModifier offHandCheck = {
    "Falsche Hand", "Wenn ein Rechtshänder mit der linken Hand schießt...", -4};

inline constexpr CheckedModifier popUpAttackCheck = {
    "Angriff aus der Deckung",
    "Aus der Deckung auftauchen, mit einer bereit gemachten Waffe angreifen und wieder hinter der "
    "Deckung verschwinden",
    -6};

// Making sure of the target only counts under opportunity fire.
inline constexpr CheckedModifier makingSureCheck = {
    "Sich des Ziels vergewissern",
    "Bei Feuerbereitschaft wird das ERSTE Ziel, daß in den Bereich kommt angegriffen. Wer dies nicht "
    "möchte kann sich vor dem Angriff seines Ziels vergewissern.",
    -2};

inline constexpr std::array<CaptionedModifier, 7> opportunityFire = {{
    {"Keine Feuerbereitschaft", 0},
    {"1 od. 2 Felder im Visier", -4},
    {"3 od. 4 Felder im Visier", -5},
    {"5 od. 6 Felder im Visier", -6},
    {"7 bis 10 Felder im Visier", -7},
    {"Mehr als 10 Felder im Visier", -8},
    {"Alle Felder einer Linie im Visier", -5},
}};

inline constexpr std::array<CaptionedModifier, 5> weaponConditions = {{
    {"Guter Zustand", 0},
    {"Schlechter Zustand", -4},
    {"Sehr schlechter Zustand", -5},
    {"Mieserabler Zustand", -7},
    {"Praktisch unbrauchbar", -9},
}};

inline constexpr std::array<CaptionedModifier, 4> familiarity = {{
    {"Bekannte Waffe", 0},
    {"Ungewohnte Waffe, bekannter Typ", -2},
    {"Ungewohnter Typ", -4},
    {"Ungewohntes Fahrzeugwaffensystem", -2},
}};

inline constexpr std::array<CaptionedModifier, 5> targetMovements = {{
    {"Vorhersehbare Bewegung", 0},
    {"Schlenkerndes Fahrzeug / ausweichende Person", -1},
    {"Schnell ausweichende Person", -2},
    {"Über den Boden laufende Ratte", -3},
    {"fliegende Libelle", -4},
}};

// The cover of the target is no modifier of its own: choosing one writes the
// size that stays visible into the size box.
struct CoverPreset
{
    const char* caption;
    const char* sizeText;
    const char* toolTip;
};

inline constexpr std::array<CoverPreset, 10> coverPresets = {{
    {"Stehend, keine Deckung", "2", nullptr},
    {"nur Kopf sichtbar", "0,2", nullptr},
    {"Kopf und Schultern sichtbar", "0,4", nullptr},
    {"halber Körper sichtbar", "0,7", nullptr},
    {"hinter leichter Deckung", "1", nullptr},
    {"hinter einer anderen Person", "0,4", "Dies sind -4 PRO Person (hier wird nur eine Person berechnet)"},
    {"Liegend, keine Deckung", "0,4", nullptr},
    {"Liegend, min. Deckung, Kopf oben", "0,2", nullptr},
    {"Liegend, min. Deckung, Kopf unten", "0,07", nullptr},
    {"Kriechend / kniend, keine Deckung", "0,9", nullptr},
}};
