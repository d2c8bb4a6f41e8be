// Smart fields and the formatting of their values: "#" codes, the calendar
// conversions of a format without codes, category defaults and the archive.
#include "ComponentTesting.h"
#include "TestSupport.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/document/FormatValue.h"

#include <QTimeZone>

#include <memory>

using componenttest::reading;
using componenttest::written;

namespace {

// Builds the value that most tests here format: a fixed date as the object, plus a page number and
// a page count as integers. One value can therefore answer "#" codes from the integers and "%"
// conversions from the date, and the format alone decides which part is read. The tests first call
// the formatting functions directly, then go through a smart field, which picks a default format
// by category and makes its text when a value is set, and finally through the archive.
CDDVariant pages(int page, int count)
{
    CDDVariant value;
    value.object = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    value.SetIntValues(page, count);
    return value;
}

} // namespace

class TestSmartField : public QObject
{
    Q_OBJECT
private slots:
    void formatValue_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("full page number") << "#P of #C" << 2 << 5 << "2 of 5";
        QTest::newRow("short page number") << "#P/#C" << 2 << 5 << "2/5";
        QTest::newRow("lower-case codes") << "#p-#c" << 2 << 5 << "2-5";
        QTest::newRow("alphabet page") << "#A" << 3 << 5 << "C";
        QTest::newRow("small alphabet page") << "#a" << 3 << 5 << "c";
        // Letters cover 1 to 26 only, with 1 as A, so page 3 gives C while 27, 0 and -1 fall back
        // to the plain number.
        QTest::newRow("letter past Z: the number") << "#A" << 27 << 30 << "27";
        QTest::newRow("letter of 0: the number") << "#a" << 0 << 30 << "0";
        QTest::newRow("letter of a negative page") << "#A" << -1 << 30 << "-1";
        // An unknown code is removed together with its "#", unlike an unknown "%" conversion,
        // which is copied through.
        QTest::newRow("unknown code vanishes") << "#n" << 2 << 5 << "";
        QTest::newRow("underscore vanishes") << "x#_y" << 2 << 5 << "xy";
        QTest::newRow("final # stays") << "abc#" << 2 << 5 << "abc#";
        // With page 2 the "#P" becomes "2", and the "#" after it is the last character, so it
        // stays. The replaced text must not be scanned again together with what follows it.
        QTest::newRow("inserted text is not read again") << "#P#" << 2 << 5 << "2#";
        // The calendar conversions apply only because the format holds no "#" code; the page and
        // count are then ignored.
        QTest::newRow("no code: a calendar format") << "%Y" << 2 << 5 << "2024";
        QTest::newRow("no conversion stays as it is") << "Page" << 2 << 5 << "Page";
        // The day of the year is 31 + 29 + 5 = 65 in a leap year, padded to 065. Milliseconds are
        // 000 because the time in pages() has none.
        QTest::newRow("calendar conversions")
            << "%d.%m.%y %H:%M:%S %j %w %e %F %I%p %%" << 2 << 5 << "05.03.24 14:07:09 065 2 5 000 02PM %";
        // No locale is passed to FormatValue(), so this row needs English day and month names from
        // the one it uses.
        QTest::newRow("names from the locale") << "%a %A %b %B" << 2 << 5 << "Tue Tuesday Mar March";
        QTest::newRow("unknown conversion copied") << "%Q %" << 2 << 5 << "%Q %";
        QTest::newRow("empty: the plain value") << "" << 7 << 9 << "7";
    }
    void formatValue()
    {
        QFETCH(QString, format);
        QFETCH(int, page);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(FormatValue(pages(page, count), format).string(), text);
    }

    // Every conversion of the calendar format on Tuesday 5 March 2024,
    // 14:07:09.042 UTC, names and date texts from the C locale.
    void calendarConversions_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("%%") << "%%"
                            << "%";
        QTest::newRow("%a") << "%a"
                            << "Tue";
        QTest::newRow("%A") << "%A"
                            << "Tuesday";
        QTest::newRow("%b") << "%b"
                            << "Mar";
        QTest::newRow("%B") << "%B"
                            << "March";
        // The order is time first, with the date and time texts the same as those of %X and %x.
        QTest::newRow("%c: time, then date") << "%c"
                                             << "14:07:09 5 Mar 2024";
        QTest::newRow("%d") << "%d"
                            << "05";
        // The day has no padding at all, neither a zero nor a space, while %d gives 05 for the
        // same date.
        QTest::newRow("%e: no padding") << "%e"
                                        << "5";
        QTest::newRow("%F: milliseconds") << "%F"
                                          << "042";
        QTest::newRow("%H") << "%H"
                            << "14";
        QTest::newRow("%I") << "%I"
                            << "02";
        QTest::newRow("%j") << "%j"
                            << "065";
        QTest::newRow("%m") << "%m"
                            << "03";
        QTest::newRow("%M") << "%M"
                            << "07";
        QTest::newRow("%p") << "%p"
                            << "PM";
        QTest::newRow("%S") << "%S"
                            << "09";
        QTest::newRow("%w: Sunday is 0") << "%w"
                                         << "2";
        QTest::newRow("%x") << "%x"
                            << "5 Mar 2024";
        QTest::newRow("%X") << "%X"
                            << "14:07:09";
        QTest::newRow("%y") << "%y"
                            << "24";
        QTest::newRow("%Y") << "%Y"
                            << "2024";
        QTest::newRow("%Z") << "%Z"
                            << "UTC";
        QTest::newRow("%z") << "%z"
                            << "+0000";
        // These letters have a meaning in the C library's strftime, but here they are copied with
        // their percent sign, so a stored format using them shows them literally.
        QTest::newRow("letters it does not define stay") << "%k %l %s %D %T %G %u"
                                                         << "%k %l %s %D %T %G %u";
        QTest::newRow("a final % stays") << "at 100%"
                                         << "at 100%";
        // %m is the month and %M the minute; the text between conversions is kept as it stands,
        // dots and comma included.
        QTest::newRow("among text") << "%e.%m. um %H.%M,%F Uhr"
                                    << "5.03. um 14.07,042 Uhr";
    }
    void calendarConversions()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        // Time zone and locale are given explicitly, so the expected texts do not depend on the
        // machine's settings.
        const QDateTime date(QDate(2024, 3, 5), QTime(14, 7, 9, 42), QTimeZone::utc());
        QCOMPARE(FormatCalendar(date, format, QLocale::c()), text);
    }

    void emptyFormatOfADateGivesItsDescription()
    {
        CDDVariant date = pages(1, 1);
        // With the type left as pages() sets it, an empty format gives the page number, as the
        // last row of formatValue_data() shows. Marking the value as an object makes the date the
        // plain value.
        date.type = CDDVariant::kObject;
        QCOMPARE(FormatValue(date, CDDString()).string(), date.GetStringValue());
        QVERIFY(!date.GetStringValue().isEmpty());
        // "#d" gives the date's description even though the type of this value was not changed to
        // an object.
        QCOMPARE(FormatValue(pages(1, 1), QStringLiteral("#d")).string(), date.GetStringValue());
    }

    void categoryDefaults_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("page count") << 132 << "#c"
                                    << "7";
        QTest::newRow("page number") << 131 << "#P"
                                     << "3";
        // The page value has no default format, so its text is the plain integer: page 3 of 7
        // gives "3".
        QTest::newRow("page value") << 133 << ""
                                    << "3";
    }
    void categoryDefaults()
    {
        QFETCH(int, category);
        QFETCH(QString, format);
        QFETCH(QString, text);
        // The constructor sets the format from the category, so it can be read before a value is
        // given.
        CFTSmartField field(0, 0, nullptr, textCategory(category));
        QCOMPARE(field.GetDataFormat().string(), format);
        field.SetValue(pages(3, 7));
        QCOMPARE(field.GetString().string(), text);
    }

    void formatChangesShowWithTheNextValue()
    {
        CFTSmartField field(0, 0, nullptr, textCategory(CFTSmartField::kDate));
        QVERIFY(field.GetDataFormat().isEmpty());
        field.SetValue(pages(1, 1));
        const CDDString before = field.GetString();
        field.SetDataFormat(QStringLiteral("#P of #C"));
        // Setting the format does not rebuild the text; the old text stays until SetValue() runs
        // again. Code that changes a format has to set the value once more to see the effect.
        QCOMPARE(field.GetString(), before);
        field.SetValue(pages(2, 5));
        QCOMPARE(field.GetString(), QStringLiteral("2 of 5"));
        QCOMPARE(field.endEditText(nullptr), &field);
        QCOMPARE(field.getClassID(), 19);
        QCOMPARE(int(field.getType()), 41);
    }

    void archiveThroughTheFactory()
    {
        CFTSmartField field(5, 6, nullptr, textCategory(CFTSmartField::kPageNumber));
        field.SetDataFormat(QStringLiteral("#P"));
        const QVariantMap dictionary = written(field);
        QCOMPARE(dictionary.value("Class ID"), QVariant(QStringLiteral("Smart Field")));
        std::unique_ptr<CFTComponent> back(
            CFTComponent::SerializeFromArchive(reading(dictionary), nullptr, nullptr));
        // The factory chooses the class from the "Class ID" entry, and the caller owns the object
        // it returns.
        QVERIFY(dynamic_cast<CFTSmartField*>(back.get()));
        QCOMPARE(int(back->GetTextCategory()), 131);
        QCOMPARE(back->GetDataFormat().string(), QStringLiteral("#P"));

        QVariantMap withoutFormat = dictionary;
        // A new field of this category would start with "#P". Reading an archive without the key
        // must leave the format empty instead of bringing that default back.
        withoutFormat.remove("Data Format");
        back.reset(CFTComponent::SerializeFromArchive(reading(withoutFormat), nullptr, nullptr));
        QVERIFY(back->GetDataFormat().isEmpty());
    }
};

SW_TEST(TestSmartField)
#include "tst_smartfield.moc"
