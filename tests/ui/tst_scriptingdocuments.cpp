// The scripted document suite and the scripted assistant on an application
// controller with real document windows and a stand-in assistant.
#include "DialogScript.h"
#include "DocumentAppTesting.h"
#include "TestSupport.h"
#include "app/CCDMainWindowController.h"
#include "app/NewDocumentAssistant.h"
#include "app/ScriptingAdaptor.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

class StandInAssistant : public NewDocumentAssistant
{
public:
    int showDialog() override { return showDialogWithDesignElement(QString(), QString()); }
    int showDialogWithDesignElement(const QString& id, const QString& category) override
    {
        shown << QStringList{id.isNull() ? QStringLiteral("<none>") : id, category};
        return result;
    }
    bool isRunning() const override { return running; }
    void stopModal(int code) override
    {
        stopped << code;
        running = false;
    }
    std::unique_ptr<CFTCDDocumentController> ftDocumentController() override
    {
        if (!withList)
            return nullptr;
        auto list = std::make_unique<CFTCDDocumentController>();
        for (int i = 0; i < 2; ++i) {
            auto* element = new CFTCDDocument;
            element->setDocumentType(kDocumentDiscLabel);
            list->AddDocument(element);
        }
        list->m_currentIndex = 0;
        return list;
    }
    QVariant mediaController() override { return {}; }
    QString selectedDocumentPath() const override { return recent; }

    int result = Cancel;
    bool withList = true;
    bool running = false;
    QString recent;
    QList<QStringList> shown;
    QList<int> stopped;
};

QVariantMap entryNamed(const QVariantList& documents, const QString& name)
{
    for (const QVariant& entry : documents)
        if (entry.toMap().value(QStringLiteral("name")) == name)
            return entry.toMap();
    return {};
}

} // namespace

class TestScriptingDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    apptest::WindowTestEnvironment m_env;
    QObject m_application;
    ScriptingAdaptor* m_suite = nullptr;

    void settle() { QCoreApplication::processEvents(); }

