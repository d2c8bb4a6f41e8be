// The assistant's design page on a temporary template root.
#include "ContentRoots.h"
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDAssistantDesignConroller.h"
#include "foundation/CAEnvironment.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the missing parent folders first, because QFile creates a file but not its folder. The
// result is true when the eight bytes of "<plist/>" went out: write() gives -1 on failure, which
// the comparison with zero catches. The content is a mere placeholder, since the tests below look
// at paths and titles.
bool writeTemplate(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("<plist/>") > 0;
}

// Reads the titles row by row, separators included. Qt counts a separator as an item with empty
// text, so each one shows up as "" in the expected lists and the indexes match those of
// pathCategory().
QStringList popUpTitles(const QComboBox& popUp)
{
    QStringList out;
    for (int i = 0; i < popUp.count(); ++i)
        out << popUp.itemText(i);
    return out;
}

// The order of the members matters. The page is declared last and so destroyed first, while the
// pop-up and the table it was given still exist; the window goes last and deletes both as its
// children.
struct Page
{
    QWidget window;
    QComboBox* popUp = new QComboBox(&window);
    QListWidget* table = new QListWidget(&window);
    CCDAssistantDesignConroller page{popUp, table, &window};
};

} // namespace

// The tests share one temporary folder and the standard defaults. Each builds a fresh Page, loads
// it with reloadData() and compares the pop-up's rows with pathCategory() and the table's rows
// with pathDesign(). What outlives a Page is in the defaults, which is how a second Page can find
// the last category.
class TestAssistantDesignPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Asked anew at each call, because useRoots() may move the template root in the middle of a
    // test.
    QString root() const { return CAEnvironment::templatePath(); }

    void useRoots(const QString& bundle) { useContentRoots(m_dir, bundle); }

