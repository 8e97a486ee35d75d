/*
 * Lists the buses of one virtual mixer and decides which bus actions are open. InitContext takes
 * the mixer and reads its limits, Recount counts the buses present, and IsActionEnabled compares
 * the two, so the counts must be fresh before an action is judged. Filling the list, adding and
 * removing therefore recount. DoOnAction hands an add action to AddElement, and DoAddElement turns
 * the action ID, or the type of a pasted bus, into a new bus.
 */
#include "TEditControllerMixing.h"
#include "TUndoEditScope.h"

#include "Audio.h"
#include "IBaseDevice.h"
#include "ICleanFeedBus.h"
#include "IKRObject.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"

#include "IQuorEditClipboard.h"
#include "IQuorPropertyManager.h"
#include "BBaseContainer.h"
#include "IUndoManager.h"
#include "ListObject.h"

#include <QAction>
#include <QKeySequence>

using namespace Krd_ns;
using Bo_ns::IBlockObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {

const TQuorECActionSet& UnitActions()
{
    // RegisterActions sets up 3, 4, 5, 7 and 100 to 103. The others, 50, 52, 53 and 54, are
    // supported and judged in IsActionEnabled but get no entry there.
    static const TQuorECActionSet actions{100, 101, 102, 103, 7, 3, 5, 4, 53, 54, 50, 52};
    return actions;
}

// {1BA292F3-5586-41BC-A342-6BDCA50459E1} and {9DDABF5D-4197-4E33-8613-2762B6E40B39}.
const QUuid kSumBusClassID(0x1BA292F3, 0x5586, 0x41BC, 0xA3, 0x42, 0x6B, 0xDC, 0xA5, 0x04, 0x59, 0xE1);
const QUuid kCleanFeedBusClassID(0x9DDABF5D, 0x4197, 0x4E33, 0x86, 0x13, 0x27, 0x62, 0xB6, 0xE4, 0x0B, 0x39);

// Summing buses of all mixers.
constexpr quint8 kAllMixers = 255;

ISumBus* AsBus(Bo_ns::IQuorEditObject* object)
{
    // A null object gives null just as an object of another type does, so callers need a single
    // test.
    return dynamic_cast<ISumBus*>(object);
}

// The add action of a bus type.
TQuorEditControllerAction AddActionOfType(quint32 type)
{
    // Types and action IDs run in a different order: type 1 is Aux with action 102, type 2 is PFL
    // with action 101. An unknown type gives 0, which DoAddElement refuses because it lies below
    // kActionAddPGM.
    switch (type) {
    case 0: return TEditControllerMixing::kActionAddPGM;
    case 1: return TEditControllerMixing::kActionAddAux;
    case 2: return TEditControllerMixing::kActionAddPFL;
    case 3: return TEditControllerMixing::kActionAddCF;
    default: return 0;
    }
}

} // namespace

TEditControllerMixing::TEditControllerMixing(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    SupportedActions() |= UnitActions();
}

uint32_t TEditControllerMixing::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

bool TEditControllerMixing::InitContext(TQuorEditControllerBase*)
{
    auto* mixer = dynamic_cast<IVirtualMixer*>(GetContext());
    IKRObject* object = mixer ? mixer->AsKRO() : nullptr;
    const auto constant = [object](const char* key) {
        // Without a mixer each limit becomes 0, and as no unsigned count is below 0, the limit
        // checks then refuse every PGM, Aux and PFL add.
        return object ? object->GetConst(QString::fromLatin1(key), nullptr, 0) : 0u;
    };
    const uint32_t maxBuses = constant("RESOURCE.MAX_BUSES");
    const uint32_t maxCleanFeeds = constant("RESOURCE.MAX_CLEANFEEDS");
    const uint32_t maxPFL = constant("RESOURCE.MAX_PFL_BUSES");
    const uint32_t idCount = constant("CLEANFEED_PROVIDERID_COUNT");
    const uint32_t maxObjects = constant("RESOURCE.MAX_BUS_OBJECTS");
    // Must be worked out before the members are overwritten below. The same mixer with a bus limit
    // going from 48 to 64 counts as a change too.
    const bool changed = mixer != FMixer || maxBuses != FMaxBuses || maxCleanFeeds != FMaxCleanFeeds ||
                         maxPFL != FMaxPFLBuses || idCount != FCleanFeedIDCount || maxObjects != FMaxBusObjects;
    FMixer = mixer;
    FMaxBuses = maxBuses;
    FMaxCleanFeeds = maxCleanFeeds;
    FMaxPFLBuses = maxPFL;
    FCleanFeedIDCount = idCount;
    FMaxBusObjects = maxObjects;
    // Runs even when nothing changed, because buses can come and go under the same mixer and
    // limits.
    Recount();
    return changed;
}

