/*
 * Ties the links, check boxes and buttons of a device wizard page to values the device holds under
 * keys built from the controls' object names. SetWizardController comes first, as it fixes the
 * controller and the device; the Init methods and HookButtons then read and wire the child
 * controls that exist at that moment. A change in a link or box runs a controller action with the
 * key and the new value, after which the control is reread from the device. While m_updating is
 * true, a toggled box writes nothing.
 */
#include "TKRWizardBase.h"

#include "Colortools.h"
#include "IQuorKR5App.h"
#include "TEditControllerPropMan.h"
#include "TEditControllerWizard.h"
#include "TKR5App.h"
#include "TQuorAudioLink.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEdit_Label.h"
#include "TQuorEditorContainer.h"
#include "TQuorLogicLink.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ILogicID.h"
#include "LogicID.h"
#include "WizardData.h"

#include "IHWInfoDB.h"
#include "IQuorApp.h"
#include "IQuorPropertyManager.h"
#include "MsgTarget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace {

Quorapp::IQuorApp* ProcessApp()
{
    return Quorapp::GetProcessQuorApp();
}

IQuorEditorContainerProvider* EditorProvider()
{
    Quorapp::IQuorApp* app = ProcessApp();
    return app ? app->GetEditorContainerProvider() : nullptr;
}

// One action of the wizard controller with its named parameters.
bool RunAction(TEditControllerWizard* controller, TQuorEditControllerAction action,
               const std::function<void(TQuorEditCtrlDragObject*)>& fill)
{
    if (!controller)
        return false;
    TQuorEditCtrlDragObject* params = controller->CreateActionParams(action, nullptr, false, false);
    if (!params)
        return false;
    // fill runs before this function returns, so callers may capture their locals by reference.
    fill(params);
    const bool done = controller->ExecuteAction(action, params);
    params->Reset();
    return done;
}

} // namespace

TKRWizardBase::TKRWizardBase(QWidget* owner)
    : TBaseFrame(owner),
      m_editor(std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, nullptr, nullptr,
                                                      EditorProvider()))
{
    resize(304, 202);
    // The host's page area leaves its background to the page.
    setAutoFillBackground(true);
}

// Qt would delete the child fields only in the QWidget base destructor, after m_shownLogic and
// m_shownAudio are gone, so the links are deleted by hand here.
TKRWizardBase::~TKRWizardBase()
{
    // The editors and the links' handlers reach into the page: they go while it is whole.
    BeforeDestruction();
    m_editor->Deactivate();
    m_editor.reset();
    // The fields go before the values they show.
    for (TQuorLinkEdit* link : findChildren<TQuorLinkEdit*>())
        delete link;
}

Krd_ns::IBaseDevice* TKRWizardBase::SelectedDevice()
{
    IQuorKR5App* app = GetQuorKR5App();
    return app ? app->GetSelectedDevice() : nullptr;
}

quint8 TKRWizardBase::WizardMode(Krd_ns::IBaseDevice* device)
{
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    return object ? object->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")) : 0;
}

Krd_ns::TWizardData* TKRWizardBase::WizardData() const
{
    return m_device ? dynamic_cast<Krd_ns::TWizardData*>(m_device->GetWizardData()) : nullptr;
}

// Takes the device selected now; a later change of selection is not followed until the next call.
// The result is the state of the property editor only: links and check boxes write through
// m_controller even when the editor stays inactive.
bool TKRWizardBase::SetWizardController(TEditControllerWizard* controller)
{
    m_controller = controller;
    m_device = controller ? SelectedDevice() : nullptr;
    if (controller && PrepareEditor(m_editor.get())) {
        m_editor->SetParentControl(GetEditorParent());
        m_editor->SetDataSource(controller);
        m_editor->SetActive(true);
    } else {
        m_editor->SetActive(false);
    }
    return m_editor->IsActive();
}

bool TKRWizardBase::PrepareEditor(TQuorEditorContainer*)
{
    return false;
}

