#include "TQuorEditorGUIFrameXML.h"

#include "TQuorEdit_EDGroup.h"
#include "TQuorEditorContainer.h"

#include "TQuorEditControllerBase.h"

#include "ListObject.h"

TQuorEditorGUIFrameXML::TQuorEditorGUIFrameXML(TQuorEditorContainer* container, const QString& className,
                                               const QString& frameType, TQuorEditControllerBase* controller)
    : TQuorEditorGUIFrame(container, frameType), FClassName(className), FController(controller)
{
}

TQuorEditorGUIFrameXML::~TQuorEditorGUIFrameXML() = default;

bool TQuorEditorGUIFrameXML::SetKey(uint32_t key)
{
    if (key == FKey)
        return false;
    FKey = key;
    return true;
}

TQuorEditControllerBase* TQuorEditorGUIFrameXML::GetDataSource()
{
    return FController ? FController : TQuorEditorGUIFrame::GetDataSource();
}

bool TQuorEditorGUIFrameXML::BuildEditors()
{
    TQuorEditControllerBase* dataSource = GetDataSource();
    Bo_ns::TObjectsList* selected = dataSource ? dataSource->GetSelectedList() : nullptr;
    // Built on the first update that has a selection (BuildsOnlyWithSelection): a frame first
    // updated without one would otherwise stay empty for good, since activation does not clear
    // the built state here.
    if (!selected || selected->Size() == 0 || FRootED)
        return FRootED != nullptr;
    TQuorEditorBase* info = FContainer ? FContainer->GetInfoEditor() : nullptr;
    FRootED = CreateGroup(nullptr, TQuorEdit_EDGroup::gkRoot, nullptr, -1, FrameControl(),
                          QString::fromLatin1(kRootCaption));
    FRootED->AddChild(info);
    std::map<int32_t, int32_t> groupMap;
    BuildClassEditors(FRootED, FClassName, FFrameType, groupMap, nullptr, nullptr);
    return true;
}
