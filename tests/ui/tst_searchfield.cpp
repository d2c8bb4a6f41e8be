// The search field as the user meets it: the mode menu at its left end (up to
// x 24 inclusive), the stop button at its right end while a search runs, the
// mode's action on Return, and the progress painted over the field.
#include "MouseEvents.h"
#include "TestSupport.h"
#include "catalogues/ui/CCSearchField.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

using sw::CCSearchField;

namespace {

class Receiver : public QObject
{
    Q_OBJECT
public:
    QStringList sent;
    Q_INVOKABLE void searchText(QObject*) { sent.append("searchText:"); }
    Q_INVOKABLE void searchInternet(QObject*) { sent.append("searchInternet:"); }
    Q_INVOKABLE void stopSearch(QObject*) { sent.append("stopSearch:"); }
};

} // namespace

class TestSearchField : public QObject
{
    Q_OBJECT

private slots:
    void pressOpensTheModeMenuUpTo24_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("opens");
        QTest::newRow("at 24") << 24.0 << true;
        QTest::newRow("at 24.5") << 24.5 << false;
        QTest::newRow("at 3") << 3.0 << true;
    }
    void pressOpensTheModeMenuUpTo24()
    {
        QFETCH(double, x);
        QFETCH(bool, opens);
        CCSearchField field;
        field.resize(200, 21);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        sw::test::sendMouse(&field, QEvent::MouseButtonPress, {x, 10.0});
        sw::test::sendMouse(&field, QEvent::MouseButtonRelease, {x, 10.0});
        QMenu* menu = field.searchCell()->menu();
        QCOMPARE(menu->isVisible(), opens);
        menu->hide();
    }

    void modesSendTheirActions()
    {
        CCSearchField field;
        Receiver receiver;
        field.setTarget(&receiver);
        QCOMPARE(field.emptyString(), QStringLiteral("Collection"));
        field.setText("car");
        QTest::keyClick(&field, Qt::Key_Return);
        field.searchCell()->internetItem()->trigger();
        QCOMPARE(field.emptyString(), QStringLiteral("Internet"));
        QVERIFY(field.searchCell()->internetItem()->isChecked());
        QVERIFY(!field.searchCell()->collectionItem()->isChecked());
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(receiver.sent, QStringList({"searchText:", "searchInternet:"}));
    }

    void stopButton_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("releaseX");
        QTest::addColumn<bool>("stops");
        QTest::newRow("released over it while searching") << 40.0 << 195.0 << true;
        QTest::newRow("released outside it") << 40.0 << 150.0 << false;
        QTest::newRow("no search runs") << 0.0 << 195.0 << false;
    }
    void stopButton()
    {
        QFETCH(double, progress);
        QFETCH(double, releaseX);
        QFETCH(bool, stops);
        CCSearchField field;
        Receiver receiver;
        field.setStopTarget(&receiver);
        field.setStopAction("stopSearch:");
        field.resize(200, 21);
        field.setDoubleValue(progress);
        sw::test::sendMouse(&field, QEvent::MouseButtonPress, {190.0, 10.0});
        QVERIFY(field.searchCell()->clearButtonPressed());
        // Out of the button and back toggles its pressed look.
        sw::test::sendMouse(&field, QEvent::MouseMove, {150.0, 10.0});
        QVERIFY(!field.searchCell()->clearButtonPressed());
        sw::test::sendMouse(&field, QEvent::MouseMove, {190.0, 10.0});
        QVERIFY(field.searchCell()->clearButtonPressed());
        sw::test::sendMouse(&field, QEvent::MouseMove, {releaseX, 10.0});
        sw::test::sendMouse(&field, QEvent::MouseButtonRelease, {releaseX, 10.0});
        QVERIFY(!field.searchCell()->clearButtonPressed());
        QCOMPARE(receiver.sent, stops ? QStringList{"stopSearch:"} : QStringList{});
        QCOMPARE(field.doubleValue(), stops ? 0.0 : progress);
    }

    void textAreaLeavesRoomForTheStopButton()
    {
        sw::CCSearchFieldCell cell;
        QCOMPARE(cell.textRectForFrame({0, 0, 200, 21}), QRectF(24, 3, 169, 21));
        cell.setDoubleValue(30);
        QCOMPARE(cell.textRectForFrame({0, 0, 200, 21}), QRectF(24, 3, 157, 21));
    }

    void progressIsPainted_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("value");
        QTest::addColumn<QList<int>>("colouredAt"); // x positions that show the coloured images
        QTest::addColumn<QList<int>>("plainAt");
        QTest::newRow("none") << 0.0 << 100.0 << 0.0 << QList<int>{} << QList<int>{12, 100, 190};
        QTest::newRow("half") << 0.0 << 100.0 << 50.0 << QList<int>{12, 60, 95} << QList<int>{110, 150};
        QTest::newRow("past the end: clamped")
            << 0.0 << 100.0 << 250.0 << QList<int>{12, 100, 180} << QList<int>{};
        QTest::newRow("equal ends draw none") << 50.0 << 50.0 << 60.0 << QList<int>{} << QList<int>{12, 100};
    }
    void progressIsPainted()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, value);
        QFETCH(QList<int>, colouredAt);
        QFETCH(QList<int>, plainAt);
        CCSearchField field;
        field.resize(200, 21);
        field.setMinValue(minimum);
        field.setMaxValue(maximum);
        field.setDoubleValue(value);
        const QImage shot = field.grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const auto isColoured = [&](int x) {
            const QColor colour = shot.pixelColor(QPoint(x, 4) * ratio);
            return colour.blue() > colour.red() + 40;
        };
        for (int x : colouredAt)
            QVERIFY2(isColoured(x), qPrintable(QString::number(x)));
        for (int x : plainAt)
            QVERIFY2(!isColoured(x), qPrintable(QString::number(x)));
    }
};

SW_TEST(TestSearchField)
#include "tst_searchfield.moc"