bool TEditControllerMixing::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    IBlockObject* found = nullptr;
    // The caller's context is written only on success; a context that is no virtual mixer leaves
    // it as it was.
    if (!TEditControllerKRBOBase::GetContextFromController(remote, found) || !dynamic_cast<IVirtualMixer*>(found))
        return false;
    context = found;
    return true;
}

void TEditControllerMixing::Recount()
{
    // Cleared first, so that a missing mixer, device or audio leaves zero counts and no N-1 add
    // instead of the figures of an earlier context.
    FBusCount = FBusObjectCount = FPFLCount = 0;
    FCanAddN1 = false;
    IBaseDevice* device = FMixer ? FMixer->AsKRO()->GetDevice() : nullptr;
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    if (!audio)
        return;
    const quint8 key = FMixer->GetMixerNumber();
    // PFL buses are counted for this mixer alone, while the bus total below takes in the buses of
    // all mixers, since the two are held against different limits.
    FPFLCount = audio->CountBuses(2, key);
    TKRObjectVec* summing = audio->GetVector(TAudio::PgmBuses);
    TKRObjectVec* cleanFeeds = audio->GetVector(TAudio::CleanFeeds);
    const uint32_t n1 = cleanFeeds ? cleanFeeds->Size() : 0;
    // With 2 N-1, 3 PGM, 4 Aux and 1 PFL bus over all mixers the total is 10.
    FBusCount = n1 + audio->CountBuses(0, kAllMixers) + audio->CountBuses(1, kAllMixers) +
                audio->CountBuses(2, kAllMixers);
    // Counts the entries of the two vectors, whatever their type, for the separate limit on bus
    // objects.
    FBusObjectCount = (summing ? summing->Size() : 0) + n1;
    quint32 message = 0;
    // The mixer itself answers whether one more N-1 bus fits; the message it fills in is not used
    // here.
    FCanAddN1 = FMixer->GetInsertableN1Count(message, 1, true, nullptr) >= 1;
}

void TEditControllerMixing::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!FMixer || !list)
        return;
    // Refreshes the counts together with the rows, so the enabling of the add actions matches the
    // list shown.
    Recount();
    FMixer->ListBuses(list);
}

bool TEditControllerMixing::CanMove(const TObjectsList& objects)
{
    IBaseDevice* device = FMixer ? FMixer->AsKRO()->GetDevice() : nullptr;
    if (!device || device->GetDeviceKind() != 7 || objects.Size() == 0)
        return false;
    // One N-1 bus among the objects blocks the move of the whole set.
    for (const TListObject& entry : objects)
        if (dynamic_cast<ICleanFeedBus*>(entry.GetEditObject()))
            return false;
    return true;
}

bool TEditControllerMixing::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 3:
    case 5:
    case 7: return GetSelectedCount() != 0;
    case 4: return CanPasteHere();
    case 50:
    case 52: return true;
    case kActionAddPGM:
    // Both limits must leave room for one more: with a limit of 48 buses the add is open at 47 and
    // closed at 48.
    case kActionAddAux: return FMixer && FBusCount < FMaxBuses && FBusObjectCount < FMaxBusObjects;
    case kActionAddPFL:
        // A PFL bus must also fit the limit of this mixer's own PFL buses.
        return FMixer && FBusCount < FMaxBuses && FBusObjectCount < FMaxBusObjects && FPFLCount < FMaxPFLBuses;
    case kActionAddCF: return FCanAddN1;
    case 53: return CanMove(*GetSelectedList());
    case 54:
        // Judges the objects carried by the parameters if there are some, otherwise the selection;
        // action 53 looks at the selection alone.
        return CanMove(params && params->Objects().Size() ? params->Objects() : *GetSelectedList());
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

