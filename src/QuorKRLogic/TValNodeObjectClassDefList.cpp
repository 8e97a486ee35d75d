/*
 * Supplies a fixed list of data class names as the node's children. The constructor copies the
 * shared names into list entries and then builds its own name from their count, so a name added to
 * the list shows up in both without further changes.
 */
#include "TValNodeObjectClassDefList.h"

using namespace Bo_ns;

// The list is built on the first call and shared by reference afterwards. Its order is the order
// of the entries. TValNodeClassDef compares class names without regard to letter case, so the
// spelling matters there but the capitals do not.
const QStringList& TValNodeObjectClassDefList::ClassNames()
{
    // A second "TLocationName" once stood at the thirteenth place: one node per class is enough.
    static const QStringList names{
        QStringLiteral("TSnapshotLogic"),    QStringLiteral("TAuthGroup"),        QStringLiteral("TDeviceUser"),
        QStringLiteral("TDeviceLink"),       QStringLiteral("TTalkbackMember"),   QStringLiteral("TGlobalLogic"),
        QStringLiteral("TGlobalResource"),   QStringLiteral("TMixerSnapshotChannel"),
        QStringLiteral("TSnapshotType"),     QStringLiteral("TLocationName"),     QStringLiteral("CLASS_KR5_FONT"),
        QStringLiteral("CLASS_KR5_COLOR"),   QStringLiteral("TSubScriber"),       QStringLiteral("TGlobalPot"),
        QStringLiteral("TNetDevice"),        QStringLiteral("TIOChannel"),        QStringLiteral("TInputLogic"),
        QStringLiteral("TOutputLogic"),      QStringLiteral("TVirtualMixer"),     QStringLiteral("TFaderCh"),
        QStringLiteral("TSumBus"),           QStringLiteral("TOutputFct"),        QStringLiteral("TOFCondition"),
        QStringLiteral("TSuperOutputFct"),   QStringLiteral("TSOFSource"),        QStringLiteral("TFader"),
        QStringLiteral("TLayer"),            QStringLiteral("TSelector"),         QStringLiteral("TPGMRoutingRule"),
        QStringLiteral("TMixerTimer"),       QStringLiteral("TFixedProc"),        QStringLiteral("TFixedProcFct"),
        QStringLiteral("TDownmix"),          QStringLiteral("TLogicFct"),         QStringLiteral("TLevelDetect"),
        QStringLiteral("TLogicDelay"),       QStringLiteral("TClockLogic"),       QStringLiteral("TSelectorLogic"),
        QStringLiteral("TScript"),           QStringLiteral("TPotControl"),       QStringLiteral("TTFTView"),
        QStringLiteral("TSelSource"),        QStringLiteral("TSelSourceList"),    QStringLiteral("TInputPool"),
        QStringLiteral("TSoftPot"),          QStringLiteral("TSwitchInsert"),     QStringLiteral("TMuteLogic"),
        QStringLiteral("TCombinedLogic"),
    };
    return names;
}

TValNodeObjectClassDefList::TValNodeObjectClassDefList(Krd_ns::IKRProject* project, const QString& caption)
    : TValidationBaseNode(Kind), FProject(project), FClasses(nullptr, QStringLiteral("ObjectClassDefList"))
{
    // An entry carries just the class name. Nothing is looked up in the project, so a class
    // without a single object is listed too.
    for (const QString& name : ClassNames())
        FClasses.Add(TListObject(name));
    // The count is taken after the loop has filled the list: 48 names and the caption "Classes"
    // give "Classes (48)".
    SetName(QStringLiteral("%1 (%2)").arg(caption).arg(FClasses.Size()));
}
