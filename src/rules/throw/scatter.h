#pragma once

#include <QString>

class RandomSource;

// Where a thrown grenade lands. A roll at or under the throwing value hits
// the aimed point; a higher roll scatters in one of six directions, chosen
// at random, by as many metres as the roll exceeded the value.
struct ScatterResult
{
    bool hit = false;
    int direction = 0;  // 1 to 6, clockwise from straight up; 0 on a hit
    QString marginText; // "--m" on a hit, else the metres: "3m"
    QString spokenText; // the same in words: "Treffer", "Abweichung 3 m, Richtung oben rechts"
};

// Where a mark of the scatter display points, in words: "Treffer" for the
// aimed point (0), then "oben", "oben rechts", ... clockwise for 1 to 6.
QString scatterMarkName(int direction);

// The throwing value counts with its whole part only (12,5 counts as 12).
// On a miss the source is re-seeded from the clock before its one draw.
ScatterResult scatterRoll(int sum, double throwingValue, RandomSource& source);