QWidget* TKRWizardBase::GetEditorParent()
{
    return this;
}

TQuorLinkEdit* TKRWizardBase::GetLinkForButton(QAbstractButton*)
{
    return nullptr;
}

QString TKRWizardBase::GetElementPrefix()
{
    return QString();
}

// Reads and writes share this key: prefix "A" and object name "B_CUETO" give "A_B_CUETO". Renaming
// a control therefore binds it to another device value.
QString TKRWizardBase::ElementKey(const QObject* control)
{
    return QStringLiteral("%1_%2").arg(GetElementPrefix(), control ? control->objectName() : QString());
}

void TKRWizardBase::HookButtons()
{
    // The disconnect lets this be called again: with two connections one click would ask for the
    // pop-up twice. Buttons created later stay unwired until the next call.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        disconnect(button, &QPushButton::clicked, this, nullptr);
        connect(button, &QPushButton::clicked, this, [this, button] { SourceButtonClick(button); });
    }
}

// Builds a new ID from the device's value, or 0 without wizard data. m_shownLogic owns it and the
// link gets a plain pointer. The link is switched to the new ID first, because storing it in the
// map frees the previous one.
void TKRWizardBase::ShowLogicElement(TQuorLogicLink* link)
{
    Krd_ns::TWizardData* data = WizardData();
    Krd_ns::IKRObject* object = m_device ? m_device->AsKRO() : nullptr;
    const quint32 value = data ? data->GetLogicIDByKey(ElementKey(link)).GetValue() : 0u;
    auto shown = std::make_unique<Krd_ns::TLogicID>(object ? object->GetProject() : nullptr, value);
    link->SetLogicID(shown.get());
    m_shownLogic[link] = std::move(shown);
}

void TKRWizardBase::ShowAudioElement(TQuorAudioLink* link)
{
    Krd_ns::TWizardData* data = WizardData();
    auto shown = std::make_unique<Krd_ns::TAudioID>(data ? data->GetAudioIDByKey(ElementKey(link)).Detached()
                                                         : Krd_ns::TAudioID(0u, 0u));
    link->SetAudioID(shown.get());
    m_shownAudio[link] = std::move(shown);
}

void TKRWizardBase::InitLogicLinks()
{
    for (TQuorLogicLink* link : findChildren<TQuorLogicLink*>()) {
        link->OnIDChange = [this, link](QObject*) { LogicLinkChanged(link); };
        ShowLogicElement(link);
    }
}

void TKRWizardBase::InitAudioLinks()
{
    for (TQuorAudioLink* link : findChildren<TQuorAudioLink*>()) {
        link->OnIDChange = [this, link](QObject*) { AudioLinkChanged(link); };
        ShowAudioElement(link);
    }
}

void TKRWizardBase::InitCheckBoxes()
{
    Krd_ns::TWizardData* data = WizardData();
    // setChecked emits toggled and so enters CheckBoxClick. The flag makes that return at once;
    // otherwise reading would write to the device and call this method again.
    const QScopedValueRollback<bool> reading(m_updating, true);
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        // A box changed by the page itself (a cleared dim box) writes as a click does.
        disconnect(box, &QCheckBox::toggled, this, nullptr);
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBoxClick(box); });
        box->setChecked(data && data->IsKeyBound(ElementKey(box)));
    }
}

bool TKRWizardBase::HasLogicID(const TQuorLogicLink* link)
{
    return link && link->GetLogicID() && link->GetLogicID()->GetValue() != 0;
}

bool TKRWizardBase::HasAudioID(const TQuorAudioLink* link)
{
    return link && link->GetAudioID() && link->GetAudioID()->GetValue() != 0;
}

void TKRWizardBase::SetLinkColor(QWidget* link, bool needsValue)
{
    SetEditBackground(link, needsValue ? Quorpaint_ns::clInfoBk : Quorpaint_ns::clBtnFace);
}

