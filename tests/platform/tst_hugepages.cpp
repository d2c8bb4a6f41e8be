// Sizes near the top of size_t must be refused, not wrapped into a small mapping that
// a caller then writes its whole size into.
#include "TestSupport.h"
#include "platform/HugePages.h"

#include <cstdint>
#include <new>

namespace HugePages = sw::HugePages;

// Checks huge-page mapping and its allocator at the ends of the size range. Each check runs once
// for each row of the _data method beside it. A refused size must come back as a null block or as
// std::bad_alloc, while a granted one must be aligned, writable to its last byte and then
// released.
class TestHugePages : public QObject
{
    Q_OBJECT
private slots:
    void mapRefusesSizesItCannotRound_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<bool>("mapped");
        QTest::newRow("zero") << quint64(0) << false;
        QTest::newRow("one byte") << quint64(1) << true;
        QTest::newRow("one huge page") << quint64(std::size_t(2) << 20) << true;
        QTest::newRow("largest size_t") << quint64(SIZE_MAX) << false;
        // The next multiple of 2 MiB above this size is 2^64, which wraps to 0 in a 64-bit size_t.
        QTest::newRow("within a huge page of the top") << quint64(SIZE_MAX - (std::size_t(1) << 20)) << false;
        // This one rounds up to 2^64 - 2 MiB, which still fits, so testing the rounding alone
        // would let it through.
        QTest::newRow("within two huge pages of the top")
            << quint64(SIZE_MAX - (std::size_t(3) << 20)) << false;
    }
    void mapRefusesSizesItCannotRound()
    {
        QFETCH(quint64, bytes);
        QFETCH(bool, mapped);
        void* block = HugePages::map(std::size_t(bytes));
        QCOMPARE(block != nullptr, mapped);
        if (block) {
            // Huge pages are 2 MiB, so the block's address must be a multiple of that even for a
            // one-byte request.
            QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t(2) << 20), std::uintptr_t(0));
            static_cast<char*>(block)[bytes - 1] = 1; // the whole size is there
            HugePages::release(block, std::size_t(bytes));
        }
    }

    void allocatorRefusesACountWhoseSizeOverflows_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::newRow("largest count") << quint64(SIZE_MAX);
        // With a 64-bit size_t the count is 2^62 + 1; times four bytes that is 2^64 + 4, which
        // wraps to 4.
        QTest::newRow("wraps to a small size") << quint64(SIZE_MAX / 4 + 2);
    }
    void allocatorRefusesACountWhoseSizeOverflows()
    {
        QFETCH(quint64, count);
        HugePages::Allocator<quint32> allocator;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, allocator.allocate(std::size_t(count)));
    }
};

SW_TEST(TestHugePages)
#include "tst_hugepages.moc"
