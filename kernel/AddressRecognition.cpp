/*
 * Turns free address text into a person record, and composes address lines, names and delivery
 * codes from single fields. parseServiceText() leads the recognition: it cleans the lines, notes
 * which hold digits, looks for a postal code in the last of those, gives the lines their kinds and
 * lets the record filler split them into fields. A zip index counts space-separated words, so the
 * finders and the parsers must split the same line in the same way. The composers choose their
 * order by a language that is shared by the whole process and can be overridden.
 */
#include "kernel/AddressRecognition.h"

#include "platform/Strings.h"

#include <QLocale>
#include <QRegularExpression>

namespace AddressRecognition {

namespace {

QString& languageOverride()
{
    static QString language;
    return language;
}

QStringList wordsOf(const QString& line)
{
    return line.split(u' ', Qt::SkipEmptyParts);
}

// Joins the words from `from` up to but not including `to`. Both ends are clamped, so the parsers
// may pass ranges that run off the line: joined(words, 0, -1) is simply empty.
QString joined(const QStringList& words, qsizetype from, qsizetype to)
{
    from = qMax<qsizetype>(from, 0);
    to = qMin(to, words.size());
    return from < to ? words.mid(from, to - from).join(u' ') : QString();
}

QStringList wordList(const char* key)
{
    return wordsOf(swTr(key));
}

// A word as the word lists hold it: one trailing ",", ".", ":" or "-" dropped.
QString bareWord(const QString& word)
{
    if (!word.isEmpty() && QStringLiteral(",.:-").contains(word.back()))
        return word.chopped(1);
    return word;
}

bool inList(const QString& word, const QStringList& list)
{
    const QString bare = bareWord(word);
    // A word that was only punctuation, such as "-", is empty by now and must match nothing.
    return !bare.isEmpty() && list.contains(bare, Qt::CaseInsensitive);
}

bool holdsDigit(const QString& text)
{
    // isDigit() also accepts the digits of other scripts, while the code patterns want 0 to 9. A
    // line can therefore count as holding digits although no code pattern fits it.
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

bool allDigits(const QString& word, qsizetype count)
{
    if (word.size() != count)
        return false;
    for (QChar c : word)
        if (!(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// Whether word has the shape pattern: 'L' a letter (A to Z, either case), 'D' a digit.
bool hasShape(const QString& word, QStringView pattern)
{
    if (word.size() != pattern.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digit = c >= u'0' && c <= u'9';
        if ((pattern[i] == u'L' && !letter) || (pattern[i] == u'D' && !digit) ||
            (pattern[i] == u'-' && c != u'-'))
            return false;
    }
    return true;
}

bool hasAnyShape(const QString& word, std::initializer_list<const char16_t*> patterns)
{
    for (const char16_t* p : patterns)
        if (hasShape(word, QStringView(p)))
            return true;
    return false;
}

// Whether a word other than those from first to last holds digits.
bool digitsOutside(const QStringList& words, qsizetype first, qsizetype last)
{
    // The range is inclusive at both ends: a two-word code at index i is left out with (i, i + 1).
    for (qsizetype i = 0; i < words.size(); ++i)
        if ((i < first || i > last) && holdsDigit(words[i]))
            return true;
    return false;
}

void setOut(bool* out, bool value)
{
    if (out)
        *out = value;
}

// A leading decimal number as a C reader would take it; 0 for none.
long leadingNumber(const QString& word)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == u'-' || word[i] == u'+'))
        negative = word[i++] == u'-';
    long value = 0;
    // The bound stops the loop after nine significant digits, so the largest result is 999999999,
    // which fits a 32-bit long.
    for (; i < word.size() && word[i] >= u'0' && word[i] <= u'9' && value < 100000000; ++i)
        value = value * 10 + (word[i].unicode() - u'0');
    return negative ? -value : value;
}

bool startsWithDigit(const QString& word)
{
    return !word.isEmpty() && word[0].isDigit();
}

// How many words the postal code at index takes: the Canadian code always two,
// the British one two when its second half follows.
qsizetype zipWordCount(const QStringList& words, qsizetype index, const QString& country)
{
    // The British test keeps a one-word code from swallowing what follows: in "SW1A-1AA England"
    // the next word does not start with a digit, so the code is one word, while "SW1A 1AA" takes
    // two.
    if (index + 1 < words.size() &&
        (country == kCanada || (country == kUK && startsWithDigit(words[index + 1]))))
        return 2;
    return 1;
}

void assign(LineKinds& kinds, addressLines kind, int line)
{
    kinds[kind] = line;
}

} // namespace

PersonRecord emptyPersonRecord()
{
    PersonRecord record;
    // Every key the parsers write exists from the start, so a field that was not recognised reads
    // as an empty string and is not missing from the record.
    for (const char* key : {"Prefix", "First Name", "Last Name", "Suffix", "Company", "Department", "Street",
                            "City", "State", "Zip", "Country"})
        record.insert(QString::fromLatin1(key), QString());
    return record;
}

// ---- recognition

PersonRecord parseServiceText(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|[\r\n\u2028\u2029]"))))
        lines << line.trimmed();
    // All line numbers below refer to the cleaned list. Lines with a telephone number must be gone
    // before the digit lines are counted, or one could be taken for the line of the postal code.
    lines = deleteUnneededLine(arrayByTrimmingCharacters(lines));

    LineLayout layout;
    layout.count = int(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        if (holdsDigit(lines[i]))
            layout.digitLines << i;
    int zipLine = -1;
    // With no digit line, or with more than three, no code is looked for and the country stays the
    // USA.
    if (layout.digitLines.size() >= 1 && layout.digitLines.size() <= 3)
        zipLine = layout.digitLines.back();
    // The system's country lookup gives no hint.
    layout.country = kUSA;
    if (zipLine >= 0) {
        layout.country = countryWithZip(lines[zipLine], &layout.otherDigits, &layout.zipIndex, QString());
        // Words before the code on its line are taken as the town: "London SW1A 1AA" gives index
        // 1, a postcode on a line of its own gives 0.
        layout.cityOnZipLine = layout.zipIndex > 0;
    }
    LineKinds kinds;
    // -1 marks a kind that no line has; the functions below test for it and set only what they
    // find.
    kinds.fill(-1);
    getAddressLinesIndex(kinds, layout);

    // A titled name further down: the lines above it are the company.
    const int titled = searchPrefixSuffix(lines);
    if (titled > 0) {
        kinds[kNameLine] = titled;
        kinds[kCompanyLine] = 0;
    }
    return fillPersonDictionaryWithLines(lines, kinds, layout.country, layout.zipIndex);
}

// Tries the finders in a fixed order and returns the country of the first that finds a code, with
// the word index of the code or -1. The American finder refuses a code that opens the line, which
// is what lets "10115 Berlin" go on to the German one, whereas "Berlin 10115" counts as American.
QString countryWithZip(const QString& line, bool* otherDigits, int* zipIndex, const QString& hint)
{
    struct Finder
    {
        int (*find)(const QString&, bool*);
        const QString& country;
    };
    const Finder finders[] = {
        {findZipUSA, kUSA}, {findZipUK, kUK}, {findZipGermany, kGermany}, {findZipCanada, kCanada}};
    for (const Finder& f : finders) {
        // Kept local, so that what a finder without a match reports does not reach the caller.
        bool more = false;
        const int index = f.find(line, &more);
        if (index >= 0) {
            setOut(otherDigits, more);
            if (zipIndex)
                *zipIndex = index;
            return f.country;
        }
    }
    bool more = false;
    int index = -1;
    // Taking any word with a digit for a code is too loose without a reason, so it is tried only
    // when the hint names a country other than the USA.
    if (!hint.isEmpty() && hint != kUSA)
        index = findZipOtherCountry(line, &more);
    // Without a code, otherDigits tells whether the line holds digits at all.
    setOut(otherDigits, index >= 0 ? more : holdsDigit(line));
    if (zipIndex)
        *zipIndex = index;
    return index >= 0 ? hint : kUSA;
}

// Accepts five digits, or five and four joined by a hyphen. The last match wins, because a house
// number can look the same: "12345 Main St Austin TX 78701" gives index 5, and the leading 12345
// is reported through otherDigits.
int findZipUSA(const QString& line, bool* otherDigits)
{
    const QStringList words = wordsOf(line);
    int found = -1;
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (allDigits(w, 5) ||
            (w.size() == 10 && allDigits(w.left(5), 5) && w[5] == u'-' && allDigits(w.mid(6), 4)))
            found = i;
    }
    // A number opening the line is a house number, not a ZIP code.
    if (found <= 0) {
        setOut(otherDigits, holdsDigit(line));
        return -1;
    }
    setOut(otherDigits, digitsOutside(words, found, found));
    return found;
}

// Takes the first match, either one word with a hyphen ("SW1A-1AA") or two words ("SW1A 1AA"). For
// the two-word form the index is that of the first half.
int findZipUK(const QString& line, bool* otherDigits)
{
    const QStringList words = wordsOf(line);
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (hasAnyShape(w, {u"LLD-DLL", u"LDL-DLL", u"LLDD-DLL", u"LLLD-DLL", u"LLDL-DLL"})) {
            setOut(otherDigits, digitsOutside(words, i, i));
            return i;
        }
        if (i + 1 < words.size() &&
            hasAnyShape(w, {u"LLDD", u"LLDL", u"LLLD", u"LLD", u"LDL", u"LDD", u"LD"}) &&
            hasShape(words[i + 1], u"DLL")) {
            // The inward half belongs to the code: it is no other digit.
            setOut(otherDigits, digitsOutside(words, i, i + 1));
            return i;
        }
    }
    setOut(otherDigits, holdsDigit(line));
    return -1;
}

int findZipGermany(const QString& line, bool* otherDigits)
{
    const QStringList words = wordsOf(line);
    // Only the first word is looked at, since the code stands before the town: "10115 Berlin".
    if (!words.isEmpty() && allDigits(words[0], 5)) {
        setOut(otherDigits, digitsOutside(words, 0, 0));
        return 0;
    }
    setOut(otherDigits, holdsDigit(line));
    return -1;
}

int findZipCanada(const QString& line, bool* otherDigits)
{
    const QStringList words = wordsOf(line);
    int found = -1;
    // The code is always a pair of words, such as "K1A 0B1", so the loop ends one word early. The
    // last pair on the line wins.
    for (int i = 0; i + 1 < words.size(); ++i)
        if (hasShape(words[i], u"LDL") && hasShape(words[i + 1], u"DLD"))
            found = i;
    if (found < 0) {
        setOut(otherDigits, holdsDigit(line));
        return -1;
    }
    setOut(otherDigits, digitsOutside(words, found, found + 1));
    return found;
}

int findZipOtherCountry(const QString& line, bool* otherDigits)
{
    const QStringList words = wordsOf(line);
    // The first word with any digit is taken as the code; further words with digits only show in
    // otherDigits.
    for (int i = 0; i < words.size(); ++i)
        if (holdsDigit(words[i])) {
            setOut(otherDigits, digitsOutside(words, i, i));
            return i;
        }
    setOut(otherDigits, false);
    return -1;
}

// ---- line kinds

void getAddressLinesIndex(LineKinds& kinds, const LineLayout& layout)
{
    // A country without rules of its own is treated like the USA.
    if (layout.country == kUK)
        getAddressLinesIndexUK(kinds, layout);
    else if (layout.country == kGermany)
        getAddressLinesIndexGermany(kinds, layout);
    else if (layout.country == kCanada)
        getAddressLinesIndexCanada(kinds, layout);
    else
        getAddressLinesIndexUSA(kinds, layout);
}

// Chooses the kinds by three things: how many lines hold digits, whether a code was found, and
// whether the line of the code holds other digits as well. The digit lines are in ascending order
// and the code was looked for in the last one, so that one is the code's line whenever there is a
// code.
void getAddressLinesIndexUSA(LineKinds& kinds, const LineLayout& layout)
{
    const int n = layout.count;
    const QList<int>& d = layout.digitLines;
    const bool code = layout.zipIndex >= 0;
    // Counts the line itself, so rest(line) >= 2 means that at least one more line follows.
    const auto rest = [n](int line) { return n - line; };
    // Name and company above a street at line s.
    const auto above = [&](int s) {
        if (s >= 1)
            assign(kinds, kNameLine, 0);
        if (s >= 2)
            assign(kinds, kCompanyLine, 1);
    };
    if (d.size() == 3) {
        assign(kinds, kCompanyLine, d[0]);
        assign(kinds, kStreetLine, d[1]);
        assign(kinds, kZipLine, d[2]);
        if (n >= 4) {
            if (rest(d[2]) >= 2)
                assign(kinds, kCountryLine, n - 1);
            if (d[0] != 0)
                assign(kinds, kNameLine, 0);
        }
    } else if (d.size() == 2 && !code) {
        // No code was found, so both numbered lines belong above the place. The line after the
        // street is still marked as the code's line; parseZipLine() then stores it whole as the
        // city.
        assign(kinds, kCompanyLine, d[0]);
        assign(kinds, kStreetLine, d[1]);
        if (n >= 3) {
            if (d[0] != 0)
                assign(kinds, kNameLine, 0);
            if (rest(d[1]) >= 2)
                assign(kinds, kZipLine, d[1] + 1);
            if (rest(d[1]) >= 3)
                assign(kinds, kCountryLine, d[1] + 2);
        }
    } else if (d.size() == 2 && layout.otherDigits) {
        // Other digits beside the code mean that the street shares its line, as in "12 Main St
        // Austin TX 78701", so the earlier numbered line cannot be the street.
        assign(kinds, kCompanyLine, d[0]);
        assign(kinds, kStreetZipLine, d[1]);
        if (n >= 3) {
            if (d[0] != 0)
                assign(kinds, kNameLine, 0);
            if (rest(d[1]) >= 2)
                assign(kinds, kCountryLine, d[1] + 1);
        }
    } else if (d.size() == 2) {
        assign(kinds, kStreetLine, d[0]);
        assign(kinds, kZipLine, d[1]);
        if (n >= 3) {
            if (rest(d[1]) >= 2)
                assign(kinds, kCountryLine, n - 1);
            above(d[0]);
        }
    } else if (d.size() == 1) {
        if (!code) {
            // The only number is taken as the house number; the next line is then the place and
            // the one after it the country.
            assign(kinds, kStreetLine, d[0]);
            if (n >= 2 && rest(d[0]) >= 2)
                assign(kinds, kZipLine, d[0] + 1);
            if (n >= 2 && rest(d[0]) >= 3)
                assign(kinds, kCountryLine, d[0] + 2);
        } else {
            // Other digits on the code's line are read as a house number, so street and place are
            // split from that one line. Without them no street is set, and the lines above become
            // name and company.
            assign(kinds, layout.otherDigits ? kStreetZipLine : kZipLine, d[0]);
            if (n >= 2 && rest(d[0]) >= 2)
                assign(kinds, kCountryLine, n - 1);
        }
        if (n >= 2)
            above(d[0]);
    } else {
        // Digits give no help here, so position alone decides: name, company, place, country.
        assign(kinds, kNameLine, 0);
        if (n >= 2)
            assign(kinds, kCompanyLine, 1);
        if (n >= 3)
            assign(kinds, kZipLine, 2);
        if (n >= 4)
            assign(kinds, kCountryLine, 3);
    }
}

// The lines come in the American order; that the code stands before the town matters only when the
// line is split.
void getAddressLinesIndexGermany(LineKinds& kinds, const LineLayout& layout)
{
    getAddressLinesIndexUSA(kinds, layout);
}

// Again the American order; the code of two words is handled by zipWordCount() when the line is
// split.
void getAddressLinesIndexCanada(LineKinds& kinds, const LineLayout& layout)
{
    getAddressLinesIndexUSA(kinds, layout);
}

// The published British layout: name, company, street, locality or county,
// post town, postcode, country. The post town is the line just above the
// postcode unless it stands on the postcode's own line; a line between the
// street and the town is taken as the "State" (county or locality).
void getAddressLinesIndexUK(LineKinds& kinds, const LineLayout& layout)
{
    const QList<int>& d = layout.digitLines;
    // The British rules count up and down from the postcode, so without one the American rules are
    // used.
    if (layout.zipIndex < 0 || d.isEmpty()) {
        getAddressLinesIndexUSA(kinds, layout);
        return;
    }
    const int n = layout.count;
    const int zip = d.back();
    // When lines follow the postcode, the last of them is the country.
    if (n - zip >= 2)
        assign(kinds, kCountryLine, n - 1);
    if (layout.otherDigits) {
        // The whole address on one line.
        assign(kinds, kStreetZipLine, zip);
        if (zip >= 1)
            assign(kinds, kNameLine, 0);
        if (zip >= 2)
            assign(kinds, kCompanyLine, 1);
        return;
    }
    assign(kinds, kZipLine, zip);
    // The street: a numbered line above the postcode, else the first line that
    // leaves room for the post town when that is not on the postcode line.
    int street = d.size() >= 2 ? d[d.size() - 2] : -1;
    if (street < 0) {
        const int town = layout.cityOnZipLine ? 0 : 1;
        street = zip - 1 - town;
        if (street < 1 && zip - town >= 2)
            street = 1;
        if (street < 0)
            street = -1;
    }
    int between = zip - 1;
    if (!layout.cityOnZipLine && between > street) {
        assign(kinds, kCityLine, between);
        --between;
    }
    if (between > street && street >= 0)
        assign(kinds, kStateLine, between);
    if (street >= 0)
        assign(kinds, kStreetLine, street);
    if (d.size() >= 3)
        assign(kinds, kCompanyLine, d[0]);
    const int top = street >= 0 ? street : zip;
    if (top >= 1)
        assign(kinds, kNameLine, 0);
    // Keeps a company already taken from the first of three digit lines. This relies on the caller
    // having filled kinds with -1.
    if (top >= 2 && kinds[kCompanyLine] < 0)
        assign(kinds, kCompanyLine, 1);
}

// ---- the person record

PersonRecord fillPersonDictionaryWithLines(const QStringList& lines, const LineKinds& kinds,
                                           const QString& country, int zipIndex)
{
    PersonRecord record = emptyPersonRecord();
    // A kind that is unset or points past the last line reads as an empty string.
    const auto line = [&](addressLines kind) -> QString {
        const int i = kinds[kind];
        return i >= 0 && i < lines.size() ? lines[i] : QString();
    };
    if (kinds[kNameLine] >= 0)
        parseNameLine(line(kNameLine), record);
    if (const int first = kinds[kCompanyLine]; first >= 0 && first < lines.size()) {
        // The company runs to the next line of a known kind, the name skipped.
        QStringList company;
        for (int i = first; i < lines.size(); ++i) {
            if (i == kinds[kNameLine])
                continue;
            bool known = false;
            // Only the kinds from kStreetLine to kCountryLine end the company, so the order of the
            // enum matters: a kind placed outside that range would be swallowed into the company
            // name.
            for (int kind = kStreetLine; kind <= kCountryLine; ++kind)
                known = known || kinds[kind] == i;
            if (known)
                break;
            company << lines[i];
        }
        parseCompanyLine(company.join(u' '), record);
    }
    if (kinds[kStreetLine] >= 0)
        record["Street"] = line(kStreetLine);
    if (kinds[kCityLine] >= 0)
        record["City"] = line(kCityLine);
    if (kinds[kStateLine] >= 0)
        record["State"] = line(kStateLine);
    if (kinds[kCountryLine] >= 0)
        record["Country"] = line(kCountryLine);
    // The combined lines come last because splitting them can replace a city, state or country set
    // from a line of its own.
    if (kinds[kZipLine] >= 0)
        parseZipLine(line(kZipLine), country, zipIndex, record);
    if (kinds[kStreetZipLine] >= 0)
        parseStreetZipLine(line(kStreetZipLine), country, zipIndex, record);
    return record;
}

void parseNameLine(const QString& line, PersonRecord& record)
{
    QStringList words = wordsOf(line);
    // A single word is the first name without a look at the word lists, so a lone title is kept as
    // a name.
    if (words.size() == 1) {
        record["First Name"] = words[0];
        return;
    }
    if (words.size() >= 2 && inList(words.front(), wordList("Prefix Array")))
        record["Prefix"] = bareWord(words.takeFirst());
    // Both ends are taken off before the name is split. If the lists hold Dr and Jr, "Dr. Jane
    // Mary Roe Jr." gives prefix "Dr", suffix "Jr", last name "Roe" and first name "Jane Mary".
    if (!words.isEmpty() && inList(words.back(), wordList("Suffix Array")))
        record["Suffix"] = bareWord(words.takeLast());
    // A line of a title and an ending alone names nobody.
    if (words.size() == 1) {
        record["First Name"] = words[0];
    } else if (words.size() >= 2) {
        record["Last Name"] = words.takeLast();
        record["First Name"] = words.join(u' ');
    }
}

void parseCompanyLine(const QString& line, PersonRecord& record)
{
    // A full stop goes before a comma: when the line has both, only the full stops split it.
    const QChar separator = line.contains(u'.') ? u'.' : u',';
    if (!line.contains(u'.') && !line.contains(u',')) {
        record["Company"] = line;
        return;
    }
    QStringList parts = line.split(separator);
    // The separator is put back so that an abbreviation keeps its stop: "Acme Inc. Sales" gives
    // "Acme Inc." and "Sales", and "Acme Inc." alone gives an empty department.
    if (parts.size() == 2) {
        record["Company"] = parts[0] + separator;
        record["Department"] = parts[1].trimmed();
        return;
    }
    // With more than one separator only the text after the last is the department: "Acme Co. Ltd.
    // Sales" gives "Acme Co. Ltd" and "Sales".
    record["Department"] = parts.takeLast().trimmed();
    record["Company"] = parts.join(separator);
}

void parseZipLine(const QString& line, const QString& country, int zipIndex, PersonRecord& record)
{
    const QStringList words = wordsOf(line);
    // A German line is split by position, code first and then the town, whatever zipIndex says.
    if (country == kGermany) {
        if (words.isEmpty())
            return;
        record["Zip"] = words[0];
        record["City"] = joined(words, 1, words.size());
        return;
    }
    // A line without a code: the place alone.
    if (zipIndex < 0 || zipIndex >= words.size()) {
        record["City"] = line;
        return;
    }
    const qsizetype length = zipWordCount(words, zipIndex, country);
    record["Zip"] = joined(words, zipIndex, zipIndex + length);
    // Words behind the code are the country, as in "Austin TX 78701 USA".
    const QString after = joined(words, zipIndex + length, words.size());
    if (!after.isEmpty())
        record["Country"] = after;
    if (country == kUK) {
        // A postcode on a line of its own leaves the post town of the line above.
        if (zipIndex > 0)
            record["City"] = joined(words, 0, zipIndex);
        return;
    }
    // One word before the code is the city. With more, the last is the state and the rest the
    // city: "New York NY 10001" has index 3, so "NY" is the state and "New York" the city.
    if (zipIndex == 1) {
        record["City"] = words[0];
    } else if (zipIndex >= 2) {
        record["State"] = words[zipIndex - 1];
        record["City"] = joined(words, 0, zipIndex - 1);
    }
}

void parseStreetZipLine(const QString& line, const QString& country, int zipIndex, PersonRecord& record)
{
    const QStringList words = wordsOf(line);
    // Without a usable code nothing shows where the street ends, so the whole line is kept as the
    // street.
    if (zipIndex < 0 || zipIndex >= words.size()) {
        record["Street"] = line;
        return;
    }
    const qsizetype length = zipWordCount(words, zipIndex, country);
    record["Zip"] = joined(words, zipIndex, zipIndex + length);
    if (country == kGermany) {
        if (zipIndex > 0) {
            record["Street"] = joined(words, 0, zipIndex);
            record["City"] = joined(words, zipIndex + 1, words.size());
        } else {
            // When the code comes first, one word is taken as the town and the rest as the street:
            // "10115 Berlin Hauptstr. 5" gives "Berlin" and "Hauptstr. 5".
            record["City"] = joined(words, 1, 2);
            record["Street"] = joined(words, 2, words.size());
        }
        return;
    }
    // A code that ends the line is preceded by one word of state and one of city: "12 Main St
    // Austin TX 78701" has index 5, which leaves words 0 to 2 for the street. When words follow
    // the code, they are the city and everything before it is the street.
    if (zipIndex + length >= words.size()) {
        if (zipIndex >= 1)
            record["State"] = words[zipIndex - 1];
        if (zipIndex >= 2)
            record["City"] = words[zipIndex - 2];
        record["Street"] = joined(words, 0, zipIndex - 2);
    } else {
        record["City"] = joined(words, zipIndex + length, words.size());
        record["Street"] = joined(words, 0, zipIndex);
    }
}

// ---- line clean-up

int searchPrefixSuffix(const QStringList& lines)
{
    const QStringList prefixes = wordList("Prefix Array"), suffixes = wordList("Suffix Array");
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList words = wordsOf(lines[i]);
        // Titles count only at the start of a line and endings only at its end. The first line
        // that fits wins.
        if (!words.isEmpty() && (inList(words.front(), prefixes) || inList(words.back(), suffixes)))
            return i;
    }
    return -1;
}

