#pragma once
// The encoder-function-set editor, kind "EncoderFctnSet": lists the encoder function sets of the
// selected key and, below the list, shows the property editors of the set selected in it. The
// list is driven by an encoder-function-set controller of the editor's own (found among the data
// source's linked controllers or made for it), the editors below live in a nested editor
// container that follows that controller. It reads and writes no property itself. Main thread only.
#include "TQuorEditorBase.h"
#include "TVTFilterableStringTree.h"

#include <memory>

class TQuorEdit_EncoderFunctions : public TQuorEditorBase
{
public:
    static constexpr uint32_t kListControllerKind = 0x0112006D;
    static constexpr uint32_t kContextControllerKind = 0x0112006A;
    static constexpr uint32_t kNestedControllerKind = 0x01120003;
    static constexpr int kListWidth = 400;
    static constexpr int kRowHeight = 20;
    static constexpr int kListRows = 10;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_EncoderFunctions() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    bool InitFactoryInfo() override;
    void DoBeginUpdate() override;
    void DoUpdate() override {}
    void DoClear() override {}
    bool SetDefaultSize() override;
    void Activate() override;
    void OnVisibleChanged() override;

    void CreateNestedContainer();
    void CreateListControls();

    TVTFilterableStringTree* GetList() const { return FList; }
    QWidget* GetHostPanel() const { return FHost; }
    TQuorEditorContainer* GetNestedContainer() const { return FNested.get(); }

private:
    // Binds the own controller to the list while the editor is shown, unbinds it otherwise.
    void BindList();

    QPointer<TVTFilterableStringTree> FList;
    QPointer<QWidget> FHost;
    std::unique_ptr<TQuorEditorContainer> FNested;
};
