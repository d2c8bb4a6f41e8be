// The shared font panel: it shows the selected font, sends only what the user
// changed to the first responder, leaves the keys with the document but for
// its size field, refuses sizes that are no size, and tells its delegate when
// it closes.
#include "DialogScript.h"
#include "TestSupport.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/FontDatabase.h"
#include "platform/text/FontManager.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/FontPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using sw::FontPanel;

namespace {

// A text with a 10-point and a 14-point run that converts its fonts on changeFont:.
class TextTaker : public QObject
{
    Q_OBJECT
public:
    TextTaker()
    {
        text.append(sw::AttributedString(QStringLiteral("small"),
                                         {{sw::AttributeName::Font, QVariant::fromValue(font(10))}}));
        text.append(sw::AttributedString(QStringLiteral("large"),
                                         {{sw::AttributeName::Font, QVariant::fromValue(font(14))}}));
    }
    static sw::Font font(double size) { return sw::Font::fromFamily(QStringLiteral("DejaVu Sans"), size); }
    Q_INVOKABLE void changeFont(QObject*)
    {
        ++changes;
        sw::FontManager::sharedFontManager().convertFonts(text, sw::TextRange(0, text.length()));
    }
    sw::Font fontAt(int index) const
    {
        return text.attributeAt(sw::AttributeName::Font, index).value<sw::Font>();
    }

    sw::AttributedString text;
    int changes = 0;
};

} // namespace

class TestFontPanel : public QObject
{
    Q_OBJECT

    QWidget m_document;
    std::unique_ptr<TextTaker> m_taker;

    QListWidget* list(const char* name) { return FontPanel::shared().findChild<QListWidget*>(name); }
    QLineEdit* sizeField() { return FontPanel::shared().findChild<QLineEdit*>(QStringLiteral("_sizeField")); }

