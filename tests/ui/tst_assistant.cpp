// The new-document assistant: its answers, buttons and recents list.
#include "ContentRoots.h"
#include "DialogScript.h"
#include "TestSupport.h"
#include "app/CCDAssistantController.h"
#include "app/CCDAssistantDesignConroller.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "views/InterfaceImages.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Works the assistant's dialog from a callback handed to DialogScript before showDialog is called,
// then compares the answer showDialog gives. The callback shows the dialog, picks a template
// category where the test needs one, and presses, reads or measures the controls before the dialog
// is ended. The templates come from initTestCase, which writes one document into each category's
// folder, so that a chosen category has something to select. Recents are supplied by each test
// through setRecentsSource, before the dialog runs.
QPushButton* button(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Whether the step picture shows the named interface image.
bool showsStep(QDialog* dialog, const QString& image)
{
    const QPixmap shown = dialog->findChild<QLabel*>(QStringLiteral("assistantStepImageView"))->pixmap();
    // Rendered at the shown picture's pixel ratio, as the two images would differ in size on a
    // scaled display. They are compared as images because QPixmap has no equality operator.
    const QPixmap expected = sw::InterfaceImages::icon(image).pixmap(
        sw::InterfaceImages::size(image).toSize(), shown.devicePixelRatio());
    // Two null images compare equal, so without the first check an empty label would match an
    // image name that yields no picture.
    return !shown.isNull() && shown.toImage() == expected.toImage();
}

} // namespace

class TestAssistant : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Written once by initTestCase, offered as the only recent document, and expected back from
    // selectedDocumentPath.
    QString m_recent;

    // Calls windowDidUpdate by hand after the change, so that the buttons can be read at once
    // without waiting for the event loop.
    void chooseCategory(CCDAssistantController& assistant, const QString& title)
    {
        assistant.designController()->setCategoryName(title);
        assistant.windowDidUpdate(assistant.window());
    }