// Drops a trailing comma from each word and reduces runs of spaces to one, so "12 Main St ,
// Austin," becomes "12 Main St Austin". Lines with nothing left disappear, which moves up the
// numbers of those after them.
QStringList arrayByTrimmingCharacters(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        QStringList words;
        for (const QString& word : line.split(u' ')) {
            QString w = word.trimmed();
            if (w.endsWith(u','))
                w.chop(1);
            if (!w.isEmpty())
                words << w;
        }
        if (!words.isEmpty())
            result << words.join(u' ');
    }
    return result;
}

QStringList deleteUnneededLine(const QStringList& lines)
{
    static const QRegularExpression separators(QStringLiteral("[ \\-()/]"));
    static const QRegularExpression longNumber(QStringLiteral("[0-9]{10}"));
    const QStringList labels = wordList("Other Prefix Array");
    QStringList kept;
    for (const QString& line : lines) {
        const QStringList words = wordsOf(line);
        // A line that opens with one of the listed labels goes as a whole, whatever follows the
        // label.
        if (!words.isEmpty() && inList(words.front(), labels))
            continue;
        QString squeezed = line;
        // The separators must go before the digits are tested: "(512) 555-0100" becomes ten digits
        // in a row and is dropped, while "Austin TX 78701-1234" has only nine and stays.
        squeezed.remove(separators);
        if (squeezed.contains(u'@') || squeezed.contains(longNumber))
            continue;
        kept << line;
    }
    return kept;
}