// Writes the chosen ID, rereads the field, clears the dim boxes of its row and sets the colour
// from the reread value. If the action fails, the field goes back to what the device holds.
void TKRWizardBase::LogicLinkChanged(TQuorLogicLink* link)
{
    if (!link)
        return;
    Krd_ns::ILogicID* chosen = link->GetPendingID();
    // This can be the object m_shownLogic owns, so it must not be used after ShowLogicElement. An
    // ID that is not a TLogicID is written as none.
    auto* value = dynamic_cast<Krd_ns::TLogicID*>(chosen ? chosen : link->GetLogicID());
    const Krd_ns::TLogicID none(0u, 0u);
    RunAction(m_controller, TEditControllerWizard::kActionLogic, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("ElementID"), ElementKey(link));
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Value"),
                                           const_cast<Krd_ns::TLogicID*>(value ? value : &none));
    });
    // The field shows what the device holds now.
    ShowLogicElement(link);
    // A new talkback condition starts without dimming: both dim boxes of the row are cleared.
    const QString name = link->objectName();
    if (!name.isEmpty() && name.back().isDigit()) {
        // For "A_TALK2" the row is "A" and the boxes are "A_TALK2_DIM1" and "A_TALK2_DIM2". Only
        // the name's last digit is tested; where no box has the built name, nothing is cleared.
        const QString row = name.left(name.indexOf(u'_'));
        for (int i = 1; i <= 2; ++i) {
            auto* box = findChild<QCheckBox*>(QStringLiteral("%1_TALK%2_DIM%3").arg(row, name.back()).arg(i));
            // Clearing the first box goes through CheckBoxClick, which rereads the boxes, so the
            // second is tested against the device's current state.
            if (box && box->isChecked())
                box->setChecked(false);
        }
    }
    SetLinkColor(link, !HasLogicID(link));
    UpdateLogicLinkState(link);
}

void TKRWizardBase::AudioLinkChanged(TQuorAudioLink* link)
{
    if (!link)
        return;
    Krd_ns::TAudioID* chosen = link->GetPendingID() ? link->GetPendingID() : link->GetAudioID();
    const Krd_ns::TAudioID none(0u, 0u);
    RunAction(m_controller, TEditControllerWizard::kActionAudio, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("ElementID"), ElementKey(link));
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Value"),
                                           const_cast<Krd_ns::TAudioID*>(chosen ? chosen : &none));
    });
    ShowAudioElement(link);
    SetLinkColor(link, !HasAudioID(link));
    UpdateAudioLinkState(link);
}

// A button without a link does nothing. The field's own ID is used only when there is no wizard
// data.
void TKRWizardBase::SourceButtonClick(QAbstractButton* button)
{
    TQuorLinkEdit* link = GetLinkForButton(button);
    if (!link)
        return;
    // The frame is aimed at the element's value in the device (and so at the element's device).
    Krd_ns::TWizardData* data = WizardData();
    const QString key = ElementKey(link);
    if (auto* logic = qobject_cast<TQuorLogicLink*>(link))
        ShowLogicPopup(logic, data ? &data->GetLogicIDByKey(key) : logic->GetLogicID());
    else if (auto* audio = qobject_cast<TQuorAudioLink*>(link))
        ShowAudioPopup(audio, data ? &data->GetAudioIDByKey(key) : audio->GetAudioID());
}

void TKRWizardBase::SetHintKey(QWidget* control, const char* key)
{
    const QString name = QLatin1StringView(key);
    control->setProperty("HintKey", name);
    // The hint shown is the key's text in the database's language; a key the language set lacks
    // shows no hint rather than the bare key.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    const QString text = db ? db->Translate(name) : QString();
    control->setToolTip(text == name ? QString() : text);
}

