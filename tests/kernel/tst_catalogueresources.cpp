// The shipped catalogue files: complete, readable without a complaint, every
// label on its page, every format and label with an outline.
// They hold lengths as text: SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/catalogues/DesignElementTypeKeys.h"

#include <QPainterPath>
#include <QSet>

namespace {

// A message handler is a plain function pointer and carries no state of its own, so collect()
// leaves its lines here for readBothCatalogues() to fetch.
QStringList g_messages;

// The message type is dropped on purpose of the check: a debug line counts as a complaint just as
// a warning does.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

// The log lines written while reading both catalogues.
QStringList readBothCatalogues()
{
    g_messages.clear();
    // The handler goes in before this class first touches either catalogue, so lines logged during
    // that first access are caught. Until the previous handler is back, messages reach only
    // g_messages and not the test log, so nothing else should run in between.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    CCDDesignElementFormat::sharedDesignElementFormats();
    CCDPaperFormats::getShared();
    qInstallMessageHandler(previous);
    return g_messages;
}

// Dereferences the shared pointer without a check. That holds because initTestCase() verifies it,
// and Qt Test skips the remaining test functions when initTestCase() fails.
const std::vector<CCDDesignElementFormat>& formats()
{
    return *CCDDesignElementFormat::sharedDesignElementFormats();
}

const std::vector<CCDPaperFormats::BuiltIn>& papers()
{
    return CCDPaperFormats::getShared().formatArray();
}

} // namespace

