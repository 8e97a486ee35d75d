/*
 * Puts the talkback grid, its buttons, the system settings and two link fields into one frame and
 * wires them to two controllers. The talkback controller works on the member list of the active
 * system, the settings controller on the system object itself, and both look the system up through
 * ActiveSystem when asked for their context. A selection in the grid runs ShowSelectedMember,
 * which fills the link fields; a pick in a field runs SourceChanged or RedLightChanged, which
 * writes through the controller and then shows the member again. m_showing separates the two
 * directions, so that filling a field is not taken for an edit.
 */
#include "TTalkbackMatrixFrm.h"

#include "TEditControllerPropMan.h"
#include "TEditControllerTalkback.h"
#include "TKR5App.h"

#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"

#include "TQuorEditorContainer.h"
#include "TQuorGrid.h"

#include "AudioID.h"
#include "GlobalData.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ITalkbackMember.h"
#include "LogicID.h"
#include "TalkbackSystem.h"

#include "BOBaseVector.h"
#include "IQuorPropertyManager.h"
#include "IQuorApp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TQuorEditControllerAction kActAdd = 1;
constexpr TQuorEditControllerAction kActRemove = 7;

// Makes a button with an object name but no text; the caller puts it into a layout and later binds
// it to a controller action.
QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

// The member of the one selected row; none for the header row or several rows.
Krd_ns::ITalkbackMember* SelectedMember(TEditControllerTalkback* controller)
{
    // Zero rows and several rows both give null, so callers treat "nothing selected" and "no
    // single member" alike.
    if (!controller || controller->GetSelectedCount() != 1)
        return nullptr;
    return dynamic_cast<Krd_ns::ITalkbackMember*>(controller->GetSelectedObject());
}

} // namespace

