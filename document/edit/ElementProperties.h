#pragma once
// The editable properties of one component, a row each: how the row reads and
// writes the kernel component, what the views show again and the name of the
// step the editor's edits of the row make. ElementEditor::set goes
// through a row, and its undo gives back the state the row read: the value and
// whatever else the write changes (the stroke a line width switches on, a
// text's runs). Main thread only.
#include <QString>
#include <QVariant>

class CFTComponent;

enum class Property {
    kFlipX,
    kFlipY,
    kShadow,
    kDefaultShadow,
    kTile,
    kTileScale,
    kDataPlacing,
    kFilled,
    kStroked,
    kMasked,
    kLineWidth,
    kLineStyle,
    kOpacity,
    kAngle,
    kImageRotate,
    kFillingStyle,
    kFillingType,
    kForeColor,
    kTextColor,
    kBackColor,
    kShadowColor,
    kSideCount,
    kCurveRadius,
    kShadowBlurRadius,
    kShadowOffset,
    kImageReplaceableFlag,
    kShowNamed,
    kHaveBackColor,
    kFontSize,
    kChangeFontSize,
    kAlignment,
    kList,
    kSpacingCharacter,
    kSpacingLine,
    kSpacingBeforeParagraph,
    kSpacingAfterParagraph,
    kInsetMargin,
    kRightCircleTextDirection,
    kDataFormat,
    kWrapType,
    kWrapInset,
    kCounterStartNumber,
    kCounterIncrement,
    kCounterNumberOfDigits,
    kCounterLeadingZeros,
    kFileCountFields,
    kFileNumberField,
    kFileFieldFileName,
    kDelimeter,
    kCount // not a property: the number of rows
};

struct PropertyRow
{
    // What the views are told after the write; kInvalidateBefore also repaints the old area first.
    enum Refresh { kInvalidate = 1, kSelection = 2, kDisplay = 4, kInvalidateBefore = 8 };
    enum Rule {
        kText = 1,            // the write restyles the text: its runs, look and frame come back on undo
        kKeepsStroke = 2,     // the write switches the stroke on: undo gives back the old switch
        kRelative = 4,        // the value is a step; undo steps back by the negated value
        kFillFirst = 8,       // a component that can be filled but is not is filled first (undoable)
        kStrokeFirst = 16,    // the same for the stroke
        kRevalidate = 32,     // the element's smart fields show their values again
        kNeedsValue = 64,     // an invalid value changes nothing
        kInText = 128,        // the value lives in the text alone: the text's return is the value's
        kSingleDefault = 256, // a default style that follows the edit keeps the value in single precision
    };

    Property id;
    const char* stepKey;                    // the step's name (ElementEditor::editSelection); null: unnamed
    int refresh;                            // Refresh bits
    int rules;                              // Rule bits
    bool (*accepts)(const CFTComponent& c); // null: every component
    // The state the write changes, exact enough to give it back.
    QVariant (*read)(CFTComponent& c);
    void (*write)(CFTComponent& c, const QVariant& value);
    // Gives back a state read; null: the write takes it.
    void (*restore)(CFTComponent& c, const QVariant& state);
};

namespace ElementProperties {

const PropertyRow& row(Property id);

} // namespace ElementProperties
