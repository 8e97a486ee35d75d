/*
 * Boils a logic source down to flags, a few numbers and a text key, and a destination down to
 * flags, a device ID and limits; the match then compares these plain values without touching the
 * objects again. Both summaries are snapshots, so they must be made anew when the source, the
 * destination or their devices change. The match reads flags and numbers only, while the keys put
 * the findings into text. Making an accept context resets all of it, so extra flags have to be set
 * afterwards.
 */
#include "LogicSourcePattern.h"

#include "ITFTControl.h"
#include "OFCondition.h"
#include "SOFSource.h"
#include "SnapshotLogic.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "GlobalLogicBase.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "IKey.h"
#include "LogicID.h"
#include "LogicSourceAcceptance.h"
#include "LogicSourceText.h"

#include "QuorPropertyManager.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

QString Hex(quint32 value, int width)
{
    // The width is a minimum and the digits are lower case: 12 with width 4 gives "000c", and a
    // longer number is not cut.
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0'));
}

// Sets flag and key mark together, so the key shows the refusal too. Each call adds its own '!':
// an invisible source of kind 4 on a device with IsWizType1 and no logic exchange ends up as
// "T04_!SL!".
void MarkNotUsable(TLogicSourcePattern& pattern)
{
    pattern.Flags |= TLogicSourcePattern::NotUsable;
    pattern.Key += QLatin1Char('!');
}

void MarkPlain(TLogicSourcePattern& pattern)
{
    pattern.Flags |= TLogicSourcePattern::PlainSource;
    pattern.Key += QStringLiteral("SL");
}

// The 8-bit "viewtype" of the TFT control's view is 0.
bool IsViewTypeZero(ITFTControl* control)
{
    // A control without a view, a property manager or the property itself yields false, so a
    // missing view type does not count as 0.
    auto* view = dynamic_cast<IKRObject*>(TFTViewObjectOf(control));
    TQuorPropertyManager* properties = view ? view->AsPropertyManager() : nullptr;
    return properties && properties->HasProperty(QStringLiteral("viewtype"), true) &&
           properties->GetPropUInt8(QStringLiteral("viewtype")) == 0;
}

} // namespace

void MakeSourcePattern(TLogicSourcePattern& pattern, ILogicID& source)
{
    pattern = TLogicSourcePattern();
    const quint32 kind = source.GetSourceKind();
    pattern.Kind = quint8(kind);
    IBaseDevice* device = source.GetDevice();
    if (device) {
        pattern.DeviceID = quint16(device->AsKRO()->AsBO()->GetID());
        pattern.SendLimit = quint16(device->GetMaxDeviceGlobalLogics(true));
    }
    // The later parts are appended in the order of the tests below. A visible source of kind 9
    // with offset 1 on device 5 that allows logic exchange starts with "T09_X" and ends in
    // "5_O0001_PULSE".
    pattern.Key = QStringLiteral("T%1_").arg(kind, 2, 10, QLatin1Char('0'));
    if (device) {
        if (!device->IsLogicIDVisible(source.GetValue()))
            MarkNotUsable(pattern);
        if (device->AllowsLogicExchange(true)) {
            pattern.Flags |= TLogicSourcePattern::LogicExchange;
            pattern.Key += QLatin1Char('X');
        }
    }
    const bool wizType1 = device && device->IsWizType1();
    switch (kind) {
    case 9: {
        const quint16 offset = TLogicSourceText::ProviderOffset(source.GetProvider());
        pattern.SubAddress = offset;
        // These offsets are refused whatever the destination, since the match turns down NotUsable
        // without looking at the context.
        if ((offset >= TLogicSourceAcceptance::FirstErrorOffset &&
             offset <= TLogicSourceAcceptance::LastErrorOffset) ||
            offset == TLogicSourceAcceptance::PowerFailSlaveRow)
            MarkNotUsable(pattern);
        if (offset >= TLogicSourceAcceptance::FirstTFTOnlyRow &&
            offset <= TLogicSourceAcceptance::LastTFTOnlyRow) {
            pattern.Flags |= TLogicSourcePattern::GenericLogic;
            pattern.Key += QStringLiteral("%1_O%2_GENERIC_LOGICS").arg(pattern.DeviceID).arg(Hex(offset, 4));
        }
        // Offsets 0 to 2 are "Pulse 1" to "Pulse 3" in the system function table; the match keeps
        // them out of global logics.
        if (offset <= 2) {
            pattern.Flags |= TLogicSourcePattern::Pulse;
            pattern.Key += QStringLiteral("%1_O%2_PULSE").arg(pattern.DeviceID).arg(Hex(offset, 4));
        }
        break;
    }
    case 10: {
        const quint16 offset = TLogicSourceText::ProviderOffset(source.GetProvider());
        pattern.SubAddress = offset;
        pattern.Flags |= TLogicSourcePattern::MixerFunction;
        // Unlike the keys of kind 9, this one holds no device ID: offset 12 adds "O000c_MXFCT" on
        // whichever device. The device is still told apart by DeviceID.
        pattern.Key += QStringLiteral("O%1_MXFCT").arg(Hex(offset, 4));
        break;
    }
    case 24:
        pattern.SubAddress = source.GetAddress();
        // This assigns instead of adding, so NotUsable and LogicExchange from the device tests are
        // dropped, though their marks stay in the key. The match needs neither here: the
        // GlobalLogic flag alone makes the source reachable from other devices, and the address is
        // then checked against the destination's limit.
        pattern.Flags = TLogicSourcePattern::GlobalLogic;
        pattern.Key += QStringLiteral("GL_A%1_").arg(Hex(source.GetAddress(), 8));
        break;
    case 1:
        if (auto* key = dynamic_cast<IKey*>(source.GetSourceObject())) {
            bool hasView = false;
            quint32 view = 0;
            quint32 control = 0;
            // The view and control numbers mean something only when the call succeeds and reports
            // a view; a key without one, or without a device, is not restricted here.
            if (TLogicSourceAcceptance::TFTKeyPair(key->AsKRO(), hasView, view, control) && hasView &&
                device && !device->IsTFTKeyLogicAllowed(view, control))
                MarkNotUsable(pattern);
            if (key->IsFunction(QStringLiteral("UserDefined")))
                MarkPlain(pattern);
        }
        break;
    case 4:
    case 8:
        MarkPlain(pattern);
        if (wizType1)
            MarkNotUsable(pattern);
        break;
    case 23:
        // Sets the flag directly instead of calling MarkPlain, so the key gets no "SL" as it does
        // for kinds 4 and 8.
        pattern.Flags |= TLogicSourcePattern::PlainSource;
        if (wizType1)
            MarkNotUsable(pattern);
        break;
    case 25:
        pattern.Flags |= TLogicSourcePattern::FaderChOff;
        pattern.Key += QStringLiteral("%1_ChOff").arg(pattern.DeviceID);
        break;
    case 0:
        pattern.Flags |= TLogicSourcePattern::PlainSource;
        break;
    default:
        break;
    }
}

