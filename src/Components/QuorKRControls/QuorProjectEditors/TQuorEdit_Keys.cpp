/*
 * Hosts a nested editor container in the panel and feeds it from a keys controller. The
 * constructor uses a related controller if it finds one and otherwise makes its own; FOwnsKeys
 * records which case applies, and updating, clearing and teardown change the controller only when
 * it is owned. DoUpdate points an owned controller at the data source, DoEndUpdate passes the
 * update on to the nested editors, and Activate has them follow FShown.
 */
#include "TQuorEdit_Keys.h"

#include "ProjectEditorTypes.h"

#include "TEditControllerKeys.h"

#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorPanel.h"

#include "IQuorEC_Container.h"
#include "IQuorEditorContainerProvider.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditControllerBase.h"

#include "IQuorApp.h"

TQuorEdit_Keys::TQuorEdit_Keys(IQuorEditorGUIFrame* frame, QWidget* parent,
                               TQuorEditControllerBase* dataSource, const QString& propertyName)
    : TQuorEditorBase(frame, parent, dataSource, propertyName)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    // The application's provider comes first; the editor's own is the fallback when there is no
    // application or it has none.
    if (!provider)
        provider = GetProvider();
    FNested = std::make_unique<TQuorEditorContainer>(kNestedControllerKind, GetPanel(), nullptr, provider);
    FNested->SetParentContainer(GetContainer());
    GetPanel()->resize(GetPanel()->width(), kPanelHeight);

    FKeys = dynamic_cast<TEditControllerKeys*>(
        FindRelatedController(FDataSource, TEditControllerKeys::kControllerTypeID));
    IQuorEC_Container* controllers = FDataSource ? FDataSource->GetContainer() : nullptr;
    // Also reached when the related controller is of another class, since the cast then gives
    // null. Without a data source no controller is made and the nested container gets null.
    if (!FKeys && FDataSource) {
        // Made and announced as the controller factory makes its controllers.
        TQuorEditCtrlBaseInit init;
        FKeys = new TEditControllerKeys(controllers, &init);
        FOwnsKeys = true;
        FKeys->Initialize();
        if (controllers) {
            controllers->RegisterController(FKeys);
            controllers->ActivateControllers(FKeys);
        }
    }
    FNested->SetDataSource(FKeys);
    // A change of the nested editors' extent moves the editors below this one.
    FNested->SetOnAfterUpdate([this](TQuorEditorContainer*) {
        // While the editor is not shown, its extent does not matter to the frame's layout.
        if (!FShown)
            return;
        if (auto* frame = dynamic_cast<TQuorEditorGUIFrame*>(FGUIFrame))
            frame->UpdateBounds();
    });
}

TQuorEdit_Keys::~TQuorEdit_Keys()
{
    // The callback captures this, so it goes first: nothing the nested container does below may
    // call into an editor that is being destroyed.
    if (FNested)
        FNested->SetOnAfterUpdate({});
    if (FKeys && FOwnsKeys) {
        // Released as the controller factory releases its controllers.
        IQuorEC_Container* controllers = FKeys->GetContainer();
        if (controllers) {
            controllers->DeactivateControllers(FKeys);
            controllers->UnregisterController(FKeys);
        }
        // The nested container must let go of the controller before it is deleted, or it would
        // keep a dangling pointer.
        FNested->SetDataSource(nullptr);
        FKeys->SetEditMode(cmOff);
        delete FKeys;
    }
    // A controller that was only found is forgotten here, not deleted; it belongs to others.
    FKeys = nullptr;
    if (FNested) {
        FNested->Deactivate();
        FNested.reset();
    }
}

TQuorEditorBase* TQuorEdit_Keys::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                TQuorEditControllerBase* dataSource,
                                                const QString& propertyName)
{
    return new TQuorEdit_Keys(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Keys::GetClassDoc()
{
    static const TQuorClassDocInfo doc{QStringLiteral("KeyEdit"), QString(), {}};
    return &doc;
}

bool TQuorEdit_Keys::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::KeyEdit);
    return true;
}

void TQuorEdit_Keys::DoEndUpdate()
{
    TQuorEditorBase::DoEndUpdate();
    if (FNested)
        FNested->OnUpdate(FDataSource, surGUIUpdate);
}

void TQuorEdit_Keys::DoUpdate()
{
    // A found controller keeps the context it already has; only an owned one follows this editor's
    // data source.
    if (FDataSource && GetProvider() && FOwnsKeys && FKeys)
        FKeys->SetContextController(FDataSource);
}

void TQuorEdit_Keys::DoClear()
{
    if (!FOwnsKeys || !FKeys)
        return;
    FKeys->SetContextController(nullptr);
    FKeys->SetEditMode(cmOff);
}

void TQuorEdit_Keys::Activate()
{
    if (FNested)
        FNested->SetActive(FShown);
    TQuorEditorBase::Activate();
}

bool TQuorEdit_Keys::SetDefaultSize()
{
    return UpdateContentSize(nullptr, FNested ? FNested->GetWidth() : 0, FNested ? FNested->GetHeight() : 0);
}
