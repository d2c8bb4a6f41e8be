/*
 * Describes each editable property of a component as a row of data: the step's name, the refresh
 * and rule flags, an optional class test, and functions that read, write and, where needed,
 * restore it. A caller fetches the row by property id and passes values as QVariant; the write
 * converts them to the kernel's type, and the read packs the kernel's value the same way, so what
 * was read can be written back. Rows whose written value cannot express the old state bring a
 * restore function. The table is constant and indexed by the enumeration's value, so a new
 * property needs its row at the matching place.
 */
#include "document/edit/ElementProperties.h"

#include "base/ComponentTypes.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFileField.h"
#include "platform/text/FontManager.h"

#include <QColor>
#include <QSizeF>

#include <array>
#include <type_traits>

namespace {

// A caller's value as the kernel's type: enumerations travel as ints.
template <class T> T as(const QVariant& v)
{
    // The branches are chosen at compile time, so each type compiles only its own conversion.
    // Enumerations come first because they arrive as ints. A value that cannot be converted gives
    // the type's default, such as 0 or false, and not an error.
    if constexpr (std::is_enum_v<T>)
        return T(v.toInt());
    else if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<T, int>)
        return v.toInt();
    else if constexpr (std::is_same_v<T, float>)
        return v.toFloat();
    else if constexpr (std::is_same_v<T, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<T, QString>)
        return v.toString();
    else
        return v.value<T>();
}

// The reverse of as: an enumeration goes out as an int, so a state read through box can be handed
// back to as with the same type.
template <class T> QVariant box(T value)
{
    if constexpr (std::is_enum_v<T>)
        return QVariant(int(value));
    else
        return QVariant::fromValue(value);
}

// Serves as a row's class test: the circle text row casts the component without a check, so it may
// be used only where this holds.
bool circleText(const CFTComponent& c)
{
    return c.getClassID() == ComponentClass::kCircleText;
}

// A file field is a counter field too: the series parameters are also its.
bool counterField(const CFTComponent& c)
{
    const int id = c.getClassID();
    return id == ComponentClass::kCounterField || id == ComponentClass::kFileField;
}

bool fileField(const CFTComponent& c)
{
    return c.getClassID() == ComponentClass::kFileField;
}

// The cast is unchecked. It is valid only for components that pass counterField, which is the test
// the counter rows carry.
CFTCounterField& counter(CFTComponent& c)
{
    return static_cast<CFTCounterField&>(c);
}

// Unchecked in the same way, and narrower: a plain counter field passes counterField but must not
// come here, so the file rows carry fileField.
CFTFileField& file(CFTComponent& c)
{
    return static_cast<CFTFileField&>(c);
}

// A field's label says what it stands for: a file field names its file, never a number series.
void relabel(CFTComponent& c)
{
    // The file field is asked for first because it also passes as a counter field and would
    // otherwise get the counter's label.
    if (fileField(c))
        file(c).ChangeLabel();
    else
        counter(c).ChangeLabel();
}

// A colour whole, as the kernel keeps it: a trip through QColor rounds its channels.
QVariant colour(const CDDColor* value)
{
    // A missing colour becomes an invalid variant, which keeps "no colour" apart from any real
    // one. Otherwise the colour itself is copied, not the pointer.
    return value ? QVariant::fromValue(*value) : QVariant();
}

CDDColor colourOf(const QVariant& v)
{
    // Two kinds of value arrive here: a CDDColor when a state read by colour comes back, taken as
    // it is, and a QColor from a caller, which is converted.
    return v.metaType() == QMetaType::fromType<CDDColor>() ? v.value<CDDColor>()
                                                           : CDDColor(v.value<QColor>());
}

// The setter is a template argument, so each instance is an ordinary function that fits the
// table's write entry without capturing anything.
template <void (CFTComponent::*write)(const CDDColor*)> void writeColour(CFTComponent& c, const QVariant& v)
{
    // A local copy gives the setter something to point at; the pointer is valid only during the
    // call.
    const CDDColor value = colourOf(v);
    (c.*write)(&value);
}

// Everything the default shadow sets.
struct Shadow
{
    // The kDefaultShadow row fills this by position, so the order of the members has to match the
    // order of its reads.
    bool on;
    double dx, dy, blur;
    CDDColor colour;
};

using I = PropertyRow;
// The refresh that most property edits need: redraw the component and tell the selection.
constexpr int kIS = I::kInvalidate | I::kSelection;

