// Notification centre: matching by name and sender, removal, re-entrant delivery.
#include "TestSupport.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <memory>

namespace {
// Exercises a centre that passes posted notifications to registered handlers, filtered by name and
// sender. Handlers record what they hear in local variables, and the tests compare those records
// after `post` returns, so they depend on delivery happening within the call. Observers and
// senders are plain addresses, often of local integers; an observer that is a QObject is also
// expected to drop out when destroyed. The later tests change the registrations, or post again,
// from inside a handler.
const QString kSelection = QStringLiteral("Change Selection Notification");
const QString kPageCount = QStringLiteral("Page Count Changed");

// A sender seen through two different base-class pointers.
struct Interface
{
    virtual ~Interface() = default;
};
struct Other
{
    virtual ~Other() = default;
    // `Other` comes first and takes up space, so the `Interface` part of a `Canvas` starts at a
    // different address than the object itself.
    int padding = 0;
};
struct Canvas : Other, Interface
{
};
} // namespace

class TestNotificationCenter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and data row. The filtering test registers
    // handlers on the shared centre that refer to its local variables; left in place, they would
    // be called by the next row after those variables are gone.
    void init() { sw::NotificationCenter::resetDefaultCenter(); }

    // Senders are given as indices because the real addresses exist only while the test function
    // runs. 0 means any sender when observing and no sender when posting.
    void filtering_data()
    {
        QTest::addColumn<QString>("observedName");
        QTest::addColumn<int>("observedSender"); // 0 any, 1 a, 2 b
        QTest::addColumn<QString>("postedName");
        QTest::addColumn<int>("postedSender");
        QTest::addColumn<bool>("heard");
        QTest::newRow("name and sender") << kSelection << 1 << kSelection << 1 << true;
        QTest::newRow("other sender") << kSelection << 1 << kSelection << 2 << false;
        // Asking for a particular sender is not met by a posting without one.
        QTest::newRow("no sender posted") << kSelection << 1 << kSelection << 0 << false;
        QTest::newRow("any sender") << kSelection << 0 << kSelection << 2 << true;
        QTest::newRow("any sender, none posted") << kSelection << 0 << kSelection << 0 << true;
        QTest::newRow("other name") << kSelection << 0 << kPageCount << 1 << false;
        QTest::newRow("name is exact")
            << kSelection << 0 << QStringLiteral("change selection notification") << 0 << false;
        QTest::newRow("any name, its sender") << QString() << 1 << kPageCount << 1 << true;
        QTest::newRow("any name, other sender") << QString() << 1 << kPageCount << 2 << false;
        QTest::newRow("everything") << QString() << 0 << kPageCount << 0 << true;
    }
    void filtering()
    {
        QFETCH(QString, observedName);
        QFETCH(int, observedSender);
        QFETCH(QString, postedName);
        QFETCH(int, postedSender);
        QFETCH(bool, heard);
        int a = 0, b = 0;
        // Index 0 is the null pointer; the integers serve only as distinct addresses and their
        // values are never read.
        const int* senders[] = {nullptr, &a, &b};
        auto& center = sw::NotificationCenter::defaultCenter();
        int calls = 0;
        center.addObserver(this, observedName, senders[observedSender], [&](const sw::Notification& n) {
            // Counted before the comparisons, because a failing QCOMPARE leaves the handler at
            // once.
            ++calls;
            QCOMPARE(n.name, postedName);
            QCOMPARE(n.object, static_cast<const void*>(senders[postedSender]));
        });
        center.post(postedName, senders[postedSender]);
        QCOMPARE(calls, heard ? 1 : 0);
    }

    void senderMatchesThroughAnyBase()
    {
        Canvas canvas;
        const Interface* asInterface = &canvas;
        const Other* asOther = &canvas;
        // Checks the premise: if both base pointers held the same address, a plain comparison of
        // addresses would pass this test too.
        QVERIFY(static_cast<const void*>(asInterface) != static_cast<const void*>(asOther));
        sw::NotificationCenter center;
        int calls = 0;
        center.addObserver(this, kSelection, asInterface, [&](const sw::Notification&) { ++calls; });
        center.post(kSelection, asOther);
        // The pointer to the whole object must match as well, so the one registration is heard for
        // both postings.
        center.post(kSelection, &canvas);
        QCOMPARE(calls, 2);
    }

    void userInfoAndValueObjectArrive()
    {
        sw::NotificationCenter center;
        sw::Notification received;
        // The handler copies the notification, so it can be examined after `post` has returned.
        // The second posting overwrites the first.
        center.addObserver(this, QString(), nullptr, [&](const sw::Notification& n) { received = n; });
        center.post(QStringLiteral("end editing"), this, {{QStringLiteral("NSTextMovement"), 17}});
        QCOMPARE(received.userInfo.value(QStringLiteral("NSTextMovement")).toInt(), 17);
        center.post(sw::Notification{QStringLiteral("ImageHasLoadedFromInternet"),
                                     nullptr,
                                     QStringLiteral("http://example.org/a.png"),
                                     {}});
        QCOMPARE(received.objectValue.toString(), QStringLiteral("http://example.org/a.png"));
    }

    void deliveryInRegistrationOrder()
    {
        sw::NotificationCenter center;
        QList<int> order;
        for (int i = 0; i < 5; ++i)
            center.addObserver(this, kSelection, nullptr,
                               [&order, i](const sw::Notification&) { order << i; });
        center.post(kSelection);
        QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    }

    void removal()
    {
        sw::NotificationCenter center;
        // Owners need no particular type; these integers merely supply distinct addresses.
        int owner1 = 0, owner2 = 0, sender = 0;
        QList<QString> heard;
        auto record = [&heard](const QString& tag) {
            return [&heard, tag](const sw::Notification&) { heard << tag; };
        };
        const auto token = center.addObserver(&owner1, kSelection, nullptr, record("1/selection"));
        center.addObserver(&owner1, kPageCount, nullptr, record("1/pages"));
        center.addObserver(&owner1, kPageCount, &sender, record("1/pages/sender"));
        center.addObserver(&owner2, kSelection, nullptr, record("2/selection"));

        center.removeObserver(token);
        center.post(kSelection);
        QCOMPARE(heard, (QList<QString>{"2/selection"}));

        heard.clear();
        // Takes away the registration made for this very sender. The one for any sender stays and
        // still hears the posting below, although it has the same owner and name.
        center.removeObserver(&owner1, kPageCount, &sender);
        center.post(kPageCount, &sender);
        QCOMPARE(heard, (QList<QString>{"1/pages"}));

        heard.clear();
        // Without a name or sender, whatever is left of the owner's registrations goes.
        center.removeObserver(&owner1);
        center.post(kPageCount, &sender);
        center.post(kSelection);
        QCOMPARE(heard, (QList<QString>{"2/selection"}));
        // Four were registered; one went by token, one by name and sender and one by owner, which
        // leaves owner2's.
        QCOMPARE(center.observationCount(), 1);
    }

    void destroyedQObjectStopsObserving()
    {
        sw::NotificationCenter center;
        int calls = 0;
        auto owner = std::make_unique<QObject>();
        center.addObserver(owner.get(), kSelection, nullptr, [&](const sw::Notification&) { ++calls; });
        center.post(kSelection);
        // Nobody removes the registration by hand: destroying the owner has to do it, as the count
        // of 0 below confirms.
        owner.reset();
        center.post(kSelection);
        QCOMPARE(calls, 1);
        QCOMPARE(center.observationCount(), 0);
    }

    void qobjectOwnerObservingAgainIsStillDroppedWhenDestroyed()
    {
        sw::NotificationCenter center;
        int calls = 0;
        auto owner = std::make_unique<QObject>();
        auto count = [&](const sw::Notification&) { ++calls; };
        center.addObserver(owner.get(), kSelection, nullptr, count);
        // Leaves the owner with no registrations while it lives on, so whatever tracks its
        // destruction must still work, or be set up anew, when it registers again.
        center.removeObserver(owner.get());
        center.addObserver(owner.get(), kSelection, nullptr, count);
        center.addObserver(owner.get(), kPageCount, nullptr, count);
        QCOMPARE(center.observationCount(), 2);
        owner.reset();
        QCOMPARE(center.observationCount(), 0);
        center.post(kSelection);
        center.post(kPageCount);
        // Nothing was posted while the owner lived, so any call at all would come from a
        // registration that outlasted it.
        QCOMPARE(calls, 0);
    }

    void reentrancy_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<int>>("firstPosting");
        QTest::addColumn<QList<int>>("secondPosting");
        // Observers 0, 1, 2; observer 1 does the action during the first posting.
        QTest::newRow("removes itself") << 0 << QList<int>{0, 1, 2} << QList<int>{0, 2};
        // Observer 2 is removed before its turn and is skipped even in the posting already under
        // way.
        QTest::newRow("removes a later one") << 1 << QList<int>{0, 1} << QList<int>{0, 1};
        QTest::newRow("removes an earlier one") << 2 << QList<int>{0, 1, 2} << QList<int>{1, 2};
        // An observer added during a posting waits for the next one: 9 is missing from the first
        // list and ends the second.
        QTest::newRow("adds one") << 3 << QList<int>{0, 1, 2} << QList<int>{0, 1, 2, 9};
        // Observer 1 finishes its own call, but 2 is no longer reached.
        QTest::newRow("removes everyone") << 4 << QList<int>{0, 1} << QList<int>{};
    }
    void reentrancy()
    {
        QFETCH(int, action);
        QFETCH(QList<int>, firstPosting);
        QFETCH(QList<int>, secondPosting);
        sw::NotificationCenter center;
        QList<int> heard;
        // Captured by reference: when observer 1 is registered, token 2 does not exist yet, but it
        // is filled in by the time the handler runs.
        sw::NotificationCenter::Token tokens[3] = {};
        int owners[3] = {};
        // Limits the action to the first posting, so that the second shows its lasting effect
        // without repeating it.
        bool acted = false;
        for (int i = 0; i < 3; ++i) {
            tokens[i] = center.addObserver(&owners[i], kSelection, nullptr, [&, i](const sw::Notification&) {
                heard << i;
                if (i != 1 || acted)
                    return;
                acted = true;
                switch (action) {
                case 0:
                    center.removeObserver(tokens[1]);
                    break;
                case 1:
                    center.removeObserver(tokens[2]);
                    break;
                case 2:
                    // Removes by owner, where the two cases above use tokens, so both ways are
                    // tried during delivery.
                    center.removeObserver(&owners[0]);
                    break;
                case 3:
                    center.addObserver(this, kSelection, nullptr,
                                       [&](const sw::Notification&) { heard << 9; });
                    break;
                case 4:
                    for (auto& owner : owners)
                        center.removeObserver(&owner);
                    break;
                }
            });
        }
        center.post(kSelection);
        QCOMPARE(heard, firstPosting);
        heard.clear();
        center.post(kSelection);
        QCOMPARE(heard, secondPosting);
    }

    void nestedPosting()
    {
        sw::NotificationCenter center;
        QList<QString> heard;
        center.addObserver(this, kSelection, nullptr, [&](const sw::Notification& n) {
            heard << n.name;
            // Posts while the outer posting is still being delivered; both names must have been
            // heard by the time the outer call returns.
            center.post(kPageCount);
        });
        center.addObserver(this, kPageCount, nullptr, [&](const sw::Notification& n) { heard << n.name; });
        center.post(kSelection);
        QCOMPARE(heard, (QList<QString>{kSelection, kPageCount}));
    }
};

SW_TEST(TestNotificationCenter)
#include "tst_notificationcenter.moc"
