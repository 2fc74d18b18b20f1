#pragma once

// A task window described control by control (kind, place, texts, font,
// colours and state), so that a floor can build it again from plain Qt
// widgets: the twin paints the same area with the same texts in the same
// fonts and starts in the same box, and has nothing behind its controls.

#include <QFont>
#include <QJsonObject>
#include <QList>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QMdiArea;
class QWidget;

enum class Kind { Label, Box, Button, Option, Check, Combo, Slider, List, GroupBox, Frame };

// A control's own font and colours, which its twin sets too.
struct Look
{
    std::optional<QFont> font;
    std::optional<QPalette> palette;
    bool autoFill = false;
};

struct Control
{
    Kind kind = Kind::Frame;
    QString name;
    QRect geometry; // within the window
    bool visible = true;
    Look look;
    QString text; // caption, box text, frame title or the combo box's text
    int alignment = 0;
    bool wordWrap = false;
    bool readOnly = false;
    bool framed = true;
    bool selected = false; // a box whose text starts selected
    bool isDefault = false;
    bool autoDefault = false;
    bool checked = false;
    int checkState = 0;
    int group = -1; // the options that exclude each other
    QStringList items;
    int current = -1;
    bool editable = false;
    int orientation = 0;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    int singleStep = 1;
    int pageStep = 1;
    int ticks = 0;
    int tickInterval = 0;
    bool flat = false;
    int frameShape = 0;
    int frameShadow = 0;
    int lineWidth = 1;
    int midLineWidth = 0;
};

struct WindowCensus
{
    QString name;
    QString title;
    QSize size;
    int subWindowFlags = 0;
    Look look;
    QString focusName; // the box the window starts in
    QList<Control> controls;
};

// The census of a task window that is open in its sub-window.
WindowCensus takeCensus(const QWidget* window);

// The plain twin, not yet shown: a widget of the window's size holding the
// plain controls, each named as its original.
QWidget* buildTwin(const WindowCensus& census);

// Opens the twin in a sub-window of the workspace as the program opens its
// windows: with the main window's icon, shown first, then given the keyboard.
QWidget* openTwin(QMdiArea* area, const WindowCensus& census);

QJsonObject toJson(const WindowCensus& census);
WindowCensus censusFromJson(const QJsonObject& json);
