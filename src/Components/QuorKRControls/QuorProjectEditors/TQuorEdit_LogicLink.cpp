/*
 * Edits one logic-ID property through a link field and a select button. DoBeginUpdate builds the
 * controls once, DoUpdate loads the property's present reference into the field, and a new choice
 * in the field comes back through OnIDChange, which writes it to the property. The button and
 * SetFocus change nothing themselves: they send the field and the present reference to the
 * application window. Updates and clears do nothing until the field exists.
 */
#include "TQuorEdit_LogicLink.h"

#include "ProjectEditorTypes.h"
#include "TLinkCtrlNotify.h"
#include "TQuorLogicLink.h"

#include "IKRObject.h"
#include "KRClasses.h"
#include "LogicID.h"

TQuorEdit_LogicLink::~TQuorEdit_LogicLink()
{
    // The notice needs a field that still exists; the QPointer is null if Qt has already destroyed
    // it, and then nothing is sent.
    if (FLink)
        SendLinkControlGone(FLink, TLinkCtrlNotify::kLinkLogic);
}

TQuorEditorBase* TQuorEdit_LogicLink::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                     TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_LogicLink(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_LogicLink::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeLinkClassDoc(
        QStringLiteral("LogicLink"),
        QStringLiteral("Control um die mit \"data\" angegebenen LogicID zu editieren. Mit dem Button \"Select..\" "
                       "werden alle zuweisbaren LogicIDs im LogicTree eingeblendet."),
        {{QStringLiteral("TLogicID"), QStringLiteral("Property vom typ [KR5_LOGICID] (@ref SpecialTypes)"), {}}},
        false, {PickPropertyDoc()});
    return &doc;
}

void TQuorEdit_LogicLink::DoBeginUpdate()
{
    if (FLink)
        return;
    PlaceLinkLabel(kLabelTop);
    FLink = new TQuorLogicLink(GetPanel());
    PlaceLinkField(FLink, kLinkTop);
    FLink->OnIDChange = [this](QObject* sender) { OnIDChange(sender); };
    // The button takes its x position from the field's geometry, so the field has to be placed
    // first.
    FSelect = MakeSelectButton(FLink, kButtonTop, [this] { OnSelectClick(); });
}

void TQuorEdit_LogicLink::DoUpdate()
{
    if (!FLink)
        return;
    Krd_ns::TLogicID* id = ReadBoundValue<Krd_ns::TLogicID>(FPropertyName);
    // Without a reference the field keeps what it last showed; DoClear is what empties it.
    if (!id)
        return;
    FLink->SetLogicID(id);
    FLink->setProperty("ShowDevice", IsOtherDevice(id->GetDevice(), id->IsAssigned(), GetSelectedKRObject()));
}

void TQuorEdit_LogicLink::DoClear()
{
    if (FLink)
        FLink->SetLogicID(Krd_ns::EmptyLogicID());
}

void TQuorEdit_LogicLink::SetFocus()
{
    // A disabled or hidden button also stops the focus message, so a page that can't select
    // doesn't ask for it.
    if (!FSelect || !FSelect->isEnabled() || !FSelect->isVisible())
        return;
    if (Krd_ns::TLogicID* id = ReadBoundValue<Krd_ns::TLogicID>(FPropertyName))
        SendToAppWindow(kMsgLogicLinkFocus, quintptr(static_cast<QObject*>(FLink.data())), intptr_t(id));
}

void TQuorEdit_LogicLink::OnSelectClick()
{
    if (Krd_ns::TLogicID* id = ReadBoundValue<Krd_ns::TLogicID>(FPropertyName))
        SendToAppWindow(kMsgLogicLinkSelect, quintptr(static_cast<QObject*>(FLink.data())), intptr_t(id));
}

void TQuorEdit_LogicLink::OnIDChange(QObject* sender)
{
    // A change that DoPickProperty takes over ends here; otherwise only a pending reference is
    // written, so an event without one leaves the property alone.
    if (DoPickProperty(sender) || !FLink || !FLink->GetPendingID())
        return;
    WriteBoundValue(FPropertyName, FLink->GetPendingID()->AsQuorClass(), FLink);
}

bool TQuorEdit_LogicLink::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::LogicLink);
    return true;
}

bool TQuorEdit_LogicLink::SetDefaultSize()
{
    return FSelect && UpdateContentSize(FSelect, 0, kExtraHeight);
}