private slots:
    void initTestCase()
    {
        useRoots(QStringLiteral("bundle"));
        // Each name covers a case: "b/zeta" lies one folder deeper and is still listed under
        // Music, while ".dot" is a hidden file that must be missing from every expected list.
        for (const char* name : {"Music/Album.slvdoc", "Music/b/zeta.slvdoc", "Music/.dot.slvdoc",
                                 "General/basic.slvdoc", "Blank/empty.slvdoc"})
            QVERIFY(writeTemplate(root() + u'/' + QLatin1String(name)));
        // Lies outside the template root, so it stays out of the lists until customFolder() picks
        // its grandparent folder "custom".
        QVERIFY(writeTemplate(m_dir.filePath("custom/Photos/mine.slvdoc")));
    }

    // Runs before every test and every data row. It undoes a root switched by an earlier test and
    // forgets the last category; otherwise a page would open in that category instead of "All".
    // The recent custom folder is left as it is, and customFolder() allows for that.
    void init()
    {
        useRoots(QStringLiteral("bundle"));
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastTemplateCategory"));
    }

    void popUpWithCategories()
    {
        Page p;
        p.page.reloadData(true, true);
        QCOMPARE(popUpTitles(*p.popUp), QStringList({"All", "", "Music", "General", "Blank", "",
                                                     "My Templates", "Custom Folder..."}));
        const QStringList paths = p.page.pathCategory();
        // One path per pop-up row: "-" stands for a separator, and "All" and "Custom Folder..."
        // have an empty path because neither is a folder yet.
        QCOMPARE(paths.size(), 8);
        QCOMPARE(paths.at(0), QString());
        QCOMPARE(paths.at(1), QStringLiteral("-"));
        QCOMPARE(paths.at(2), root() + "/Music");
        QCOMPARE(paths.at(5), QStringLiteral("-"));
        QCOMPARE(QFileInfo(paths.at(6)).fileName(), QStringLiteral("My Templates"));
        QCOMPARE(paths.at(7), QString());
        // "All": a header per folder, the first template chosen.
        QCOMPARE(p.page.pathDesign(),
                 QStringList({"Music", root() + "/Music/Album.slvdoc", root() + "/Music/b/zeta.slvdoc",
                              "General", root() + "/General/basic.slvdoc", "Blank",
                              root() + "/Blank/empty.slvdoc", "My Templates"}));
        // Row 0 is the "Music" header, so the first row that can be chosen is row 1, Album.
        QCOMPARE(p.page.documentPath(), root() + "/Music/Album.slvdoc");
        QVERIFY(p.page.showNextButton());
        QCOMPARE(p.page.getTemplateCategory(), 0);
        QCOMPARE(sw::Defaults::standard().stringForKey("FTLastTemplateCategory"), QStringLiteral("All"));
        // A header cannot be chosen.
        QVERIFY(!(p.table->item(0)->flags() & Qt::ItemIsSelectable));
    }

    void headerRowsDrawARule()
    {
        Page p;
        p.window.resize(340, 240);
        p.table->setGeometry(10, 10, 300, 200);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        p.page.reloadData(true, true);
        // The viewport is grabbed rather than the whole list, because visualItemRect() answers in
        // viewport coordinates.
        const QImage shot = p.table->viewport()->grab().toImage();
        // The darkest grey near the row's right end.
        const auto darkest = [&](int row) {
            const QRect rect = p.table->visualItemRect(p.table->item(row));
            int grey = 255;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                grey = std::min(grey, qGray(shot.pixel(rect.right() - 10, y)));
            return grey;
        };
        QCOMPARE(p.table->item(0)->text(), QStringLiteral("Music"));
        QVERIFY(darkest(0) < 230); // the header's rule
        // Rows run Music, Album, zeta, so row 2 is a template; its title drops the folder and the
        // extension.
        QCOMPARE(p.table->item(2)->text(), QStringLiteral("zeta"));
        QVERIFY(darkest(2) > 240); // a template's row is text alone
    }

    // A category folder keeps its name; the pop-up and the header rows show its words.
    void categoryTitlesAreWords()
    {
        useRoots(QStringLiteral("files"));
        // Must follow useRoots(), so that the file lands under the new root, and precede
        // reloadData(), which reads the folders.
        QVERIFY(writeTemplate(root() + QStringLiteral("/Files&Data/list.slvdoc")));
        Page p;
        p.page.reloadData(true, true);
        QCOMPARE(popUpTitles(*p.popUp),
                 QStringList({"All", "", "Files & Data", "", "My Templates", "Custom Folder..."}));
        // The path keeps "Files&Data" as it is on disk; with the spaced title in it the folder
        // would not be found.
        QCOMPARE(p.page.pathCategory().at(2), root() + "/Files&Data");
        QCOMPARE(p.page.pathDesign().first(), QStringLiteral("Files & Data"));
        QCOMPARE(p.page.getTemplateCategory(), 2);
    }

    void popUpWithoutCategories()
    {
        useRoots(QStringLiteral("empty"));
        Page p;
        p.page.reloadData(true, true);
        // With no category folders one of the two separators goes as well, leaving four rows
        // instead of the usual eight.
        QCOMPARE(popUpTitles(*p.popUp), QStringList({"All", "", "My Templates", "Custom Folder..."}));
        QCOMPARE(p.page.pathCategory().size(), 4);
        QVERIFY(!p.page.isDesignSelect());
        QVERIFY(!p.page.showNextButton());
        QCOMPARE(p.page.getTemplateCategory(), 0);
    }

    void categoriesAndRememberedRows()
    {
        Page p;
        p.page.reloadData(true, true);
        p.page.setCategoryName(QStringLiteral("Music"));
        QCOMPARE(p.page.pathDesign(),
                 QStringList({root() + "/Music/Album.slvdoc", root() + "/Music/b/zeta.slvdoc"}));
        // A single category has no header row, so row 1 is zeta here, while under "All" row 1 is
        // Album.
        p.table->setCurrentRow(1);
        QCOMPARE(p.page.documentPath(), root() + "/Music/b/zeta.slvdoc");
        // The row is kept in a map under the category's name, so each category can have its own.
        QCOMPARE(sw::Defaults::standard().objectForKey("FTRecentAssistantDesignIndex").toMap().value("Music"),
                 QVariant(1));
        QCOMPARE(sw::Defaults::standard().stringForKey("FTLastTemplateCategory"), QStringLiteral("Music"));
        p.page.setCategoryName(QStringLiteral("Blank"));
        QVERIFY(p.page.isBlankTemplate());
        QVERIFY(!p.page.showNextButton());
        p.page.setCategoryName(QStringLiteral("Music"));
        QCOMPARE(p.page.documentPath(), root() + "/Music/b/zeta.slvdoc"); // remembered

        // A new showing starts in the category last taken.
        Page again;
        again.page.reloadData(true, true);
        QCOMPARE(again.popUp->currentText(), QStringLiteral("Music"));
    }

    void customFolder_data()
    {
        QTest::addColumn<bool>("chosen");
        // The order counts: the "chosen" row stores the recent folder, and the "cancelled" row
        // then expects its panel to open there.
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void customFolder()
    {
        QFETCH(bool, chosen);
        Page p;
        p.page.reloadData(true, true);
        p.page.setCategoryName(QStringLiteral("General"));
        // Read before the panel runs, since a choice overwrites it.
        const QString recent = sw::Defaults::standard().stringForKey("RecentAssistantCustomFolder");
        DialogScript script;
        const QString custom = m_dir.filePath("custom");
        // The answer has to be queued first, because the panel opens inside setCategoryName().
        script.answerPanel(QStringLiteral("AssistantCustomFolder"),
                           chosen ? sw::DialogRunner::OKButton : sw::DialogRunner::CancelButton,
                           chosen ? QStringList{custom} : QStringList{});
        p.page.setCategoryName(QStringLiteral("Custom Folder..."));
        QVERIFY(script.finished());
        // The panel opens where the last choice was made, else at home.
        QCOMPARE(script.panels().front().directory, recent.isEmpty() ? QDir::homePath() : recent);
        if (!chosen) {
            // After a cancel the pop-up returns to General, not to the "Custom Folder..." row that
            // was asked for.
            QCOMPARE(p.popUp->currentText(), QStringLiteral("General"));
            QCOMPARE(p.page.documentPath(), root() + "/General/basic.slvdoc");
            return;
        }
        // The last row's path, empty until now, becomes the chosen folder.
        QCOMPARE(p.page.pathCategory().last(), custom);
        QCOMPARE(p.page.pathDesign(), QStringList({custom + "/Photos/mine.slvdoc"}));
        // Judged below the custom folder: its "Photos" asks for the photo library.
        QVERIFY(p.page.showNextButton());
        QCOMPARE(p.page.getTemplateCategory(), 1);
        // What is stored is the parent of the chosen folder, so the next panel opens with "custom"
        // in view.
        QCOMPARE(sw::Defaults::standard().stringForKey("RecentAssistantCustomFolder"), m_dir.path());
    }
};

SW_TEST(TestAssistantDesignPage)
#include "tst_assistantdesignpage.moc"
