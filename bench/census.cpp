/*
 * Reads a live window into a plain description, carries that through JSON and builds a look-alike
 * window from it. takeCensus walks the window's descendants, leaves out the inner parts of
 * composite controls and turns each widget it recognises into a Control; buildTwin replays these
 * in the same order, all under one parent. The JSON functions share a single list of members, so
 * writing and reading use the same keys. Option groups travel as numbers: handed out in first-seen
 * order while reading a window, and used as vector indexes while building one.
 */
#include "census.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <map>
#include <vector>

namespace {

// The JSON holds a palette as bare colours without group names, so writer and reader both depend
// on this order; changing it would assign the colours of a stored census to the wrong groups.
constexpr QPalette::ColorGroup paletteGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Parts of composite controls (the box of a combo box, the view of a list)
// come with their twin.
bool insideComposite(const QWidget* widget, const QWidget* window)
{
    // Starts at the parent, so a combo box itself is kept while the line edit inside it is
    // dropped. The walk has to stop at the window: an open task window sits inside a QMdiArea,
    // which is itself a scroll area, and going on would make every control count as a part.
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractScrollArea*>(up) != nullptr
            || qobject_cast<const QAbstractSlider*>(up) != nullptr || qobject_cast<const QLineEdit*>(up) != nullptr) {
            return true;
        }
    }
    return false;
}

Look lookOf(const QWidget* widget)
{
    Look look;
    // Only a font set on the widget itself is recorded. An inherited one stays empty, and the
    // twin's control then inherits from the twin in the same way. The palette below follows the
    // same rule.
    if (widget->testAttribute(Qt::WA_SetFont)) {
        look.font = widget->font();
    }
    if (widget->testAttribute(Qt::WA_SetPalette)) {
        look.palette = widget->palette();
    }
    look.autoFill = widget->autoFillBackground();
    return look;
}

void applyLook(QWidget* widget, const Look& look)
{
    if (look.font) {
        widget->setFont(*look.font);
    }
    if (look.palette) {
        widget->setPalette(*look.palette);
    }
    // Filling is only ever switched on; false leaves the new widget at its own default.
    if (look.autoFill) {
        widget->setAutoFillBackground(true);
    }
}

void takeFrame(Control& c, const QFrame* frame)
{
    c.frameShape = frame->frameShape();
    c.frameShadow = frame->frameShadow();
    c.lineWidth = frame->lineWidth();
    c.midLineWidth = frame->midLineWidth();
}

void applyFrame(QFrame* frame, const Control& c)
{
    frame->setFrameShape(static_cast<QFrame::Shape>(c.frameShape));
    frame->setFrameShadow(static_cast<QFrame::Shadow>(c.frameShadow));
    frame->setLineWidth(c.lineWidth);
    frame->setMidLineWidth(c.midLineWidth);
}

// The options of one group exclude each other: those of a button group, or
// else those of one parent.
int groupOf(const QAbstractButton* button, std::map<const QObject*, int>& groups)
{
    // Without a button group the parent stands in, since Qt makes radio buttons with the same
    // parent exclude each other.
    const QObject* owner = button->group() != nullptr ? static_cast<const QObject*>(button->group())
                                                       : button->parent();
    // An owner already in the map keeps its number. A new one gets the map's size from before the
    // insertion, so the numbers run 0, 1, 2 without gaps and can serve as indexes.
    return groups.try_emplace(owner, static_cast<int>(groups.size())).first->second;
}