private slots:
    // One adaptor for the run: the bus library finishes setting it up from the event loop.
    void initTestCase() { m_suite = new ScriptingAdaptor(&m_application); }

    void init()
    {
        m_env.start({});
        ScriptingAdaptor::setDocumentController(m_env.controller);
    }

    void cleanup()
    {
        ScriptingAdaptor::setDocumentController(nullptr);
        m_env.stop();
    }

    void documentsAndSave()
    {
        QVERIFY(m_env.openWindow());
        QCOMPARE(m_suite->documents().size(), 1);
        const QVariantMap untitled = m_suite->documents().front().toMap();
        QCOMPARE(untitled.value("path").toString(), QString());
        QCOMPARE(untitled.value("edited"), QVariant(false));
        // An untitled document has no file of its own; an unknown one is not saved.
        QVERIFY(!m_suite->save(QString(), QString(), QDBusMessage()));
        QVERIFY(!m_suite->save(QStringLiteral("Nothing"), m_dir.filePath("x.slvdoc"), QDBusMessage()));
        // A relative path would land in this process's folder, wherever that is.
        QVERIFY(!m_suite->save(untitled.value("name").toString(), QStringLiteral("Relative.slvdoc"),
                               QDBusMessage()));
        QVERIFY(!QFileInfo::exists(QStringLiteral("Relative.slvdoc")));
        const QString path = m_dir.filePath(QStringLiteral("Scripted.slvdoc"));
        QVERIFY(m_suite->save(untitled.value("name").toString(), path, QDBusMessage()));
        const QVariantMap saved = entryNamed(m_suite->documents(), QStringLiteral("Scripted"));
        QCOMPARE(saved.value("path").toString(), path);
        QVERIFY(m_env.controller->recentDocumentPaths().contains(path));
        // Its own file, named by its path.
        QVERIFY(m_suite->save(path, QString(), QDBusMessage()));
    }

    // A script may name any absolute path: what is there and is no document
    // stays as it was, in either form of the document.
    void saveLeavesWhatIsNoDocument_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("flat");
        QTest::newRow("a folder of photos, as a package") << true << false;
        QTest::newRow("a folder of photos, as a flat file") << true << true;
        QTest::newRow("a file of settings, as a package") << false << false;
        QTest::newRow("a file of settings, as a flat file") << false << true;
    }
    void saveLeavesWhatIsNoDocument()
    {
        QFETCH(bool, folder);
        QFETCH(bool, flat);
        QVERIFY(m_env.openWindow());
        const QString name = m_suite->documents().front().toMap().value("name").toString();
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        const auto restore =
            qScopeGuard([] { sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile")); });
        QTemporaryDir dir;
        const QString path = dir.filePath(folder ? QStringLiteral("Photos") : QStringLiteral(".profile"));
        const QString file = folder ? path + QStringLiteral("/beach.jpg") : path;
        QDir().mkpath(folder ? path : dir.path());
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("kept");
        written.close();

        QVERIFY(!m_suite->save(name, path, QDBusMessage()));
        QCOMPARE(QFileInfo(path).isDir(), folder);
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        QCOMPARE(m_suite->documents().front().toMap().value("path").toString(), QString());
    }

    // Two open documents on one file would overwrite each other: the second save is refused.
    void noSaveOverAnotherOpenDocument()
    {
        QVERIFY(m_env.openWindow());
        QVERIFY(m_env.openWindow(2)); // another design: its file would differ
        const QVariantList open = m_suite->documents();
        const QString first = open.at(0).toMap().value("name").toString();
        const QString second = open.at(1).toMap().value("name").toString();
        const QString path = m_dir.filePath(QStringLiteral("Shared.slvdoc"));
        QVERIFY(m_suite->save(first, path, QDBusMessage()));
        const auto written = [&path] {
            QFile file(QFileInfo(path).isDir() ? QDir(path).filePath(QStringLiteral("doc.thread")) : path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = written();
        QVERIFY(!before.isEmpty());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("not saved to .*Shared\\.slvdoc.*uses that file"));
        QVERIFY(!m_suite->save(second, path, QDBusMessage()));
        QCOMPARE(written(), before);
        QVERIFY(entryNamed(m_suite->documents(), second).value("path").toString().isEmpty());
        // Its own file is no other document's.
        QVERIFY(m_suite->save(path, QString(), QDBusMessage()));
    }

    // A close or quit arriving while a dialog works on a document waits until
    // it has ended: the caller waiting in the run goes on with the document.
    // Dialogs over another document or over none hold nothing it frees.
    void closeAndQuitWaitForTheDialogsOfTheirDocument_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("ofAnother");
        QTest::addColumn<bool>("waits");
        QTest::newRow("close under Page Setup") << false << "PageSetup" << false << true;
        QTest::newRow("close under the export options") << false << "ExportOptions" << false << true;
        QTest::newRow("close under a sheet of its window") << false << "sheet" << false << true;
        QTest::newRow("close under another document's Page Setup") << false << "PageSetup" << true << false;
        QTest::newRow("quit under Page Setup") << true << "PageSetup" << false << true;
        QTest::newRow("quit under the export options") << true << "ExportOptions" << false << true;
        QTest::newRow("quit under a dialog of no document") << true << "free" << false << false;
    }
    void closeAndQuitWaitForTheDialogsOfTheirDocument()
    {
        QFETCH(bool, quit);
        QFETCH(QString, dialog);
        QFETCH(bool, ofAnother);
        QFETCH(bool, waits);
        CCDMainWindowController* window = m_env.openWindow();
        QVERIFY(window);
        CCDMainWindowController* other = ofAnother ? m_env.openWindow(2) : nullptr;
        QVERIFY(!ofAnother || other);
        QPointer<CCDDocument> document = window->document();
        const int open = int(m_suite->documents().size());
        int openDuring = -1;
        int quitsDuring = -1;
        const auto scriptAndWait = [&] {
            if (quit)
                m_suite->quit();
            else
                QVERIFY(m_suite->close(document->displayName()));
            QTest::qWait(100);
            openDuring = int(m_suite->documents().size());
            quitsDuring = m_env.controller->quits;
        };
        DialogScript script;
        if (dialog == QLatin1String("PageSetup")) {
            script.drive(QStringLiteral("PageSetup"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::OKButton);
            });
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("runPageLayout:"), other ? other : window,
                                                 nullptr));
        } else if (dialog == QLatin1String("ExportOptions")) {
            script.drive(QStringLiteral("Export"), [&](QDialog* panel) {
                panel->findChild<QPushButton*>(QStringLiteral("saveOptions"))->click();
                return int(sw::DialogRunner::CancelButton);
            });
            script.drive(QStringLiteral("ExportOptions"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            QVERIFY(sw::ActionRouter::sendAction(QStringLiteral("saveDocumentTo:"), document, nullptr));
        } else if (dialog == QLatin1String("sheet")) {
            script.drive(QStringLiteral("sheet"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            QDialog sheet;
            sw::DialogRunner::beginSheet(&sheet, window->window(), QStringLiteral("sheet"));
        } else {
            script.drive(QStringLiteral("free"), [&](QDialog*) {
                scriptAndWait();
                return int(sw::DialogRunner::CancelButton);
            });
            QDialog free;
            sw::DialogRunner::runModal(&free, QStringLiteral("free"));
        }
        QVERIFY(script.finished());
        QCOMPARE(openDuring, waits ? open : open - (quit ? open : 1));
        QCOMPARE(quitsDuring, quit && !waits ? 1 : 0);
        if (quit)
            QTRY_COMPARE(m_env.controller->quits, 1);
        else
            QTRY_VERIFY(!document);
        QCOMPARE(int(m_suite->documents().size()), quit ? 0 : open - 1);
    }

    void openAndClose_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("relative");
        QTest::newRow("a saved document") << true << false;
        QTest::newRow("no such file") << false << false;
        // Relative to this process's folder, which a script does not share.
        QTest::newRow("a saved document by a relative path") << false << true;
    }

    void openAndClose()
    {
        QFETCH(bool, exists);
        QFETCH(bool, relative);
        QString path = exists || relative ? apptest::savedDocument(m_dir.path(), QStringLiteral("Opened"))
                                          : m_dir.filePath(QStringLiteral("missing.slvdoc"));
        if (relative)
            path = QDir::current().relativeFilePath(path);
        QVERIFY(m_env.openWindow());
        QCOMPARE(m_suite->open({path}), exists);
        QCOMPARE(m_suite->documents().size(), 1); // opened after the answer
        settle();
        QCOMPARE(m_suite->documents().size(), exists ? 2 : 1);
        if (!exists)
            return;
        QVERIFY(!m_suite->close(QStringLiteral("Nothing")));
        QVERIFY(m_suite->close(path));
        settle();
        QCOMPARE(m_suite->documents().size(), 1);
    }

    void openNothingComesForward()
    {
        QVERIFY(m_suite->open({}));
        settle();
        QCOMPARE(m_suite->documents().size(), 1); // none open: an untitled one
        QVERIFY(m_suite->open({}));
        settle();
        QCOMPARE(m_suite->documents().size(), 1);
    }

    void quitAfterTheAnswer()
    {
        m_suite->quit();
        QCOMPARE(m_env.controller->quits, 0);
        settle();
        QCOMPARE(m_env.controller->quits, 1);
    }

    void scriptedAssistant_data()
    {
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("edited");
        const QVariantMap photos{{"catName", "Photos"}, {"designElementID", "11"}};
        QTest::newRow("finish: the template, edited") << photos << int(NewDocumentAssistant::Finish) << true
                                                      << QStringList{"11", "Photos"} << 1 << true;
        QTest::newRow("finish without a list: none") << photos << int(NewDocumentAssistant::Finish) << false
                                                     << QStringList{"11", "Photos"} << 0 << false;
        QTest::newRow("no category: the disc label preset")
            << QVariantMap() << int(NewDocumentAssistant::Blank) << true << QStringList{"", ""} << 1 << false;
        QTest::newRow("cancel: nothing") << photos << int(NewDocumentAssistant::Cancel) << true
                                         << QStringList{"11", "Photos"} << 0 << false;
    }

    void scriptedAssistant()
    {
        QFETCH(QVariantMap, parameters);
        QFETCH(int, result);
        QFETCH(bool, withList);
        QFETCH(QStringList, shown);
        QFETCH(int, documents);
        QFETCH(bool, edited);
        StandInAssistant assistant;
        assistant.result = result;
        assistant.withList = withList;
        // A finished design that yields nothing is told to the user who finished it.
        DialogScript script;
        if (result == NewDocumentAssistant::Finish && !withList)
            script.answer(QStringLiteral("templateWithoutDesign"), sw::DialogRunner::AlertFirstButtonReturn);
        m_env.controller->setAssistant(&assistant);
        m_env.controller->openAssistantWithParameters(parameters);
        QVERIFY(script.finished());
        QCOMPARE(assistant.shown, QList<QStringList>{shown});
        QCOMPARE(int(m_env.controller->documents().size()), documents);
        if (documents == 1) {
            CCDDocument* document = m_env.controller->documents().front().get();
            QCOMPARE(document->isDocumentEdited(), edited);
            QCOMPARE(document->designElementsCount(), result == NewDocumentAssistant::Finish ? 2u : 1u);
        }
        m_env.controller->setAssistant(nullptr);
    }

    void aRunningAssistantFinishesFirst()
    {
        StandInAssistant assistant;
        assistant.running = true;
        assistant.result = NewDocumentAssistant::Cancel;
        m_env.controller->setAssistant(&assistant);
        m_env.controller->openAssistantWithParameters({{"catName", "General"}, {"designElementID", "11"}});
        QCOMPARE(assistant.stopped, QList<int>{NewDocumentAssistant::Finish});
        QVERIFY(assistant.shown.isEmpty()); // not inside the stopped showing
        settle();
        QCOMPARE(assistant.shown, (QList<QStringList>{{"11", "General"}}));
        m_env.controller->setAssistant(nullptr);
    }

    void blankDocumentNeverShowsTheAssistant()
    {
        StandInAssistant assistant;
        m_env.controller->setAssistant(&assistant);
        QVERIFY(m_env.controller->openBlankDocument());
        QVERIFY(assistant.shown.isEmpty());
        QVERIFY(!m_env.controller->documents().front()->isDocumentEdited());
        m_env.controller->setAssistant(nullptr);
    }
};

SW_TEST(TestScriptingDocuments)
#include "tst_scriptingdocuments.moc"