    // The panel opened, the keys left with the document; then made key, as a click into it does.
    bool openAndClickInto(FontPanel& panel)
    {
        panel.orderFront();
        if (!QTest::qWaitForWindowExposed(&panel) ||
            !QTest::qWaitFor([this] { return m_document.isActiveWindow(); }))
            return false;
        panel.activateWindow();
        return QTest::qWaitForWindowActive(&panel);
    }

private slots:
    void init()
    {
        m_taker = std::make_unique<TextTaker>();
        sw::ActionRouter::setWindowController(&m_document, m_taker.get());
        m_document.show();
        m_document.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_document));
    }
    void cleanup() { FontPanel::deleteShared(); }

    void showsTheSelectedFont()
    {
        FontPanel& panel = FontPanel::shared();
        sw::FontManager::sharedFontManager().setSelectedFont(TextTaker::font(12), false);
        QCOMPARE(list("_familyList")->currentItem()->text(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(list("_typefaceList")->currentItem()->text(), TextTaker::font(12).styleName());
        QCOMPARE(sizeField()->text(), QStringLiteral("12"));
        sw::FontManager::sharedFontManager().setSelectedFont(TextTaker::font(12), true);
        QVERIFY(!list("_familyList")->currentItem());
        QVERIFY(sizeField()->text().isEmpty());
        QCOMPARE(m_taker->changes, 0);
        Q_UNUSED(panel);
    }

    // Opened, the panel shows the selected font as it is drawn (a face that is not
    // installed as its substitute) and sends nothing, also when a list takes the focus.
    void openingShowsTheFontAndChangesNothing_data()
    {
        QTest::addColumn<QString>("postScriptName");
        QTest::newRow("installed") << "DejaVuSans-Bold";
        QTest::newRow("not installed") << "Helvetica";
    }
    void openingShowsTheFontAndChangesNothing()
    {
        QFETCH(QString, postScriptName);
        const sw::Font font(postScriptName, 11);
        if (!font.drawnFace().isValid())
            QSKIP("nothing draws the font here");
        sw::FontManager::sharedFontManager().setSelectedFont(font, false);
        FontPanel& panel = FontPanel::shared();
        QVERIFY(openAndClickInto(panel));
        for (const char* name : {"_familyList", "_typefaceList", "_sizeList"}) {
            list(name)->setFocus();
            QTRY_VERIFY(list(name)->hasFocus());
        }
        QCOMPARE(m_taker->changes, 0);
        QVERIFY(list("_familyList")->currentItem());
        QCOMPARE(list("_familyList")->currentItem()->text(), font.drawnFace().family);
        QVERIFY(list("_typefaceList")->currentItem());
        QCOMPARE(list("_typefaceList")->currentItem()->text(), font.drawnFace().styleName);
        QCOMPARE(sizeField()->text(), QStringLiteral("11"));
    }

    void sendsOnlyWhatChanged()
    {
        const QStringList families = sw::FontDatabase::families();
        const QString other = families.contains(QStringLiteral("DejaVu Serif"))
                                  ? QStringLiteral("DejaVu Serif")
                                  : families.last();
        FontPanel& panel = FontPanel::shared();
        panel.chooseFamily(other);
        QCOMPARE(m_taker->changes, 1);
        QCOMPARE(m_taker->fontAt(0).familyName(), other);
        QCOMPARE(m_taker->fontAt(0).pointSize(), 10.0);
        QCOMPARE(m_taker->fontAt(6).pointSize(), 14.0);

        sizeField()->setText(QStringLiteral("18"));
        QTest::keyClick(sizeField(), Qt::Key_Return);
        QCOMPARE(m_taker->fontAt(0).pointSize(), 18.0);
        QCOMPARE(m_taker->fontAt(6).pointSize(), 18.0);
        QCOMPARE(m_taker->fontAt(6).familyName(), other);
        // A typeface of the family the panel shows, chosen in its list.
        sw::FontManager::sharedFontManager().setSelectedFont(m_taker->fontAt(0), false);
        QListWidget* faces = list("_typefaceList");
        const QList<QListWidgetItem*> bold = faces->findItems(QStringLiteral("Bold"), Qt::MatchExactly);
        QVERIFY(!bold.isEmpty());
        faces->setCurrentItem(bold.first());
        QVERIFY(m_taker->fontAt(0).isBold());
        QVERIFY(m_taker->fontAt(6).isBold());
        QCOMPARE(m_taker->fontAt(6).familyName(), other);
        QCOMPARE(m_taker->fontAt(6).pointSize(), 18.0);
        // The change held for that action only.
        QCOMPARE(sw::FontManager::sharedFontManager().currentAction(), sw::FontManager::Action::None);
    }

    // Opened, the panel leaves the keys with the document; its lists take them only when clicked,
    // and a family, face or size picked with the mouse gives them back (the letters typed next go
    // on into the text), as a colour picked in the colour panel does. The size field keeps them.
    void listsTakeTheKeysOnlyWhenClicked_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("picked");
        QTest::newRow("family") << "_familyList"
                                << "DejaVu Serif";
        QTest::newRow("typeface") << "_typefaceList"
                                  << "Bold";
        QTest::newRow("size") << "_sizeList"
                              << "24";
    }
    void listsTakeTheKeysOnlyWhenClicked()
    {
        QFETCH(QString, listName);
        QFETCH(QString, picked);
        auto* text = new QLineEdit(&m_document);
        text->show();
        text->setFocus();
        sw::FontManager::sharedFontManager().setSelectedFont(TextTaker::font(10), false);
        FontPanel& panel = FontPanel::shared();
        panel.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_VERIFY(m_document.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), text);
        for (const char* name : {"_familyList", "_typefaceList", "_sizeList"})
            QCOMPARE(list(name)->focusPolicy(), Qt::ClickFocus);

        // The click: the window system makes the panel key, the list takes the press.
        QListWidget* shown = list(qPrintable(listName));
        const QList<QListWidgetItem*> items = shown->findItems(picked, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        shown->scrollToItem(items.first());
        const QPoint at = shown->visualItemRect(items.first()).center();
        QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m_taker->changes, 1);
        QTRY_VERIFY(m_document.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), text);
        QVERIFY(panel.isVisible());

        // Made key again without a click on a list, the panel gives the keys to its size field.
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QTRY_COMPARE(QApplication::focusWidget(), sizeField());
        sizeField()->setText(QStringLiteral("18"));
        QTest::keyClick(sizeField(), Qt::Key_Return);
        QCOMPARE(m_taker->changes, 2);
        QTest::qWait(50);
        QVERIFY(panel.isActiveWindow());
    }

    void refusesSizesThatAreNoSize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << "large";
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-4";
        QTest::newRow("too large") << "1000.5";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("infinite") << "inf";
    }
    void refusesSizesThatAreNoSize()
    {
        QFETCH(QString, typed);
        DialogScript script;
        script.answer(QStringLiteral("FontPanelSize"), sw::DialogRunner::AlertFirstButtonReturn);
        QVERIFY(!FontPanel::shared().chooseSizeText(typed));
        QVERIFY(script.finished());
        QCOMPARE(m_taker->changes, 0);
        QCOMPARE(m_taker->fontAt(0).pointSize(), 10.0);
    }

    void takesSizesWithAFraction()
    {
        QVERIFY(FontPanel::shared().chooseSizeText(QStringLiteral(" 12.5 ")));
        QCOMPARE(m_taker->fontAt(0).pointSize(), 12.5);
        QVERIFY(FontPanel::shared().chooseSizeText(QStringLiteral("1000")));
        QCOMPARE(m_taker->fontAt(6).pointSize(), 1000.0);
    }

    void closingTellsTheDelegate()
    {
        int told = 0;
        FontPanel& panel = FontPanel::shared();
        panel.setCloseHook([&told] { ++told; });
        panel.orderFront();
        QVERIFY(panel.isVisible());
        QVERIFY(sw::ActionRouter::isPanel(&panel));
        panel.close();
        QCOMPARE(told, 1);
        QVERIFY(!panel.isVisible());
    }
};

SW_TEST(TestFontPanel)
#include "tst_fontpanel.moc"