// Describes one widget, or returns nothing if it is of no listed kind. The order of the casts
// matters: QLabel and QListWidget derive from QFrame, so the test for a plain frame must come last
// or it would claim them. Members that do not belong to the kind found keep their defaults from
// Control.
std::optional<Control> controlOf(const QWidget* w, const QWidget* window, std::map<const QObject*, int>& groups)
{
    Control c;
    c.name = w->objectName();
    // Positions are taken relative to the window however deep the widget is nested, because the
    // twin has no containers between itself and its controls. A box at (5, 10) in a frame at (20,
    // 30) is recorded at (25, 40).
    c.geometry = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    // Asks whether the widget would show once the window does, so the window's own state does not
    // matter. A control in a hidden container counts as hidden, which the twin needs because it
    // has no container to hide.
    c.visible = w->isVisibleTo(window);
    c.look = lookOf(w);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        c.kind = Kind::Label;
        takeFrame(c, label);
        c.text = label->text();
        c.alignment = static_cast<int>(label->alignment());
        c.wordWrap = label->wordWrap();
    } else if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
        c.kind = Kind::Box;
        c.text = box->text();
        c.alignment = static_cast<int>(box->alignment());
        c.readOnly = box->isReadOnly();
        c.framed = box->hasFrame();
        c.selected = box->hasSelectedText();
    } else if (const auto* push = qobject_cast<const QPushButton*>(w)) {
        c.kind = Kind::Button;
        c.text = push->text();
        c.isDefault = push->isDefault();
        c.autoDefault = push->autoDefault();
    } else if (const auto* option = qobject_cast<const QRadioButton*>(w)) {
        c.kind = Kind::Option;
        c.text = option->text();
        c.checked = option->isChecked();
        c.group = groupOf(option, groups);
    } else if (const auto* check = qobject_cast<const QCheckBox*>(w)) {
        c.kind = Kind::Check;
        c.text = check->text();
        c.checkState = check->checkState();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        c.kind = Kind::Combo;
        for (int i = 0; i < combo->count(); ++i) {
            c.items.append(combo->itemText(i));
        }
        c.current = combo->currentIndex();
        c.editable = combo->isEditable();
        c.text = combo->currentText();
    } else if (const auto* slider = qobject_cast<const QSlider*>(w)) {
        c.kind = Kind::Slider;
        c.orientation = slider->orientation();
        c.minimum = slider->minimum();
        c.maximum = slider->maximum();
        c.value = slider->value();
        c.singleStep = slider->singleStep();
        c.pageStep = slider->pageStep();
        c.ticks = slider->tickPosition();
        c.tickInterval = slider->tickInterval();
    } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        c.kind = Kind::List;
        for (int i = 0; i < list->count(); ++i) {
            c.items.append(list->item(i)->text());
        }
    } else if (const auto* frameBox = qobject_cast<const QGroupBox*>(w)) {
        c.kind = Kind::GroupBox;
        c.text = frameBox->title();
        c.flat = frameBox->isFlat();
    } else if (const auto* frame = qobject_cast<const QFrame*>(w)) {
        c.kind = Kind::Frame;
        takeFrame(c, frame);
    } else {
        return std::nullopt; // a plain container only groups; the twin needs none
    }
    return c;
}

