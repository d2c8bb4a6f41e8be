// The attribute values of the text kit: fonts and their installed faces,
// paragraph styles, value versus identity comparison in runs, and the coder
// registry of identity values.
#include "TestSupport.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/FontDatabase.h"
#include "platform/text/IdentityValueRegistry.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextShadow.h"

#include <QFont>

using sw::Font;

namespace {

class Counter : public sw::IdentityValue
{
public:
    static constexpr const char* ClassName = "TestCounter";
    explicit Counter(int n) : count(n) {}
    QString className() const override { return QString::fromLatin1(ClassName); }
    QVariant encode() const { return count; }
    static std::shared_ptr<Counter> decode(const QVariant& v)
    {
        return v.typeId() == QMetaType::Int ? std::make_shared<Counter>(v.toInt()) : nullptr;
    }
    int count;
};

} // namespace

class TestTextValues : public QObject
{
    Q_OBJECT
private slots:
    void fontsFromPostScriptNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::newRow("regular") << "DejaVuSans" << true << "DejaVu Sans" << 400 << false;
        QTest::newRow("bold italic") << "LiberationSans-BoldItalic" << true << "Liberation Sans" << 700
                                     << true;
        QTest::newRow("serif bold") << "DejaVuSerif-Bold" << true << "DejaVu Serif" << 700 << false;
        // Not installed: the name stays, the traits come from it.
        QTest::newRow("missing bold italic") << "Helvetica-BoldOblique" << false << "" << 700 << true;
        QTest::newRow("missing light") << "Futura-Light" << false << "" << 300 << false;
    }
    void fontsFromPostScriptNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, installed);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        const Font font(name, 13.5);
        QVERIFY(font.isValid());
        QCOMPARE(font.postScriptName(), name);
        QCOMPARE(font.isInstalled(), installed);
        QCOMPARE(font.familyName(), family);
        // fontconfig's "Book" is a shade below 400.
        QVERIFY2(std::abs(font.weight() - weight) <= 50, qPrintable(QString::number(font.weight())));
        QCOMPARE(font.isItalic(), italic);

        const QFont qfont = font.toQFont();
        QCOMPARE(qfont.pointSizeF(), 13.5);
        QCOMPARE(qfont.italic(), italic);
        QCOMPARE(qfont.bold(), weight >= 600);
        if (installed)
            QCOMPARE(qfont.family(), family);
    }

    void bestFaceKeepsTraits()
    {
        auto face = sw::FontDatabase::bestFace(QStringLiteral("dejavu serif"), 700, false);
        QVERIFY(face);
        QCOMPARE(face->postScriptName, QStringLiteral("DejaVuSerif-Bold"));
        QVERIFY(!sw::FontDatabase::bestFace(QStringLiteral("No Such Family"), 400, false));
        QVERIFY(sw::FontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
        QCOMPARE(Font::fromFamily(QStringLiteral("Liberation Sans"), 9, 700, true).postScriptName(),
                 QStringLiteral("LiberationSans-BoldItalic"));
    }

    void defaultParagraphStyleHasTwelveTabStops()
    {
        const sw::ParagraphStyle& style = sw::ParagraphStyle::defaultStyle();
        QCOMPARE(style.tabStops().size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(style.tabStops()[i].type(), sw::TextTab::Left);
            QCOMPARE(style.tabStops()[i].location(), 28.0 * (i + 1));
        }
        QCOMPARE(style.alignment(), sw::ParagraphStyle::AlignNatural);
        QCOMPARE(style.lineSpacing(), 0.0);

        sw::ParagraphStyle list = style;
        list.addTabStop(sw::TextTab(sw::TextTab::Left, 17, {{QStringLiteral("FTTextListTab"), true}}));
        list.addTabStop(sw::TextTab(sw::TextTab::Left, 2));
        QCOMPARE(list.tabStops()[0].location(), 2.0);
        QCOMPARE(list.tabStops()[1].option(QStringLiteral("FTTextListTab")).toBool(), true);
        QVERIFY(list != style);
        QVERIFY(list.removeTabStop(list.tabStops()[1]));
        QVERIFY(list.removeTabStop(list.tabStops()[0]));
        QVERIFY(list == style);
    }

    // Values compare by value: equal fonts, styles, colours and shadows made
    // separately join into one run.
    void equalValuesJoinRuns()
    {
        sw::AttributedString s(QStringLiteral("ab"));
        auto setBoth = [&s](const QString& name, const QVariant& a, const QVariant& b) {
            s.addAttribute(name, a, {0, 1});
            s.addAttribute(name, b, {1, 1});
        };
        setBoth(sw::AttributeName::Font, QVariant::fromValue(Font(QStringLiteral("DejaVuSans"), 12)),
                QVariant::fromValue(Font(QStringLiteral("DejaVuSans"), 12)));
        setBoth(sw::AttributeName::ParagraphStyle, QVariant::fromValue(sw::ParagraphStyle()),
                QVariant::fromValue(sw::ParagraphStyle()));
        setBoth(sw::AttributeName::ForegroundColor, QColor(Qt::blue), QColor(Qt::blue));
        setBoth(sw::AttributeName::Shadow, QVariant::fromValue(sw::TextShadow({2, 3}, 1, Qt::black)),
                QVariant::fromValue(sw::TextShadow({2, 3}, 1, Qt::black)));
        setBoth(sw::AttributeName::Kern, 0.5, 0.5);
        QCOMPARE(s.runCount(), 1);
        QCOMPARE(s.attributesAt(1).font()->pointSize(), 12.0);
        QCOMPARE(s.attributesAt(1).number(sw::AttributeName::Kern), 0.5);
        QCOMPARE(s.attributesAt(1).number(sw::AttributeName::Underline, -1), -1.0);

        s.addAttribute(sw::AttributeName::Font, QVariant::fromValue(Font(QStringLiteral("DejaVuSans"), 12.5)),
                       {1, 1});
        QCOMPARE(s.runCount(), 2);
    }

    void identityValuesArchiveThroughTheRegistry()
    {
        sw::IdentityValueRegistry::registerType<Counter>();
        QVERIFY(sw::IdentityValueRegistry::registeredClasses().contains(QStringLiteral("TestCounter")));
        const QVariant coded = sw::IdentityValueRegistry::encode(Counter(7));
        QCOMPARE(coded, QVariant(7));
        auto decoded = std::dynamic_pointer_cast<Counter>(
            sw::IdentityValueRegistry::decode(QStringLiteral("TestCounter"), coded));
        QVERIFY(decoded);
        QCOMPARE(decoded->count, 7);
        // Refused forms and unknown classes give nothing.
        QVERIFY(!sw::IdentityValueRegistry::decode(QStringLiteral("TestCounter"), QStringLiteral("7")));
        QVERIFY(!sw::IdentityValueRegistry::decode(QStringLiteral("NoSuchClass"), coded));
    }
};

SW_TEST(TestTextValues)
#include "tst_textvalues.moc"
