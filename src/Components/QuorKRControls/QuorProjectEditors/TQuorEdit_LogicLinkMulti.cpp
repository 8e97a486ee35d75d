/*
 * Supplies the logic-ID part of the link list editor through the hooks its base declares.
 * CreateLinkEdit makes the record helper that MakeRow and FreeNode depend on, FillRow stores each
 * property's TLogicID in its record, and ShowRow, SendSelect and AcceptedDrop work from that
 * stored pointer. FRowIndex carries the shown row over a rebuild: ShowRow and DoClear set it, and
 * RestoreSelection selects it again.
 */
#include "TQuorEdit_LogicLinkMulti.h"

#include "ProjectEditorTypes.h"
#include "TLinkCtrlNotify.h"
#include "TQuorLogicLink.h"
#include "TVTFilterableStringTree.h"

#include "TQuorEditCtrlDragObject.h"

#include "IKRObject.h"
#include "KRClasses.h"
#include "LogicID.h"

#include "IQuorPropertyManager.h"

TQuorEdit_LogicLinkMulti::TQuorEdit_LogicLinkMulti(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                   TQuorEditControllerBase* dataSource, const QString& propertyName)
    : TQuorEdit_LinkListBase(frame, parent, dataSource, propertyName, QStringLiteral("EditLLMulti"))
{
}

TQuorEdit_LogicLinkMulti::~TQuorEdit_LogicLinkMulti()
{
    // The order matters: the notice goes out while the field exists, then ReleaseTree frees the
    // rows through FreeNode, which still needs FRows, and only then is the helper dropped. It has
    // to happen in this destructor, because in the base's destructor virtual calls no longer reach
    // this class.
    if (FLinkEdit)
        SendLinkControlGone(FLinkEdit, TLinkCtrlNotify::kLinkLogic);
    ReleaseTree();
    FRows.reset();
}

TQuorEditorBase* TQuorEdit_LogicLinkMulti::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                          TQuorEditControllerBase* dataSource,
                                                          const QString& propertyName)
{
    return new TQuorEdit_LogicLinkMulti(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_LogicLinkMulti::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeLinkClassDoc(
        QStringLiteral("LogicLinkMulti"),
        QStringLiteral("Control um die mit \"data\" angegebenen LogicIDs mit dem Control \"LogicLink\" zu editieren."),
        {{QStringLiteral("TLogicID"), QStringLiteral("Property vom typ [KR5_LOGICID] (@ref SpecialTypes)"), {}}},
        true, {});
    return &doc;
}

bool TQuorEdit_LogicLinkMulti::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::LogicLinkMulti);
    return true;
}

TQuorLogicLink* TQuorEdit_LogicLinkMulti::GetLink() const
{
    // The cast relies on CreateLinkEdit, which makes the field as a TQuorLogicLink.
    return static_cast<TQuorLogicLink*>(FLinkEdit.data());
}

TQuorLinkEdit* TQuorEdit_LogicLinkMulti::CreateLinkEdit()
{
    // The helper is given the tree as it is now, so FTree must be set before this call.
    FRows = std::make_unique<TVSTNodeDataHlpr<TLogicNodeData>>(FTree);
    return new TQuorLogicLink(GetPanel());
}

TQuorEdit_LinkListBase::TLinkRow* TQuorEdit_LogicLinkMulti::MakeRow(TVSTNode* node)
{
    return FRows ? FRows->GetData(node, true) : nullptr;
}

void TQuorEdit_LogicLinkMulti::FreeNode(TVSTNode* node)
{
    if (FRows)
        FRows->FreeDataIfAssigned(node);
}

void TQuorEdit_LogicLinkMulti::DoClear()
{
    // The row is kept for the next update, which selects it again.
    const int remembered = GetSelectedRow();
    TQuorEdit_LinkListBase::DoClear();
    // Set after the base's clear, so that a ShowRow call during it can't replace the saved row.
    // With nothing selected, -1 is saved and the next RestoreSelection takes the first row.
    FRowIndex = remembered;
}

void TQuorEdit_LogicLinkMulti::FillRow(TLinkRow* row, Bo_ns::IQuorPropertyManager* owner)
{
    auto* data = static_cast<TLogicNodeData*>(row);
    // The record borrows the reference and doesn't delete it. A property that is missing or of
    // another type gives a null ID, and the source text stays as it was in the fresh record.
    data->ID = dynamic_cast<Krd_ns::TLogicID*>(owner->GetPropObject(row->PropertyName));
    if (!data->ID)
        return;
    Krd_ns::IBaseDevice* source = data->ID->GetDevice();
    // Here the source's device is compared with the reference's own owner device, while ShowRow
    // compares it with the device of the selected object.
    const bool otherDevice = data->ID->IsAssigned() && source && source != data->ID->GetOwnerDevice();
    data->SourceText = data->ID->GetDescription(otherDevice, false);
}

void TQuorEdit_LogicLinkMulti::ShowRow(TLinkRow* row)
{
    Krd_ns::TLogicID* id = row ? static_cast<TLogicNodeData*>(row)->ID : nullptr;
    TQuorLogicLink* link = GetLink();
    if (!link)
        return;
    link->SetLogicID(id ? static_cast<Krd_ns::ILogicID*>(id) : Krd_ns::EmptyLogicID());
    link->SetShowDevice(id && IsOtherDevice(id->GetDevice(), id->IsAssigned(), GetSelectedKRObject()));
    // Showing no row leaves FRowIndex alone, so losing the selection doesn't forget the row to
    // restore.
    if (row)
        FRowIndex = GetSelectedRow();
}

void TQuorEdit_LogicLinkMulti::RestoreSelection()
{
    const int rows = FItems.Size();
    // A remembered row that no longer fits falls back to the first: row 4 in a list of 3 becomes
    // 0, and so does -1. An empty list gives -1, which selects nothing.
    if (FRowIndex < 0 || FRowIndex >= rows)
        FRowIndex = rows > 0 ? 0 : -1;
    SelectRow(FRowIndex);
}

void TQuorEdit_LogicLinkMulti::SendSelect(TLinkRow* row)
{
    if (Krd_ns::TLogicID* id = static_cast<TLogicNodeData*>(row)->ID)
        SendToAppWindow(kMsgLogicLinkSelect, quintptr(static_cast<QObject*>(FLinkEdit.data())), intptr_t(id));
}

Bo_ns::IQuorClass* TQuorEdit_LogicLinkMulti::AcceptedDrop(TQuorEditCtrlDragObject* drag, TLinkRow* row)
{
    Krd_ns::TLogicID* target = static_cast<TLogicNodeData*>(row)->ID;
    // Just a single dragged object is taken; a drag of two is refused even if both would fit. The
    // row's own reference decides through IsAccepted, and the result is the dragged reference
    // itself, not a copy.
    if (!drag || !target || drag->Objects().Size() != 1)
        return nullptr;
    auto* candidate = dynamic_cast<Krd_ns::TLogicID*>(drag->Objects()[0].GetEditObject());
    return candidate && target->IsAccepted(candidate, false) ? static_cast<Bo_ns::IQuorClass*>(candidate) : nullptr;
}

Bo_ns::IQuorClass* TQuorEdit_LogicLinkMulti::PendingValue()
{
    TQuorLogicLink* link = GetLink();
    return link && link->GetPendingID() ? link->GetPendingID()->AsQuorClass() : nullptr;
}
