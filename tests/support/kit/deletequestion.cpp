/*
 * Both forms of the question go through questionBox and share one title.
 */
#include "deletequestion.h"

SeenMessageBox askedToDelete(const QString& text)
{
    return questionBox(QStringLiteral("Charakter löschen?"), text);
}

const SeenMessageBox deleteQuestion =
    askedToDelete(QStringLiteral("Soll der Charakter wirklich gelöscht werden?"));
