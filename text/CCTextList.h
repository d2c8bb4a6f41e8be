#pragma once
// The value of a list-marker attribute ("FTTextList"): one instance is shared by
// the markers of all items of a list, and gives the marker text of each item.
// Compared as an attribute value it is an identity.

#include "platform/text/IdentityValue.h"

#include <QVariant>

class CCTextList final : public sw::IdentityValue
{
public:
    static constexpr const char* ClassName = "CCTextList";
    // listType values.
    enum ListType { None = 0, Numbered = 1, Lettered = 2, Bullet = 3, Dash = 4 };

    // Lifecycle ------------------------------------------------------------------
    CCTextList() = default;
    explicit CCTextList(int listType) : m_listType(listType) {}

    // Properties -----------------------------------------------------------------
    int listType() const { return m_listType; }
    void setListType(int listType) { m_listType = listType; }
    QString description() const override;

    // Markers --------------------------------------------------------------------
    // The marker of the item numbered line (from 0), between tabs: "\t1.\t",
    // "\tA.\t", "\t\u2022\t", "\t-\t"; empty for no list type (or a negative
    // line of a lettered list).
    QString bulletMarkerForLineNumber(int line) const;
    // The letters of item line of a lettered list: base 25 with the letters A to
    // Y, the leading letter one less than its digit (A, ..., Y, AA, ..., XY, AAA, ...).
    static QString letterNumber(int line);

    // Archiving ------------------------------------------------------------------
    QString className() const override;
    // The coded form: the list type as a number.
    QVariant encode() const { return QVariant(m_listType); }
    // A list from its coded form; null unless it is a number.
    static std::shared_ptr<CCTextList> decode(const QVariant& coded);
    static void registerCoder();

    // The value of a text attribute, null when it is none.
    static std::shared_ptr<CCTextList> fromAttribute(const QVariant& value);

private:
    int m_listType = None;
};
