#pragma once
// Turns a free postal address, a block of text lines, into a person record
// (name, company, street, city, state, postal code, country) for addresses of
// the USA, the United Kingdom, Germany and Canada: the postal code tells the
// country, the lines holding digits and the country's line layout tell what
// each line is. Also composes addresses and names in the order of the user
// interface language, and the fixed-width delivery code of an address.
//
// Titles, name endings and the labels of lines that are no part of an address
// ("Tel", "Fax", ...) are the word lists "Prefix Array", "Suffix Array" and
// "Other Prefix Array" of the strings table.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace AddressRecognition {

// Every key of the record is present, empty when not found: "Prefix",
// "First Name", "Last Name", "Suffix", "Company", "Department", "Street",
// "City", "State", "Zip", "Country".
using PersonRecord = QMap<QString, QString>;

// What a line of the address is.
enum addressLines : int {
    kNameLine = 1,
    kCompanyLine = 2,
    kStreetLine = 3,
    kStreetZipLine = 4, // street and postal code (often the whole address) on one line
    kCityLine = 5,
    kStateLine = 6,
    kZipLine = 7,
    kCountryLine = 8,
};
// Line index of each kind (by its addressLines value), -1 when absent.
using LineKinds = std::array<int, 9>;

// Country codes.
inline const QString kUSA = QStringLiteral("us");
inline const QString kUK = QStringLiteral("uk");
inline const QString kGermany = QStringLiteral("ger");
inline const QString kCanada = QStringLiteral("can");

PersonRecord emptyPersonRecord();
PersonRecord parseServiceText(const QString& text);

// The country of the postal code in line, its word index (-1 for none) and
// whether another word of the line holds digits. hint: a country the caller
// expects; for one other than "us", a word holding digits counts as its code.
QString countryWithZip(const QString& line, bool* otherDigits, int* zipIndex, const QString& hint);
// Word index of the postal code in line, or -1; otherDigits: whether a word
// besides the code's holds digits.
int findZipUSA(const QString& line, bool* otherDigits);
int findZipUK(const QString& line, bool* otherDigits);
int findZipGermany(const QString& line, bool* otherDigits);
int findZipCanada(const QString& line, bool* otherDigits);
int findZipOtherCountry(const QString& line, bool* otherDigits);

// Fills kinds for count lines of which digitLines hold digits; zipIndex is the
// postal code's word index in the postal-code line (-1: not found).
struct LineLayout
{
    int count = 0;
    QList<int> digitLines;
    QString country;
    int zipIndex = -1;
    bool otherDigits = false;
    bool cityOnZipLine = false; // United Kingdom: the post town precedes the code
};
void getAddressLinesIndex(LineKinds& kinds, const LineLayout& layout);
void getAddressLinesIndexUSA(LineKinds& kinds, const LineLayout& layout);
void getAddressLinesIndexUK(LineKinds& kinds, const LineLayout& layout);
void getAddressLinesIndexGermany(LineKinds& kinds, const LineLayout& layout);
void getAddressLinesIndexCanada(LineKinds& kinds, const LineLayout& layout);

PersonRecord fillPersonDictionaryWithLines(const QStringList& lines, const LineKinds& kinds,
                                           const QString& country, int zipIndex);

// The line parsers write into record.
void parseNameLine(const QString& line, PersonRecord& record);
void parseCompanyLine(const QString& line, PersonRecord& record);
void parseZipLine(const QString& line, const QString& country, int zipIndex, PersonRecord& record);
void parseStreetZipLine(const QString& line, const QString& country, int zipIndex, PersonRecord& record);

// Index of the first line starting with a title or ending with a name ending, or -1.
int searchPrefixSuffix(const QStringList& lines);
// Each line's words trimmed, one trailing "," removed, joined by single
// blanks; lines left empty are dropped.
QStringList arrayByTrimmingCharacters(const QStringList& lines);
// Drops lines labelled by "Other Prefix Array", e-mail addresses and
// telephone numbers (a run of more than nine digits).
QStringList deleteUnneededLine(const QStringList& lines);

// In the order of the user interface language (Japanese, German or other).
QString composeAddressConsideringCountry(const QString& city, const QString& state, const QString& zip,
                                         const QString& country);
QString composeNameConsideringCountry(const QString& first, const QString& last);
// The language the compositions follow ("Japanese", "German", ...); by default
// the first of the system's interface languages. Empty restores that default.
void setCompositionLanguage(const QString& language);
QString compositionLanguage();

// The delivery code "number,zip" with the route, box or house-number part of
// the first address line.
QString recognizeAddressInfo(long number, const QString& zip, const QString& firstAddressLine);
// The last width characters of text, padded on the left with blanks to width.
QString rightShift(const QString& text, int width);

} // namespace AddressRecognition
