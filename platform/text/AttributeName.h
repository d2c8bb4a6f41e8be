#pragma once
// The names of the text attributes the platform defines (the archives and the
// rich-text coders use the same names). The text system's own attributes add
// their names in text/.

#include <QString>

namespace sw::AttributeName {

// sw::Font
inline const QString Font = QStringLiteral("NSFont");
// QColor
inline const QString ForegroundColor = QStringLiteral("NSColor");
inline const QString BackgroundColor = QStringLiteral("NSBackgroundColor");
inline const QString UnderlineColor = QStringLiteral("NSUnderlineColor");
inline const QString StrokeColor = QStringLiteral("NSStrokeColor");
// sw::ParagraphStyle
inline const QString ParagraphStyle = QStringLiteral("NSParagraphStyle");
// double, points (kern: extra advance after each character)
inline const QString Kern = QStringLiteral("NSKern");
inline const QString BaselineOffset = QStringLiteral("NSBaselineOffset");
// double, percent of the font size; negative strokes and fills
inline const QString StrokeWidth = QStringLiteral("NSStrokeWidth");
// The stroke of outlined (hollow) characters, as the outline switch sets it.
inline constexpr double OutlineStrokeWidth = 3.0;
// int: 0 none, 1 single, 2 thick, 9 double (platform values)
inline const QString Underline = QStringLiteral("NSUnderline");
inline const QString Strikethrough = QStringLiteral("NSStrikethrough");
// int: 0 none, 1 standard, 2 all
inline const QString Ligature = QStringLiteral("NSLigature");
// int: superscript steps (negative: subscript)
inline const QString Superscript = QStringLiteral("NSSuperScript");
// sw::TextShadow
inline const QString Shadow = QStringLiteral("NSShadow");
// QString or QUrl
inline const QString Link = QStringLiteral("NSLink");

} // namespace sw::AttributeName
