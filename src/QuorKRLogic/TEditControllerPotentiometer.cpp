/*
 * Lists the pots of one audio device and lets soft pots be added to it and removed from it.
 * InitContext caches the device as FAudio, which the caption, the list, Add and Remove all start
 * from. OnFillObjectsList gathers pot providers for the project and device and turns each usable
 * one into an entry for its encoder or soft pot. The cell, label and remove methods get back from
 * an entry to its encoder through EncoderOf, which gives null for other objects.
 */
#include "TEditControllerPotentiometer.h"

#include "TCtrlPotSourceTree.h"
#include "TKRListShape.h"

#include "Audio.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IEncoder.h"
#include "IKRObject.h"
#include "IPotProviderID.h"
#include "PotProviderID.h"

#include "IBlockObject.h"
#include "QuorPropertyData.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 7, 50};
    return actions;
}

// Crosses from the audio interface to the project object behind it; a null device gives null, so
// callers need only check the result.
IKRObject* AudioObject(IAudio* audio)
{
    return audio ? dynamic_cast<IKRObject*>(audio) : nullptr;
}

} // namespace

TEditControllerPotentiometer::TEditControllerPotentiometer(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= UnitActions();
}

TEditControllerPotentiometer::~TEditControllerPotentiometer() = default;

const TPotFilter& TEditControllerPotentiometer::ListedTypes()
{
    // Built on the first call and shared afterwards, which is why a reference can be returned.
    static const TPotFilter types{ptNone,    ptModule,    ptACI,       ptChannel, ptCleanFeed,
                                  ptSoftware, ptBalance1L, ptBalance2L, ptFader,   ptLFader};
    return types;
}

QString TEditControllerPotentiometer::GetContextCaption()
{
    return TKRListShape::OwnerCaption(AudioObject(FAudio), QStringLiteral(", Potentiometers"));
}

bool TEditControllerPotentiometer::InitContext(TQuorEditControllerBase*)
{
    auto* audio = dynamic_cast<IAudio*>(GetContext());
    // FLimit starts at 0, so the first call reports a change even when there is no device: 0
    // differs from 512. Later calls report one only when the device differs.
    const bool changed = audio != FAudio || FLimit != kPotLimit;
    FAudio = audio;
    FLimit = kPotLimit;
    return changed;
}

// Without a list, a device or a project nothing is added. The rows come from the providers found
// for the project, not from the device's own pot vector, so the row count can differ from the
// count Add checks against its limit.
void TEditControllerPotentiometer::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    IKRObject* audio = AudioObject(FAudio);
    IKRProject* project = audio ? audio->GetProject() : nullptr;
    if (!list || !project)
        return;
    IBaseDevice* device = audio->GetDevice();
    // A device object may be missing; the search then runs with device ID 0.
    IBlockObject* deviceBlock = device ? device->AsKRO()->AsBO() : nullptr;
    auto* typed = dynamic_cast<TAudio*>(FAudio);
    // Only a TAudio offers the soft pot vector. For any other device softPots is null and soft
    // pots are left out below.
    TKRObjectVec* softPots = typed ? typed->GetVector(TAudio::SoftPots) : nullptr;
    for (IPotProviderID* provider :
         TCtrlPotSourceTree::FindPotProviders(project, deviceBlock ? deviceBlock->GetID() : 0, ListedTypes())) {
        IEncoder* encoder = provider->GetEncoder();
        IKRObject* object = encoder ? encoder->AsKRO() : nullptr;
        if (!object)
            continue;
        if (encoder->GetPotType() == kSoftPotType) {
            // The soft pot stands for its pot; one missing from the device's list is left out.
            object = softPots ? softPots->GetKRObjectByID(object->AsBO()->GetID()) : nullptr;
            if (!object)
                continue;
        }
        // The ID is that of the object listed, taken after a soft pot has been exchanged for the
        // one in the device's vector.
        list->Add(TListObject(object->AsEditObject(), qint32(object->AsBO()->GetID()), object->GetDisplayName()));
    }
}

IEncoder* TEditControllerPotentiometer::EncoderOf(IQuorEditObject* object)
{
    IKRObject* kr = AsKRObject(object);
    return kr ? dynamic_cast<IEncoder*>(kr) : nullptr;
}