// Creates the widget for one record as a child of parent, which owns it. The switch sets what is
// special to the kind; name, look, geometry and visibility are applied afterwards for all kinds
// alike. The groups vector must be the same one for all controls of a twin, as it links options
// across calls.
QWidget* buildControl(const Control& c, QWidget* parent, std::vector<QButtonGroup*>& groups)
{
    QWidget* built = nullptr;
    switch (c.kind) {
    case Kind::Label: {
        auto* label = new QLabel(c.text, parent);
        applyFrame(label, c);
        label->setAlignment(Qt::Alignment::fromInt(c.alignment));
        label->setWordWrap(c.wordWrap);
        built = label;
        break;
    }
    case Kind::Box: {
        auto* box = new QLineEdit(c.text, parent);
        box->setAlignment(Qt::Alignment::fromInt(c.alignment));
        box->setReadOnly(c.readOnly);
        box->setFrame(c.framed);
        if (c.selected) {
            box->selectAll();
        }
        built = box;
        break;
    }
    case Kind::Button: {
        auto* push = new QPushButton(c.text, parent);
        push->setAutoDefault(c.autoDefault);
        push->setDefault(c.isDefault);
        built = push;
        break;
    }
    case Kind::Option: {
        auto* option = new QRadioButton(c.text, parent);
        // The group number is an index: number 2 on an empty vector grows it to three null places.
        // A button group is created only when its first option arrives.
        if (c.group >= static_cast<int>(groups.size())) {
            groups.resize(static_cast<std::size_t>(c.group) + 1, nullptr);
        }
        QButtonGroup*& group = groups[static_cast<std::size_t>(c.group)];
        if (group == nullptr) {
            // All the twin's options share one parent, so without separate button groups, options
            // from different groups would switch each other off.
            group = new QButtonGroup(parent);
        }
        group->addButton(option);
        option->setChecked(c.checked);
        built = option;
        break;
    }
    case Kind::Check: {
        auto* check = new QCheckBox(c.text, parent);
        check->setCheckState(static_cast<Qt::CheckState>(c.checkState));
        built = check;
        break;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(c.editable);
        combo->addItems(c.items);
        combo->setCurrentIndex(c.current);
        // The text comes last, because choosing an index puts that item's text into the edit
        // field. A typed text that matches no item would otherwise be lost.
        if (c.editable) {
            combo->setEditText(c.text);
        }
        built = combo;
        break;
    }
    case Kind::Slider: {
        auto* slider = new QSlider(static_cast<Qt::Orientation>(c.orientation), parent);
        // The range must precede the value, since a slider clamps its value to the current range:
        // 150 set under the default range of 0 to 99 would end up as 99.
        slider->setRange(c.minimum, c.maximum);
        slider->setValue(c.value);
        slider->setSingleStep(c.singleStep);
        slider->setPageStep(c.pageStep);
        slider->setTickPosition(static_cast<QSlider::TickPosition>(c.ticks));
        slider->setTickInterval(c.tickInterval);
        built = slider;
        break;
    }
    case Kind::List: {
        auto* list = new QListWidget(parent);
        list->addItems(c.items);
        built = list;
        break;
    }
    case Kind::GroupBox: {
        auto* frameBox = new QGroupBox(c.text, parent);
        frameBox->setFlat(c.flat);
        built = frameBox;
        break;
    }
    case Kind::Frame: {
        auto* frame = new QFrame(parent);
        applyFrame(frame, c);
        built = frame;
        break;
    }
    }
    built->setObjectName(c.name);
    applyLook(built, c.look);
    built->setGeometry(c.geometry);
    // Children of a parent that is not yet shown appear together with it, so only hidden controls
    // need a call.
    if (!c.visible) {
        built->setVisible(false);
    }
    return built;
}

// Every field of a control under its name in JSON, for writing and reading alike.
template <class C, class Visit>
void fields(C& c, Visit visit)
{
    // Each string is the JSON key. A new member of Control survives the round trip only once it is
    // listed here, and changing a key cuts off censuses already stored under the old one. Kind,
    // geometry and look are not listed, because toJson and censusFromJson convert them separately.
    // C is deduced as const when writing and as non-const when reading.
    visit("name", c.name);
    visit("visible", c.visible);
    visit("text", c.text);
    visit("alignment", c.alignment);
    visit("wordWrap", c.wordWrap);
    visit("readOnly", c.readOnly);
    visit("framed", c.framed);
    visit("selected", c.selected);
    visit("default", c.isDefault);
    visit("autoDefault", c.autoDefault);
    visit("checked", c.checked);
    visit("checkState", c.checkState);
    visit("group", c.group);
    visit("items", c.items);
    visit("current", c.current);
    visit("editable", c.editable);
    visit("orientation", c.orientation);
    visit("minimum", c.minimum);
    visit("maximum", c.maximum);
    visit("value", c.value);
    visit("singleStep", c.singleStep);
    visit("pageStep", c.pageStep);
    visit("ticks", c.ticks);
    visit("tickInterval", c.tickInterval);
    visit("flat", c.flat);
    visit("frameShape", c.frameShape);
    visit("frameShadow", c.frameShadow);
    visit("lineWidth", c.lineWidth);
    visit("midLineWidth", c.midLineWidth);
}