// initTestCase() reads both catalogues and stops the run if that logs anything. The other slots
// only query the shared catalogues through formats(), papers() and the lookups, so they do not
// depend on each other's order. Design element types are the numbers 3 to 35 throughout, and they
// link a format, a label on a sheet and the lookups by type.
class TestCatalogueResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QStringList messages = readBothCatalogues();
        // One logged line is enough to fail; all of them are joined so that the failure shows
        // every complaint at once.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QVERIFY(CCDDesignElementFormat::sharedDesignElementFormats());
    }

    void oneFormatPerTypeNamedByItsKey()
    {
        QSet<int> types;
        for (const CCDDesignElementFormat& format : formats()) {
            QVERIFY2(sw::isDesignElementTypeKey(format.getID()), qPrintable(format.getID()));
            // The set is asked before the insert, so a second format with the same type fails here
            // and names itself.
            QVERIFY2(!types.contains(format.getDesignType()), qPrintable(format.getID()));
            types.insert(format.getDesignType());
            QVERIFY(format.getWidth() > 0 && format.getHeight() > 0);
            QVERIFY(!format.getDescription().isEmpty());
        }
        for (int type = 3; type <= 35; ++type)
            QVERIFY2(types.contains(type), qPrintable(QString::number(type)));
        // The loop shows that 3 to 35 are all present, which makes 35 - 3 + 1 = 33 types. A size
        // of exactly 33 then rules out any type outside that range.
        QCOMPARE(types.size(), 33);
    }

    void circularTypesHaveHoles()
    {
        for (const CCDDesignElementFormat& format : formats()) {
            if (!CCDLabelFormat::isCircularType(format.getDesignType()))
                continue;
            // Both hole sizes must be set, whichever of them a label uses. The face must also be
            // square, with the outer diameter equal to its side.
            QVERIFY2(format.getInnerDiameterSmall() > 0 && format.getInnerDiameterLarge() > 0,
                     qPrintable(format.getID()));
            QCOMPARE(format.getWidth(), format.getHeight());
            QCOMPARE(format.getOuterDiameter(), format.getWidth());
            QVERIFY(!format.isRectangular());
        }
    }

    void everyFormatHasAnOutline()
    {
        for (const CCDDesignElementFormat& format : formats()) {
            const QRectF rect(0, 0, format.getWidth(), format.getHeight());
            for (bool small : {true, false}) {
                const CCDLabelFormat label =
                    CCDLabelFormat::labelFormatWithDesignElementFormat(format, small);
                const QPainterPath path =
                    CCDDesignElementFormat::designSurfacePathForRect(rect, &format, &label, 1.0, 0.0);
                QVERIFY2(!path.isEmpty(), qPrintable(format.getID()));
                // Each outline spans its whole face.
                const QRectF bounds = path.boundingRect();
                // Two containments hold each edge of the outline to within 0.1 of the face. For a
                // face 100 wide, the outline must start between -0.1 and 0.1 and end between 99.9
                // and 100.1. The bounding box says nothing about the hole, whose diameters
                // circularTypesHaveHoles() checks.
                QVERIFY2(rect.adjusted(-0.1, -0.1, 0.1, 0.1).contains(bounds) &&
                             bounds.contains(rect.adjusted(0.1, 0.1, -0.1, -0.1)),
                         qPrintable(format.getID()));
            }
        }
    }

    void listedPaperFormats_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("direct");
        QTest::newRow("LightScribe full") << "LightScribe Full Label"
                                          << "LightScribe" << 22 << false;
        QTest::newRow("LightScribe content") << "LightScribe Content Label"
                                             << "LightScribe" << 23 << false;
        QTest::newRow("LightScribe title") << "LightScribe Title Label"
                                           << "LightScribe" << 24 << false;
        QTest::newRow("Labelflash") << QString::fromUtf8("Labelflash\u2122 Full Label") << "Labelflash" << 25
                                    << false;
        QTest::newRow("Epson tray") << "Epson R200/R210/R220/R260 (CD Tray)"
                                    << "Epson (CD Tray)" << 3 << true;
    }
    void listedPaperFormats()
    {
        QFETCH(QString, id);
        QFETCH(QString, manufacturer);
        QFETCH(int, type);
        QFETCH(bool, direct);
        const auto format = CCDPaperFormats::getShared().paperFormatById(id);
        QVERIFY(format);
        QCOMPARE(format->idString(), id);
        QCOMPARE(format->manufacturer(), manufacturer);
        // Index 0 means that the listed type is the first label on its sheet, not merely present
        // somewhere.
        QCOMPARE(format->labelIndexWithType(type), 0);
        QCOMPARE(format->directToDisc(), direct);
        // Both flags are derived from the type column: 23 expects LightScribe and not Labelflash,
        // 25 the reverse, and 3 neither.
        QCOMPARE(format->isLightScribe(), type >= 22 && type <= 24);
        QCOMPARE(format->isLabelFlash(), type == 25);
    }

    void trayManufacturersPrintOnDiscs()
    {
        const QStringList trays{QStringLiteral("Epson (CD Tray)"), QStringLiteral("Canon (CD Tray)"),
                                QStringLiteral("Primera (CD Tray)")};
        for (const QString& manufacturer : trays)
            QVERIFY2(CCDPaperFormats::getShared().manufacturerArray().contains(manufacturer),
                     qPrintable(manufacturer));
        for (const auto& paper : papers()) {
            // Compares two booleans, so it works both ways: a sheet from one of these
            // manufacturers must print directly on the disc, and a sheet from any other must not.
            QCOMPARE(trays.contains(paper->manufacturer()), paper->directToDisc());
            if (paper->directToDisc())
                QVERIFY2(paper->labelIndexWithType(3) >= 0, qPrintable(paper->idString()));
        }
    }

    // Plain paper is a title in the print sheet, never a catalogue format.
    void plainPaperIsNotAFormat()
    {
        for (const char* title : {"US Plain", "A4 Plain"})
            QVERIFY2(!CCDPaperFormats::getShared().paperFormatById(QString::fromLatin1(title)), title);
    }

    // Every type finds a sheet; so every id must be found by itself alone.
    void everyTypeOnASheetThatIsNotADiscTray()
    {
        for (int type = 3; type <= 35; ++type) {
            const auto paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(type);
            QVERIFY2(paper, qPrintable(QString::number(type)));
            QVERIFY(!paper->directToDisc());
        }
    }

    // The kinds the public sheet geometry covers come on both A4 and US Letter.
    void coveredKindsOnA4AndLetter_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 26, 28})
            QTest::newRow(qPrintable(sw::designElementTypeKey(type))) << type;
    }
    void coveredKindsOnA4AndLetter()
    {
        QFETCH(int, type);
        // The flags gather over all sheets, so A4 and Letter may come from two different papers.
        // Disc trays are passed over before their size is looked at.
        bool a4 = false, letter = false;
        for (const auto& paper : papers()) {
            if (paper->directToDisc() || paper->labelIndexWithType(type) < 0)
                continue;
            a4 |= paper->paperSize() == 3;
            letter |= paper->paperSize() == 1;
        }
        QVERIFY(a4);
        QVERIFY(letter);
    }

    void idsAreDistinctAndNoneContainsAnother()
    {
        for (const auto& a : papers()) {
            // This must come before the inner loop's test, because every string contains the empty
            // string and a blank id would fail there with a misleading message.
            QVERIFY(!a->idString().isEmpty());
            QVERIFY(!a->manufacturer().isEmpty());
            // Lookup accepts part of an id, so an id inside another would be ambiguous: "Sheet 1"
            // would also match "Sheet 10". Each pair is visited in both orders, which is why one
            // contains() is enough.
            for (const auto& b : papers())
                if (a != b)
                    QVERIFY2(!b->idString().contains(a->idString()),
                             qPrintable(a->idString() + " in " + b->idString()));
        }
    }

    void everyLabelLiesOnItsPageWithAnOutline()
    {
        // Runs on across all sheets and is not reset, so the number in a failure message is the
        // label's place in the whole catalogue, not on its sheet.
        int labels = 0;
        for (const auto& paper : papers()) {
            const QRectF page(QPointF(0, 0), CCDPaperFormat::paperSizeForPaperFormat(*paper));
            QVERIFY2(paper->labelCount() > 0, qPrintable(paper->idString()));
            for (const auto& label : paper->labelArray()) {
                const QString where = paper->idString() + " #" + QString::number(labels);
                const QRectF rect(label->x(), label->y(), label->width(), label->height());
                QVERIFY2(label->labelType() >= 3 && label->labelType() <= 35, qPrintable(where));
                // No tolerance here: a label may touch the edge of the page but not cross it.
                QVERIFY2(page.contains(rect), qPrintable(where));
                if (CCDLabelFormat::isCircularType(label->labelType()))
                    QCOMPARE(label->width(), label->height());
                const QPainterPath path = label->labelSurfacePathForRect(rect, 0.0);
                QVERIFY2(!path.isEmpty(), qPrintable(where));
                // Only the outer limit is tested for labels; that an outline fills its face is
                // checked per format in everyFormatHasAnOutline().
                QVERIFY2(rect.adjusted(-0.1, -0.1, 0.1, 0.1).contains(path.boundingRect()),
                         qPrintable(where));
                ++labels;
            }
        }
        // Keeps the loops from passing on a nearly empty catalogue, where there would be little to
        // check.
        QVERIFY(labels > 100);
    }

    // The environment's choice reaches the fixed formats of each disc printer.
    void environmentFindsTheFixedFormats_data()
    {
        QTest::addColumn<int>("media");
        QTest::addColumn<QString>("id");
        QTest::newRow("disc tray") << 1 << "Epson R200/R210/R220/R260 (CD Tray)";
        QTest::newRow("LightScribe") << 2 << "LightScribe Full Label";
        QTest::newRow("Labelflash, by part of its id")
            << 3 << QString::fromUtf8("Labelflash\u2122 Full Label");
    }
    void environmentFindsTheFixedFormats()
    {
        QFETCH(int, media);
        QFETCH(QString, id);
        // Must precede the lookups, which go through CAEnvironment and not through CCDPaperFormats
        // directly.
        CCDPaperFormats::installInEnvironment();
        // Type 6 and the empty names are the same in each row, so only the media value can lead to
        // a different sheet.
        const auto format =
            CAEnvironment::paperFormatWithDesignElementType(6, QString(), {}, QString(), media);
        QVERIFY(format);
        QCOMPARE(format->idString(), id);
        // With media 0 the type decides: the sheet found must carry a label of type 6.
        const auto byType = CAEnvironment::paperFormatWithDesignElementType(6, QString(), {}, QString(), 0);
        QVERIFY(byType && byType->labelIndexWithType(6) >= 0);
    }
};

SW_TEST(TestCatalogueResources)
#include "tst_catalogueresources.moc"