QString TEditControllerPotentiometer::GetCellText(IQuorEditObject* object, int column)
{
    // Rows count from 0 and are shown from 1, so the entry at index 4 reads "5". This column needs
    // no encoder.
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    IEncoder* encoder = EncoderOf(object);
    // Columns 1 to 3 need the provider, column 4 only the encoder. An encoder without a provider
    // therefore still shows its name, with the other three cells blank.
    IPotProviderID* provider = encoder ? encoder->GetPotProvider() : nullptr;
    switch (column) {
    case 1: return provider ? TPotProviderID::KindName(provider->GetKind()) : QString();
    case 2: return provider ? provider->GetOriginText() : QString();
    case 3: return provider ? provider->GetSourceText(false) : QString();
    case 4: return encoder ? encoder->AsKRO()->GetDisplayName() : QString();
    default: return QString();
    }
}

IAllocProvider* TEditControllerPotentiometer::GetIDAllocator()
{
    IKRObject* audio = AudioObject(FAudio);
    return audio ? audio->GetAllocProvider() : nullptr;
}

bool TEditControllerPotentiometer::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case 1: {
        TKRObjectVec* pots = FAudio ? FAudio->GetPots() : nullptr;
        // The count must be below the limit before adding: with 511 pots one more is allowed, with
        // 512 none.
        if (!pots || pots->Size() >= FLimit)
            return false;
        IAllocProvider* allocator = GetIDAllocator();
        // Room in the list is not enough; the allocator must also be able to supply the range for
        // the new pot.
        return allocator && allocator->CanAllocatePotRanges(1, 1);
    }
    case 7: {
        // Hardware pots share the list with soft pots, so Remove looks at the type of the selected
        // encoder and is off for every type but kSoftPotType.
        IEncoder* encoder = GetSelectedCount() ? EncoderOf(GetSelectedObject()) : nullptr;
        return encoder && encoder->GetPotType() == kSoftPotType;
    }
    case 50: return true;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerPotentiometer::RegisterActions()
{
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), nullptr, QKeySequence(), QString());
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), nullptr, QKeySequence(), QString());
}

// These longer names say what the actions really affect, as the list also holds pots that they
// cannot add or remove.
QString TEditControllerPotentiometer::GetActionName(TQuorEditControllerAction action)
{
    switch (action) {
    case 1: return QStringLiteral("Add SoftPot");
    case 7: return QStringLiteral("Remove SoftPot");
    default: return TEditControllerKRBOBase::GetActionName(action);
    }
}

bool TEditControllerPotentiometer::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    object = nullptr;
    auto* audio = dynamic_cast<TAudio*>(FAudio);
    // The enabled check is repeated here so that the limit and the allocator also hold for a call
    // that did not ask first. On each failure object stays null and the result is false.
    if (!audio || !IsActionEnabled(1, nullptr))
        return false;
    auto* made = dynamic_cast<IKRObject*>(audio->InsertSoftPot());
    if (!made)
        return false;
    object = made->AsEditObject();
    return true;
}

bool TEditControllerPotentiometer::DoRemoveElement(TListObject* entry)
{
    auto* audio = dynamic_cast<TAudio*>(FAudio);
    IEncoder* encoder = entry ? EncoderOf(entry->GetEditObject()) : nullptr;
    if (!audio || !encoder)
        return false;
    // Take the ID before the entry lets go of its object, because the deletion below finds the
    // soft pot by ID.
    const quint32 id = encoder->AsKRO()->AsBO()->GetID();
    entry->ReleaseObject();
    // Whether the soft pot went: a pot that is no soft pot stays, and says so.
    return audio->DeleteSoftPot(id);
}

int32_t TEditControllerPotentiometer::SetObjectProperty(IQuorEditObject* object, IQuorPropertyManager* manager,
                                                        const QString& name, const TQuorPropertyData& data)
{
    // "Label" is matched without regard to case and written as the object's name; 1 reports
    // success and 0 failure. Other properties take the base class route.
    if (object && name.compare(QStringLiteral("Label"), Qt::CaseInsensitive) == 0)
        return SetObjectName(object, data.AsText(), nullptr) ? 1 : 0;
    return TEditControllerKRBOBase::SetObjectProperty(object, manager, name, data);
}

// Counterpart of SetObjectProperty for "Label": the text is read from the row's encoder. A row
// without an entry or encoder gives an empty string.
QString TEditControllerPotentiometer::GetPropertyText(uint32_t flatIndex, const QString& name)
{
    if (name.compare(QStringLiteral("Label"), Qt::CaseInsensitive) != 0)
        return TEditControllerKRBOBase::GetPropertyText(flatIndex, name);
    TListObject* entry = GetListEntry(flatIndex, nullptr);
    IEncoder* encoder = entry ? EncoderOf(entry->GetEditObject()) : nullptr;
    return encoder ? encoder->GetEncoderLabel(false) : QString();
}
