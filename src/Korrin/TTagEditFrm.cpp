#include "TTagEditFrm.h"

#include "KRControllerKinds.h"
#include "MsgTarget.h"
#include "IQuorApp.h"
#include "QuorAppExports.h"
#include "TEditControllerObjGroups.h"
#include "TKR5App.h"
#include "TUnitEditFrm.h"
#include "TVSTNodeDataHlpr.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "ListObject.h"
#include "ObjectGroup.h"
#include "TECLabelEditGUIProvider.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr TQuorEditControllerAction kActAdd = 1;
constexpr TQuorEditControllerAction kActRemove = 7;

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1StringView(name));
    // Return belongs to the name field: the button that had the last click does not take it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TTagEditFrm::TTagEditFrm(QWidget* owner) : TBaseFrame(owner)
{
    setObjectName(QStringLiteral("TagEditFrm"));
    resize(420, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* buttons = new QHBoxLayout;
    btnAdd = Button(this, "btnAdd");
    btnRemove = Button(this, "btnRemove");
    btnColor = Button(this, "btnColor");
    for (QPushButton* button : {btnAdd, btnRemove, btnColor})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    VSTGroups = new TVTFilterableStringTree(this);
    VSTGroups->setObjectName(QStringLiteral("VSTGroups"));
    layout->addWidget(VSTGroups, 1);

    auto* name = new QHBoxLayout;
    LabelName = new QLabel(QStringLiteral("Name:"), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(Bo_ns::TObjectGroup::MaxLabelLength);
    LabelName->setBuddy(edName);
    name->addWidget(LabelName);
    name->addWidget(edName, 1);
    layout->addLayout(name);

    LabelNote = new QLabel(QStringLiteral("Tagging not supported"), this);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    layout->addWidget(LabelNote);

    // The group's colour and check box, then its name (and under it the tags that carry it).
    const TVSTHeaderInfo columns[] = {{QString(), 44, 0x1}, {QString(), 300, 0x1}};
    TVSTVisualizer::SetupColumns(VSTGroups, columns, 2);
    VSTGroups->header()->hide();
    VSTGroups->header()->setStretchLastSection(true);
    m_init.Control = VSTGroups;
    m_owned.reset(TUnitEditFrm::MakeController(&Container(), kCtrlKindObjGroups, &m_init));
    m_groups = dynamic_cast<TEditControllerObjGroups*>(m_owned.get());
    if (m_groups) {
        m_groups->GetOptions()->set(TEditControllerObjGroups::kOptionCheckBoxes);
        m_groups->GetActionList();
        m_groups->AssignActionToButton(kActAdd, btnAdd);
        m_groups->AssignActionToButton(kActRemove, btnRemove);
        m_groups->AssignActionToButton(TEditControllerObjGroups::kActionColor, btnColor);
        // What the list selects after an add or a remove: the new group, or the one that took
        // the removed one's place.
        m_groups->GetOptions()->set(3);
        m_groups->SetLabelEditControl(edName);
        m_groups->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { ShowName(); });
        m_groups->SetOnElementsChanged([this](Bo_ns::IQuorEditObject*, Bo_ns::IBlockObject*, int type) {
            // A group just added is named at once.
            if (type != 1)
                return;
            ShowName();
            if (edName->isEnabled()) {
                edName->setFocus(Qt::OtherFocusReason);
                edName->selectAll();
            }
        });
    }
    ShowName();

    m_source.OnUpdateHook = [this](TQuorEditControllerBase*, uint32_t reason) {
        if (reason == surComplete || (reason & (surContext | surSelection)))
            TakeSelection();
    };
    // A source that goes takes its selection with it: the references would dangle.
    m_source.OnMasterRemoved = [this](TQuorEditControllerBase*) {
        if (m_groups)
            m_groups->ClearTaggedObjects();
        LabelNote->setVisible(true);
    };
    m_source.OnMasterChanged = [this](TQuorEditControllerBase* from, TQuorEditControllerBase* to) {
        if (from)
            from->RemoveSlave(&m_source);
        if (to)
            to->AddSlave(&m_source);
    };
    m_window = std::make_unique<platform::MsgTarget>(
        [this](uint32_t msg, quintptr w, intptr_t l) { return HandleMessage(msg, w, l); });
    LabelNote->setVisible(!m_groups || !m_groups->HasTaggedObjects());
}

TTagEditFrm::~TTagEditFrm()
{
    BeforeDestruction();
    Listen(false);
    m_source.SetMaster(nullptr);
    m_source.OnUpdateHook = nullptr;
    m_source.OnMasterChanged = nullptr;
    m_source.OnMasterRemoved = nullptr;
    m_groups = nullptr;
    m_owned.reset();
}

void TTagEditFrm::ShowName()
{
    auto* group = m_groups && m_groups->GetSelectedCount() == 1
                      ? dynamic_cast<Bo_ns::TObjectGroup*>(m_groups->GetSelectedObject())
                      : nullptr;
    TECLabelEditGUIProvider* labels = m_groups ? m_groups->GetLabelEditProvider() : nullptr;
    // A name being typed stays until it is taken or given up.
    if (group && edName->hasFocus() && labels && labels->IsModified())
        return;
    edName->setEnabled(group != nullptr);
    edName->setText(group ? group->GetLabel().GetText() : QString());
    edName->setPlaceholderText(group ? group->GetDisplayName() : QString());
    if (labels)
        labels->SetModified(false);
}

void TTagEditFrm::Listen(bool on)
{
    if (on == m_listening)
        return;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    if (!app)
        return;
    app->SetMessageDispatching(QUOR_WM_EC_FOCUSED_OBJECT, m_window.get(), on, on);
    m_listening = on;
}

void TTagEditFrm::OnEnableFrame()
{
    TKR5App* app = TKR5App::Current();
    TQuorEditControllerBase* source = app ? app->GetFocusController() : nullptr;
    if (!source && app)
        source = app->GetProjectTree();
    Listen(true);
    Follow(source);
}

void TTagEditFrm::OnDisableFrame()
{
    Listen(false);
    m_source.SetMaster(nullptr);
    if (m_groups)
        m_groups->ClearTaggedObjects();
    LabelNote->setVisible(true);
}

intptr_t TTagEditFrm::HandleMessage(uint32_t msg, quintptr wParam, intptr_t)
{
    // An undo puts the controllers to sleep and wakes them, and each view that lists again tells
    // its selection: none of that is the user's focus, and the window keeps tagging what it
    // tagged (its source gives back its selection when it wakes).
    TKR5App* app = TKR5App::Current();
    if (msg == QUOR_WM_EC_FOCUSED_OBJECT && !(app && app->IsBroadcastingHibernation()))
        Follow(reinterpret_cast<TQuorEditControllerBase*>(wParam));
    return 0;
}

void TTagEditFrm::Follow(TQuorEditControllerBase* source)
{
    // The frame's own list is never the selection it tags.
    if (source == m_owned.get())
        return;
    m_source.SetMaster(source);
    TakeSelection();
}

void TTagEditFrm::TakeSelection()
{
    if (!m_groups)
        return;
    TQuorEditControllerBase* source = m_source.GetMaster();
    Bo_ns::TObjectsList* selected = source ? source->GetSelectedList() : nullptr;
    Bo_ns::TObjectsList objects(nullptr, QStringLiteral("TagEdit_Sel"));
    if (selected)
        for (const Bo_ns::TListObject& entry : *selected)
            if (Bo_ns::IBlockObject* object = TEditControllerObjGroups::EntryObject(source, entry))
                objects.Add(Bo_ns::TListObject(object, 0, QString()));
    if (objects.Size() == 0)
        m_groups->ClearTaggedObjects();
    else
        m_groups->SetTaggedObjects(objects);
    LabelNote->setVisible(!m_groups->HasTaggedObjects());
}
