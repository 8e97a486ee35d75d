/*
 * Supplies the audio part of an editor that lists several audio IDs in a tree and edits one
 * through a shared link field. Each tree node carries a row with its property name, the audio ID
 * found there and the source text to show. FillRow loads a row, ShowRow puts its ID into the link
 * field, and SendSelect, AcceptedDrop and PendingValue deal with a new source. The row helper
 * FRows is made together with the link field and has to outlive the tree's nodes.
 */
#include "TQuorEdit_AudioLinkMulti.h"

#include "ProjectEditorTypes.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioLink.h"
#include "TVTFilterableStringTree.h"

#include "TQuorEditCtrlDragObject.h"

#include "AudioID.h"
#include "IKRObject.h"
#include "KRClasses.h"

#include "IQuorPropertyManager.h"

TQuorEdit_AudioLinkMulti::TQuorEdit_AudioLinkMulti(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                   TQuorEditControllerBase* dataSource, const QString& propertyName)
    : TQuorEdit_LinkListBase(frame, parent, dataSource, propertyName, QStringLiteral("EditALMulti"))
{
}

TQuorEdit_AudioLinkMulti::~TQuorEdit_AudioLinkMulti()
{
    if (FLinkEdit)
        SendLinkControlGone(FLinkEdit, TLinkCtrlNotify::kLinkAudio);
    // The tree goes before the row helper: FreeNode reaches node data through FRows, and a node
    // freed after the reset would keep its data unreleased.
    ReleaseTree();
    FRows.reset();
}

TQuorEditorBase* TQuorEdit_AudioLinkMulti::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                          TQuorEditControllerBase* dataSource,
                                                          const QString& propertyName)
{
    return new TQuorEdit_AudioLinkMulti(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_AudioLinkMulti::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeLinkClassDoc(
        QStringLiteral("AudioLinkMulti"),
        QStringLiteral("Control um die mit \"data\" angegebenen AudioIDs mit dem Control \"AudioLink\" zu editieren."),
        {{QStringLiteral("TAudioID"), QStringLiteral("Property vom typ [KR5_AUDIOID] (@ref SpecialTypes)"), {}}},
        true, {PickPropertyDoc()});
    return &doc;
}

bool TQuorEdit_AudioLinkMulti::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::AudioLinkMulti);
    return true;
}

TQuorAudioLink* TQuorEdit_AudioLinkMulti::GetLink() const
{
    // The unchecked cast holds because CreateLinkEdit makes nothing but a TQuorAudioLink; a
    // different field type there would break it.
    return static_cast<TQuorAudioLink*>(FLinkEdit.data());
}

TQuorLinkEdit* TQuorEdit_AudioLinkMulti::CreateLinkEdit()
{
    // FTree must exist by now, since the helper is bound to it. Until this has run, MakeRow gives
    // null and FreeNode does nothing.
    FRows = std::make_unique<TVSTNodeDataHlpr<TAudioNodeData>>(FTree);
    return new TQuorAudioLink(GetPanel());
}

TQuorEdit_LinkListBase::TLinkRow* TQuorEdit_AudioLinkMulti::MakeRow(TVSTNode* node)
{
    return FRows ? FRows->GetData(node, true) : nullptr;
}

void TQuorEdit_AudioLinkMulti::FreeNode(TVSTNode* node)
{
    if (FRows)
        FRows->FreeDataIfAssigned(node);
}

void TQuorEdit_AudioLinkMulti::FillRow(TLinkRow* row, Bo_ns::IQuorPropertyManager* owner)
{
    auto* data = static_cast<TAudioNodeData*>(row);
    // Null when the property holds no audio ID. The row stays in place without one: ShowRow then
    // shows the empty ID, SendSelect sends nothing and AcceptedDrop refuses every drop.
    data->ID = dynamic_cast<Krd_ns::TAudioID*>(owner->GetPropObject(row->PropertyName));
    if (!data->ID)
        return;
    // The provider is refreshed before the display name is asked for, so the text is built from
    // the refreshed state.
    if (data->ID->IsUnassigned() || !data->ID->GetProvidingObject())
        data->ID->RefreshProvider(nullptr, 0);
    data->SourceText = data->ID->GetDisplayName(false, true, false, false);
}

void TQuorEdit_AudioLinkMulti::ShowRow(TLinkRow* row)
{
    Krd_ns::TAudioID* id = row ? static_cast<TAudioNodeData*>(row)->ID : nullptr;
    TQuorAudioLink* link = GetLink();
    if (!link)
        return;
    // A null row, or one without an ID, empties the field instead of leaving the previous row's
    // source in it.
    link->SetAudioID(id ? id : Krd_ns::EmptyAudioID());
    link->SetShowDevice(id && IsOtherDevice(id->GetDevice(), id->IsAssigned(), GetSelectedKRObject()));
}

void TQuorEdit_AudioLinkMulti::SendSelect(TLinkRow* row)
{
    if (Krd_ns::TAudioID* id = static_cast<TAudioNodeData*>(row)->ID)
        SendToAppWindow(kMsgAudioLinkSelect, quintptr(static_cast<QObject*>(FLinkEdit.data())), intptr_t(id));
}

// Returns the dragged audio ID itself, not a copy, or null when the drop is refused. The row must
// not be null; its ID may be, and then nothing is accepted.
Bo_ns::IQuorClass* TQuorEdit_AudioLinkMulti::AcceptedDrop(TQuorEditCtrlDragObject* drag, TLinkRow* row)
{
    Krd_ns::TAudioID* target = static_cast<TAudioNodeData*>(row)->ID;
    // Exactly one object may be dragged: 0 or 2 objects are refused, and the test also guards the
    // access to element 0 below.
    if (!drag || !target || drag->Objects().Size() != 1)
        return nullptr;
    auto* candidate = dynamic_cast<Krd_ns::TAudioID*>(drag->Objects()[0].GetEditObject());
    // The row's present ID decides whether the candidate fits; an object of another type has
    // already become null in the cast.
    return candidate && target->IsAccepted(*candidate) ? candidate : nullptr;
}

Bo_ns::IQuorClass* TQuorEdit_AudioLinkMulti::PendingValue()
{
    TQuorAudioLink* link = GetLink();
    // Null both before the link field exists and while no new source is pending in it.
    return link ? link->GetPendingID() : nullptr;
}
