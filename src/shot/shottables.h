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

// Vision aids and weather change the lighting by rules, not by a fixed value.
inline constexpr std::array<const char*, 4> visionAidCaptions = {
    "Keine optischen Hilfsmittel", "Restlichtverstärkung", "Infrarotsicht", "Ultrasound-Sichtgerät"};

inline constexpr std::array<const char*, 4> weatherCaptions = {
    "Gute Verhältnisse", "Dunst", "leichter Regen / Rauch / Nebel", "dichter Regen / Rauch / Nebel"};

inline constexpr std::array<CaptionedModifier, 4> aimingAids = {{
    {"Keine Zielhilfen", 0},
    {"Laserpointer", 1},
    {"Smartbrille", 1},
    {"Smartgun I / II", 2},
}};

// Moving while shooting costs the firearm -1 per step of movement and the
// other weapons -3 per step for each weapon index.
inline constexpr std::array<const char*, 3> ownMovementCaptions = {
    "Stehend / Gehen (Gyro)", "Gehend / Laufen (Gyro)", "Laufend"};

inline constexpr std::array<const char*, 3> weaponKindCaptions = {
    "mit Feuerwaffe", "mit Armbrust", "mit Bogen"};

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
