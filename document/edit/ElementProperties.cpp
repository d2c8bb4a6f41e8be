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
#include <QHash>
#include <QSizeF>

#include <array>
#include <type_traits>

namespace {

// A caller's value as the kernel's type: enumerations travel as ints.
template <class T> T as(const QVariant& v)
{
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

template <class T> QVariant box(T value)
{
    if constexpr (std::is_enum_v<T>)
        return QVariant(int(value));
    else
        return QVariant::fromValue(value);
}

bool circleText(const CFTComponent& c)
{
    return c.getClassID() == ComponentClass::kCircleText;
}

bool counterField(const CFTComponent& c)
{
    const int id = c.getClassID();
    return id == ComponentClass::kCounterField || id == ComponentClass::kFileField;
}

bool fileField(const CFTComponent& c)
{
    return c.getClassID() == ComponentClass::kFileField;
}

CFTCounterField& counter(CFTComponent& c)
{
    return static_cast<CFTCounterField&>(c);
}

CFTFileField& file(CFTComponent& c)
{
    return static_cast<CFTFileField&>(c);
}

// A colour whole, as the kernel keeps it: a trip through QColor rounds its channels.
QVariant colour(const CDDColor* value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

CDDColor colourOf(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<CDDColor>() ? v.value<CDDColor>()
                                                           : CDDColor(v.value<QColor>());
}

template <void (CFTComponent::*write)(const CDDColor*)> void writeColour(CFTComponent& c, const QVariant& v)
{
    const CDDColor value = colourOf(v);
    (c.*write)(&value);
}

// Everything the default shadow sets.
struct Shadow
{
    bool on;
    double dx, dy, blur;
    CDDColor colour;
};

using I = PropertyRow;
constexpr int kIS = I::kInvalidate | I::kSelection;

// A row whose state is the value itself.
#define SW_ROW(id, selector, key, refresh, rules, accepts, Type, read, write)                                \
    PropertyRow                                                                                              \
    {                                                                                                        \
        Property::id, selector, key, refresh, rules, accepts,                                                \
            [](CFTComponent& c) { return box(Type(read)); },                                                 \
            [](CFTComponent& c, const QVariant& v) {                                                         \
                [[maybe_unused]] const Type value = as<Type>(v);                                             \
                write;                                                                                       \
            },                                                                                               \
            nullptr                                                                                          \
    }

const std::array<PropertyRow, 49>& rows()
{
    static const std::array<PropertyRow, 49> table = {
        SW_ROW(kFlipX, "setFlipX:forObject:", "SET_FLIP", I::kInvalidate, 0, nullptr, bool, c.IsFlipX(),
               c.setFlipX(value)),
        SW_ROW(kFlipY, "setFlipY:forObject:", "SET_FLIP", I::kInvalidate, 0, nullptr, bool, c.IsFlipY(),
               c.setFlipY(value)),
        SW_ROW(kShadow, "setShadow:forObject:", "SET_SHADOW", kIS, 0, nullptr, bool, c.IsShadowed(),
               c.SetShadow(value)),
        // Undo gives back flag, offset, blur and colour; redo the default shadow again.
        PropertyRow{Property::kDefaultShadow, "setDefaultShadow:forObject:", "SET_SHADOW", kIS, 0, nullptr,
                    [](CFTComponent& c) {
                        return QVariant::fromValue(Shadow{c.IsShadowed(), c.GetShadowOffsetX(),
                                                          c.GetShadowOffsetY(), c.GetShadowBlurRadius(),
                                                          *c.GetShadowColor()});
                    },
                    [](CFTComponent& c, const QVariant& v) { c.SetDefaultShadow(v.toBool()); },
                    [](CFTComponent& c, const QVariant& state) {
                        const auto old = state.value<Shadow>();
                        c.SetShadow(old.on);
                        c.SetShadowOffset(old.dx, old.dy);
                        c.SetShadowBlurRadius(old.blur);
                        c.SetShadowColor(&old.colour);
                    }},
        // The old placing itself comes back, not a flag: a covering picture comes back covering.
        PropertyRow{
            Property::kTile, "setTile:forObject:", "SET_TILE", kIS, 0, nullptr,
            [](CFTComponent& c) { return box(c.GetDataPlacing()); },
            [](CFTComponent& c, const QVariant& v) { c.SetDataPlacing(placingMode(v.toBool() ? 1 : 0)); },
            [](CFTComponent& c, const QVariant& state) { c.SetDataPlacing(as<placingMode>(state)); }},
        SW_ROW(kTileScale, "setTileScale:forObject:", "SET_TILE", I::kInvalidate, 0, nullptr, float,
               c.GetTileScale(), c.SetTileScale(value)),
        SW_ROW(kDataPlacing, "setDataPlacing:forObject:", nullptr, I::kInvalidate, 0, nullptr, placingMode,
               c.GetDataPlacing(), c.SetDataPlacing(value)),
        SW_ROW(kFilled, "setFilled:forObject:", "SET_FILL", kIS, 0, nullptr, bool, c.IsFilled(),
               c.SetFilled(value)),
        SW_ROW(kStroked, "setStroked:forObject:", "SET_STROKE", kIS, 0, nullptr, bool, c.IsStroked(),
               c.SetStroked(value)),
        SW_ROW(kMasked, "setMasked:forObject:", "SET_MASK", kIS, 0, nullptr, bool, c.IsMasked(),
               c.SetMasked(value)),
        SW_ROW(kLineWidth, "setLineWidth:forObject:", "CHANGE_LINEWIDTH", kIS, I::kKeepsStroke, nullptr,
               double, c.GetStrokeWidth(), c.SetLineWidth(value)),
        SW_ROW(kLineStyle, "setLineStyle:forObject:", "CHANGE_LINESTYLE", kIS, I::kKeepsStroke, nullptr,
               lineStyle, c.GetLineStyle(), c.SetLineStyle(value)),
        SW_ROW(kOpacity, "setOpacity:forObject:", "CHANGE_OPACITY", I::kInvalidate, 0, nullptr, float,
               c.GetOpacity(), c.SetOpacity(value)),
        SW_ROW(kAngle, "setAngle:forObject:", "SET_ANGLE", I::kInvalidateBefore | I::kInvalidate, 0, nullptr,
               double, c.GetAngle(), c.SetAngle(value)),
        SW_ROW(kImageRotate, "setImageRotate:forObject:", "ALLOW_ROTATE_IMAGE", kIS, I::kFillFirst, nullptr,
               bool, c.IsImageRotate(), c.SetImageRotate(value)),
        SW_ROW(kFillingStyle, "setFillingStyle:forObject:", "CHAGE_SCALE_STYLE", kIS, I::kFillFirst, nullptr,
               fillingMode, c.GetFillingStyle(), c.SetFillingStyle(value)),
        SW_ROW(kFillingType, "setFillingType:forObject:", "CHAGE_FILLING_STYLE", kIS, I::kFillFirst, nullptr,
               fillType, fillType(c.GetFillingType()), c.SetFillingType(value)),
        PropertyRow{Property::kForeColor, "setForeColor:forObject:", "CHANGE_FORECOLOR", kIS, I::kStrokeFirst,
                    nullptr, [](CFTComponent& c) { return colour(c.GetStrokeColor()); },
                    writeColour<&CFTComponent::SetStrokeColor>, nullptr},
        // The text's runs take the colour: undo gives back each run's own.
        PropertyRow{Property::kTextColor, "setTextColor:forObject:", nullptr, kIS, I::kText, nullptr,
                    [](CFTComponent& c) { return colour(c.GetTextColor()); },
                    writeColour<&CFTComponent::SetTextColor>, nullptr},
        PropertyRow{Property::kBackColor, "setBackColor:forObject:", nullptr, kIS, I::kFillFirst, nullptr,
                    [](CFTComponent& c) { return colour(c.GetFillColor()); },
                    writeColour<&CFTComponent::SetFillColor>, nullptr},
        PropertyRow{Property::kShadowColor, "setShadowColor:forObject:", nullptr, kIS | I::kDisplay,
                    I::kNeedsValue, nullptr, [](CFTComponent& c) { return colour(c.GetShadowColor()); },
                    writeColour<&CFTComponent::SetShadowColor>, nullptr},
        SW_ROW(kSideCount, "setSideCount:forObject:", "SET_SIDECOUNT", kIS, 0, nullptr, double,
               c.GetSideCount(), c.SetSideCount(value)),
        SW_ROW(kCurveRadius, "setCurveRadius:forObject:", "SET_CURVERADIUS", kIS, 0, nullptr, double,
               c.GetCurveRadius(), c.SetCurveRadius(value)),
        SW_ROW(kShadowBlurRadius, "setShadowBlurRadius:forObject:", nullptr, kIS | I::kDisplay, 0, nullptr,
               double, c.GetShadowBlurRadius(), c.SetShadowBlurRadius(value)),
        SW_ROW(kShadowOffset, "setShadowOffset:forObject:", nullptr, kIS | I::kDisplay, 0, nullptr, QSizeF,
               QSizeF(c.GetShadowOffsetX(), c.GetShadowOffsetY()),
               c.SetShadowOffset(value.width(), value.height())),
        SW_ROW(kImageReplaceableFlag, "setImageReplaceableFlag:forObject:", "SET_REPLACE_IMAGE_FLAG", kIS, 0,
               nullptr, bool, c.isReplaceable(), c.setReplaceable(value)),
        SW_ROW(kShowNamed, "setShowNamed:forObject:", nullptr, kIS, 0, nullptr, bool, c.IsShowNamed(),
               c.SetShowNamed(value)),
        SW_ROW(kHaveBackColor, "setHaveBackColor:forObject:", nullptr, kIS, 0, nullptr, bool,
               c.GetHaveBackColor(), c.SetHaveBackColor(value)),
        SW_ROW(kFontSize, "setFontSize:forObject:", "CHANGE_FONT", kIS, I::kText, nullptr, float,
               c.GetFont(nullptr) ? float(c.GetFont(nullptr)->pointSize()) : 0.0f,
               c.SetFontSize(&sw::FontManager::sharedFontManager(), value)),
        // The state is the step itself: a component without a text of its own steps back.
        PropertyRow{
            Property::kChangeFontSize, "changeFontSize:forObject:", "CHANGE_FONT", kIS,
            I::kText | I::kRelative, nullptr, nullptr,
            [](CFTComponent& c,
               const QVariant& v) { c.ChangeFontSize(&sw::FontManager::sharedFontManager(), v.toFloat()); },
            nullptr},
        SW_ROW(kAlignment, "setAlignment:forObject:", "CHANGE_ALIGNMENT", kIS, I::kText, nullptr,
               textAlignment, c.GetAlignment(), c.SetAlignment(value)),
        // Writing the old type would change the text's shared list in place, the redo's too.
        SW_ROW(kList, "setList:forObject:", "CHANGE_LIST", kIS, I::kText | I::kInText, nullptr, listType,
               c.GetListType(), c.SetListType(value)),
        SW_ROW(kSpacingCharacter, "setSpacingCharacter:forObject:", "SET_SPACING_CHARACTER", kIS, I::kText,
               nullptr, float, c.GetSpacingCharacter(), c.SetSpacingCharacter(value)),
        SW_ROW(kSpacingLine, "setSpacingLine:forObject:", "SET_SPACING_LINE", kIS, I::kText, nullptr, float,
               c.GetSpacingLine(), c.SetSpacingLine(value)),
        SW_ROW(kSpacingBeforeParagraph,
               "setSpacingBeforeParagraph:forObject:", "SET_SPACING_BEFORE_PARAGRAPH", kIS, I::kText, nullptr,
               float, c.GetSpacingBeforeParagraph(), c.SetSpacingBeforeParagraph(value)),
        SW_ROW(kSpacingAfterParagraph, "setSpacingAfterParagraph:forObject:", "SET_SPACING_AFTER_PARAGRAPH",
               kIS, I::kText, nullptr, float, c.GetSpacingAfterParagraph(),
               c.SetSpacingAfterParagraph(value)),
        SW_ROW(kInsetMargin, "setInsetMargin:forObject:", "SET_INSET_MARGIN", kIS, 0, nullptr, double,
               c.GetInsetOffset(), c.SetInsetOffset(value)),
        SW_ROW(kRightCircleTextDirection,
               "setRightCircleTextDirection:forObject:", "SET_CIRCLE_TEXT_DIRECTION", kIS, 0, circleText,
               bool, static_cast<CFTACircleText&>(c).GetRightTextDirection(),
               static_cast<CFTACircleText&>(c).SetRightTextDirection(value)),
        SW_ROW(kDataFormat, "setDataFormat:forObject:", "SET_DATA_FORMAT", kIS, I::kRevalidate, nullptr,
               QString, c.GetDataFormat().string(), c.SetDataFormat(CDDString(value))),
        SW_ROW(kWrapType, "setWrapType:forObject:", nullptr, I::kDisplay, 0, nullptr, textWrap,
               c.GetTextWrapType(), c.SetTextWrapType(value)),
        SW_ROW(kWrapInset, "setWrapInset:forObject:", nullptr, I::kDisplay, 0, nullptr, double,
               c.GetWrapInset(), c.SetWrapInset(value)),
        SW_ROW(kCounterStartNumber, "setCounterStartNumber:forObject:", nullptr, kIS, 0, counterField, int,
               counter(c).startNumber(), (counter(c).setStartNumber(value), counter(c).ChangeLabel())),
        SW_ROW(kCounterIncrement, "setCounterIncrement:forObject:", nullptr, kIS, 0, counterField, int,
               counter(c).increment(), (counter(c).setIncrement(value), counter(c).ChangeLabel())),
        SW_ROW(kCounterNumberOfDigits, "setCounterNumberOfDigits:forObject:", nullptr, kIS, 0, counterField,
               int, counter(c).digitsCount(), counter(c).setDigitsCount(value)),
        SW_ROW(kCounterLeadingZeros, "setCounterLeadingZeros:forObject:", nullptr, kIS, 0, counterField, bool,
               counter(c).leadingZeros(), counter(c).setLeadingZeros(value)),
        SW_ROW(kFileCountFields, "setFileCountFields:forObject:", nullptr, kIS, 0, fileField, int,
               file(c).fieldsCount(), (file(c).setFieldsCount(value), file(c).ChangeLabel())),
        SW_ROW(kFileNumberField, "setFileNumberField:forObject:", nullptr, kIS, 0, fileField, int,
               file(c).fieldNumber(), (file(c).setFieldNumber(value), file(c).ChangeLabel())),
        SW_ROW(kFileFieldFileName, "setFileFieldFileName:forObject:", nullptr, kIS, 0, fileField, QString,
               file(c).fileName().string(), file(c).SetFile(CDDString(value))),
        SW_ROW(kDelimeter, "setDelimeter:forObject:", nullptr, kIS, 0, fileField, QString,
               file(c).delimiter().string(), file(c).setDelimiter(CDDString(value))),
    };
    return table;
}

#undef SW_ROW

} // namespace

namespace ElementProperties {

const PropertyRow& row(Property id)
{
    const PropertyRow& found = rows()[size_t(id)];
    Q_ASSERT(found.id == id);
    return found;
}

const PropertyRow* rowForSelector(const QString& selector)
{
    static const QHash<QString, const PropertyRow*> bySelector = [] {
        QHash<QString, const PropertyRow*> made;
        for (const PropertyRow& r : rows())
            made.insert(QString::fromLatin1(r.selector), &r);
        return made;
    }();
    return bySelector.value(selector, nullptr);
}

} // namespace ElementProperties
