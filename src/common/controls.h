#pragma once

#include <QString>

#include <cstddef>

class QLabel;
class QWidget;

// The object name of an element of a control array: "optCover(5)".
QString IndexedName(const char* name, std::size_t index);

// A label in the bold type that the windows use for their headings.
QLabel* BoldLabel(const QString& text, QWidget* parent);
