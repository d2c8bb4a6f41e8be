// The one-line account of a failed command's sense data.
#include "printing/CCDLabelFlashIODriver.h"

#include <scsi/sg_lib_data.h>

#include <cstdio>

namespace {

// The names end in a blank because senseString puts the sense key's name straight after them. An
// unlisted operation code gives an empty string, so the line then starts with the key's name.
const char* commandName(uint8_t operationCode)
{
    switch (operationCode) {
    case 0x00:
        return "Test Unit Ready ";
    case 0x12:
        return "Inquiry ";
    case 0x1B:
        return "Stop Unit ";
    case 0x35:
        return "Synchronize cache ";
    case 0x55:
        return "Mode Select ";
    case 0x5A:
        return "Mode Sense ";
    case 0xAA:
        return "Write (12) ";
    default:
        return "";
    }
}

// Indexed by the low four bits of the sense byte, so the table must keep its sixteen entries in
// key order.
const char* const kSenseKeyNames[16] = {"No Sense",
                                        "Recovered Error",
                                        "Not Ready",
                                        "Medium Error",
                                        "Hardware Error",
                                        "Illegal Request",
                                        "Unit Attention",
                                        "Data Protect",
                                        "Blank Check",
                                        "Vendor Specific",
                                        "Copy Aborted",
                                        "Aborted Command",
                                        "Equal (now obsolete)",
                                        "Volume Overflow",
                                        "Miscompare",
                                        "Unknown Sense Code"};

// The T10 description of the pair, from sg3_utils' table; null when unlisted.
const char* ascAscqText(uint8_t asc, uint8_t ascq)
{
    // The table is closed by an entry whose text is null, which is what ends the search.
    for (const sg_lib_asc_ascq_t* entry = sg_lib_asc_ascq; entry->text; ++entry)
        if (entry->asc == asc && entry->ascq == ascq)
            return entry->text;
    return nullptr;
}

QString hex2(uint8_t value)
{
    // Pads with a zero to two lower-case digits: 5 becomes "05" and 0x4D becomes "4d".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

QString CCDLabelFlashIODriver::senseString(uint8_t operationCode, const RETCD& codes, bool withCodes)
{
    const char* description = ascAscqText(codes.asc, codes.ascq);
    // For ASC 0x40 and 0x4D the ASCQ is itself a value, a component or a queue tag, so it is
    // printed as a number when the table has no text for the pair. Both answers leave out the
    // command name and the codes, even with withCodes set.
    if (!description && codes.asc == 0x40)
        return QStringLiteral("Diagnostic failure on component $") + hex2(codes.ascq);
    if (!description && codes.asc == 0x4D)
        return QStringLiteral("Tagged overlapped commands, queue tag = $") + hex2(codes.ascq);
    QString line;
    if (withCodes)
        line = QStringLiteral("Key: $%1, ASC: $%2, ASCQ: $%3  ")
                   .arg(hex2(codes.sense), hex2(codes.asc), hex2(codes.ascq));
    line += QLatin1String(commandName(operationCode));
    // The mask keeps the index within 0 to 15 whatever the upper bits hold: 0x72 selects entry 2,
    // "Not Ready".
    line += QLatin1String(kSenseKeyNames[codes.sense & 0x0F]);
    line += QLatin1String(", ");
    if (description)
        line += QString::fromLatin1(description);
    return line;
}

void CCDLabelFlashIODriver::PrintSenseString(uint8_t operationCode, const RETCD& codes, bool withCodes)
{
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for fprintf.
    std::fprintf(stderr, "%s\n", senseString(operationCode, codes, withCodes).toLocal8Bit().constData());
}
