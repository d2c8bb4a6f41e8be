/*
 * Translates between the numeric design-element types and their text keys through one table
 * ordered by type. Type to key is an index computed from the type, key to type is a linear scan of
 * the same table, and the yes/no test builds on that scan. Both directions depend on the row
 * order, so a row out of place changes what existing keys mean.
 */
#include "kernel/catalogues/DesignElementTypeKeys.h"

#include <QString>
#include <iterator>

namespace sw {

namespace {

// Index = type - kFirstKeyedType.
constexpr const char* kTypeKeys[] = {
    "CDDisc",                            // 3
    "CDCover",                           // 4
    "CDTrayInsert",                      // 5
    "CDBooklet",                         // 6
    "CDSlimCaseInsert",                  // 7
    "CDSpine",                           // 8
    "CDCore",                            // 9
    "DVDCover",                          // 10
    "DVDBooklet",                        // 11
    "DVDInsert",                         // 12
    "DVDSlimCover",                      // 13
    "CDMini",                            // 14
    "CDBusinessCard",                    // 15
    "SuperJewelBoxCDBooklet",            // 16
    "SuperJewelBoxCDTrayInsertInside",   // 17
    "SuperJewelBoxCDTrayInsertOutside",  // 18
    "SuperJewelBoxDVDBooklet",           // 19
    "SuperJewelBoxDVDTrayInsertInside",  // 20
    "SuperJewelBoxDVDTrayInsertOutside", // 21
    "LightScribeFull",                   // 22
    "LightScribeContent",                // 23
    "LightScribeTitle",                  // 24
    "LabelFlashFull",                    // 25
    "VHSWrap",                           // 26
    "VHSFace",                           // 27
    "VHSSpine",                          // 28
    "RuzidVinylCD",                      // 29
    "RuzidSuperCD",                      // 30
    "RuzidPartialShort",                 // 31
    "RuzidPartialMedium",                // 32
    "RuzidPartialLong",                  // 33
    "RuzidFullShort",                    // 34
    "RuzidFullLong",                     // 35
};
// Ties the table to the range: 35 - 3 + 1 = 33 rows. It catches a missing or extra row at compile
// time, but not two swapped ones.
static_assert(std::size(kTypeKeys) == kLastKeyedType - kFirstKeyedType + 1);

} // namespace

QString designElementTypeKey(int type)
{
    // The range check must come before the subtraction is used as an index: type 2 would give -1,
    // type 36 would give 33, one past the end.
    if (type < kFirstKeyedType || type > kLastKeyedType)
        return {};
    return QString::fromLatin1(kTypeKeys[type - kFirstKeyedType]);
}

int designElementTypeForKey(const QString& key, int fallback)
{
    if (key.isEmpty())
        return fallback;
    for (int type = kFirstKeyedType; type <= kLastKeyedType; ++type)
        if (key == QLatin1String(kTypeKeys[type - kFirstKeyedType]))
            return type;
    return fallback;
}

bool isDesignElementTypeKey(const QString& key)
{
    // 0 can serve as the "not found" answer because keyed types start at 3.
    return designElementTypeForKey(key, 0) != 0;
}

} // namespace sw
