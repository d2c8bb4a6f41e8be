#pragma once
// The component model's small vocabularies and records. Like the kernel's other
// numbers they are archived and compared as plain integers: unscoped enums with
// an int base, values named where code tests them.

// What an interactive operation does to the selection (the editing view's
// modes); components act on 2, 3, 4, 6 and 10 when one starts.
enum operMode : int {
    kOperNone = 0,
};

// What a pick hit.
enum actionType : int {
    kActionOutline = 3, // the outline or a glyph (counts only on a selected component)
    kActionAddressFirst = 4,
    kActionAddressSecond = 5,
    kActionBody = 6, // the value a pick starts with
    kActionThroughSelection = 7,
    kActionTableStart = 8, // a pick on a table: it answers 9 or 10
    kActionTableCell = 9,
    kActionTableGuide = 10,
};

// Which pair of handles a cursor rectangle stands for.
enum cursorType : int {
    kCursorLeftRight = 0,    // the middles of the left and right sides
    kCursorTopBottom = 1,    // the middles of the top and bottom sides
    kCursorDiagonal = 2,     // handles 5 and 15
    kCursorAntiDiagonal = 3, // handles 13 and 7
};

// Address and data-field categories of text fields; −1 none.
enum textCategory : int {
    kTextCategoryNone = -1,
};

enum objectRepType : int {};
// Dash style of an outline (CDDPen): 0 solid, 1...23 dashed.
enum lineStyle : int {};
// How a picture is laid into its rectangle.
enum placingMode : int {
    kPlacingOnce = 0,  // by the filling mode
    kPlacingTiled = 1, // tiles of tileScale square points from the rectangle's origin
    kPlacingCover = 3, // scaled to cover, centred, the overflow clipped
};
enum fillingMode : int {
    kFillingCover = 0,   // cover, aspect kept
    kFillingStretch = 1, // stretched to the rectangle (also every unlisted value)
    kFillingFit = 2,     // fitted inside, aspect kept, centred
};
// How a shape is filled.
enum fillType : int {
    kPictureFill = 1, // with a picture
};
// The address source of address fields; −1 none.
enum addressType : int {};
// Whether a field shows its hint: 0 off, 1 always, 2 automatic.
enum fieldMode : int {};
// A data-field tag id (text-tag table); 0 none.
enum textTagAttribute : int {};
// 0 none, 1 numbered, 2 lettered, 3 bullet, 4 dash.
enum listType : int {};
enum addressExportOptions : int {};

// A rectangle of handle geometry: origin and size in points.
struct SRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The class ids components answer with getClassID (archived as such): the
// one spelling of each, for the classes, the archive's factory and every test
// that tells classes apart.
namespace ComponentClass {
constexpr int kComponent = 0;
constexpr int kBasicShape = 1; // older shapes, read back as filled basic shapes
constexpr int kSeparator = 2;
constexpr int kText = 3;
constexpr int kCircleText = 4;
constexpr int kOlderText = 5; // older plain text frames, read back as texts without a template
constexpr int kPicture = 6;
constexpr int kBackgroundPicture = 7;
constexpr int kAddressPanel = 8;
constexpr int kAddressText = 10;
constexpr int kCounterField = 14;
constexpr int kFileField = 15;
constexpr int kLinkedText = 16;
constexpr int kTextFrame = 17;
constexpr int kLayoutGuideline = 18;
constexpr int kSmartField = 19;
constexpr int kFilledBasicShape = 20;
constexpr int kTable = 21;
} // namespace ComponentClass
