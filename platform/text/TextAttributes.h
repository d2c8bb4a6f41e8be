#pragma once
// The attributes of a run of text: values by attribute name (AttributeName for
// the platform's names). Values are QVariants holding a Font, a QColor, a
// ParagraphStyle, a TextShadow, a number, a string, or an IdentityValuePtr (which
// compares by identity). Implicitly shared: copying is cheap, and two sets made
// from the same one compare without walking their entries.

#include "platform/text/IdentityValue.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

class QColor;

namespace sw {

class Font;
class ParagraphStyle;
class TextShadow;

class TextAttributes
{
public:
    using Map = QMap<QString, QVariant>;

    TextAttributes() = default;
    TextAttributes(std::initializer_list<std::pair<QString, QVariant>> values);
    explicit TextAttributes(const Map& values);

    bool isEmpty() const { return m_values.isEmpty(); }
    int size() const { return int(m_values.size()); }
    bool contains(const QString& name) const { return m_values.contains(name); }
    // Invalid when absent.
    QVariant value(const QString& name) const { return m_values.value(name); }
    // Sets a value; an invalid QVariant removes the attribute.
    void set(const QString& name, const QVariant& value);
    template <class T> void setValue(const QString& name, const T& value)
    {
        m_values.insert(name, QVariant::fromValue(value));
    }
    void remove(const QString& name) { m_values.remove(name); }
    // Adds the other set's values, replacing values of the same name.
    void add(const TextAttributes& other);
    QStringList names() const { return m_values.keys(); }
    const Map& map() const { return m_values; }

    // A value of type T; none when absent or of another type.
    template <class T> std::optional<T> get(const QString& name) const
    {
        auto it = m_values.constFind(name);
        if (it == m_values.constEnd() || it->metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return it->value<T>();
    }
    // A number (any numeric type); fallback when absent or not a number.
    double number(const QString& name, double fallback = 0) const;
    // An identity-compared value; null when absent or of another class.
    IdentityValuePtr identityValue(const QString& name) const;
    template <class T> std::shared_ptr<T> identityValue(const QString& name) const
    {
        return std::dynamic_pointer_cast<T>(identityValue(name));
    }
    void setIdentityValue(const QString& name, const IdentityValuePtr& value);

    // The platform's attributes.
    std::optional<Font> font() const;
    void setFont(const Font& font);
    std::optional<QColor> foregroundColor() const;
    void setForegroundColor(const QColor& color);
    std::optional<ParagraphStyle> paragraphStyle() const;
    void setParagraphStyle(const ParagraphStyle& style);
    std::optional<TextShadow> shadow() const;
    void setShadow(const TextShadow& shadow);

    // "{NSFont = ...; NSKern = 0.1}" for logs and failed tests.
    QString description() const;

    friend bool operator==(const TextAttributes& a, const TextAttributes& b)
    {
        return a.m_values == b.m_values;
    }
    friend bool operator!=(const TextAttributes& a, const TextAttributes& b) { return !(a == b); }

private:
    Map m_values;
};

// A QVariant holding an identity-compared value.
QVariant identityVariant(const IdentityValuePtr& value);

} // namespace sw
