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

// Sets a change on a manager, lets it convert fonts, attributes or the runs of a text, and
// compares the outcome as "face size" strings, one for each run. Most tests use a manager of their
// own. The shared instance, its factory and the selection observers are static state, so the tests
// that use them undo what they install, and init() drops the shared instance before each test
// function.
class TestFontManager : public QObject
{
    Q_OBJECT
private slots:
    void init() { FontManager::resetSharedFontManager(); }

    // A field left unset in the change means that each run keeps its own value. The text starts as
    // DejaVuSans 10 and DejaVuSans-Bold 14, so a new family must still give two faces and two
    // sizes.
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
        // Copies the family change and adds style and size, so nothing is left to tell the runs
        // apart: both become DejaVuSerif 9, and one run is expected.
        FontManager::PanelChange all = family;
        all.styleName = QStringLiteral("Book");
        all.pointSize = 9;
        // Equal fonts join the runs.
        QTest::newRow("everything") << all << QStringList{"DejaVuSerif 9"};
        FontManager::PanelChange missing;
        // The family cannot be found, so the fonts stay as they are instead of falling to some
        // substitute.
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
        // Replaces the change set before. Traits a font lacks are no obstacle: the first run is
        // italic but not bold and still ends as the regular face. The sizes 10 and 14 keep the
        // runs apart.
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
            // Which such family is found does not matter; the loop goes on and the last one stays.
            if (std::none_of(faces.begin(), faces.end(), [](const sw::FontFace& f) { return f.italic; }))
                upright = faces.first().postScriptName;
        }
        if (upright.isEmpty())
            QSKIP("every installed family has an italic face");
        const Font font(upright, 8);
        // Without an italic face the very same font comes back: no other family is chosen.
        QCOMPARE(manager.convertFontTraits(font, FontManager::ItalicTrait, true), font);
    }

    // A face that is not installed changes as the face that draws it: Bold of a
    // document's Helvetica is the bold face of its substitute.
    void traitsOfAFaceNotInstalled()
    {
        FontManager manager;
        const Font missing(QStringLiteral("Helvetica"), 8);
        // The face used for drawing when the named one is missing. Which one it is depends on the
        // installed fonts, so the test compares with this value rather than with a fixed name.
        const sw::FontFace drawn = missing.drawnFace();
        if (!drawn.isValid())
            QSKIP("nothing draws Helvetica here");
        const Font bold = manager.convertFontTraits(missing, FontManager::BoldTrait, true);
        // The changed font carries the name of the substitute's family; the name Helvetica is
        // given up once a trait really changes.
        QCOMPARE(bold.familyName(), drawn.family);
        QVERIFY(bold.isBold());
        QCOMPARE(bold.pointSize(), 8.0);
        QVERIFY(FontManager::hasTraits(bold, FontManager::BoldTrait));
        QVERIFY(!FontManager::hasTraits(missing, FontManager::BoldTrait));
        // Asked for what it has, a font keeps the name it was asked by.
        QCOMPARE(manager.convertFontTraits(missing, FontManager::BoldTrait, false), missing);
    }

    // Bold and Italic of the font menu add a trait the selected font lacks and take
    // off one it has; the selected font then is the changed one.
    void fontTraitToggles_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("several");
        QTest::addColumn<int>("traits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bold on") << "DejaVuSans" << false << int(FontManager::BoldTrait)
                                 << "DejaVuSans-Bold 10";
        QTest::newRow("bold off") << "DejaVuSans-Bold" << false << int(FontManager::BoldTrait)
                                  << "DejaVuSans 10";
        QTest::newRow("italic on") << "DejaVuSans-Bold" << false << int(FontManager::ItalicTrait)
                                   << "DejaVuSans-BoldOblique 10";
        // With several fonts selected the trait is added even though the reported font is bold
        // already; the same font selected alone would lose it, as in "bold off".
        QTest::newRow("several: on") << "DejaVuSans-Bold" << true << int(FontManager::BoldTrait)
                                     << "DejaVuSans-Bold 10";
    }
    void fontTraitToggles()
    {
        QFETCH(QString, selected);
        QFETCH(bool, several);
        QFETCH(int, traits);
        QFETCH(QString, expected);
        FontManager manager;
        sw::AttributedString s(QStringLiteral("a"), {});
        s.addAttribute(sw::AttributeName::Font, QVariant::fromValue(Font(selected, 10)), {0, 1});
        // Plays the part of the document: addFontTrait() sends the action, and the handler must
        // convert while it runs, since that is when the change applies.
        manager.setActionHandler([&s](FontManager& sender) { sender.convertFonts(s, {0, s.length()}); });
        manager.setSelectedFont(Font(selected, 10), several);
        manager.addFontTrait(traits);
        QCOMPARE(sw::test::fontRuns(s), QStringList{expected});
        // The selected font moves along with the text, so that a second call would toggle the
        // trait back.
        QCOMPARE(manager.selectedFont().postScriptName() + QStringLiteral(" 10"), expected);
        // The action is over once addFontTrait() returns.
        QCOMPARE(manager.currentAction(), FontManager::Action::None);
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
        // Adds an underline and takes off the kerning. If clearChange() left this in force, the
        // attributes below would lose their 1.5; it has to clear the panel's size 30 as well.
        manager.setAttributeChange(sw::TextAttributes{{sw::AttributeName::Underline, 1}},
                                   {sw::AttributeName::Kern});
        manager.clearChange();
        QCOMPARE(manager.convertFont(font), font);
        QCOMPARE(manager.convertAttributes(attributes), attributes);
        // A size of 0 means no new size, so the font keeps its 11 points.
        QCOMPARE(manager.convertFontToSize(font, 0), font);
    }

    void convertsAttributes()
    {
        FontManager manager;
        // The first argument holds attributes to set, the second names those to remove. The colour
        // goes, the underline comes, and the kerning, named in neither, passes through.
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
        // Adds nothing to its base; it exists so that dynamic_cast can tell an instance made by
        // the factory.
        struct Marked : FontManager
        {
        };
        FontManager* plain = &FontManager::sharedFontManager();
        QVERIFY(plain == &FontManager::sharedFontManager());
        // The factory is asked when a shared instance is made, so the one already there stays
        // until a reset.
        FontManager::setFontManagerFactory([] { return std::make_unique<Marked>(); });
        QVERIFY(dynamic_cast<Marked*>(&FontManager::sharedFontManager()) == nullptr); // made before
        FontManager::resetSharedFontManager();
        QVERIFY(dynamic_cast<Marked*>(&FontManager::sharedFontManager()) != nullptr);
        // A null factory brings back the plain manager. The reset must follow, or the Marked
        // instance would stay in use.
        FontManager::setFontManagerFactory(nullptr);
        FontManager::resetSharedFontManager();

        FontManager& shared = FontManager::sharedFontManager();
        // Without a handler there is nobody to act, and sendAction() says so by returning false.
        QVERIFY(!shared.sendAction());
        int sent = 0;
        // Adds 1 if the sender is the shared manager and 0 otherwise, so a count of 1 proves both
        // the single call and the right sender.
        shared.setActionHandler([&sent, &shared](FontManager& sender) { sent += &sender == &shared; });
        QVERIFY(shared.sendAction());
        QCOMPARE(sent, 1);
    }

    void selectionObserversHearTheSharedManager()
    {
        QList<QPair<QString, bool>> heard;
        // Observers belong to the class, not to an instance. The lambda refers to a local list, so
        // it has to be removed by its id before the function ends.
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
        // Two of the four selections are heard, in order: the one on the private manager and the
        // one after the removal are missing.
        QCOMPARE(heard, (QList<QPair<QString, bool>>{{"DejaVuSans", false}, {"DejaVuSans-Bold", true}}));
    }
};

SW_TEST(TestFontManager)
#include "tst_fontmanager.moc"
