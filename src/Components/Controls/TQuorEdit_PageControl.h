#pragma once
// The page-control editor, kind "PageControl": binds no property of its own. Its data text is a
// comma-separated list of GUI frame names of the selected object's XML class, one tab per name;
// the active tab shows that frame's editors in a nested editor container over the same
// data-source controller, so a class can spread its editors over several tabs. The tabs are
// built once from the data text; their captions are the class's frame captions. Main thread only.
#include "TQuorEditorBase.h"

#include <QStringList>
#include <QTabWidget>

#include <memory>

class TQuorEditorContainer;

class TQuorEdit_PageControl : public TQuorEditorBase
{
public:
    // The controller kind of the nested container's own controller.
    static constexpr uint32_t kPageContainerKind = 0x01120003;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_PageControl() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    // The pages of a data text: each part trimmed; a part that is a whole number names no frame.
    static QStringList PageNames(const QString& dataText);

    // Offered for every selection; its conditions still apply.
    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override {}
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;
    void Activate() override;

    // The nested container, made on first use.
    TQuorEditorContainer* GetPageContainer();
    TQuorEditorContainer* GetPageContainerIfAny() const { return FPageContainer.get(); }
    QTabWidget* GetPageControl() const { return FPageControl; }
    // The active page's frame is built in the nested container and the whole GUI frame laid out.
    void OnPageChange();

private:
    void BuildPages();
    // The nested container's root editor; null before its first frame.
    TQuorEditorBase* PageRootEditor() const;

    QPointer<QTabWidget> FPageControl;
    std::unique_ptr<TQuorEditorContainer> FPageContainer;
    std::unique_ptr<QObject> FPanelResize;
};
