#include "TUnitEditFrm.h"

#include "KRControllerKinds.h"
#include "TEditControllerKRIOUnit.h"
#include "TKR5App.h"
#include "TQuorEditCtrlOUnitBase.h"
#include "TUndoEditScope.h"

#include "TCtrlHWPartData.h"
#include "TCtrlHWPartsTree.h"
#include "TQuorUnitEditController.h"
#include "TQuorUnitPainter.h"

#include "IQuorEditControllerFactory.h"
#include "TQuorEditorContainer.h"
#include "TQuorAsynchServiceBase.h"
#include "TVTFilterableStringTree.h"

#include "IBaseDevice.h"
#include "IKRObject.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr TQuorEditControllerAction kActDeleteUnit = 7;
// The frames of a key's class that its page shows.
constexpr const char* kKeyFrameType = "EDITOR";

Bo_ns::IBlockObject* DeviceObject()
{
    Krd_ns::IBaseDevice* device = TUnitEditFrm::SelectedDevice();
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    return object ? object->AsBO() : nullptr;
}

} // namespace

TUnitEditFrm::TUnitEditFrm(QWidget* owner) : TUnitEditFrm(owner, TNoUnitList{})
{
    setObjectName(QStringLiteral("UnitEditFrm"));
    auto* row = new QHBoxLayout;
    LabelUnit = new QLabel(QStringLiteral("IO Unit:"), this);
    UnitCombo = new QComboBox(this);
    UnitCombo->setObjectName(QStringLiteral("UnitCombo"));
    UnitCombo->setMinimumWidth(260);
    row->addWidget(LabelUnit);
    row->addWidget(UnitCombo);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, row);

    // The device's units in the drop-down list; the chosen one is the editor's context.
    m_unitsInit.Control = UnitCombo;
    m_units = std::make_unique<TQuorEditCtrlOUnitBase>(&Container(), &m_unitsInit);
    m_units->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
        context = DeviceObject();
        return true;
    });

    m_unitInit.Control = Painter();
    m_unitInit.AsyncManager = AsyncService();
    m_unitInit.IdentKinds = kIdentKinds;
    BindUnitController(dynamic_cast<TEditControllerKRIOUnit*>(MakeController(&Container(), kCtrlKindKRIOUnit, &m_unitInit)));
    if (m_unitController)
        m_unitController->SetContextController(m_units.get());
    BindKeyPage(m_unitController);
}