TTalkbackMatrixFrm::TTalkbackMatrixFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("TalkbackMatrixFrm"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    GroupSystem = new QGroupBox(QStringLiteral("Talkback System"), this);
    GroupSystem->setObjectName(QStringLiteral("GroupSystem"));
    auto* systemLayout = new QVBoxLayout(GroupSystem);
    PanelSystem = new QWidget(GroupSystem);
    PanelSystem->setObjectName(QStringLiteral("PanelSystem"));
    PanelSystem->setMinimumHeight(150);
    systemLayout->addWidget(PanelSystem);
    layout->addWidget(GroupSystem);

    auto* buttons = new QHBoxLayout;
    btnAdd = Button(this, "btnAdd");
    btnRemove = Button(this, "btnRemove");
    btnListAll = Button(this, "btnListAll");
    btnListNone = Button(this, "btnListNone");
    btnListUnassigned = Button(this, "btnListUnassigned");
    for (QPushButton* button : {btnAdd, btnRemove, btnListAll, btnListNone, btnListUnassigned})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    TalkbackGrid = new Quor_ctrls::TQuorGrid(this);
    TalkbackGrid->setObjectName(QStringLiteral("TalkbackGrid"));
    layout->addWidget(TalkbackGrid, 1);

    auto* member = new QHBoxLayout;
    LabelSource = new QLabel(QStringLiteral("Source:"), this);
    SourceLink = new TQuorAudioLink(this);
    SourceLink->setObjectName(QStringLiteral("SourceLink"));
    btnSelectSource = Button(this, "btnSelectSource");
    LabelRedLight = new QLabel(QStringLiteral("Red Light:"), this);
    RedLightLink = new TQuorLogicLink(this);
    RedLightLink->setObjectName(QStringLiteral("RedLightLink"));
    btnSelectRedLight = Button(this, "btnSelectRedLight");
    member->addWidget(LabelSource);
    member->addWidget(SourceLink, 1);
    member->addWidget(btnSelectSource);
    member->addSpacing(12);
    member->addWidget(LabelRedLight);
    member->addWidget(RedLightLink, 1);
    member->addWidget(btnSelectRedLight);
    layout->addLayout(member);

    // The matrix: its source frames are the program's, aimed at the two fields.
    m_init.Control = TalkbackGrid;
    m_init.AudioFrame = TQuorAudioFrm::Global();
    m_init.LogicFrame = TQuorLogicFrame::Global();
    m_init.AudioLink = SourceLink;
    m_init.LogicLink = RedLightLink;
    // The controller is built from m_init, so the grid and both link fields have to exist and be
    // entered there before this line.
    m_talkback = std::make_unique<TEditControllerTalkback>(&Container(), &m_init);
    // The lambda captures nothing and asks for the active system on each query, so no pointer to a
    // system is kept here. Without a project the context is null, and the query still returns
    // true.
    m_talkback->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        Bo_ns::IBOBaseVector* members = TEditControllerTalkback::MemberListOf(ActiveSystem());
        context = members ? members->GetBlockObject() : nullptr;
        return true;
    });
    // Each selection change in the grid refreshes the two link fields; the selected objects passed
    // in are ignored, because ShowSelectedMember asks the controller itself.
    m_talkback->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { ShowSelectedMember(); });
    m_talkback->GetActionList();
    m_talkback->AssignActionToButton(kActAdd, btnAdd);
    m_talkback->AssignActionToButton(kActRemove, btnRemove);
    m_talkback->AssignActionToButton(TEditControllerTalkback::kActionListAll, btnListAll);
    m_talkback->AssignActionToButton(TEditControllerTalkback::kActionListNone, btnListNone);
    m_talkback->AssignActionToButton(TEditControllerTalkback::kActionListUnassigned, btnListUnassigned);
    m_talkback->AssignActionToButton(TEditControllerTalkback::kActionSelectAudio, btnSelectSource);
    m_talkback->AssignActionToButton(TEditControllerTalkback::kActionSelectLogic, btnSelectRedLight);
    // From here on a change in a field reaches the frame. The handlers tell the user's picks from
    // the frame's own updates by m_showing.
    SourceLink->OnIDChange = [this](QObject*) { SourceChanged(); };
    RedLightLink->OnIDChange = [this](QObject*) { RedLightChanged(); };

    // The system's settings: its one object shown by the editors of its class.
    m_system = std::make_unique<TEditControllerPropMan>(&Container());
    m_system->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        Krd_ns::TTalkbackSystem* system = ActiveSystem();
        context = system ? system->AsBO() : nullptr;
        return true;
    });
    // Another matrix device brings another size limit and other members' addresses.
    m_system->SetOnNotifyActionState([this](TQuorEditControllerBase*, TQuorEditControllerBase*,
                                            TQuorEditCtrlDragObject*, int32_t state, TQuorEditControllerAction) {
        // The action itself is not examined: each finished action of the settings controller sets
        // the grid's context again, provided the talkback controller is in edit mode.
        if (state == eatActionDone && m_talkback->GetEditMode() == cmEdit)
            m_talkback->SetContext(m_talkback->ResolveContext(nullptr), true, nullptr);
    });
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // The container works with the settings controller through a plain pointer, so m_system is
    // made first and must outlive m_editors.
    m_editors = std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, PanelSystem,
                                                       m_system.get(),
                                                       app ? app->GetEditorContainerProvider() : nullptr);
    m_editors->SetGUIFrameType(QLatin1StringView(kSystemFrame));
    // No earlier call has filled the fields, so this sets their first state, which is disabled as
    // long as no single member is selected.
    ShowSelectedMember();
}

// The editors go first, while the settings controller they use still exists. The link fields are
// deleted by hand because Qt would delete them as children only in the base class destructor,
// after m_shownSource and m_shownRedLight are gone.
TTalkbackMatrixFrm::~TTalkbackMatrixFrm()
{
    BeforeDestruction();
    m_editors->Deactivate();
    m_editors.reset();
    // The fields go before the values they show.
    delete SourceLink;
    delete RedLightLink;
}