void MakeAcceptContext(TLogicAcceptContext& context, TLogicID& destination, bool withoutDevice)
{
    context = TLogicAcceptContext();
    // Without an owner the destination starts as accepting generically. Of the branches below,
    // those that add flags keep that start value, while those that assign replace it.
    IKRObject* owner = TLogicSourceAcceptance::OwnerObject(destination);
    if (!owner)
        context.Flags = TLogicAcceptContext::GenericAccept;
    if (TLogicSourceAcceptance::IsInMonitorOrExtraData(destination)) {
        context.Flags = TLogicAcceptContext::GenericAccept;
        // Leaves before the device is read, so device ID and global logic limit keep their default
        // values.
        return;
    }
    if (TLogicSourceAcceptance::IsInClipboard(destination))
        context.Flags = TLogicAcceptContext::GenericAccept;

    // The tests look at two different objects, the direct parent and the owner, and the first hit
    // wins. A global logic parent is therefore recognised before the owner's type is considered.
    IBlockObject* registered = destination.GetParent();
    constexpr quint32 exchange = TLogicAcceptContext::LogicExchangeCapable;
    if (dynamic_cast<IGlobalLogicBase*>(registered)) {
        context.GlobalLogicID = quint16(registered->GetID());
        context.Flags |= TLogicAcceptContext::GlobalLogic | exchange;
    } else if (dynamic_cast<ISnapshotLogic*>(owner)) {
        // A snapshot logic takes plain logic sources only.
        context.Flags = TLogicAcceptContext::SnapshotLogicCapable | exchange;
    } else if (dynamic_cast<IOFCondition*>(owner) || dynamic_cast<ISOFSource*>(owner)) {
        // The first condition of a function takes no logic source: its flags stay as they are.
        if (owner->AsBO()->GetID() != 0)
            context.Flags = exchange;
    } else if (auto* control = dynamic_cast<ITFTControl*>(registered)) {
        context.Flags |= exchange;
        if (IsViewTypeZero(control))
            context.Flags |= TLogicAcceptContext::GenericLogicCapable | exchange;
    } else if (dynamic_cast<IKey*>(registered)) {
        context.Flags |= exchange;
    } else if (dynamic_cast<IFaderCh*>(registered)) {
        context.Flags |= exchange;
        // Compares addresses: only the very reference stored as "ReadySignal" may take the
        // channel-off source, not another reference of the same fader channel.
        if (TLogicSourceAcceptance::FindLogicIDMember(owner, QStringLiteral("ReadySignal")) == &destination)
            context.Flags |= TLogicAcceptContext::FaderChOffCapable;
    } else {
        context.Flags = exchange;
    }

    // The limit is filled even when the device ID is left at 0, because the match needs it for
    // global logic sources in either case.
    if (IBaseDevice* device = destination.GetOwnerDevice()) {
        if (!withoutDevice)
            context.DeviceID = quint16(device->AsKRO()->AsBO()->GetID());
        context.MaxGlobalLogics = quint16(device->GetMaxDeviceGlobalLogics(false));
    }
}