TUnitEditFrm::TUnitEditFrm(QWidget* owner, TNoUnitList) : TBaseFrame(owner)
{
    resize(900, 580);
    m_async = std::make_unique<TQuorAsynchServiceBase>();
    m_async->CreateExecutors(TQuorAsynchServiceBase::kPoolKind, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildEditor(this);
}

TUnitEditFrm::~TUnitEditFrm()
{
    BeforeDestruction();
    // The controllers go before the views they drive and before the executor of their filters.
    ReleaseKeyPage();
    ReleaseUnitController();
    m_units.reset();
    m_ownedParts.reset();
}

Krd_ns::IBaseDevice* TUnitEditFrm::SelectedDevice()
{
    TKR5App* app = TKR5App::Current();
    return app ? app->GetSelectedDevice() : nullptr;
}

TQuorEditControllerBase* TUnitEditFrm::MakeController(IQuorEC_Container* container, uint32_t kind,
                                                      TQuorEditCtrlBaseInit* init)
{
    TKR5App* app = TKR5App::Current();
    IQuorEditControllerFactory* factory = app ? app->GetControllerFactory() : nullptr;
    IQuorEditController* made = factory ? factory->CreateController(container, kind, init) : nullptr;
    return made ? made->GetSelf() : nullptr;
}

void TUnitEditFrm::BuildEditor(QWidget* editorParent)
{
    Splitter = new QSplitter(Qt::Horizontal, editorParent);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    m_painter = new Krd_ns::TQuorUnitPainter(Splitter);
    m_painter->setObjectName(QStringLiteral("Painter"));
    m_painter->SetFitToView(true);
    m_painter->SetCenterViewOn(true);
    m_painter->SetNoDrawingNote(QStringLiteral("No drawing of this unit: its part \"%1\" has no view."));
    // Made here, not by a form: its renderer starts now.
    m_painter->AfterConstruction();
    auto* browser = new QWidget(Splitter);
    browser->setMinimumWidth(300);
    auto* browserLayout = new QVBoxLayout(browser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    PartsTree = new TVTFilterableStringTree(browser);
    PartsTree->setObjectName(QStringLiteral("PartsTree"));
    PartsTree->header()->setVisible(false);
    PartsTree->setMinimumWidth(260);
    browserLayout->addWidget(PartsTree, 1);
    btnAddPart = new QPushButton(QStringLiteral("Add Part"), browser);
    btnAddPart->setObjectName(QStringLiteral("btnAddPart"));
    browserLayout->addWidget(btnAddPart);
    // Below the browser: the page of the key selected in the painter.
    KeyPanel = new QWidget(browser);
    KeyPanel->setObjectName(QStringLiteral("KeyPanel"));
    KeyPanel->setMinimumHeight(200);
    browserLayout->addWidget(KeyPanel, 2);
    Splitter->addWidget(m_painter);
    Splitter->addWidget(browser);
    Splitter->setStretchFactor(0, 1);
    Splitter->setSizes({600, 280});
    layout()->addWidget(Splitter);

    m_buttonRow = new QHBoxLayout;
    btnDelete = new QPushButton(editorParent);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_buttonRow->addWidget(btnDelete);
    m_buttonRow->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(m_buttonRow);

    // The browser lists the parts of the database under its root list.
    m_partsInit.Control = PartsTree;
    m_partsInit.FilterText = QLatin1StringView(kPartsRoot);
    m_ownedParts.reset(MakeController(&Container(), kCtrlKindHWPartsTree, &m_partsInit));
    m_parts = dynamic_cast<TCtrlHWPartsTree*>(m_ownedParts.get());
    if (m_parts) {
        m_parts->SetOnQueryContext([](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
            context = DeviceObject();
            return true;
        });
        m_parts->SetOnMultiSelect([this](TQuorEditControllerBase*, Bo_ns::TObjectsList*) { UpdateButtons(); });
        // The browser lists its parts anew for a new device (an opened project): what the unit
        // edit controller found to fit among the old candidates, often before the browser was
        // filled at all, hides every new one. The search runs again on the new candidates.
        m_parts->SetOnContextChanged([this](TQuorEditControllerBase*) {
            Krd_ns::TQuorUnitEditController* uec =
                m_unitController ? m_unitController->GetUnitEditController(false) : nullptr;
            if (uec && uec->GetPartsBrowser())
                uec->GetCompatFilter()->Start(false);
        });
    }
    connect(btnAddPart, &QPushButton::clicked, this, [this] { AddSelectedPart(); });
    connect(PartsTree, &QAbstractItemView::doubleClicked, this, [this] { AddSelectedPart(); });
}

void TUnitEditFrm::ReleaseUnitController()
{
    m_unitController = nullptr;
    m_ownedUnitController.reset();
}

void TUnitEditFrm::BindUnitController(TEditControllerKRIOUnit* controller)
{
    m_ownedUnitController.reset(controller);
    m_unitController = controller;
    if (!controller)
        return;
    controller->SetPartsBrowseView(m_parts);
    controller->GetActionList();
    controller->AssignActionToButton(kActDeleteUnit, btnDelete);
    controller->SetOnContextChanged([this](TQuorEditControllerBase*) {
        SupplyPainterDatabase();
        UpdateButtons();
    });
}

void TUnitEditFrm::BindKeyPage(TQuorEditControllerBase* painterController)
{
    if (!painterController || m_keys)
        return;
    m_ownedKeys.reset(MakeController(&Container(), kCtrlKindKeys, &m_keysInit));
    m_keys = m_ownedKeys.get();
    if (!m_keys)
        return;
    m_keys->SetContextController(painterController);
    TKR5App* app = TKR5App::Current();
    m_keyPage = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, KeyPanel, m_keys,
                                                       app ? app->GetEditorContainerProvider() : nullptr);
    // Nothing selected in the painter is no key to add: the page stays empty then.
    m_keyPage->SetInfoFlags(TQuorEditorContainer::ifPleaseAdd, false);
    m_keyPage->SetGUIFrameType(QLatin1StringView(kKeyFrameType));
}

void TUnitEditFrm::ReleaseKeyPage()
{
    if (m_keyPage)
        m_keyPage->Deactivate();
    m_keyPage.reset();
    m_ownedKeys.reset();
    m_keys = nullptr;
}

void TUnitEditFrm::SupplyPainterDatabase()
{
    Krd_ns::IBaseDevice* device = SelectedDevice();
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    Hwinfo_ns::IHWInfoDB* database = object ? object->GetHWInfoDB() : nullptr;
    if (m_painter->GetDataBase() != database) {
        m_painter->SetDataBase(database);
        // The unit was shown before the painter had its database again.
        if (m_unitController && m_unitController->GetEditMode() == cmEdit)
            m_unitController->UpdateObjectsList();
    }
}

void TUnitEditFrm::OnEnableFrame()
{
    SupplyPainterDatabase();
    if (m_units && m_units->GetSelectedCount() == 0 && m_units->GetObjectCount(nullptr, false, true) > 0)
        m_units->SelectByIndex(0);
    // The unit edit controller (with the painter as its view and the browser) follows the unit.
    if (m_unitController)
        m_unitController->GetUnitEditController(true);
    if (m_keyPage)
        m_keyPage->SetActive(m_keys->GetEditMode() == cmEdit);
    UpdateButtons();
}

void TUnitEditFrm::OnDisableFrame()
{
    // A hidden editor holds no key of the project.
    if (m_keyPage)
        m_keyPage->Deactivate();
    UpdateButtons();
}

void TUnitEditFrm::UpdateButtons()
{
    auto* part = m_parts ? dynamic_cast<TCtrlHWPartData*>(m_parts->GetSelectedObject()) : nullptr;
    btnAddPart->setEnabled(part && part->IsPart() && m_unitController && m_unitController->GetEditMode() == cmEdit);
}

bool TUnitEditFrm::AddSelectedPart()
{
    auto* part = m_parts ? dynamic_cast<TCtrlHWPartData*>(m_parts->GetSelectedObject()) : nullptr;
    Krd_ns::TQuorUnitEditController* uec =
        m_unitController && m_unitController->GetEditMode() == cmEdit ? m_unitController->GetUnitEditController(true)
                                                                     : nullptr;
    if (!part || !part->IsPart() || !uec)
        return false;
    // One undo step for the unit and its connection.
    Krd_ns::IBaseDevice* device = SelectedDevice();
    Krd_ns::IKRObject* object = device ? device->AsKRO() : nullptr;
    bool added = false;
    {
        TUndoEditScope undo(TEditControllerKRBOBase::FindUndoManager(object ? object->AsBO() : nullptr),
                            QStringLiteral("Add Part %1").arg(part->Caption));
        added = uec->AddPart(m_parts, part->TypeID, part->ModeID);
    }
    // The unit edit controller names no edit when it is through: the lists of the unit's elements
    // and places are built again here.
    if (added)
        m_unitController->UpdateObjectsList();
    return added;
}
