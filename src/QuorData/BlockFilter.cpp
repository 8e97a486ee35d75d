/*
 * Turns IO states into English texts and maps them between the common numbering and the server
 * program's. ServerIOStateNumber and GetServerIOStateText are a pair: the second undoes the
 * first's renumbering before it looks up the text, so a change to one mapping needs the same
 * change in the other. IOStateNumber picks the numbering by the running revision.
 */
#include "BlockFilter.h"

#include "DataCoreRevision.h"

namespace Bo_ns {

TBlockFilterVersion g_ProjectFileVersion;
TBlockFilterVersion g_UDPMsgVersion;
TBlockFilterVersion g_HWDBVersion;
TBlockFilterVersion g_InstallerDBVersion;

// Expects the common numbering; a server number must go through GetServerIOStateText, or 1001
// would read as a file that is too old instead of software that is too old. iosIDMismatch,
// iosBlockTooBig and iosBadBlockHeader have no case here and get the default text.
QString GetIOStateText(int code)
{
    switch (code) {
    case iosOk:
        return QStringLiteral("Ok");
    case iosEndOfBlock:
        return QStringLiteral("End of block reached.");
    case iosEndOfList:
        return QStringLiteral("End of list reached");
    case iosWarning:
        return QStringLiteral("General warning.");
    case iosBlockTooShort:
        return QStringLiteral("Block too short or name of value not found.");
    case iosBlockTooLong:
        return QStringLiteral("Block too long, not all data read.");
    case iosWrongType:
        return QStringLiteral("Value has not the expected type.");
    case iosValidationFailed:
        return QStringLiteral("Data validation reports at least one incorrect item!");
    case iosError:
        return QStringLiteral("General Error.");
    case iosSoftwareTooOld:
        return QStringLiteral("Software version is lower than needed for this file.");
    case iosFileTooOld:
        return QStringLiteral("File version is lower than needed for this software.");
    case iosOverlapsBlockEnd:
        return QStringLiteral("Element to be read overlaps end of block.");
    case iosNoXMLText:
        return QStringLiteral("XML section contains no text for the value.");
    case iosWrongFileID:
        return QStringLiteral("Wrong file ID.");
    case iosCRCFailed:
        return QStringLiteral("CRC check failed.");
    case iosFileTooShort:
        return QStringLiteral("File shorter than block size.");
    case iosHWDBIncompatible:
        return QStringLiteral("Internal hardware database is not compatible with the file");
    case iosHWDBDescriptionMissing:
        return QStringLiteral("Internal hardware database misses description for project data!");
    case iosNestingTooDeep:
        return QStringLiteral("Blocks are nested deeper than allowed.");
    case iosObjectRequired:
        return QStringLiteral("A block object instance is required!");
    case iosPreviewVersion:
        return QStringLiteral("The File was created with a different preview version and cannot be processed");
    case iosUnsupportedObject:
        return QStringLiteral("The data stream contains an unsupported object.");
    default:
        return QStringLiteral("(No error text.)");
    }
}

// No two states share a server number: 1000 to 1011 move up to 1001 to 1012, which frees 1000 for
// iosPreviewVersion, while 1012 becomes 1014 and 1014 becomes 1013.
qint16 ServerIOStateNumber(qint16 state)
{
    switch (state) {
    case iosIDMismatch:
        return 2;
    case iosEndOfBlock:
        return 1;
    case iosPreviewVersion:
        return 1000;
    case iosUnsupportedObject:
        return 1013;
    case iosNestingTooDeep:
        return 1014;
    default:
        // iosNestingTooDeep lies just above this range and has its own case. States below 1000
        // without a case, such as iosError, keep their number.
        if (state >= iosSoftwareTooOld && state <= iosObjectRequired)
            return qint16(state + 1);
        return state;
    }
}

qint16 IOStateNumber(qint16 state)
{
    return IsServerRevision() ? ServerIOStateNumber(state) : state;
}

QString GetServerIOStateText(int number)
{
    switch (number) {
    case 1:
        return GetIOStateText(iosEndOfBlock);
    case 2:
        return GetIOStateText(iosIDMismatch);
    case 1000:
        return GetIOStateText(iosPreviewVersion);
    case 1013:
        return GetIOStateText(iosUnsupportedObject);
    case 1014:
        return GetIOStateText(iosNestingTooDeep);
    default:
        // The shifted range is 1001 to 1012: 1007, for example, looks up 1006, the wrong file ID.
        // Number 1000 never gets here, as its case above has taken it.
        if (number > iosSoftwareTooOld && number <= iosObjectRequired + 1)
            return GetIOStateText(number - 1);
        return GetIOStateText(number);
    }
}

} // namespace Bo_ns
