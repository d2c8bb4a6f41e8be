// Address recognition: one sample per row of the line-kind table, per country
// and for the British layout, the name and company parsers, the clean-up of
// lines, composition by language and the delivery code.
#include "TestSupport.h"
#include "kernel/AddressRecognition.h"

using namespace AddressRecognition;

namespace {

using Fields = QMap<QString, QString>;

// The record with every field the row does not name empty.
PersonRecord expected(const Fields& fields)
{
    // Starting from the empty record makes the later comparison cover the fields a row leaves out
    // too, so a parser that fills a field the row does not name fails the row.
    PersonRecord record = emptyPersonRecord();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        record[it.key()] = it.value();
    return record;
}

} // namespace

// Qt Test runs a slot named with _data first and then calls the slot of the same name once per
// row. The parsing tests work on local records; the composition language is state outside the
// class, so it has to be put back between tests.
class TestAddressRecognition : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every row, also after one that failed and returned early. Without
    // it the language set by the last composition row would carry over into whatever runs next.
    void cleanup() { setCompositionLanguage(QString()); }

    // The leading number in the first row names counts the lines that hold a digit, and "code" is
    // the postal code. In "3 digit lines" these are the suite, the street and the city line.
    void recognition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fields>("fields");
        // USA, by the rows of the line-kind table
        QTest::newRow("3 digit lines") << "Ann Lee\nSuite 400 Acme\n12 Harbor Road\nSalem OR 97301\nUSA"
                                       << Fields{{"First Name", "Ann"},
                                                 {"Last Name", "Lee"},
                                                 {"Company", "Suite 400 Acme"},
                                                 {"Street", "12 Harbor Road"},
                                                 {"City", "Salem"},
                                                 {"State", "OR"},
                                                 {"Zip", "97301"},
                                                 {"Country", "USA"}};
        // Without a code the city line is not taken apart: "Salem OR" goes whole into City and
        // State stays empty.
        QTest::newRow("2, no code") << "Ann Lee\nUnit 5\n12 Harbor Road\nSalem OR\nUSA"
                                    << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"},
                                              {"Company", "Unit 5"}, {"Street", "12 Harbor Road"},
                                              {"City", "Salem OR"},  {"Country", "USA"}};
        // Street and city share a line here. From "12 Harbor Road Salem OR 97301-1234" the code
        // comes off the end, then OR as State and one word, Salem, as City; what is left is the
        // Street. The four extra digits stay in Zip.
        QTest::newRow("2, code and more digits")
            << "Ann Lee\nUnit 5\n12 Harbor Road Salem OR 97301-1234\nUSA"
            << Fields{{"First Name", "Ann"},        {"Last Name", "Lee"}, {"Company", "Unit 5"},
                      {"Street", "12 Harbor Road"}, {"City", "Salem"},    {"State", "OR"},
                      {"Zip", "97301-1234"},        {"Country", "USA"}};
        // No line names a country, and Country stays empty even though the code has the American
        // form.
        QTest::newRow("2, code alone")
            << "Ann Lee\n12 Harbor Road\nSalem OR 97301"
            << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"}, {"Street", "12 Harbor Road"},
                      {"City", "Salem"},     {"State", "OR"},      {"Zip", "97301"}};
        QTest::newRow("1, no code") << "Ann Lee\n12 Harbor Road\nSalem OR\nUSA"
                                    << Fields{{"First Name", "Ann"},
                                              {"Last Name", "Lee"},
                                              {"Street", "12 Harbor Road"},
                                              {"City", "Salem OR"},
                                              {"Country", "USA"}};
        // The same split of a shared line as with two digit lines, but with no company line
        // between the name and the street.
        QTest::newRow("1, code and more digits")
            << "Ann Lee\n12 Harbor Road Salem OR 97301"
            << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"}, {"Street", "12 Harbor Road"},
                      {"City", "Salem"},     {"State", "OR"},      {"Zip", "97301"}};
        // The code is the one group of digits, so no line qualifies as a numbered street and
        // "Acme" becomes the Company. With a single word before the code there is a City and no
        // State.
        QTest::newRow("1, code alone") << "Ann Lee\nAcme\nSalem 97301"
                                       << Fields{{"First Name", "Ann"},
                                                 {"Last Name", "Lee"},
                                                 {"Company", "Acme"},
                                                 {"City", "Salem"},
                                                 {"Zip", "97301"}};
        // The last word is the last name and everything before it the first name, so "Ann Mary"
        // stays together.
        QTest::newRow("no digits, 1 line")
            << "Ann Mary Lee" << Fields{{"First Name", "Ann Mary"}, {"Last Name", "Lee"}};
        // A name of one word goes to First Name, and Last Name stays empty.
        QTest::newRow("no digits, 2 lines")
            << "Ann\nAcme" << Fields{{"First Name", "Ann"}, {"Company", "Acme"}};
        // With no digits to go by, position decides: name, company, city, country. No line ends up
        // as the Street.
        QTest::newRow("no digits, 4 lines") << "Ann Lee\nAcme\nSalem\nUSA"
                                            << Fields{{"First Name", "Ann"},
                                                      {"Last Name", "Lee"},
                                                      {"Company", "Acme"},
                                                      {"City", "Salem"},
                                                      {"Country", "USA"}};
        // Other countries
        QTest::newRow("Germany")
            << "Hans Müller\nHauptstraße 5\n10115 Berlin\nDeutschland"
            << Fields{{"First Name", "Hans"}, {"Last Name", "Müller"}, {"Street", "Hauptstraße 5"},
                      {"City", "Berlin"},     {"Zip", "10115"},        {"Country", "Deutschland"}};
        // The street keeps its own number: "Hauptstraße 5 10115 Berlin" is divided between 5 and
        // 10115, and the word after the code is the City.
        QTest::newRow("Germany, one line") << "Hans Müller\nHauptstraße 5 10115 Berlin"
                                           << Fields{{"First Name", "Hans"},
                                                     {"Last Name", "Müller"},
                                                     {"Street", "Hauptstraße 5"},
                                                     {"City", "Berlin"},
                                                     {"Zip", "10115"}};
        // The code consists of two words, kept in Zip with the blank between them; the word before
        // it is the State.
        QTest::newRow("Canada")
            << "Ann Lee\n12 Harbor Road\nToronto ON M5V 3L9"
            << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"}, {"Street", "12 Harbor Road"},
                      {"City", "Toronto"},   {"State", "ON"},      {"Zip", "M5V 3L9"}};
        // The digits of "3L9" belong to the code. Counted as other digits, they would make the
        // line look as if it held a street as well. With no number of its own, "Harbor Road"
        // becomes the Company.
        QTest::newRow("Canada: the code's second word is no other digit")
            << "Ann Lee\nHarbor Road\nToronto ON M5V 3L9"
            << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"}, {"Company", "Harbor Road"},
                      {"City", "Toronto"},   {"State", "ON"},      {"Zip", "M5V 3L9"}};
        // The British layout
        QTest::newRow("UK: post town above the postcode")
            << "Jane Smith\n10 Downing Street\nLondon\nSW1A 2AA\nUnited Kingdom"
            << Fields{{"First Name", "Jane"}, {"Last Name", "Smith"}, {"Street", "10 Downing Street"},
                      {"City", "London"},     {"Zip", "SW1A 2AA"},    {"Country", "United Kingdom"}};
        // The record has no field for a locality, so "Little Snoring" is expected in State, while
        // the line directly above the postcode is the City.
        QTest::newRow("UK: a locality between street and town")
            << "Jane Smith\n1 Mill Lane\nLittle Snoring\nFakenham\nNR21 0AA"
            << Fields{{"First Name", "Jane"},      {"Last Name", "Smith"}, {"Street", "1 Mill Lane"},
                      {"State", "Little Snoring"}, {"City", "Fakenham"},   {"Zip", "NR21 0AA"}};
        // The town is found in front of the postcode, so the line above is the street and not a
        // town. State stays empty.
        QTest::newRow("UK: town on the postcode line") << "Jane Smith\n1 Mill Lane\nFakenham NR21 0AA"
                                                       << Fields{{"First Name", "Jane"},
                                                                 {"Last Name", "Smith"},
                                                                 {"Street", "1 Mill Lane"},
                                                                 {"City", "Fakenham"},
                                                                 {"Zip", "NR21 0AA"}};
        // No line has a house number, so the lines are assigned upwards from the postcode: town,
        // street, then the house name as Company.
        QTest::newRow("UK: unnumbered street, house name as company")
            << "Jane Smith\nRose Cottage\nHigh Street\nOxford\nOX1 2JD"
            << Fields{{"First Name", "Jane"},    {"Last Name", "Smith"}, {"Company", "Rose Cottage"},
                      {"Street", "High Street"}, {"City", "Oxford"},     {"Zip", "OX1 2JD"}};
        // The hyphen is accepted between the two halves and kept in Zip as typed.
        QTest::newRow("UK: hyphenated code") << "Jane Smith\n1 Mill Lane\nOxford\nOX1-2JD"
                                             << Fields{{"First Name", "Jane"},
                                                       {"Last Name", "Smith"},
                                                       {"Street", "1 Mill Lane"},
                                                       {"City", "Oxford"},
                                                       {"Zip", "OX1-2JD"}};
        // Titles, clean-up
        QTest::newRow("titled name below the company")
            << "Acme Corp\nDr. Ann Lee Jr.\n12 Harbor Road\nSalem OR 97301"
            << Fields{{"Prefix", "Dr"},  {"First Name", "Ann"},    {"Last Name", "Lee"},
                      {"Suffix", "Jr"},  {"Company", "Acme Corp"}, {"Street", "12 Harbor Road"},
                      {"City", "Salem"}, {"State", "OR"},          {"Zip", "97301"}};
        // Runs of blanks and the trailing comma go from the name line. The two telephone lines
        // have to go before the lines are sorted by their digits, or they would count as digit
        // lines themselves.
        QTest::newRow("telephone, e-mail and labelled lines dropped")
            << "  Ann   Lee ,\nTel: 555 0100\nann@example.com\n(503) 555-0100 x12\n12 Harbor Road\nSalem OR "
               "97301"
            << Fields{{"First Name", "Ann"}, {"Last Name", "Lee"}, {"Street", "12 Harbor Road"},
                      {"City", "Salem"},     {"State", "OR"},      {"Zip", "97301"}};
        // Once title and ending are taken off, no word is left for a name. Both name fields stay
        // empty, and the dots are dropped from Dr and Jr.
        QTest::newRow("a name line of a title and an ending alone")
            << "Dr. Jr.\n12 Harbor Road\nSalem OR 97301"
            << Fields{{"Prefix", "Dr"},  {"Suffix", "Jr"}, {"Street", "12 Harbor Road"},
                      {"City", "Salem"}, {"State", "OR"},  {"Zip", "97301"}};
        QTest::newRow("empty") << "" << Fields{};
    }
    void recognition()
    {
        QFETCH(QString, text);
        QFETCH(Fields, fields);
        QCOMPARE(parseServiceText(text), expected(fields));
    }

    // The index is the position, counted from 0, of the word where the code starts, and -1 when
    // there is none. otherDigits tells whether digits stand outside the code.
    void countryByPostalCode_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("otherDigits");
        // The words are Lot, 12345, Salem, OR, 97301. Both numbers have five digits; the last one
        // wins, at index 4, and 12345 then counts as other digits.
        QTest::newRow("US, last of two") << "Lot 12345 Salem OR 97301"
                                         << "us" << 4 << true;
        // Five digits at the start of the line are read as the German form, code before city,
        // hence "ger" at index 0.
        QTest::newRow("US code opening the line is none") << "97301 Salem"
                                                          << "ger" << 0 << false;
        // The index points at SW1A, the first of the code's two words, and the digits of 2AA do
        // not count as other digits.
        QTest::newRow("UK") << "London SW1A 2AA"
                            << "uk" << 1 << false;
        QTest::newRow("UK with a house number") << "10 Downing St London SW1A 2AA"
                                                << "uk" << 4 << true;
        QTest::newRow("Canada") << "Toronto ON M5V 3L9"
                                << "can" << 2 << false;
        // Without a code the answer falls back to "us", so a caller has to look at the index to
        // tell a real match from the default.
        QTest::newRow("none: us") << "Salem OR"
                                  << "us" << -1 << false;
    }
    void countryByPostalCode()
    {
        QFETCH(QString, line);
        QFETCH(QString, country);
        QFETCH(int, index);
        QFETCH(bool, otherDigits);
        // Starts as the opposite of the expected value, so the row passes only if countryWithZip
        // really writes the flag.
        bool more = !otherDigits;
        // -2 is neither a word position nor the -1 for "no code", so an index left unwritten shows
        // up.
        int at = -2;
        QCOMPARE(countryWithZip(line, &more, &at, QString()), country);
        QCOMPARE(at, index);
        QCOMPARE(more, otherDigits);
    }

    // Four digits match none of the forms in the table above; here the country passed as the last
    // argument comes back, with the code found at word 1.
    void otherCountryByHint()
    {
        bool more = false;
        int at = -1;
        QCOMPARE(countryWithZip(QStringLiteral("Wien 1010"), &more, &at, QStringLiteral("at")),
                 QStringLiteral("at"));
        QCOMPARE(at, 1);
    }

    void companyLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("department");
        QTest::newRow("plain") << "Acme Corp"
                               << "Acme Corp"
                               << "";
        // The comma stays at the end of the company part, while the blank after it is removed from
        // the department.
        QTest::newRow("two parts at ','") << "Acme Corp, Sales"
                                          << "Acme Corp,"
                                          << "Sales";
        // The division is at the last dot, so "Acme.Europe" stays whole. Unlike the comma, the dot
        // at the division is dropped.
        QTest::newRow("three parts at '.'") << "Acme.Europe.Sales"
                                            << "Acme.Europe"
                                            << "Sales";
    }
    void companyLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, company);
        QFETCH(QString, department);
        PersonRecord record = emptyPersonRecord();
        parseCompanyLine(line, record);
        QCOMPARE(record["Company"], company);
        QCOMPARE(record["Department"], department);
    }

    void composition_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        // English puts the code last, German first. Japanese also puts the state before the city
        // and the family name before the given name.
        QTest::newRow("English") << "English"
                                 << "Salem OR 97301"
                                 << "Ann Lee";
        QTest::newRow("German") << "German"
                                << "97301 Salem OR"
                                << "Ann Lee";
        QTest::newRow("Japanese") << "Japanese"
                                  << "97301 OR Salem"
                                  << "Lee Ann";
    }
    void composition()
    {
        QFETCH(QString, language);
        QFETCH(QString, address);
        QFETCH(QString, name);
        setCompositionLanguage(language);
        // The country argument is empty, so the order can only come from the language set just
        // before.
        QCOMPARE(composeAddressConsideringCountry("Salem", "OR", "97301", ""), address);
        QCOMPARE(composeNameConsideringCountry("Ann", "Lee"), name);
    }

    // After the first two values come a field of four characters and one of five. House 12 gives "
    // 120": the number right-aligned in three places, then a 0. Of 12345 the last three digits
    // remain, giving "3450", and of 678901 the last five.
    void deliveryCode_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("code");
        QTest::newRow("rural route") << "RR 7"
                                     << "123,97301,    ,R   7";
        // A route or box number leaves the house field blank; the last field starts with R or B
        // and has the number right-aligned behind it.
        QTest::newRow("post-office box") << "PO BOX 45"
                                         << "123,97301,    ,B  45";
        QTest::newRow("house and apartment") << "12 Harbor Road 5"
                                             << "123,97301, 120,    5";
        QTest::newRow("house only") << "12 Harbor Road"
                                    << "123,97301, 120,     ";
        QTest::newRow("long house number") << "12345 Road 678901"
                                           << "123,97301,3450,78901";
        QTest::newRow("no number") << "Harbor Road"
                                   << "123,97301";
        // A line of one word yields no house field even when that word is a number, so the result
        // ends after the postal code.
        QTest::newRow("one word") << "12"
                                  << "123,97301";
    }
    void deliveryCode()
    {
        QFETCH(QString, line);
        QFETCH(QString, code);
        QCOMPARE(recognizeAddressInfo(123, QStringLiteral("97301"), line), code);
    }
};

SW_TEST(TestAddressRecognition)
#include "tst_addressrecognition.moc"