bool TEditControllerMixing::CanPaste(TQuorEditControllerBase*)
{
    IQuorEditClipboard* clipboard = GetClipboard();
    if (!clipboard || clipboard->GetCount() == 0)
        return false;
    // Goes by the class of the clipboard content only. Whether the bus still fits the limits is
    // checked later, in DoAddElement.
    const QUuid id = clipboard->GetContentClassID();
    return id == kSumBusClassID || id == kCleanFeedBusClassID;
}

void TEditControllerMixing::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), QString());
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), QString());
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   none, QString());
    // The four add commands share one handler; the action ID tells them apart in DoOnAction and
    // DoAddElement.
    RegisterAction(kActionAddPGM, QStringLiteral("ECA_MIX_ADD_PGM"), QStringLiteral("+ PGM"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
    RegisterAction(kActionAddPFL, QStringLiteral("ECA_MIX_ADD_PFL"), QStringLiteral("+ PFL"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
    RegisterAction(kActionAddAux, QStringLiteral("ECA_MIX_ADD_AUX"), QStringLiteral("+ AUX"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
    RegisterAction(kActionAddCF, QStringLiteral("ECA_MIX_ADD_CF"), QStringLiteral("+ CF"),
                   [this](QObject* s) { OnAdd(s); }, none, QString());
}

bool TEditControllerMixing::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                       bool& handled, bool& updateView)
{
    // Relies on the four add IDs being contiguous, 100 to 103. An add action given an ID outside
    // that run would go to the base class instead.
    if (action >= kActionAddPGM && action <= kActionAddCF) {
        handled = true;
        return AddElement(GetElementName(), params, nullptr);
    }
    return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
}

bool TEditControllerMixing::DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                         void* source)
{
    object = nullptr;
    TQuorEditControllerAction action = params ? params->GetActionID() : 0;
    if (action == 4) {
        // The source arrives as a plain void pointer, so it must have been passed as an
        // IQuorEditObject pointer; the static_cast cannot check that.
        ISumBus* pasted = AsBus(static_cast<Bo_ns::IQuorEditObject*>(source));
        // A pasted PFL bus reports type 2 and becomes action 101, so it is held to the PFL limit
        // as well. A source that is no bus becomes 0 and is refused below.
        action = pasted ? AddActionOfType(pasted->GetBusType()) : 0;
    }
    // A paste obeys the limits of an add of its type.
    if (!FMixer || action < kActionAddPGM || action > kActionAddCF || !IsActionEnabled(action, params))
        return false;
    IBlockObject* made = nullptr;
    switch (action) {
    case kActionAddPGM:
    case kActionAddPFL:
    case kActionAddAux: {
        // The reverse of AddActionOfType: 100 gives type 0, 101 gives 2 and 102 gives 1.
        const quint32 type = action == kActionAddPGM ? 0 : action == kActionAddPFL ? 2 : 1;
        const QString caption = type == 0   ? QStringLiteral("Add PGM bus")
                                : type == 2 ? QStringLiteral("Add PFL bus")
                                            : QStringLiteral("Add Aux bus");
        TUndoEditScope edit(GetUndoManager(), caption);
        // The bus is inserted without a type and typed right after, both inside the same edit
        // scope. A failed insert gives null, skips the typing and makes the method return false.
        made = FMixer->InsertBus();
        if (auto* bus = dynamic_cast<ISumBus*>(made))
            bus->SetBusType(type);
        break;
    }
    // Only kActionAddCF can get here, because the range check above has refused the rest.
    default: {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Add N-1 bus"));
        made = FMixer->InsertN1Bus(0, nullptr);
        break;
    }
    }
    object = dynamic_cast<Bo_ns::IQuorEditObject*>(made);
    // The next add is judged by these counts, so they must take in the new bus at once.
    Recount();
    return object != nullptr;
}

bool TEditControllerMixing::DoRemoveElement(TListObject* entry)
{
    ISumBus* bus = entry ? AsBus(entry->GetEditObject()) : nullptr;
    IBlockObject* block = entry ? GetBlockObject(entry) : nullptr;
    if (!bus || !block || !FMixer)
        return false;
    // ID and type are read before the entry lets go of its object; after ReleaseObject neither bus
    // nor block is used again.
    const quint32 id = block->GetID();
    // An N-1 bus is recognised by its interface and passed as type 3, without asking for its bus
    // type.
    const quint32 type = dynamic_cast<ICleanFeedBus*>(bus) ? 3 : bus->GetBusType();
    entry->ReleaseObject();
    FMixer->DeleteBus(id, type);
    Recount();
    return true;
}

QString TEditControllerMixing::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    // The row number starts at 1 and needs no bus, so it is answered before the casts are tested.
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    ISumBus* bus = AsBus(object);
    auto* properties = dynamic_cast<Bo_ns::IQuorPropertyManager*>(object);
    auto* project = dynamic_cast<IKRObject*>(object);
    if (!bus || !properties)
        return QString();
    const auto text = [properties](const char* name) {
        return properties->GetPropertyText(QString::fromLatin1(name), nullptr, QString());
    };
    const auto flag = [properties](const char* name) {
        // Both 0 and 0x7FFFFFFF count as not set.
        const unsigned int value = properties->GetPropUInt32(QString::fromLatin1(name), false);
        return value != 0 && value != 0x7FFFFFFF;
    };
    switch (column) {
    case 1: return text("BusType");
    case 2: return project ? project->GetDisplayName() : QString();
    case 3: break;
    default: return QString();
    }
    // Column 3 is the one whose content follows the filter kind; -1, 0 and 1 share the bus format.
    switch (qint32(GetFilterKind())) {
    case -1:
    case 0:
    case 1: return text("BusFormat");
    case 2: return text("SignalType");
    case 3: return text("Talk1");
    case 4: return text("Talk2");
    case 5: return text("Master_Pot");
    case 6: {
        // Shows the name of the object referenced as CFSource; a missing reference, or one without
        // an edit interface, gives an empty cell.
        IBlockObject* source = project ? project->GetReferencedObject(QStringLiteral("CFSource")) : nullptr;
        auto* named = dynamic_cast<Bo_ns::IQuorEditObject*>(source);
        return named ? named->GetName() : QString();
    }
    case 7: return bus->GetBusLabel();
    case 8: return text("SelectorList");
    case 9: return flag("CFOutGainOff") ? QStringLiteral("On") : QString();
    case 10:
        // Threshold and release are shown only while the limiter is on.
        if (!flag("LimiterOn"))
            return QString();
        // Both values are bytes read as signed: a threshold byte of 0xF4 is -12, so with a release
        // of 20 the cell reads "Thr: -12 dB int, Rel:20 dB/s".
        return QStringLiteral("Thr: %1 dB int, Rel:%2 dB/s")
            .arg(int(qint8(properties->GetPropUInt8(QStringLiteral("Threshold")))))
            .arg(int(qint8(properties->GetPropUInt8(QStringLiteral("Release")))));
    default: return QString();
    }
}

Bo_ns::ISortableContainer* TEditControllerMixing::GetSortTarget(int16_t level)
{
    // Without a mixer, or with a bus container that cannot be sorted, the choice is left to the
    // base class.
    if (auto* sortable = FMixer ? dynamic_cast<Bo_ns::ISortableContainer*>(FMixer->GetBuses()) : nullptr)
        return sortable;
    return TEditControllerKRBOBase::GetSortTarget(level);
}
