/*
 * Shows the layers of a virtual mixer as table rows and lets the user change the "InsertSource"
 * property of a layer. InitContext caches the mixer, OnFillObjectsList asks it for the layers, and
 * GetCellText reads each text from the layer at the time of the call. A source is set in two ways:
 * a click or the action aims the audio frame at the layer's source, while a drop copies the
 * carried reference into the property as one undo step.
 */
#include "TEditControllerFixedInsert.h"
#include "TKRListShape.h"
#include "TQuorEditCtrlInitTypeSingleSource.h"
#include "TUndoEditScope.h"

#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IFaderCh.h"
#include "IKRObject.h"
#include "ILayer.h"
#include "IVirtualMixer.h"
#include "Layer.h"

#include "IBlockObject.h"
#include "IUndoManager.h"
#include "IVisualizer.h"
#include "ListObject.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Holds the id this controller adds to the supported ones, 100, which is the value of
// kActionSelectSource; the two have to stay equal.
const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{100};
    return actions;
}

// The layer's "InsertSource"; none when it has no such property.
TAudioID* InsertSourceOf(ILayer* layer)
{
    // A null layer, a missing property manager, a missing property and a property of another class
    // all end in null here.
    TQuorPropertyManager* properties = layer ? layer->AsKRO()->AsPropertyManager() : nullptr;
    return dynamic_cast<TAudioID*>(properties ? properties->GetPropObject(QStringLiteral("InsertSource")) : nullptr);
}

// The first carried object when it is an audio reference.
TAudioID* CarriedAudioID(TQuorEditCtrlDragObject* object)
{
    // An empty drag object is turned away before index 0 is read.
    if (!object || object->Objects().Size() == 0)
        return nullptr;
    return dynamic_cast<TAudioID*>(object->Objects()[0].GetEditObject());
}

} // namespace

TEditControllerFixedInsert::TEditControllerFixedInsert(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // Frame and link come only with this kind of init object. With another kind both stay null,
    // and OnSelectInsertSource returns before it uses them.
    if (auto* single = dynamic_cast<TQuorEditCtrlInitTypeSingleSource*>(init)) {
        FAudioFrame = single->AudioFrame;
        FSourceLink = single->AudioLink;
    }
    FSupportedActions |= UnitActions();
}

TEditControllerFixedInsert::~TEditControllerFixedInsert() = default;

bool TEditControllerFixedInsert::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The base writes into a local, so the caller's context is left as it was when the object
    // found is not a mixer.
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote))
        return false;
    auto* mixer = dynamic_cast<IVirtualMixer*>(found);
    if (!mixer)
        return false;
    context = mixer->AsKRO()->AsBO();
    return true;
}

bool TEditControllerFixedInsert::InitContext(TQuorEditControllerBase*)
{
    auto* mixer = dynamic_cast<IVirtualMixer*>(GetContext());
    IBaseDevice* device = mixer ? mixer->AsKRO()->GetDevice() : nullptr;
    // Compared before the members are overwritten. A context that is no mixer leaves both members
    // null, and the table then gets no rows.
    const bool changed = mixer != FMixer || device != FDevice;
    FMixer = mixer;
    FDevice = device;
    return changed;
}

bool TEditControllerFixedInsert::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActionSelectSource)
        return FMixer && GetSelectedCount() != 0;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

void TEditControllerFixedInsert::RegisterActions()
{
    RegisterAction(kActionSelectSource, QStringLiteral("ECA_SOURCE_SEL"), QStringLiteral("Source..."),
                   [this](QObject* sender) { OnSelectInsertSource(sender); }, QKeySequence(), QString());
}

void TEditControllerFixedInsert::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (list && FMixer)
        FMixer->ListLayers(list);
}

