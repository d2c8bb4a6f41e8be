#pragma once
// Readable QCOMPARE failures for the text kit's values, and small helpers of
// the text tests.

#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

namespace sw {

inline char* toString(const TextRange& range)
{
    return qstrdup(
        QByteArray("(" + QByteArray::number(range.location) + ", " + QByteArray::number(range.length) + ")")
            .constData());
}

inline char* toString(const TextAttributes& attributes)
{
    return qstrdup(attributes.description().toUtf8().constData());
}

} // namespace sw

namespace sw::test {

// "small" in DejaVu Sans 10, "BIG" in DejaVu Sans Bold 14.
inline AttributedString textInTwoFonts()
{
    TextAttributes small, big;
    small.setFont(Font(QStringLiteral("DejaVuSans"), 10));
    big.setFont(Font(QStringLiteral("DejaVuSans-Bold"), 14));
    AttributedString s(QStringLiteral("small"), small);
    s.append(AttributedString(QStringLiteral("BIG"), big));
    return s;
}

// The font of each run as "PostScriptName size".
inline QStringList fontRuns(const AttributedString& s)
{
    QStringList fonts;
    for (const auto& run : s.runs()) {
        const auto font = run.attributes.font();
        fonts.append(font ? font->postScriptName() + QLatin1Char(' ') + QString::number(font->pointSize())
                          : QStringLiteral("none"));
    }
    return fonts;
}

} // namespace sw::test
