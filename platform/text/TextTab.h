#pragma once
// A tab stop of a paragraph style: where it stands, how text aligns on it, and
// free options (named values) that the text system's own code may attach.

#include <QMetaType>
#include <QVariantMap>

namespace sw {

class TextTab
{
public:
    enum Type { Left = 0, Right = 1, Center = 2, Decimal = 3 };

    TextTab() = default;
    TextTab(Type type, double location, const QVariantMap& options = {})
        : m_type(type), m_location(location), m_options(options)
    {
    }

    Type type() const { return m_type; }
    double location() const { return m_location; }
    const QVariantMap& options() const { return m_options; }
    QVariant option(const QString& name) const { return m_options.value(name); }
    void setOption(const QString& name, const QVariant& value) { m_options.insert(name, value); }

    friend bool operator==(const TextTab& a, const TextTab& b)
    {
        return a.m_type == b.m_type && a.m_location == b.m_location && a.m_options == b.m_options;
    }
    friend bool operator!=(const TextTab& a, const TextTab& b) { return !(a == b); }

private:
    Type m_type = Left;
    double m_location = 0;
    QVariantMap m_options;
};

} // namespace sw

Q_DECLARE_METATYPE(sw::TextTab)
