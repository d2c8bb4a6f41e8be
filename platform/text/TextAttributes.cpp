/*
 * Keeps text attributes in one map from name to QVariant and gives typed access to the platform's
 * own entries. The typed getters accept a value only when its stored type matches exactly, so a
 * value of another type reads as absent. An invalid QVariant stands for absence: the constructors
 * and set() keep it out of the map, so that size, names and equality count real values.
 */
#include "platform/text/TextAttributes.h"

#include "platform/VariantNumbers.h"

#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextShadow.h"

#include <QColor>
#include <QStringList>

namespace sw {

TextAttributes::TextAttributes(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // Going through set() lets a later pair win over an earlier one of the same name, and an
    // invalid value remove it.
    for (const auto& [name, value] : values)
        set(name, value);
}

TextAttributes::TextAttributes(const Map& values) : m_values(values)
{
    m_values.removeIf([](const auto& entry) { return !entry.value().isValid(); });
}

void TextAttributes::set(const QString& name, const QVariant& value)
{
    if (value.isValid())
        m_values.insert(name, value);
    else
        m_values.remove(name);
}

void TextAttributes::add(const TextAttributes& other)
{
    // Taking the whole map shares its data, so a later comparison with other needs no walk over
    // the entries.
    if (m_values.isEmpty()) {
        m_values = other.m_values;
        return;
    }
    for (auto it = other.m_values.cbegin(); it != other.m_values.cend(); ++it)
        m_values.insert(it.key(), it.value());
}

double TextAttributes::number(const QString& name, double fallback) const
{
    auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        return fallback;
    return isNumericVariant(*it) ? it->toDouble() : fallback;
}

IdentityValuePtr TextAttributes::identityValue(const QString& name) const
{
    if (auto value = get<IdentityValuePtr>(name))
        return *value;
    return nullptr;
}

void TextAttributes::setIdentityValue(const QString& name, const IdentityValuePtr& value)
{
    // A null pointer wrapped in a QVariant would still be valid and count as present, so null
    // removes the entry instead.
    if (value)
        setValue(name, value);
    else
        remove(name);
}

std::optional<Font> TextAttributes::font() const
{
    return get<Font>(AttributeName::Font);
}

void TextAttributes::setFont(const Font& font)
{
    setValue(AttributeName::Font, font);
}

std::optional<QColor> TextAttributes::foregroundColor() const
{
    return get<QColor>(AttributeName::ForegroundColor);
}

void TextAttributes::setForegroundColor(const QColor& color)
{
    setValue(AttributeName::ForegroundColor, color);
}

std::optional<ParagraphStyle> TextAttributes::paragraphStyle() const
{
    return get<ParagraphStyle>(AttributeName::ParagraphStyle);
}

void TextAttributes::setParagraphStyle(const ParagraphStyle& style)
{
    setValue(AttributeName::ParagraphStyle, style);
}

std::optional<TextShadow> TextAttributes::shadow() const
{
    return get<TextShadow>(AttributeName::Shadow);
}

void TextAttributes::setShadow(const TextShadow& shadow)
{
    setValue(AttributeName::Shadow, shadow);
}

namespace {

QString describe(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<IdentityValuePtr>()) {
        const IdentityValuePtr identity = value.value<IdentityValuePtr>();
        return identity ? identity->className() + QLatin1Char(' ') + identity->description()
                        : QStringLiteral("null");
    }
    if (value.metaType() == QMetaType::fromType<Font>()) {
        const Font font = value.value<Font>();
        return font.postScriptName() + QLatin1Char(' ') + QString::number(font.pointSize());
    }
    if (value.metaType() == QMetaType::fromType<ParagraphStyle>())
        return QStringLiteral("paragraph style");
    if (value.metaType() == QMetaType::fromType<TextShadow>())
        return QStringLiteral("shadow");
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>().name(QColor::HexArgb);
    // A type that QVariant cannot turn into text comes out as an empty string.
    return value.toString();
}

} // namespace

QString TextAttributes::description() const
{
    QStringList parts;
    // QMap iterates in key order, so the text does not depend on the order of insertion: {a = 1; b
    // = 2}.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        parts.append(it.key() + QStringLiteral(" = ") + describe(it.value()));
    return QLatin1Char('{') + parts.join(QStringLiteral("; ")) + QLatin1Char('}');
}

QVariant identityVariant(const IdentityValuePtr& value)
{
    // Null becomes an invalid QVariant, which set() takes as a removal.
    return value ? QVariant::fromValue(value) : QVariant();
}

} // namespace sw