// ---- composition

void setCompositionLanguage(const QString& language)
{
    languageOverride() = language;
}

QString compositionLanguage()
{
    if (!languageOverride().isEmpty())
        return languageOverride();
    // Without an override the first language of the system's interface decides, or English when
    // the system names none. languageToString() gives English names such as "German", and the
    // composers compare with these, so an override has to be such a name and not a code like "de".
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale first(languages.isEmpty() ? QStringLiteral("en") : languages.first());
    return QLocale::languageToString(first.language());
}

namespace {

// Empty parts are left out before joining, so a missing field leaves no double space.
QString composed(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(u' ').trimmed();
}

} // namespace

// The order follows the composition language, not the country passed in, which is only one more
// part of the text. With "German" the code comes before the city, as in "10115 Berlin".
QString composeAddressConsideringCountry(const QString& city, const QString& state, const QString& zip,
                                         const QString& country)
{
    const QString language = compositionLanguage();
    if (language == QLatin1String("Japanese"))
        return composed({country, zip, state, city});
    if (language == QLatin1String("German"))
        return composed({zip, city, state, country});
    return composed({city, state, zip, country});
}

QString composeNameConsideringCountry(const QString& first, const QString& last)
{
    if (compositionLanguage() == QLatin1String("Japanese"))
        return composed({last, first});
    return composed({first, last});
}

