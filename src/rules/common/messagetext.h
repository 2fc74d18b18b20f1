#pragma once

#include <QString>

// What a message box tells the game master, as a plain value: the word table
// of each task gives it for an outcome of its rules, and the window kit shows
// it (messages.h).

enum class MessageIcon { Critical, Warning, Question };

struct MessageText
{
    MessageIcon icon = MessageIcon::Warning;
    QString title;
    QString text;

    bool operator==(const MessageText&) const = default;
};