QString TEditControllerFixedInsert::GetCellText(IQuorEditObject* object, int column)
{
    auto* layer = dynamic_cast<ILayer*>(object);
    switch (column) {
    case 0: return layer ? layer->AsKRO()->AsEditObject()->GetName() : QString();
    case 1: {
        // The fader channel is asked of the concrete TLayer, not of ILayer, hence the second cast;
        // a row without a channel reads "(none)".
        auto* typed = dynamic_cast<TLayer*>(layer);
        IFaderCh* channel = typed ? typed->GetFaderChannel() : nullptr;
        return channel ? channel->AsKRO()->AsEditObject()->GetName() : QStringLiteral("(none)");
    }
    case 2: {
        // InsertSourceOf takes a null layer, so the lookup may stand before the check. "?" marks
        // an object that is no layer, an empty text a layer without a source object.
        TAudioID* source = InsertSourceOf(layer);
        if (!layer)
            return QStringLiteral("?");
        return source ? source->GetFullDisplayName(true, false, false) : QString();
    }
    default: return QString();
    }
}

// Row and column are ignored: the click works on the selected layer.
void TEditControllerFixedInsert::OnObjectClick(int32_t, int32_t)
{
    OnSelectInsertSource(nullptr);
}

void TEditControllerFixedInsert::OnSelectInsertSource(QObject*)
{
    if (GetSelectedCount() == 0 || !FAudioFrame)
        return;
    auto* layer = dynamic_cast<ILayer*>(GetSelectedObject());
    if (!layer)
        return;
    TAudioID* source = InsertSourceOf(layer);
    // The target is assigned before the host form is shown, so the form comes up already aimed at
    // this layer.
    FAudioFrame->AssignTarget(TKRListShape::DeviceNumber(FMixer ? FMixer->AsKRO() : nullptr), FSourceLink, false,
                              source);
    FAudioFrame->ShowHostForm();
}

bool TEditControllerFixedInsert::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return true;
    // A drag whose control is this view's own is refused. Without a visualizer there is no control
    // to compare, and the drag counts as foreign.
    QObject* control = GetVisualizer() ? GetVisualizer()->GetControl() : nullptr;
    const bool own = control && object->GetControl() == control;
    object->SetAccepted(!own && object->Objects().Size() == 1 && CarriedAudioID(object));
    return true;
}

void TEditControllerFixedInsert::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return;
    TECGUILockScope lock(this);
    const int32_t row = object->GetHitIndex();
    TAudioID* carried = CarriedAudioID(object);
    // With 4 root entries rows 0 to 3 pass, while -1 and 4 end the drop before the row is cast to
    // unsigned.
    if (!carried || row < 0 || row >= GetRootObjectList()->Size())
        return;
    TListObject* entry = GetListEntry(uint32_t(row), nullptr);
    if (!entry || !dynamic_cast<ILayer*>(entry->GetEditObject()))
        return;
    // The drag object is lent: the source is copied before the selection change may reset it.
    TAudioID source = carried->Detached();
    // Cleared first, so that the row of the drop is the only one selected.
    ClearSelection(true);
    SelectByIndex(uint32_t(row));
    // The layer is taken from the entry again, now that the selection has changed.
    auto* layer = dynamic_cast<ILayer*>(entry->GetEditObject());
    TQuorPropertyManager* properties = layer ? layer->AsKRO()->AsPropertyManager() : nullptr;
    if (!properties)
        return;
    // One undo step, named as a property change of the row is.
    IUndoManager* undo = GetUndoManager();
    // A layer "Vox" and a source shown as "Mic 1" give the step "Set Vox InsertSource 'Mic 1'".
    TUndoEditScope edit(undo, QStringLiteral("Set ") + layer->AsKRO()->AsEditObject()->GetName() +
                                  QStringLiteral(" InsertSource '") + source.GetFullDisplayName(true, false, false) +
                                  QLatin1Char('\''));
    // Saved ahead of the change, so that the undo step holds the former source. Without an undo
    // manager the property is still set.
    if (undo)
        undo->SaveObject(layer->AsKRO()->AsBO(), QStringLiteral("Set"), QStringLiteral("InsertSource"), QString());
    // The value is built from a pointer to the local source, which is declared earlier and so
    // outlives it.
    const TQuorPropertyData value(static_cast<IQuorClass*>(&source));
    // The rows are refreshed only on the result 1; with another result the table stays as it is.
    if (properties->SetPropertyValue(QStringLiteral("InsertSource"), value) == 1)
        UpdateObjectsList();
}
