// The about panel: credits padded off screen, scrolling and wrapping round,
// closed by any key or click or its title bar's close button.
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDAboutController.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Each case builds its own CCDAboutController and looks at it through the panel, text view and
// scrolling calls it exposes, so no controller state passes from one case to the next. The
// scrolling cases move the credits by calling scrollOneUnit themselves and read the result from
// the vertical scroll bar. The closing cases show the panel, end it by key, click or close button,
// and expect a hidden panel and a stopped animation together.
class TestAboutPanel : public QObject
{
    Q_OBJECT

private slots:
    void panelShowsVersionAndCredits()
    {
        CCDAboutController about;
        // A window the user can tell and close like any other.
        const Qt::WindowFlags flags = about.panelToDisplay()->windowFlags();
        QVERIFY(!(flags & Qt::FramelessWindowHint));
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(about.panelToDisplay()->windowTitle(), QStringLiteral("About Sleevewright"));
        QVERIFY(about.versionText().startsWith(QStringLiteral("Version ")));
        QVERIFY(about.versionText().contains(QStringLiteral("(v")));
        QVERIFY(!about.copyrightText().isEmpty());
        const QString credits = CCDAboutController::textToScroll();
        QVERIFY(credits.contains(QStringLiteral("Qt 6")));
        QVERIFY(credits.contains(QStringLiteral("Licen"))); // licences named
        const QString shown = about.textView()->toPlainText();
        // Six empty lines come before the credits. Only the first five characters are compared,
        // which ties the padding to the start of the text without depending on how the rest turns
        // into plain text.
        QVERIFY(shown.startsWith(QString(6, u'\n') + credits.left(5)));
        QVERIFY(shown.endsWith(QString(7, u'\n')) || shown.endsWith(QString(6, u'\n')));
    }

    void creditsKeepTheirStyle_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<bool>("bold");
        QTest::newRow("a library's name") << "Qt 6" << true;
        QTest::newRow("its licence") << "GNU Lesser General Public License version 3" << false;
        QTest::newRow("content heading") << "Content" << true;
        // The libraries that draw every SVG picture.
        QTest::newRow("librsvg") << "librsvg" << true;
        QTest::newRow("cairo") << "cairo" << true;
    }

    void creditsKeepTheirStyle()
    {
        QFETCH(QString, fragment);
        QFETCH(bool, bold);
        CCDAboutController about;
        QTextDocument* document = about.textView()->document();
        const QTextCursor found = document->find(fragment);
        // A null cursor means the credits no longer hold the fragment; that has to fail here,
        // before its position is used.
        QVERIFY(!found.isNull());
        QTextCursor inside(document);
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // start: a fragment found at 40 is read at 41, which gives the format of its first letter.
        inside.setPosition(found.selectionStart() + 1);
        QCOMPARE(inside.charFormat().fontWeight() >= QFont::DemiBold, bold);
        QCOMPARE(inside.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void scrollingWrapsRound()
    {
        CCDAboutController about;
        // Small enough that the padded credits overflow the view; without a scroll range there
        // would be no end to wrap from.
        about.panelToDisplay()->resize(360, 300);
        about.panelToDisplay()->show();
        QVERIFY(about.isScrolling()); // becoming key starts it
        // Stopped so that the running animation cannot add steps between the ones made by hand
        // below.
        about.stopScrollingAnimation();
        QScrollBar* bar = about.textView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        about.setScrollAmount(0);
        about.scrollOneUnit(); // the first tick only counts
        QCOMPARE(bar->value(), 0);
        about.scrollOneUnit();
        QCOMPARE(bar->value(), 1);
        about.setScrollAmount(bar->maximum());
        about.scrollOneUnit(); // at the end: back to the top
        QCOMPARE(bar->value(), 0);
        // The wrapping call counts as the first tick of a new round, so the next call moves the
        // bar to 1, just as the second call did after the start.
        QCOMPARE(about.tickCnt(), 1);
        about.scrollOneUnit();
        QCOMPARE(bar->value(), 1);
        about.panelToDisplay()->hide();
    }

    void shortCreditsStayAtTheTop()
    {
        CCDAboutController about;
        about.panelToDisplay()->resize(360, 2000);
        // Replaces the whole text, padding included, so one line in a panel 2000 high leaves
        // nothing to scroll.
        about.textView()->setPlainText(QStringLiteral("short"));
        about.panelToDisplay()->show();
        // Three ticks, because the first only counts and would prove nothing by itself.
        for (int i = 0; i < 3; ++i)
            about.scrollOneUnit();
        QCOMPARE(about.textView()->verticalScrollBar()->value(), 0);
        about.panelToDisplay()->hide();
    }

    void keyOrClickCloses_data()
    {
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("onText");
        QTest::newRow("key") << true << false;
        QTest::newRow("click on the panel") << false << false;
        // The onText column matters only when key is false. This click goes to the text view's
        // viewport, the child that receives the mouse in a scroll area, so the panel has to notice
        // clicks that land on its child.
        QTest::newRow("click on the credits") << false << true;
    }

    void keyOrClickCloses()
    {
        QFETCH(bool, key);
        QFETCH(bool, onText);
        CCDAboutController about;
        CCDAboutPanel* panel = about.panelToDisplay();
        panel->resize(360, 300);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        if (key)
            QTest::keyClick(panel, Qt::Key_A);
        else if (onText)
            QTest::mouseClick(about.textView()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!panel->isVisible());
        QVERIFY(!about.isScrolling());
    }

    // The title bar's close button closes the panel while the About command runs it.
    void closeButtonCloses()
    {
        CCDAboutController about;
        DialogScript script;
        bool closed = false;
        // Set up before showPanel(), as the dialog is driven while that call runs. The lambda
        // writes to closed by reference, and the checks after the call read it.
        script.drive(QStringLiteral("About"), [&](QDialog* dialog) {
            dialog->show();
            // close() returns false when the dialog refuses the close event, so this tells a
            // refused close from an accepted one as well as checking that the dialog is gone.
            closed = QTest::qWaitForWindowExposed(dialog) && dialog->close() && !dialog->isVisible();
            return 0;
        });
        about.showPanel();
        QVERIFY(script.finished());
        QVERIFY(closed);
        QVERIFY(!about.isScrolling());
    }
};

SW_TEST(TestAboutPanel)
#include "tst_aboutpanel.moc"