// A row whose state is the value itself.
#define SW_ROW(id, key, refresh, rules, accepts, Type, read, write)                                          \
    PropertyRow                                                                                              \
    {                                                                                                        \
        Property::id, key, refresh, rules, accepts, [](CFTComponent& c) { return box(Type(read)); },         \
            [](CFTComponent& c, const QVariant& v) {                                                         \
                [[maybe_unused]] const Type value = as<Type>(v);                                             \
                write;                                                                                       \
            },                                                                                               \
            nullptr                                                                                          \
    }

// In the SW_ROW entries the read and write expressions are pasted into functions where c is the
// component and value is the converted argument, so those two names are fixed. Writes that also
// relabel use a comma expression to stay one statement. A null key means the row brings no step
// name, a null accepts means it sets no class condition, and the macro leaves the restore entry
// null. Rows are placed by the enumeration, not by topic, and a row moved or left out stops the
// build.
constexpr auto kRows = std::to_array<PropertyRow>({
    SW_ROW(kFlipX, "SET_FLIP", I::kInvalidate, 0, nullptr, bool, c.IsFlipX(), c.setFlipX(value)),
    SW_ROW(kFlipY, "SET_FLIP", I::kInvalidate, 0, nullptr, bool, c.IsFlipY(), c.setFlipY(value)),
    SW_ROW(kShadow, "SET_SHADOW", kIS, 0, nullptr, bool, c.IsShadowed(), c.SetShadow(value)),
    // Undo gives back flag, offset, blur and colour; redo the default shadow again.
    PropertyRow{Property::kDefaultShadow, "SET_SHADOW", kIS, 0, nullptr,
                [](CFTComponent& c) {
                    // The state is richer than the value written: the write takes one bool, the
                    // read collects five values, because applying the default shadow may replace
                    // them all. The shadow colour is dereferenced, so it must not be null.
                    return QVariant::fromValue(Shadow{c.IsShadowed(), c.GetShadowOffsetX(),
                                                      c.GetShadowOffsetY(), c.GetShadowBlurRadius(),
                                                      *c.GetShadowColor()});
                },
                [](CFTComponent& c, const QVariant& v) { c.SetDefaultShadow(v.toBool()); },
                [](CFTComponent& c, const QVariant& state) {
                    // Takes exactly the Shadow that this row's read produced; any other variant
                    // would give a default-constructed one.
                    const auto old = state.value<Shadow>();
                    c.SetShadow(old.on);
                    c.SetShadowOffset(old.dx, old.dy);
                    c.SetShadowBlurRadius(old.blur);
                    // Points into the local copy, which lives until the function returns.
                    c.SetShadowColor(&old.colour);
                }},
    // The old placing itself comes back, not a flag: a covering picture comes back covering.
    PropertyRow{Property::kTile, "SET_TILE", kIS, 0, nullptr,
                [](CFTComponent& c) { return box(c.GetDataPlacing()); },
                [](CFTComponent& c, const QVariant& v) { c.SetDataPlacing(placingMode(v.toBool() ? 1 : 0)); },
                [](CFTComponent& c, const QVariant& state) { c.SetDataPlacing(as<placingMode>(state)); }},
    SW_ROW(kTileScale, "SET_TILE_SCALE", I::kInvalidate, 0, nullptr, float, c.GetTileScale(),
           c.SetTileScale(value)),
    SW_ROW(kDataPlacing, nullptr, I::kInvalidate, 0, nullptr, placingMode, c.GetDataPlacing(),
           c.SetDataPlacing(value)),
    SW_ROW(kFilled, "SET_FILL", kIS, 0, nullptr, bool, c.IsFilled(), c.SetFilled(value)),
    SW_ROW(kStroked, "SET_STROKE", kIS, 0, nullptr, bool, c.IsOutlineSwitchedOn(), c.SetStroked(value)),
    SW_ROW(kMasked, "SET_MASK", kIS, 0, nullptr, bool, c.IsMasked(), c.SetMasked(value)),
    SW_ROW(kLineWidth, "CHANGE_LINEWIDTH", kIS, I::kKeepsStroke, nullptr, double, c.GetStrokeWidth(),
           c.SetLineWidth(value)),
    SW_ROW(kLineStyle, "CHANGE_LINESTYLE", kIS, I::kKeepsStroke, nullptr, lineStyle, c.GetLineStyle(),
           c.SetLineStyle(value)),
    SW_ROW(kOpacity, "CHANGE_OPACITY", I::kInvalidate, 0, nullptr, float, c.GetOpacity(),
           c.SetOpacity(value)),
    SW_ROW(kAngle, "SET_ANGLE", I::kInvalidateBefore | I::kInvalidate, I::kSingleDefault, nullptr, double,
           c.GetAngle(), c.SetAngle(value)),
    SW_ROW(kImageRotate, "ALLOW_ROTATE_IMAGE", kIS, I::kFillFirst, nullptr, bool, c.IsImageRotate(),
           c.SetImageRotate(value)),
    SW_ROW(kFillingStyle, "CHAGE_SCALE_STYLE", kIS, I::kFillFirst, nullptr, fillingMode, c.GetFillingStyle(),
           c.SetFillingStyle(value)),
    SW_ROW(kFillingType, "CHAGE_FILLING_STYLE", kIS, I::kFillFirst, nullptr, fillType,
           fillType(c.GetFillingType()), c.SetFillingType(value)),
    // The colour's write switches the outline on too (a line's, which is drawn either way, included).
    PropertyRow{Property::kForeColor, "CHANGE_FORECOLOR", kIS, I::kStrokeFirst | I::kKeepsStroke, nullptr,
                [](CFTComponent& c) { return colour(c.GetStrokeColor()); },
                writeColour<&CFTComponent::SetStrokeColor>, nullptr},
    // The text's runs take the colour: undo gives back each run's own.
    PropertyRow{Property::kTextColor, "CHANGE_TEXTCOLOR", kIS, I::kText, nullptr,
                [](CFTComponent& c) { return colour(c.GetTextColor()); },
                writeColour<&CFTComponent::SetTextColor>, nullptr},
    PropertyRow{Property::kBackColor, "CHANGE_BACKCOLOR", kIS, I::kFillFirst, nullptr,
                [](CFTComponent& c) { return colour(c.GetFillColor()); },
                writeColour<&CFTComponent::SetFillColor>, nullptr},
    PropertyRow{Property::kShadowColor, "CHANGE_SHADOWCOLOR", kIS | I::kDisplay, I::kNeedsValue, nullptr,
                [](CFTComponent& c) { return colour(c.GetShadowColor()); },
                writeColour<&CFTComponent::SetShadowColor>, nullptr},
    SW_ROW(kSideCount, "SET_SIDECOUNT", kIS, 0, nullptr, double, c.GetSideCount(), c.SetSideCount(value)),
    SW_ROW(kCurveRadius, "SET_CURVERADIUS", kIS, 0, nullptr, double, c.GetCurveRadius(),
           c.SetCurveRadius(value)),
    SW_ROW(kShadowBlurRadius, nullptr, kIS | I::kDisplay, 0, nullptr, double, c.GetShadowBlurRadius(),
           c.SetShadowBlurRadius(value)),
    SW_ROW(kShadowOffset, nullptr, kIS | I::kDisplay, 0, nullptr, QSizeF,
           QSizeF(c.GetShadowOffsetX(), c.GetShadowOffsetY()),
           c.SetShadowOffset(value.width(), value.height())),
    SW_ROW(kImageReplaceableFlag, "SET_REPLACE_IMAGE_FLAG", kIS, 0, nullptr, bool, c.isReplaceable(),
           c.setReplaceable(value)),
    SW_ROW(kShowNamed, nullptr, kIS, 0, nullptr, bool, c.IsShowNamed(), c.SetShowNamed(value)),
    SW_ROW(kHaveBackColor, nullptr, kIS, 0, nullptr, bool, c.GetHaveBackColor(), c.SetHaveBackColor(value)),
    SW_ROW(kFontSize, "CHANGE_FONT", kIS, I::kText, nullptr, float,
           c.GetFont(nullptr) ? float(c.GetFont(nullptr)->pointSize()) : 0.0f,
           c.SetFontSize(&sw::FontManager::sharedFontManager(), value)),
    // The state is the step itself: a component without a text of its own steps back.
    PropertyRow{Property::kChangeFontSize, "CHANGE_FONT", kIS, I::kText | I::kRelative, nullptr, nullptr,
                [](CFTComponent& c, const QVariant& v) {
                    // The value is a change in size, not a size. This row has no read function, so
                    // code that walks the table has to check for one before calling it; kFontSize
                    // above is the row that reads and sets the size itself.
                    c.ChangeFontSize(&sw::FontManager::sharedFontManager(), v.toFloat());
                },
                nullptr},
    SW_ROW(kAlignment, "CHANGE_ALIGNMENT", kIS, I::kText, nullptr, textAlignment, c.GetAlignment(),
           c.SetAlignment(value)),
    // Writing the old type would change the text's shared list in place, the redo's too.
    SW_ROW(kList, "CHANGE_LIST", kIS, I::kText | I::kInText, nullptr, listType, c.GetListType(),
           c.SetListType(value)),
    SW_ROW(kSpacingCharacter, "SET_SPACING_CHARACTER", kIS, I::kText, nullptr, float, c.GetSpacingCharacter(),
           c.SetSpacingCharacter(value)),
    SW_ROW(kSpacingLine, "SET_SPACING_LINE", kIS, I::kText, nullptr, float, c.GetSpacingLine(),
           c.SetSpacingLine(value)),
    SW_ROW(kSpacingBeforeParagraph, "SET_SPACING_BEFORE_PARAGRAPH", kIS, I::kText, nullptr, float,
           c.GetSpacingBeforeParagraph(), c.SetSpacingBeforeParagraph(value)),
    SW_ROW(kSpacingAfterParagraph, "SET_SPACING_AFTER_PARAGRAPH", kIS, I::kText, nullptr, float,
           c.GetSpacingAfterParagraph(), c.SetSpacingAfterParagraph(value)),
    SW_ROW(kInsetMargin, "SET_INSET_MARGIN", kIS, 0, nullptr, double, c.GetInsetOffset(),
           c.SetInsetOffset(value)),
    SW_ROW(kRightCircleTextDirection, "SET_CIRCLE_TEXT_DIRECTION", kIS, 0, circleText, bool,
           static_cast<CFTACircleText&>(c).GetRightTextDirection(),
           static_cast<CFTACircleText&>(c).SetRightTextDirection(value)),
    SW_ROW(kDataFormat, "SET_DATA_FORMAT", kIS, I::kRevalidate, nullptr, QString, c.GetDataFormat().string(),
           c.SetDataFormat(CDDString(value))),
    SW_ROW(kWrapType, nullptr, I::kDisplay, 0, nullptr, textWrap, c.GetTextWrapType(),
           c.SetTextWrapType(value)),
    SW_ROW(kWrapInset, nullptr, I::kDisplay, 0, nullptr, double, c.GetWrapInset(), c.SetWrapInset(value)),
    // The counter and file fields' parameters: their label follows the series it names.
    SW_ROW(kCounterStartNumber, nullptr, kIS, 0, counterField, int, counter(c).startNumber(),
           (counter(c).setStartNumber(value), relabel(c))),
    SW_ROW(kCounterIncrement, nullptr, kIS, 0, counterField, int, counter(c).increment(),
           (counter(c).setIncrement(value), relabel(c))),
    SW_ROW(kCounterNumberOfDigits, nullptr, kIS, 0, counterField, int, counter(c).digitsCount(),
           counter(c).setDigitsCount(value)),
    SW_ROW(kCounterLeadingZeros, nullptr, kIS, 0, counterField, bool, counter(c).leadingZeros(),
           counter(c).setLeadingZeros(value)),
    SW_ROW(kFileCountFields, nullptr, kIS, 0, fileField, int, file(c).fieldsCount(),
           (file(c).setFieldsCount(value), file(c).ChangeLabel())),
    SW_ROW(kFileNumberField, nullptr, kIS, 0, fileField, int, file(c).fieldNumber(),
           (file(c).setFieldNumber(value), file(c).ChangeLabel())),
    SW_ROW(kFileFieldFileName, nullptr, kIS, 0, fileField, QString, file(c).fileName().string(),
           file(c).SetFile(CDDString(value))),
    SW_ROW(kDelimeter, nullptr, kIS, 0, fileField, QString, file(c).delimiter().string(),
           file(c).setDelimiter(CDDString(value))),
});

#undef SW_ROW

// ElementProperties::row indexes the table by the id: every id has its row, in the enumeration's order.
constexpr bool inOrder()
{
    // Compares each row's id with its position, so the first row must have the enumerator of value
    // 0, the next 1, and so on without gaps.
    for (size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].id != Property(i))
            return false;
    return true;
}
// The order check alone would pass a table whose last row is missing, since it only looks at the
// rows there are; looking up that last property would then read past the end.
static_assert(kRows.size() == size_t(Property::kCount), "a row for every property");
// The count alone would pass two swapped rows: with kFlipX and kFlipY exchanged, a horizontal flip
// would silently write the vertical one.
static_assert(inOrder(), "the rows in the order of the enumeration");

} // namespace

namespace ElementProperties {

// The reference points into the constant table, so it stays valid for as long as the program runs
// and callers may keep it.
const PropertyRow& row(Property id)
{
    // There is no range check at run time: the id has to be a real property, as kCount itself
    // would index one past the last row.
    return kRows[size_t(id)];
}

} // namespace ElementProperties