// One overload per member type, so that a single generic lambda can pass on whatever fields hands
// it.
QJsonValue toJson(const QString& v)
{
    return v;
}
QJsonValue toJson(int v)
{
    return v;
}
QJsonValue toJson(bool v)
{
    return v;
}
QJsonValue toJson(const QStringList& v)
{
    return QJsonArray::fromStringList(v);
}

// The target's type picks the conversion. A missing key arrives as an undefined value and gives an
// empty string, 0, false or an empty list, not the default in Control: framed starts as true but
// reads as false when its key is absent.
void fromJson(const QJsonValue& j, QString& v)
{
    v = j.toString();
}
void fromJson(const QJsonValue& j, int& v)
{
    v = j.toInt();
}
void fromJson(const QJsonValue& j, bool& v)
{
    v = j.toBool();
}
void fromJson(const QJsonValue& j, QStringList& v)
{
    // Cleared first, so that reading replaces the list instead of extending it.
    v.clear();
    for (const QJsonValue& item : j.toArray()) {
        v.append(item.toString());
    }
}

QJsonObject lookToJson(const Look& look)
{
    QJsonObject json{{QStringLiteral("autoFill"), look.autoFill}};
    // Font and palette are written only when set; the missing key is what tells the reader to
    // leave them empty.
    if (look.font) {
        json[QStringLiteral("font")] = look.font->toString();
    }
    if (look.palette) {
        QJsonArray colours;
        // The colours form one flat array in which position alone identifies them: the group's
        // place in paletteGroups times NColorRoles, plus the role.
        for (const QPalette::ColorGroup group : paletteGroups) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                // HexArgb keeps the alpha channel, which the default name format leaves out.
                colours.append(look.palette->color(group, static_cast<QPalette::ColorRole>(role)).name(QColor::HexArgb));
            }
        }
        json[QStringLiteral("palette")] = colours;
    }
    return json;
}

Look lookFromJson(const QJsonObject& json)
{
    Look look;
    look.autoFill = json[QStringLiteral("autoFill")].toBool();
    if (json.contains(QStringLiteral("font"))) {
        QFont font;
        font.fromString(json[QStringLiteral("font")].toString());
        look.font = font;
    }
    if (json.contains(QStringLiteral("palette"))) {
        const QJsonArray colours = json[QStringLiteral("palette")].toArray();
        QPalette palette;
        qsizetype at = 0;
        for (const QPalette::ColorGroup group : paletteGroups) {
            // The role restarts for each group while the array position runs on. If the array is
            // too short, the remaining colours stay as the default palette has them.
            for (int role = 0; role < QPalette::NColorRoles && at < colours.size(); ++role, ++at) {
                palette.setColor(group, static_cast<QPalette::ColorRole>(role), QColor(colours[at].toString()));
            }
        }
        look.palette = palette;
    }
    return look;
}

QJsonArray rectToJson(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect rectFromJson(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    // Reading past the end of a QJsonArray gives an undefined value, so missing numbers become 0.
    return {a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()};
}

} // namespace

WindowCensus takeCensus(const QWidget* window)
{
    WindowCensus census;
    census.name = window->objectName();
    census.title = window->windowTitle();
    census.size = window->size();
    // The flags stay 0 when the window is not directly inside a sub-window.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget())) {
        census.subWindowFlags = static_cast<int>(sub->windowFlags());
    }
    census.look = lookOf(window);
    // This is the child that last took the focus within the window, so it is found even while the
    // window is not the active one.
    if (const QWidget* focus = window->focusWidget()) {
        census.focusName = focus->objectName();
    }
    // Lives for one census, so group numbers start at 0 again for each window.
    std::map<const QObject*, int> groups;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!insideComposite(w, window)) {
            if (std::optional<Control> control = controlOf(w, window, groups)) {
                census.controls.append(*control);
            }
        }
    }
    return census;
}

