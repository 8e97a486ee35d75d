/*
 * Edits one audio ID through a link field, a select button and a phase box. DoBeginUpdate builds
 * the controls once, and DoUpdate then fills them from the bound property. User changes take three
 * ways out: a chosen source is written to the property, a phase click runs an action of the data
 * source, and the select button sends a message to the application window. None of them changes
 * the ID directly here.
 */
#include "TQuorEdit_AudioLink.h"

#include "ProjectEditorTypes.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioLink.h"

#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "AudioID.h"
#include "IKRObject.h"
#include "KRClasses.h"

#include "PropertyDescShared.h"

TQuorEdit_AudioLink::~TQuorEdit_AudioLink()
{
    // The messages sent to the application window carry the raw address of the link field, so its
    // end is announced while that address is still valid. If the field was destroyed earlier, the
    // QPointer is null and nothing is sent.
    if (FLink)
        SendLinkControlGone(FLink, TLinkCtrlNotify::kLinkAudio);
}

TQuorEditorBase* TQuorEdit_AudioLink::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                     TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_AudioLink(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_AudioLink::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeLinkClassDoc(
        QStringLiteral("AudioLink"),
        QStringLiteral("Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem Button Select.. "
                       "werden alle zuweisbaren AudioIDs im AudioTree eingeblendet."),
        {{QStringLiteral("TAudioID"), QStringLiteral("Property vom typ [KR5_AUDIOID] (@ref SpecialTypes)"), {}}},
        false,
        {PickPropertyDoc(),
         {QStringLiteral("EnablePhase"),
          QStringLiteral("Blendet eine CheckBox für das setzen des Phasen Bits ein."),
          {}}});
    return &doc;
}

void TQuorEdit_AudioLink::DoBeginUpdate()
{
    // The controls are made once; later updates reuse them. The order below matters, since the
    // button is placed by the link field and the phase box by the button.
    if (FLink)
        return;
    PlaceLinkLabel(kLabelTop);
    FLink = new TQuorAudioLink(GetPanel());
    PlaceLinkField(FLink, kLinkTop);
    FLink->OnIDChange = [this](QObject* sender) { OnIDChange(sender); };
    FSelect = MakeSelectButton(FLink, kButtonTop, [this] { OnSelectClick(); });
    FPhase = new QCheckBox(QStringLiteral("Phase ") + QStringLiteral("(%1)").arg(QChar(0x03C6)), GetPanel());
    // QRect::right() is left + width - 1, so the 1 gives the first free pixel: a button at x = 10
    // with width 80 has right() = 89, and the box starts at 90 plus the gap.
    FPhase->move(FSelect->geometry().right() + 1 + kGap, kLabelTop);
    FPhase->resize(FPhase->sizeHint());
    // Setting the tick in an update signals as a click does: the update counter keeps it out.
    QObject::connect(FPhase, &QCheckBox::toggled, FPhase, [this](bool) { OnPhaseClick(); });
    FPhase->setVisible(false);
}

void TQuorEdit_AudioLink::DoUpdate()
{
    if (!FLink)
        return;
    Krd_ns::TAudioID* id = ReadBoundValue<Krd_ns::TAudioID>(FPropertyName);
    if (!id)
        return;
    // The early returns lie before this increment, so the counter cannot stay raised and block
    // later phase clicks.
    ++FUpdateCount;
    ReadLinkOptions();
    FLink->SetAudioID(id);
    FLink->SetShowDevice(IsOtherDevice(id->GetDevice(), id->IsAssigned(), GetSelectedKRObject()));
    // Stereo needs the option both named and non-zero: with "ShowStereo" set to 0, FShowStereo is
    // true but the field still gets false.
    FLink->SetShowStereo(FShowStereo && OptionInt(QStringLiteral("ShowStereo")) != 0);
    FPhase->setChecked(id->IsAssigned() && id->GetPhase());
    FPhase->setEnabled(FEnablePhase && id->IsAssigned());
    FPhase->setVisible(FEnablePhase);
    --FUpdateCount;
}

void TQuorEdit_AudioLink::DoClear()
{
    if (FLink)
        FLink->SetAudioID(Krd_ns::EmptyAudioID());
}

void TQuorEdit_AudioLink::SetFocus()
{
    if (!FSelect || !FSelect->isEnabled() || !FSelect->isVisible())
        return;
    // The pointer is cast to QObject* before it becomes an integer, so a receiver must turn it
    // back into a QObject* first and only then into the link type.
    if (Krd_ns::TAudioID* id = ReadBoundValue<Krd_ns::TAudioID>(FPropertyName))
        SendToAppWindow(kMsgAudioLinkFocus, quintptr(static_cast<QObject*>(FLink.data())), intptr_t(id));
}

void TQuorEdit_AudioLink::OnSelectClick()
{
    if (Krd_ns::TAudioID* id = ReadBoundValue<Krd_ns::TAudioID>(FPropertyName))
        SendToAppWindow(kMsgAudioLinkSelect, quintptr(static_cast<QObject*>(FLink.data())), intptr_t(id));
}

void TQuorEdit_AudioLink::OnIDChange(QObject* sender)
{
    // DoPickProperty comes first: when it takes the change, nothing is written to the bound
    // property. A change without a pending ID is dropped as well.
    if (DoPickProperty(sender) || !FLink || !FLink->GetPendingID())
        return;
    WriteBoundValue(FPropertyName, FLink->GetPendingID(), FLink);
}

void TQuorEdit_AudioLink::OnPhaseClick()
{
    if (FUpdateCount != 0 || !FPhase || !FDataSource || !GetSelectedKRObject())
        return;
    // The parameters must be complete before the action runs and are reset only afterwards. The
    // box has already toggled at this point, so isChecked() gives the new phase, not the old one.
    TQuorEditCtrlDragObject* params = FDataSource->CreateActionParams(kActionSetPhase, FPhase, true, false);
    if (!params)
        return;
    SetActionParam<QString>(params, QStringLiteral("AudioIDProp"), FPropertyName);
    SetActionParam<bool>(params, QStringLiteral("Phase"), FPhase->isChecked());
    FDataSource->ExecuteAction(kActionSetPhase, params);
    params->Reset();
}

bool TQuorEdit_AudioLink::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::AudioLink);
    return true;
}

void TQuorEdit_AudioLink::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("EnablePhase"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("ShowStereo"), Bo_ns::ttypInt32());
    }
    // Reads the flags at once, so they are known before the first update; DoUpdate reads them
    // again each time.
    ReadLinkOptions();
}

void TQuorEdit_AudioLink::ReadLinkOptions()
{
    if (OptionsText().isEmpty())
        return;
    FEnablePhase = OptionsTextNames(QStringLiteral("EnablePhase"));
    FShowStereo = OptionsTextNames(QStringLiteral("ShowStereo"));
}

bool TQuorEdit_AudioLink::SetDefaultSize()
{
    if (!FPhase)
        return false;
    // The phase box's own height is taken off the button height plus extra, so a taller box lowers
    // the value passed on. Before the controls exist there is nothing to measure and the result is
    // false.
    return UpdateContentSize(FPhase, 0, kButtonHeight + kExtraHeight - FPhase->height());
}