// Call it once per page, since a widget takes only one layout. Fields belong in the returned
// widget, where the findChildren searches still reach them.
QWidget* TKRWizardBase::MakeScrollingContent()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("PageScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The content follows the size of the view but does not shrink below its minimum size.
    // Children placed with setGeometry add nothing to that minimum, so a page using them must set
    // one for scroll bars to appear.
    scroller->setWidgetResizable(true);
    outer->addWidget(scroller);
    auto* content = new QWidget(scroller);
    content->setObjectName(QStringLiteral("PageContent"));
    scroller->setWidget(content);
    return content;
}

QPushButton* TKRWizardBase::MakeSourceButton(QWidget* parent, const QString& name, const char* hint, int x, int y)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setGeometry(x, y, kSourceLineHeight, kSourceLineHeight);
    SetHintKey(button, hint);
    return button;
}

bool TKRWizardBase::RunWizardAction(int action, const std::function<void(TQuorEditCtrlDragObject*)>& fill)
{
    return RunAction(m_controller, TQuorEditControllerAction(action), fill);
}

namespace {

platform::MsgTarget* ProgramWindow()
{
    Quorapp::IQuorApp* app = ProcessApp();
    return app ? app->GetHandle() : nullptr;
}

} // namespace

// The program's source pop-ups serve the requests: the frame is aimed at the field and the value,
// and the form is shown.
void TKRWizardBase::ShowLogicPopup(TQuorLogicLink* link, const Krd_ns::ILogicID* value)
{
    // The link travels as the address of its QObject part, so the receiver must turn the number
    // back into a QObject pointer before casting further.
    if (platform::MsgTarget* window = ProgramWindow(); link && window)
        window->send(TKR5App::kMsgSelectLogicSource2, quintptr(static_cast<QObject*>(link)),
                     intptr_t(const_cast<Krd_ns::ILogicID*>(value)));
}

void TKRWizardBase::ShowAudioPopup(TQuorAudioLink* link, const Krd_ns::TAudioID* value)
{
    if (platform::MsgTarget* window = ProgramWindow(); link && window)
        window->send(TKR5App::kMsgSelectAudioSource2, quintptr(static_cast<QObject*>(link)),
                     intptr_t(const_cast<Krd_ns::TAudioID*>(value)));
}

// Does not look at m_updating, so CheckBoxClick can write the partner box while the flag is set.
void TKRWizardBase::ControlValueChanged(QAbstractButton* control)
{
    if (!control)
        return;
    RunAction(m_controller, TEditControllerWizard::kActionFlag, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("ElementID"), ElementKey(control));
        SetActionParam<bool>(params, QStringLiteral("Value"), control->isChecked());
    });
}

// CUETO and CUESPLIT of one row exclude each other. Checking "A_CUESPLIT" while "A_CUETO" is on
// first clears and writes "A_CUETO", then writes "A_CUESPLIT" as true. A partner that is off is
// left alone, so both may be off.
void TKRWizardBase::CheckBoxClick(QCheckBox* box)
{
    if (m_updating || !box)
        return;
    const QString name = box->objectName();
    const bool split = name.contains(QLatin1StringView("_CUESPLIT"));
    if (split || name.contains(QLatin1StringView("_CUETO"))) {
        const QString partnerName =
            name.left(name.indexOf(u'_') + 1) + (split ? QStringLiteral("CUETO") : QStringLiteral("CUESPLIT"));
        auto* partner = findChild<QCheckBox*>(partnerName);
        if (partner && partner->isChecked()) {
            // Without the flag, the partner's toggled signal would enter this method again and
            // treat the clicked box as the partner.
            const QScopedValueRollback<bool> setting(m_updating, true);
            partner->setChecked(!box->isChecked());
            ControlValueChanged(partner);
        }
    }
    ControlValueChanged(box);
    InitCheckBoxes();
}

void TKRWizardBase::UpdateLinkStates() {}

// Called last in LogicLinkChanged, after the reread and the colouring, so work done here sees the
// device's value and can replace the colour.
void TKRWizardBase::UpdateLogicLinkState(TQuorLogicLink*) {}

void TKRWizardBase::UpdateAudioLinkState(TQuorAudioLink*) {}