Krd_ns::TTalkbackSystem* TTalkbackMatrixFrm::ActiveSystem()
{
    // Each step may yield null and the chain then ends in null: no application, no project, global
    // data of another class or no talkback system.
    TKR5App* app = TKR5App::Current();
    Krd_ns::IKRProject* project = app ? app->GetActiveProject() : nullptr;
    auto* global = project ? dynamic_cast<Krd_ns::TGlobalData*>(project->GetGlobalData()) : nullptr;
    return global ? dynamic_cast<Krd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

void TTalkbackMatrixFrm::OnEnableFrame()
{
    // The editors show the system's properties: it is the settings controller's one element.
    m_system->ClearSelection(true);
    // The selection comes before the edit mode is read below, since the editors become active only
    // if the settings controller is in edit mode with its element selected.
    m_system->SelectByIndices({0}, true, false);
    m_editors->SetActive(m_system->GetEditMode() == cmEdit);
    ShowSelectedMember();
}

void TTalkbackMatrixFrm::OnDisableFrame()
{
    m_editors->SetActive(false);
    // Both fields let go of the frame's copies here. The flag keeps a change callback raised by
    // this from writing "none" into the member that is still selected in the grid.
    m_showing = true;
    SourceLink->SetAudioID(nullptr);
    RedLightLink->SetLogicID(nullptr);
    m_showing = false;
}

void TTalkbackMatrixFrm::ShowSelectedMember()
{
    // Reads the member's two properties through its property manager and puts them into IDs owned
    // by the frame. The fields receive plain pointers to those IDs, which is why they are members
    // and not locals.
    Krd_ns::ITalkbackMember* member = SelectedMember(m_talkback.get());
    Bo_ns::IQuorPropertyManager* properties = member ? member->AsKRO()->AsPropertyManager() : nullptr;
    auto* source = properties ? dynamic_cast<Krd_ns::TAudioID*>(properties->GetPropObject(QStringLiteral("Source")))
                              : nullptr;
    m_showing = true;
    // A member without a source gets the ID (0, 0), so its field is empty but usable; without a
    // member the field gets null and is disabled below.
    m_shownSource = std::make_unique<Krd_ns::TAudioID>(source ? source->Detached() : Krd_ns::TAudioID(0u, 0u));
    SourceLink->SetAudioID(member ? m_shownSource.get() : nullptr);
    m_shownRedLight = std::make_unique<Krd_ns::TLogicID>(
        member ? member->AsKRO()->GetProject() : nullptr,
        properties ? properties->GetPropUInt32(QStringLiteral("RedLightLogic")) : 0u);
    RedLightLink->SetLogicID(member ? m_shownRedLight.get() : nullptr);
    m_showing = false;
    // Only labels and fields are switched here; the two select buttons are bound to controller
    // actions.
    for (QWidget* control : {static_cast<QWidget*>(LabelSource), static_cast<QWidget*>(SourceLink),
                             static_cast<QWidget*>(LabelRedLight), static_cast<QWidget*>(RedLightLink)})
        control->setEnabled(member != nullptr);
}

void TTalkbackMatrixFrm::SourceChanged()
{
    if (m_showing || !SelectedMember(m_talkback.get()))
        return;
    // A pending ID, if there is one, is the new choice and wins over the ID the field currently
    // holds.
    Krd_ns::TAudioID* chosen = SourceLink->GetPendingID() ? SourceLink->GetPendingID() : SourceLink->GetAudioID();
    Krd_ns::TAudioID none(0u, 0u);
    m_talkback->SetProperty<Bo_ns::IQuorClass*>(chosen ? chosen : &none, QStringLiteral("Source"), nullptr, QString());
    // Reads the property back, so the field shows what the member now holds even if the controller
    // did not take the choice.
    ShowSelectedMember();
}

void TTalkbackMatrixFrm::RedLightChanged()
{
    if (m_showing || !SelectedMember(m_talkback.get()))
        return;
    Krd_ns::ILogicID* chosen =
        RedLightLink->GetPendingID() ? RedLightLink->GetPendingID() : RedLightLink->GetLogicID();
    const Krd_ns::TLogicID none(0u, 0u);
    // The link hands out an interface, but the property is written from a TLogicID. A null choice,
    // or an ID of another class, is written as (0, 0).
    auto* value = dynamic_cast<Krd_ns::TLogicID*>(chosen);
    m_talkback->SetProperty<Bo_ns::IQuorClass*>(const_cast<Krd_ns::TLogicID*>(value ? value : &none),
                                                QStringLiteral("RedLightLogic"), nullptr, QString());
    ShowSelectedMember();
}
