// The platform font manager: conversions that change only what the user
// changed, applied run by run, and the shared instance with its factory.
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/FontDatabase.h"
#include "platform/text/FontManager.h"

using sw::Font;
using sw::FontManager;

class TestFontManager : public QObject
{
    Q_OBJECT
private slots:
    void init() { FontManager::resetSharedFontManager(); }

    void panelChangesOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<FontManager::PanelChange>("change");
        QTest::addColumn<QStringList>("expected");
        FontManager::PanelChange family;
        family.family = QStringLiteral("DejaVu Serif");
        QTest::newRow("family keeps size and weight")
            << family << QStringList{"DejaVuSerif 10", "DejaVuSerif-Bold 14"};
        FontManager::PanelChange size;
        size.pointSize = 20;
        QTest::newRow("size keeps faces") << size << QStringList{"DejaVuSans 20", "DejaVuSans-Bold 20"};
        FontManager::PanelChange style;
        style.styleName = QStringLiteral("Bold");
        QTest::newRow("style keeps family and size")
            << style << QStringList{"DejaVuSans-Bold 10", "DejaVuSans-Bold 14"};
        FontManager::PanelChange all = family;
        all.styleName = QStringLiteral("Book");
        all.pointSize = 9;
        // Equal fonts join the runs.
        QTest::newRow("everything") << all << QStringList{"DejaVuSerif 9"};
        FontManager::PanelChange missing;
        missing.family = QStringLiteral("No Such Family");
        QTest::newRow("missing family changes nothing")
            << missing << QStringList{"DejaVuSans 10", "DejaVuSans-Bold 14"};
    }
    void panelChangesOnlyWhatTheUserChanged()
    {
        QFETCH(FontManager::PanelChange, change);
        QFETCH(QStringList, expected);
        FontManager manager;
        manager.setPanelChange(change);
        sw::AttributedString s = sw::test::textInTwoFonts();
        manager.convertFonts(s, {0, s.length()});
        QCOMPARE(sw::test::fontRuns(s), expected);
    }

    void traitsAddAndRemove()
    {
        FontManager manager;
        sw::TextAttributes regular, bold;
        regular.setFont(Font(QStringLiteral("LiberationSans"), 10));
        bold.setFont(Font(QStringLiteral("LiberationSans-Bold"), 14));
        sw::AttributedString s(QStringLiteral("ab"), regular);
        s.setAttributes(bold, {1, 1});
        manager.setTraitChange(FontManager::ItalicTrait, true);
        manager.convertFonts(s, {0, s.length()});
        QCOMPARE(sw::test::fontRuns(s),
                 (QStringList{"LiberationSans-Italic 10", "LiberationSans-BoldItalic 14"}));
        manager.setTraitChange(FontManager::BoldTrait | FontManager::ItalicTrait, false);
        manager.convertFonts(s, {0, s.length()});
        QCOMPARE(sw::test::fontRuns(s), (QStringList{"LiberationSans 10", "LiberationSans 14"}));
    }

    void missingFaceKeepsTheFont()
    {
        FontManager manager;
        // Any installed family without an italic face.
        QString upright;
        for (const QString& family : sw::FontDatabase::families()) {
            const auto faces = sw::FontDatabase::facesOfFamily(family);
            if (std::none_of(faces.begin(), faces.end(), [](const sw::FontFace& f) { return f.italic; }))
                upright = faces.first().postScriptName;
        }
        if (upright.isEmpty())
            QSKIP("every installed family has an italic face");
        const Font font(upright, 8);
        QCOMPARE(manager.convertFontTraits(font, FontManager::ItalicTrait, true), font);
        const Font missing(QStringLiteral("Helvetica"), 8);
        QCOMPARE(manager.convertFontTraits(missing, FontManager::BoldTrait, true), missing);
    }

    void withoutAChangeNothingChanges()
    {
        FontManager manager;
        const Font font(QStringLiteral("DejaVuSans-Bold"), 11);
        QCOMPARE(manager.convertFont(font), font);
        FontManager::PanelChange change;
        change.pointSize = 30;
        manager.setPanelChange(change);
        const sw::TextAttributes attributes{{sw::AttributeName::Kern, 1.5}};
        manager.setAttributeChange(sw::TextAttributes{{sw::AttributeName::Underline, 1}},
                                   {sw::AttributeName::Kern});
        manager.clearChange();
        QCOMPARE(manager.convertFont(font), font);
        QCOMPARE(manager.convertAttributes(attributes), attributes);
        QCOMPARE(manager.convertFontToSize(font, 0), font);
    }

    void convertsAttributes()
    {
        FontManager manager;
        manager.setAttributeChange(sw::TextAttributes{{sw::AttributeName::Underline, 1}},
                                   {sw::AttributeName::ForegroundColor});
        const sw::TextAttributes in{{sw::AttributeName::ForegroundColor, QColor(Qt::red)},
                                    {sw::AttributeName::Kern, 1.5}};
        const sw::TextAttributes out = manager.convertAttributes(in);
        QCOMPARE(out,
                 (sw::TextAttributes{{sw::AttributeName::Underline, 1}, {sw::AttributeName::Kern, 1.5}}));
    }

    void sharedInstanceComesFromTheFactory()
    {
        struct Marked : FontManager
        {
        };
        FontManager* plain = &FontManager::sharedFontManager();
        QVERIFY(plain == &FontManager::sharedFontManager());
        FontManager::setFontManagerFactory([] { return std::make_unique<Marked>(); });
        QVERIFY(dynamic_cast<Marked*>(&FontManager::sharedFontManager()) == nullptr); // made before
        FontManager::resetSharedFontManager();
        QVERIFY(dynamic_cast<Marked*>(&FontManager::sharedFontManager()) != nullptr);
        FontManager::setFontManagerFactory(nullptr);
        FontManager::resetSharedFontManager();

        FontManager& shared = FontManager::sharedFontManager();
        QVERIFY(!shared.sendAction());
        int sent = 0;
        shared.setActionHandler([&sent, &shared](FontManager& sender) { sent += &sender == &shared; });
        QVERIFY(shared.sendAction());
        QCOMPARE(sent, 1);
    }

    void selectionObserversHearTheSharedManager()
    {
        QList<QPair<QString, bool>> heard;
        const int id = FontManager::addSelectionObserver([&heard](const Font& font, bool isMultiple) {
            heard.append({font.postScriptName(), isMultiple});
        });
        FontManager::sharedFontManager().setSelectedFont(Font(QStringLiteral("DejaVuSans"), 12), false);
        FontManager other; // not the shared one: nobody is told
        other.setSelectedFont(Font(QStringLiteral("DejaVuSerif"), 12), false);
        // The observation outlives a new shared instance.
        FontManager::resetSharedFontManager();
        FontManager::sharedFontManager().setSelectedFont(Font(QStringLiteral("DejaVuSans-Bold"), 9), true);
        FontManager::removeSelectionObserver(id);
        FontManager::sharedFontManager().setSelectedFont(Font(QStringLiteral("DejaVuSans"), 10), false);
        QCOMPARE(heard, (QList<QPair<QString, bool>>{{"DejaVuSans", false}, {"DejaVuSans-Bold", true}}));
    }
};

SW_TEST(TestFontManager)
#include "tst_fontmanager.moc"