private slots:
    void initTestCase()
    {
        // Set up before CAEnvironment is asked for its paths, since the documents below are
        // written where those paths point.
        useContentRoots(m_dir);
        const QString root = CAEnvironment::templatePath();
        // These are folder names, not titles: the category shown as "Files & Data" lives in
        // "Files&Data", without spaces.
        for (const char* folder : {"General", "Music", "Photos", "Files&Data", "DVD", "Blank"}) {
            QVERIFY(QDir().mkpath(root + u'/' + QLatin1String(folder)));
            CCDDocument document;
            QVERIFY(document.writeToPath(root + u'/' + QLatin1String(folder) + "/one.slvdoc"));
        }
        // This category's folder lies under the user's content library, not under the template
        // path like the others.
        const QString mine =
            QDir(CAEnvironment::userContentLibraryPath()).filePath(QStringLiteral("My Templates"));
        QVERIFY(QDir().mkpath(mine));
        QVERIFY(CCDDocument().writeToPath(mine + "/mine.slvdoc"));
        m_recent = m_dir.filePath(QStringLiteral("Recent Disc.slvdoc"));
        QVERIFY(CCDDocument().writeToPath(m_recent));
    }

    // Runs before every data row, so that a category stored by an earlier row can't decide what
    // the next one starts with.
    void init() { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastTemplateCategory")); }

    void resultCodes_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("press"); // a button, "recent", "file" or "close"
        QTest::addColumn<int>("result");
        QTest::newRow("open") << "General"
                              << "openButton" << 1;
        QTest::newRow("new blank") << "General"
                                   << "newBlankButton" << 2;
        QTest::newRow("cancel") << "General"
                                << "cancelButton" << -1;
        // General has no import page, so its next button already finishes.
        QTest::newRow("finish without import") << "General"
                                               << "nextButton" << 0;
        // Music has an import page: on the first page next leads there, and the previous button is
        // the one that finishes.
        QTest::newRow("finish on the design page") << "Music"
                                                   << "prevButton" << 0;
        QTest::newRow("recent document") << "General"
                                         << "recent" << 3;
        QTest::newRow("file item") << "General"
                                   << "file" << 1;
        QTest::newRow("close") << "General"
                               << "close" << -1;
    }

    void resultCodes()
    {
        QFETCH(QString, category);
        QFETCH(QString, press);
        QFETCH(int, result);
        CCDAssistantController assistant;
        assistant.setRecentsSource([this] { return QStringList{m_recent}; });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            // Needed before any isVisible check, as a child of a hidden window never counts as
            // visible.
            dialog->show();
            chooseCategory(assistant, category);
            auto* recents = dialog->findChild<QComboBox*>(QStringLiteral("recentsPopUpButton"));
            if (press == QStringLiteral("recent")) {
                // Named without the extension, with the file's icon.
                [&] {
                    // Entry 0 is the "Open Recent" title, so the first document is at 1.
                    QCOMPARE(recents->itemText(1), QStringLiteral("Recent Disc"));
                    QVERIFY(!recents->itemIcon(1).isNull());
                }();
                recents->setCurrentIndex(1);
                // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is
                // emitted here.
                emit recents->activated(1);
            } else if (press == QStringLiteral("file")) {
                // "File..." is the last entry whatever the number of recents: with one document,
                // the title and a separator, that is index 3.
                recents->setCurrentIndex(recents->count() - 1);
                emit recents->activated(recents->count() - 1);
            } else if (press == QStringLiteral("close")) {
                dialog->close();
            } else {
                QPushButton* pressed = button(dialog, press.toLatin1().constData());
                // click() does nothing on a disabled button but still works on a hidden one, which
                // no user could press. No row expects -99, nor the -98 below for a dialog left
                // open by the press.
                if (!pressed->isVisible() || !pressed->isEnabled())
                    return -99;
                pressed->click();
            }
            return dialog->isVisible() ? -98 : dialog->result();
        });
        QVERIFY(!assistant.isRunning());
        QCOMPARE(assistant.showDialog(), result);
        QVERIFY(!assistant.isRunning());
        if (result == 3)
            QCOMPARE(assistant.selectedDocumentPath(), m_recent);
        // Both finishing rows, with and without an import page, have to yield a list of exactly
        // one document, which the caller owns.
        if (result == 0) {
            const std::unique_ptr<CFTCDDocumentController> list = assistant.ftDocumentController();
            QVERIFY(list);
            QCOMPARE(list->count(), 1);
        }
    }

    void buttonStates_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("prevShown");
        QTest::addColumn<QString>("nextTitle");
        QTest::newRow("import") << "Music" << true << "Next";
        QTest::newRow("no import") << "General" << false << "Finish";
    }

    void buttonStates()
    {
        QFETCH(QString, category);
        QFETCH(bool, prevShown);
        QFETCH(QString, nextTitle);
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            chooseCategory(assistant, category);
            QPushButton* next = button(dialog, "nextButton");
            QPushButton* prev = button(dialog, "prevButton");
            // The QtTest macros leave with a plain return, which a callback returning a value
            // can't contain, so the checks sit in a void lambda of their own.
            [&] {
                QVERIFY(next->isEnabled());
                QVERIFY(showsStep(dialog, QStringLiteral("wizard_1")));
                QCOMPARE(next->text(), nextTitle);
                QCOMPARE(prev->isVisible(), prevShown);
                if (prevShown) {
                    QCOMPARE(prev->text(), QStringLiteral("Finish"));
                    // Finish changes places: on the first page it is the previous button's title,
                    // on the import page the next button's, and going back restores the first
                    // arrangement.
                    next->click(); // to the import page
                    QVERIFY(assistant.isImportPage());
                    QVERIFY(showsStep(dialog, QStringLiteral("wizard_2")));
                    QCOMPARE(next->text(), QStringLiteral("Finish"));
                    QCOMPARE(prev->text(), QStringLiteral("Prev"));
                    prev->click(); // back
                    QVERIFY(!assistant.isImportPage());
                    QVERIFY(showsStep(dialog, QStringLiteral("wizard_1")));
                    QCOMPARE(next->text(), QStringLiteral("Next"));
                }
                // Recents: the title, a separator and "File..." only.
                auto* recents = dialog->findChild<QComboBox*>(QStringLiteral("recentsPopUpButton"));
                QCOMPARE(recents->count(), 3);
                QCOMPARE(recents->itemText(0), QStringLiteral("Open Recent"));
                QCOMPARE(recents->itemText(2), QStringLiteral("File..."));
                // Nothing chosen: both page buttons off.
                dialog->findChild<QListWidget*>(QStringLiteral("designTable"))->clearSelection();
                // The test clears the list itself, so the buttons are brought up to date by hand.
                // Even General's hidden previous button has to be disabled.
                assistant.windowDidUpdate(dialog);
                QVERIFY(!next->isEnabled());
                QVERIFY(!prev->isEnabled());
            }();
            // Outside the inner lambda, so the dialog is ended with -1 even when a check above has
            // failed.
            button(dialog, "cancelButton")->click();
            return dialog->result();
        });
        QCOMPARE(assistant.showDialog(), -1);
    }

    // The buttons keep their places whatever the template (the Music one's): one without an import page
    // finishes from the next button, its previous button hidden and its place left empty, so that a
    // click where Finish was meets no button; with no template chosen both are off, in their places.
    void buttonPlaces_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("folder"); // of the template chosen
        QTest::addColumn<bool>("import");
        // The folder has a slash on both sides, so the search in the template path matches a whole
        // folder name and not part of a longer one.
        QTest::newRow("Music") << "Music"
                               << "/Music/" << true;
        QTest::newRow("Photos") << "Photos"
                                << "/Photos/" << true;
        QTest::newRow("Files & Data") << "Files & Data"
                                      << "/Files&Data/" << true;
        QTest::newRow("DVD") << "DVD"
                             << "/DVD/" << false;
        QTest::newRow("General") << "General"
                                 << "/General/" << false;
        QTest::newRow("Blank") << "Blank"
                               << "/Blank/" << false;
        QTest::newRow("My Templates") << "My Templates"
                                      << "/My Templates/" << false;
        // An empty category makes the test clear the selection instead of choosing a title.
        QTest::newRow("none chosen") << QString() << QString() << false;
    }

    void buttonPlaces()
    {
        QFETCH(QString, category);
        QFETCH(QString, folder);
        QFETCH(bool, import);
        // The order matters: index 5, the previous button, is used below to find where Finish was.
        const char* const names[] = {"helpButton",   "recentsPopUpButton", "openButton", "newBlankButton",
                                     "cancelButton", "prevButton",         "nextButton"};
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            const auto places = [&] {
                // As laid out once the window has taken the change.
                dialog->layout()->activate();
                QList<QRect> found;
                for (const char* name : names) {
                    const auto* widget = dialog->findChild<QWidget*>(QLatin1String(name));
                    // Mapped to the dialog's coordinates, so a shift of a container between the
                    // button and the dialog shows up as well.
                    found.append(QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size()));
                }
                return found;
            };
            chooseCategory(assistant, QStringLiteral("Music"));
            // The reference for the comparison: Music shows all the buttons, the previous one
            // included.
            const QList<QRect> withImport = places();
            if (category.isEmpty()) {
                dialog->findChild<QListWidget*>(QStringLiteral("designTable"))->clearSelection();
                assistant.windowDidUpdate(dialog);
            } else {
                chooseCategory(assistant, category);
            }
            QPushButton* next = button(dialog, "nextButton");
            QPushButton* prev = button(dialog, "prevButton");
            [&] {
                // Covers the hidden previous button too: its rectangle has to stay as it was, not
                // collapse or be taken by a neighbour.
                QCOMPARE(places(), withImport);
                QCOMPARE(next->isEnabled(), !category.isEmpty());
                if (category.isEmpty()) {
                    QVERIFY(!prev->isEnabled());
                    // Leaves only the inner lambda, so the dialog is still cancelled below. With
                    // no template there is no path or title to compare.
                    return;
                }
                QVERIFY(assistant.templatePath().contains(folder));
                QCOMPARE(prev->isVisible(), import);
                QCOMPARE(next->text(), import ? QStringLiteral("Next") : QStringLiteral("Finish"));
                // childAt passes over hidden widgets. For Music it finds the previous button at
                // this point; for General it has to find something else or nothing.
                const QWidget* underFinish = dialog->childAt(withImport[5].center());
                QCOMPARE(underFinish == prev, import);
                // The cancel button sits in the same row of names, and sliding into the gap would
                // turn a second click on Finish into a cancel.
                QVERIFY(underFinish != button(dialog, "cancelButton"));
            }();
            button(dialog, "cancelButton")->click();
            return dialog->result();
        });
        QCOMPARE(assistant.showDialog(), -1);
    }

    void previewFrame()
    {
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            [&] {
                // Waits until the window is on screen, so that the frame has its final size before
                // it is grabbed and measured.
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                auto* frame = dialog->findChild<QWidget*>(QStringLiteral("previewFrame"));
                auto* strip = dialog->findChild<QWidget*>(QStringLiteral("designElementMatrix"));
                QVERIFY(frame && strip);
                const QImage shot = frame->grab().toImage();
                const int middle = frame->width() / 2;
                // Dark along the top, light on the other edges and above the strip.
                QVERIFY(qGray(shot.pixel(middle, 0)) < 100);
                // The points are the middles of the left, bottom and right edges and the pixel
                // just above the strip. A grey of 161 to 179 passes. The strip's geometry is
                // relative to its parent, so the last point holds while the strip lies directly in
                // the frame.
                for (const QPoint& light :
                     {QPoint(0, frame->height() / 2), QPoint(middle, frame->height() - 1),
                      QPoint(frame->width() - 1, frame->height() / 2),
                      QPoint(middle, strip->geometry().top() - 1)})
                    QVERIFY2(std::abs(qGray(shot.pixel(light)) - 170) < 10,
                             qPrintable(QStringLiteral("%1,%2").arg(light.x()).arg(light.y())));
            }();
            button(dialog, "cancelButton")->click();
            return dialog->result();
        });
        QCOMPARE(assistant.showDialog(), -1);
    }

    void scriptedStopEndsTheAssistantsOwnRun()
    {
        CCDAssistantController assistant;
        assistant.setRecentsSource([] { return QStringList(); });
        DialogScript script;
        script.drive(QStringLiteral("Assistant"), [&](QDialog* dialog) {
            dialog->show();
            // Lives on the stack though it has a parent: it is destroyed when the callback
            // returns, before the dialog, and so is never deleted twice.
            QDialog inner(dialog);
            inner.show(); // an inner panel stays as it is
            // Has to end the assistant's dialog with result 0 although a newer dialog is open on
            // top of it.
            assistant.stopModal(0);
            [&] { QVERIFY(inner.isVisible()); }();
            // -98 would mean the stop left the assistant open; otherwise the 0 passed to stopModal
            // is expected back from showDialogWithDesignElement.
            return dialog->isVisible() ? -98 : dialog->result();
        });
        QCOMPARE(assistant.showDialogWithDesignElement(QStringLiteral("11"), QStringLiteral("Music")), 0);
        QCOMPARE(assistant.designController()->getTemplateCategory(), 0);
        // After a result of 0 the assistant can still build the document once its dialog has gone,
        // and the caller owns it.
        const std::unique_ptr<CCDDocument> document = assistant.createWizardDocument();
        QVERIFY(document);
    }
};

SW_TEST(TestAssistant)
#include "tst_assistant.moc"
