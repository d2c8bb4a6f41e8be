// Links to the maker's pages and mail addresses, read from the application's
// Info.plist and handed to the desktop.
#include "foundation/CAEnvironment.h"

#include "foundation/PaperFormatCatalogue.h"
#include "platform/AppInfo.h"
#include "platform/Strings.h"
#include "platform/Workspace.h"

#include <QDateTime>
#include <QUrl>

namespace {

// Gives false for an empty, malformed or scheme-less link; otherwise the result is whatever the
// desktop reports.
bool openLink(const QString& link)
{
    if (link.isEmpty())
        return false;
    // The text is taken as already percent-encoded, so callers must escape whatever they insert.
    // Strict mode makes a malformed address invalid instead of repairing it.
    const QUrl url = QUrl::fromEncoded(link.toUtf8(), QUrl::StrictMode);
    // A bare "page.html" parses as a valid relative URL, so the scheme has to be tested
    // separately.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return sw::Workspace::openUrl(url);
}

QString infoString(const char* key)
{
    return sw::AppInfo::value(QString::fromLatin1(key)).toString();
}

QString escaped(const QString& text)
{
    // Letters, digits and "-._~" stay as they are and everything else becomes UTF-8 percent
    // escapes: "1.2 b" gives "1.2%20b". The result is pure ASCII, so the Latin-1 conversion loses
    // nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Old-style property-list text of a value, as a dictionary describes itself.
QString describe(const QVariant& value, int depth)
{
    // Entries sit one level deeper than the bracket that closes them: at depth 0 they get four
    // spaces and the bracket none, at depth 1 eight and four.
    const QString indent(4 * (depth + 1), u' ');
    const QString closing(4 * depth, u' ');
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString text = QStringLiteral("{\n");
        // QVariantMap iterates in key order, so the output is sorted. Keys go through describe too
        // and are quoted by the same rule as values.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            text += indent + describe(it.key(), depth + 1) + " = " + describe(it.value(), depth + 1) + ";\n";
        return text + closing + u'}';
    }
    case QMetaType::QVariantList:
    // toList also converts a string list, so one branch serves both. Commas stand only between
    // items, while a map ends each entry with a semicolon.
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        QStringList items;
        for (const QVariant& item : list)
            items << indent + describe(item, depth + 1);
        return QStringLiteral("(\n") + items.join(QStringLiteral(",\n")) + u'\n' + closing + u')';
    }
    case QMetaType::QByteArray:
        return u'<' + QString::fromLatin1(value.toByteArray().toHex()) + u'>';
    // Needs its own case because QVariant would turn a bool into "true" or "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODate);
    default:
        break;
    }
    // Strings and numbers end up here. A type without a text form gives an empty string and is
    // written as "".
    QString text = value.toString();
    // Text made only of these characters stays bare. The minus sign is not among them, so 1.5 is
    // written plain but -5 in quotes.
    static const QString plain =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.$:/");
    bool quoted = text.isEmpty();
    for (QChar c : text)
        quoted = quoted || !plain.contains(c);
    if (!quoted)
        return text;
    // Backslashes go first; otherwise the ones added for quotes and line breaks would be doubled
    // again.
    text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'"', QStringLiteral("\\\""))
        .replace(u'\n', QStringLiteral("\\n"));
    return u'"' + text + u'"';
}

// Fills the Cocoa-style conversions %@, %d, %i and %s in order with the
// arguments and turns "%%" into "%"; any other percent sign is the address's own
// escape and stays. The arguments are never read as a format.
QString substituteArguments(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // At the last character this is a null QChar, so a trailing "%" falls through to the final
        // branch and is kept.
        const QChar after = i + 1 < format.size() ? format.at(i + 1) : QChar();
        if (c != u'%') {
            result += c;
        } else if (after == u'%') {
            result += u'%';
            ++i;
        } else if (after == u'@' || after == u'd' || after == u'i' || after == u's') {
            // Placeholders beyond the end of the list become empty text. With "1.2" and "38",
            // "v=%@&b=%d&s=%20" becomes "v=1.2&b=38&s=%20".
            result += arguments.value(next++);
            ++i;
        } else {
            result += c; // a percent escape of the address itself
        }
    }
    return result;
}

} // namespace

QString CAEnvironment::bundleVersion()
{
    return sw::AppInfo::bundleVersion();
}

bool CAEnvironment::gotoHomePage()
{
    return openLink(infoString("FTHomePageURL"));
}

bool CAEnvironment::gotoUsefulResources()
{
    return openLink(infoString("FTUsefulRecourcesURL"));
}

bool CAEnvironment::gotoFacetforge()
{
    return openLink(infoString("FTVellumgateURL"));
}

bool CAEnvironment::checkUpdates()
{
    // Conversions in this address are filled in the order bundle version, 38, language code.
    const QString format = infoString("FTCheckUpdateURL");
    if (format.isEmpty())
        return false;
    // English is the application's one localization.
    return openLink(substituteArguments(
        format, {escaped(bundleVersion()), QString::number(38), escaped(QStringLiteral("en"))}));
}

bool CAEnvironment::sendFeedBack()
{
    const QString address = infoString("FTFeedbackMailURL");
    // Tested here because the text appended below would hide an empty address from openLink's
    // first check.
    if (address.isEmpty())
        return false;
    return openLink(address + escaped(bundleVersion()) + u')');
}

bool CAEnvironment::sendPaperFormat(const CCDPaperFormat* format)
{
    const sw::PaperFormatCatalogue* catalogue = paperFormatCatalogue();
    const QString address = infoString("FTPaperMailURL");
    if (!format || !catalogue || address.isEmpty())
        return false;
    // Three prompts for the user to complete, followed by the format's dictionary as property-list
    // text.
    const QString body = swTr("Printer: write your printer model here...") + u'\n' +
                         swTr("Paper: write original paper name here...") + u'\n' + swTr("Description:") +
                         u'\n' + describe(catalogue->dictionaryFromPaperFormat(*format), 0);
    // The stored address must already have a query part, since the body is joined with "&".
    // Escaping keeps line breaks and any "&" in the body from ending the field.
    return openLink(address + QStringLiteral("&body=") + escaped(body));
}
