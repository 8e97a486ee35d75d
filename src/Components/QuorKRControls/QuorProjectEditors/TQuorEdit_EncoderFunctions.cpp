/*
 * Builds two stacked parts in the editor's panel, a tree with the sets and below it an initially
 * flat host frame for a nested container, and ties both to one linked controller. DoBeginUpdate
 * creates everything, and BindController must succeed before the container gets a data source.
 * FShown decides in Activate whether the tree is bound, and there and in OnVisibleChanged whether
 * the container is active. Height changes of the nested editors travel outwards through the
 * container's after-update hook, and SetDefaultSize sizes the host frame to the container's
 * height.
 */
#include "TQuorEdit_EncoderFunctions.h"

#include "ProjectEditorTypes.h"

#include "TQuorEditorContainer.h"
#include "TQuorEditorGUIFrame.h"
#include "TQuorPanel.h"
#include "TVSTItemDelegate.h"
#include "TVTFilterableStringTree.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditControllerBase.h"

#include "IQuorApp.h"

#include <QFrame>

TQuorEdit_EncoderFunctions::~TQuorEdit_EncoderFunctions()
{
    // The controller can be a shared one that outlives this editor, so it lets go of the tree
    // before the tree is deleted. The context hook captures this and is cleared only where
    // CreateNestedContainer set it, on an owned controller.
    if (FLinkedController) {
        FLinkedController->SetVisualControl(nullptr, 0);
        if (FOwnsLinkedController)
            FLinkedController->SetOnContextChanged({});
    }
    // The container was given FHost as its frame, so it is shut down before FHost is deleted. Its
    // hook goes first, so that Deactivate cannot call back into a half-destroyed editor.
    if (FNested) {
        FNested->SetOnAfterUpdate({});
        FNested->Deactivate();
        FNested.reset();
    }
    // Both are QPointers: if the panel has already deleted its children they read null, and
    // deleting null does nothing.
    delete FList.data();
    delete FHost.data();
}

TQuorEditorBase* TQuorEdit_EncoderFunctions::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                            TQuorEditControllerBase* dataSource,
                                                            const QString& propertyName)
{
    return new TQuorEdit_EncoderFunctions(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_EncoderFunctions::GetClassDoc()
{
    static const TQuorClassDocInfo doc =
        MakeUnsupportedEditorClassDoc(QStringLiteral("EncoderFctnSet"), QStringLiteral("Control ."));
    return &doc;
}

bool TQuorEdit_EncoderFunctions::IsNameInList(const QString&, const Bo_ns::TObjectsList&)
{
    return true;
}

bool TQuorEdit_EncoderFunctions::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::EncoderFctnSet);
    return true;
}

void TQuorEdit_EncoderFunctions::DoBeginUpdate()
{
    CreateNestedContainer();
    CreateListControls();
}

void TQuorEdit_EncoderFunctions::CreateNestedContainer()
{
    if (FNested)
        return;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    if (!provider)
        provider = GetProvider();
    FNested = std::make_unique<TQuorEditorContainer>(kNestedControllerKind, GetPanel(), nullptr, provider,
                                                     [this](TQuorEditorContainer*, QWidget*& frame) {
                                                         // The container may ask for its frame before
                                                         // DoBeginUpdate reaches CreateListControls, so the
                                                         // callback makes the controls itself; the guard on
                                                         // FList turns the later call into a no-op.
                                                         CreateListControls();
                                                         frame = FHost;
                                                         return frame != nullptr;
                                                     });
    FNested->SetParentContainer(GetContainer());
    // Another row can bring other editors below the list: the host panel takes their height and
    // the editors below this one move.
    FNested->SetOnAfterUpdate([this](TQuorEditorContainer*) {
        if (!FShown)
            return;
        if (auto* frame = dynamic_cast<TQuorEditorGUIFrame*>(FGUIFrame))
            frame->UpdateBounds();
    });
    if (!BindController(kListControllerKind, kContextControllerKind))
        return;
    if (FList)
        FLinkedController->SetVisualControl(FList, 0);
    FNested->SetDataSource(FLinkedController);
    if (FShown)
        FNested->SetActive(true);
    // A new context of the list (another key) can change the nested editors' extent. Hooked only
    // on a controller made for this editor: a shared one keeps its owner's hook.
    if (!FOwnsLinkedController)
        return;
    FLinkedController->SetOnContextChanged([this](TQuorEditControllerBase* controller) {
        if (FParentEditor && FShown && controller->GetEditMode() == cmEdit)
            if (TQuorEditorContainer* own = GetContainer())
                own->Relayout(nullptr);
    });
}

void TQuorEdit_EncoderFunctions::CreateListControls()
{
    if (FList)
        return;
    FList = new TVTFilterableStringTree(nullptr);
    FList->setProperty("AlignWithMargins", true);
    FList->Delegate()->SetDefaultRowHeight(kRowHeight);
    FList->setParent(GetPanel());
    FList->setGeometry(0, 0, kListWidth, kRowHeight * kListRows);
    FList->show();
    auto* host = new QFrame(nullptr);
    host->setFrameShape(QFrame::NoFrame);
    host->setParent(GetPanel());
    // The list is 20 * 10 = 200 high at y 0, so the host starts at 202, with no height until
    // SetDefaultSize gives it the container's.
    host->setGeometry(0, FList->y() + FList->height() + 2, kListWidth, 0);
    host->show();
    FHost = host;
    if (FLinkedController && FShown)
        FLinkedController->SetVisualControl(FList, 0);
}

bool TQuorEdit_EncoderFunctions::SetDefaultSize()
{
    if (FHost)
        FHost->resize(FHost->width(), FNested ? FNested->GetHeight() : 0);
    return UpdateContentSize(FHost, 0, 0);
}

void TQuorEdit_EncoderFunctions::BindList()
{
    if (FLinkedController)
        FLinkedController->SetVisualControl(FShown ? FList.data() : nullptr, 0);
}

void TQuorEdit_EncoderFunctions::Activate()
{
    BindList();
    TQuorEditorBase::Activate();
    if (FNested)
        FNested->SetActive(FShown);
}

void TQuorEdit_EncoderFunctions::OnVisibleChanged()
{
    if (FNested)
        FNested->SetActive(FShown);
}