bool MatchSourcePattern(const TLogicSourcePattern& pattern, const TLogicAcceptContext& context)
{
    // An unassigned source fits everywhere, so it is let through before the tests that could
    // refuse it.
    if (pattern.Kind == 0)
        return true;
    const quint32 p = pattern.Flags;
    const quint32 c = context.Flags;
    const bool sameDevice = pattern.DeviceID == context.DeviceID;
    // A source on another device needs logic exchange on both sides, unless the destination
    // accepts generically or is a global logic, or the source itself is a global logic. Device 3
    // to device 5 with exchange on the source side only is refused.
    const bool reachable =
        (c & TLogicAcceptContext::GenericAccept) || (c & TLogicAcceptContext::GlobalLogic) || sameDevice ||
        ((c & TLogicAcceptContext::LogicExchangeCapable) && (p & TLogicSourcePattern::LogicExchange)) ||
        (p & TLogicSourcePattern::GlobalLogic);
    if (!reachable)
        return false;
    // A global logic can be driven only if its number is within what the source's device may send:
    // with a limit of 100, ID 100 passes and 101 is refused. Other global logics and pulses are
    // refused regardless of the number.
    if ((c & TLogicAcceptContext::GlobalLogic) &&
        (pattern.SendLimit < context.GlobalLogicID ||
         (p & (TLogicSourcePattern::GlobalLogic | TLogicSourcePattern::Pulse))))
        return false;
    if ((c & TLogicAcceptContext::SnapshotLogicCapable) && !(p & TLogicSourcePattern::PlainSource))
        return false;
    // The same device is required here even where logic exchange made the source reachable.
    if ((p & TLogicSourcePattern::FaderChOff) &&
        (!(c & TLogicAcceptContext::FaderChOffCapable) || !sameDevice))
        return false;
    if (p & TLogicSourcePattern::NotUsable)
        return false;
    if ((p & TLogicSourcePattern::GenericLogic) && !(c & TLogicAcceptContext::GenericLogicCapable))
        return false;
    // For this kind SubAddress is the global logic's address, so a destination limit of 100 admits
    // address 100 but not 101.
    if ((p & TLogicSourcePattern::GlobalLogic) && context.MaxGlobalLogics < pattern.SubAddress)
        return false;
    // Offsets 12 and 13 are "Combined Logic 3" and "Combined Logic 4". A context made without its
    // device has ID 0 and skips this test.
    if ((p & TLogicSourcePattern::MixerFunction) && context.DeviceID != 0 &&
        (context.ExtraFlags & TLogicAcceptContext::ExtraNoCombinedLogic34) &&
        (pattern.SubAddress == 12 || pattern.SubAddress == 13))
        return false;
    return true;
}

QString AcceptContextKey(const TLogicAcceptContext& context)
{
    // Bits 3 to 5 have no name.
    static const char* const names[] = {
        "GenericAccept_",        "GlobalLogic_",         "SnapshotLogicCapable_", "", "", "",
        "LogicExchangeCapable_", "GenericLogicCapable_", "FaderChOffCapable_"};
    // "Flags" shows ExtraFlags in decimal; the main flags appear only as names, joined on without
    // a separator. Device 5, limit 100 and bit 6 alone give
    // "Dev(05)_MaxGL(100)_Flags(0)_DOID(00000000)LogicExchangeCapable_".
    QString key = QStringLiteral("Dev(%1)_MaxGL(%2)_Flags(%3)_DOID(%4)")
                      .arg(Hex(context.DeviceID, 2))
                      .arg(context.MaxGlobalLogics)
                      .arg(context.ExtraFlags)
                      .arg(Hex(context.GlobalLogicID, 8));
    for (int bit = 0; bit < 9; ++bit)
        if (context.Flags & (1u << bit))
            key += QString::fromLatin1(names[bit]);
    return key;
}

} // namespace Krd_ns