// The twin has no parent yet, so the caller owns it until it is placed in one, as openTwin does.
QWidget* buildTwin(const WindowCensus& census)
{
    auto* twin = new QWidget;
    twin->setObjectName(census.name);
    twin->setWindowTitle(census.title);
    // The controls sit at absolute positions without a layout; the fixed size keeps the sub-window
    // from stretching or shrinking the area around them.
    twin->setFixedSize(census.size);
    applyLook(twin, census.look);
    std::vector<QButtonGroup*> groups;
    // Order counts: of two overlapping siblings, the one created later lies on top.
    for (const Control& c : census.controls) {
        buildControl(c, twin, groups);
    }
    return twin;
}

QWidget* openTwin(QMdiArea* area, const WindowCensus& census)
{
    QWidget* twin = buildTwin(census);
    QMdiSubWindow* sub = area->addSubWindow(twin, Qt::WindowFlags::fromInt(census.subWindowFlags));
    // Closing the sub-window deletes it and the twin inside it, so the returned pointer is good
    // only until then.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(area->window()->windowIcon());
    sub->show();
    // An empty name means that no widget had the focus or that it was unnamed; the focus then
    // stays where showing the window left it. The recorded name can also belong to a widget that
    // has no counterpart in the twin, hence the null check.
    if (!census.focusName.isEmpty()) {
        if (auto* start = twin->findChild<QWidget*>(census.focusName)) {
            start->setFocus();
        }
    }
    return twin;
}

QJsonObject toJson(const WindowCensus& census)
{
    QJsonArray controls;
    for (const Control& c : census.controls) {
        QJsonObject json{{QStringLiteral("kind"), static_cast<int>(c.kind)},
                         {QStringLiteral("geometry"), rectToJson(c.geometry)},
                         {QStringLiteral("look"), lookToJson(c.look)}};
        fields(c, [&json](const char* key, const auto& value) { json[QLatin1String(key)] = toJson(value); });
        controls.append(json);
    }
    return {{QStringLiteral("name"), census.name},
            {QStringLiteral("title"), census.title},
            {QStringLiteral("size"), QJsonArray{census.size.width(), census.size.height()}},
            {QStringLiteral("subWindowFlags"), census.subWindowFlags},
            {QStringLiteral("look"), lookToJson(census.look)},
            {QStringLiteral("focus"), census.focusName},
            {QStringLiteral("controls"), controls}};
}

// Reverses toJson for a whole census. Missing or mistyped entries become empty or zero without any
// error being reported.
WindowCensus censusFromJson(const QJsonObject& json)
{
    WindowCensus census;
    census.name = json[QStringLiteral("name")].toString();
    census.title = json[QStringLiteral("title")].toString();
    const QJsonArray size = json[QStringLiteral("size")].toArray();
    census.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    census.subWindowFlags = json[QStringLiteral("subWindowFlags")].toInt();
    census.look = lookFromJson(json[QStringLiteral("look")].toObject());
    census.focusName = json[QStringLiteral("focus")].toString();
    for (const QJsonValue& value : json[QStringLiteral("controls")].toArray()) {
        const QJsonObject o = value.toObject();
        Control c;
        // The kind is stored as the enumerator's number, so reordering Kind changes what a stored
        // census means.
        c.kind = static_cast<Kind>(o[QStringLiteral("kind")].toInt());
        c.geometry = rectFromJson(o[QStringLiteral("geometry")]);
        c.look = lookFromJson(o[QStringLiteral("look")].toObject());
        fields(c, [&o](const char* key, auto& field) { fromJson(o[QLatin1String(key)], field); });
        census.controls.append(c);
    }
    return census;
}
