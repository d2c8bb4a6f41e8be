// The internet search sheet: its buttons end it with 1 (Search) or 0
// (Cancel), and the query typed is handed on.
#include "DialogScript.h"
#include "TestSupport.h"
#include "catalogues/ui/CCDSearchInternetPanelController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestSearchInternetPanel : public QObject
{
    Q_OBJECT

private slots:
    void buttonsEndTheSheet_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("search") << "searchButton" << 1;
        QTest::newRow("cancel") << "cancelButton" << 0;
    }
    void buttonsEndTheSheet()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QWidget window;
        sw::CCDSearchInternetPanelController panel;
        DialogScript script;
        script.drive("SearchInternetPanel", [&button](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("queryField")->setText("red car");
            dialog->show();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            return dialog->result();
        });
        int ended = -1;
        panel.beginSheet(&window, [&ended](int result) { ended = result; });
        QCOMPARE(ended, code);
        QVERIFY(!panel.isVisible());
        QCOMPARE(panel.searchString(), QStringLiteral("red car"));
    }
};

SW_TEST(TestSearchInternetPanel)
#include "tst_searchinternetpanel.moc"
