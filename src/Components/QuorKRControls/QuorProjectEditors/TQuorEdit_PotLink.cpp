/*
 * Edits one pot property through a link field, a select button and a note label. DoBeginUpdate
 * makes the controls once, and DoUpdate reads the property and passes it to ShowPot, which sets
 * the field, its device and stereo display and the note. A choice in the field returns through
 * OnIDChange and is written to the property. RegisterOptions sets the two flags that ShowPot
 * combines with the option values.
 */
#include "TQuorEdit_PotLink.h"

#include "ProjectEditorTypes.h"
#include "TLinkCtrlNotify.h"
#include "TQuorPotLink.h"

#include "IKRObject.h"
#include "KRClasses.h"
#include "PotID.h"

#include "PropertyDescShared.h"

TQuorEdit_PotLink::~TQuorEdit_PotLink()
{
    if (FLink)
        SendLinkControlGone(FLink, TLinkCtrlNotify::kLinkPot);
}

TQuorEditorBase* TQuorEdit_PotLink::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                   TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_PotLink(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_PotLink::GetClassDoc()
{
    // The four accepted types differ only in the name put into the shared text, for example
    // "[KR5_ENCODER]". The static runs the lambda on the first call only, and later calls return
    // the same object.
    static const TQuorClassDocInfo doc = [] {
        std::vector<TQuorClassDocInfo> types;
        for (const char16_t* type :
             {u"KR5_POT_CONTROLLABLE", u"KR5_ENCODER", u"KR5_OB_ENCODER", u"KR5_POTENTIOMETER"})
            types.push_back(
                {QStringLiteral("TPotID"),
                 QStringLiteral("Property vom typ [%1] (@ref UserdefinedTypes)").arg(QString::fromUtf16(type)),
                 {}});
        return MakeLinkClassDoc(
        QStringLiteral("PotLink"),
        QStringLiteral("Control um die mit \"data\" angegebenen ItemID zu editieren. Mit dem Button \"Select..\" "
                       "werden alle zuweisbaren PotIDs im PotTree eingeblendet."),
            std::move(types), false, {PickPropertyDoc()});
    }();
    return &doc;
}

void TQuorEdit_PotLink::DoBeginUpdate()
{
    if (FLink)
        return;
    PlaceLinkLabel(kLabelTop);
    FLink = new TQuorPotLink(GetPanel());
    PlaceLinkField(FLink, kLinkTop);
    FLink->OnIDChange = [this](QObject* sender) { OnIDChange(sender); };
    FNote = new QLabel(QStringLiteral("The selected potentiometer is Display-Only!"), GetPanel());
    // QRect's bottom is top plus height minus 1, so the extra 1 gives the first free line and 5 is
    // the gap. A field at y 20 with height 22 has bottom 41, which puts the note at y 47. The
    // field must be placed before this.
    FNote->setGeometry(kLinkLeft, FLink->geometry().bottom() + 1 + 5, kLabelWidth, FNote->sizeHint().height());
    FNote->setVisible(false);
    FSelect = MakeSelectButton(FLink, kButtonTop, [this] { OnSelectClick(); });
}

void TQuorEdit_PotLink::DoUpdate()
{
    if (!FLink)
        return;
    Krd_ns::TPotID* id = ReadBoundValue<Krd_ns::TPotID>(FPropertyName);
    if (id)
        ShowPot(id);
}

void TQuorEdit_PotLink::ShowPot(Krd_ns::TPotID* id)
{
    if (!FLink || !id)
        return;
    FLink->SetPotID(id);
    FLink->SetShowDevice(IsOtherDevice(id->GetDevice(), id->IsAssigned(), GetSelectedKRObject()));
    // Two conditions must hold: the options text names the option, and its value is not 0. Naming
    // it with the value 0 keeps the stereo display off.
    FLink->SetShowStereo(FShowStereo && OptionInt(QStringLiteral("ShowStereo")) != 0);
    FNote->setVisible(IsDisplayOnly(id) && FShowReadOnly && OptionInt(QStringLiteral("ShowReadOnly")) != 0);
}

bool TQuorEdit_PotLink::IsDisplayOnly(Krd_ns::TPotID*)
{
    return false;
}

void TQuorEdit_PotLink::DoClear()
{
    // The field is given the shared empty reference rather than null.
    if (FLink)
        FLink->SetPotID(Krd_ns::EmptyPotID());
}

void TQuorEdit_PotLink::SetFocus()
{
    if (!FSelect || !FSelect->isEnabled() || !FSelect->isVisible())
        return;
    if (Krd_ns::TPotID* id = ReadBoundValue<Krd_ns::TPotID>(FPropertyName))
        SendToAppWindow(kMsgPotLinkFocus, quintptr(static_cast<QObject*>(FLink.data())),
                        intptr_t(static_cast<Krd_ns::IPotID*>(id)));
}

void TQuorEdit_PotLink::OnSelectClick()
{
    if (Krd_ns::TPotID* id = ReadBoundValue<Krd_ns::TPotID>(FPropertyName))
        SendToAppWindow(kMsgPotLinkSelect, quintptr(static_cast<QObject*>(FLink.data())),
                        intptr_t(static_cast<Krd_ns::IPotID*>(id)));
}

void TQuorEdit_PotLink::OnIDChange(QObject* sender)
{
    if (DoPickProperty(sender) || !FLink || !FLink->GetPendingID())
        return;
    // Should AsPotID give null, the cast keeps it null and WriteBoundValue refuses it without
    // writing.
    WriteBoundValue(FPropertyName, static_cast<Bo_ns::IQuorClass*>(FLink->GetPendingID()->AsPotID()), FLink);
}

bool TQuorEdit_PotLink::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::PotLink);
    return true;
}

void TQuorEdit_PotLink::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    // Options are declared only with a definition. The call to ReadLinkOptions needs no such test,
    // since OptionsText is empty without one and the flags then stay as they are.
    if (FDefinition) {
        DeclareOption(QStringLiteral("ShowStereo"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("ShowReadOnly"), Bo_ns::ttypInt32());
    }
    ReadLinkOptions();
}

void TQuorEdit_PotLink::ReadLinkOptions()
{
    if (OptionsText().isEmpty())
        return;
    // Any text that isn't empty sets both flags anew: one that names only ShowStereo turns
    // FShowReadOnly off.
    FShowStereo = OptionsTextNames(QStringLiteral("ShowStereo"));
    FShowReadOnly = OptionsTextNames(QStringLiteral("ShowReadOnly"));
}

bool TQuorEdit_PotLink::SetDefaultSize()
{
    if (!FSelect)
        return false;
    // isHidden is asked rather than isVisible because a label on a page not yet shown counts as
    // not visible, even when it is meant to appear and needs room.
    const int note = FNote && !FNote->isHidden() ? FNote->geometry().bottom() + 1 : 0;
    return UpdateContentSize(FSelect, 0, kExtraHeight + note);
}