// ---- delivery code

QString rightShift(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    // Keeps the last characters and fills up with spaces on the left, so the result has exactly
    // the given width: "12345" in width 4 is "2345", and "7" is three spaces and "7".
    return text.right(width).rightJustified(width, u' ');
}

// Builds a comma-separated code from the number, the zip and what the first address line tells. A
// line of fewer than two words, or one that fits no case below, adds nothing to the first two
// fields.
QString recognizeAddressInfo(long number, const QString& zip, const QString& firstAddressLine)
{
    QString code = QString::number(number) + u',' + zip;
    const QStringList words = wordsOf(firstAddressLine);
    if (words.size() < 2)
        return code;
    // Rural routes and post office boxes carry four spaces in place of the house number, then a
    // letter and the number in four places. "RR" and "PO BOX" are matched in capitals only.
    if (words[0] == QLatin1String("RR"))
        return code + QStringLiteral(",    ,R") + rightShift(words[1], 4);
    if (words[0] == QLatin1String("PO") && words[1] == QLatin1String("BOX")) {
        if (words.size() >= 3)
            code += QStringLiteral(",    ,B") + rightShift(words[2], 4);
        return code;
    }
    // House number in three places, a "0", then the last word in five places if it starts with a
    // number, else five spaces. With number 1 and zip 78701, "123 Main St 45" gives "1,78701,1230,
    // 45".
    if (leadingNumber(words[0]) != 0) {
        code += u',' + rightShift(words[0], 3) + u'0' + u',';
        code += leadingNumber(words.back()) != 0 ? rightShift(words.back(), 5) : QStringLiteral("     ");
    }
    return code;
}

} // namespace AddressRecognition
