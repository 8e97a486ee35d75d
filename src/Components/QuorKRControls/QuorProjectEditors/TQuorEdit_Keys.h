#pragma once
// The key-edit editor, kind "KeyEdit": embeds the editing of keys in the property page of the
// object that holds them. A nested editor container shows the property editors of the key that a
// keys controller has selected; that controller is the data source itself, one linked to it, or
// one the editor makes in the data source's controller container and owns. Main thread only.
#include "TQuorEditorBase.h"

#include <memory>

class TEditControllerKeys;

class TQuorEdit_Keys : public TQuorEditorBase
{
public:
    // The nested container's own controller: a property-manager controller.
    static constexpr uint32_t kNestedControllerKind = 0x01120003;
    static constexpr int kPanelHeight = 800;

    TQuorEdit_Keys(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                   const QString& propertyName);
    ~TQuorEdit_Keys() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool InitFactoryInfo() override;
    void DoBeginUpdate() override {}
    void DoEndUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void Activate() override;
    bool SetDefaultSize() override;

    TEditControllerKeys* GetKeysController() const { return FKeys; }
    bool OwnsKeysController() const { return FOwnsKeys; }
    TQuorEditorContainer* GetNestedContainer() const { return FNested.get(); }

private:
    TEditControllerKeys* FKeys = nullptr;
    bool FOwnsKeys = false;
    std::unique_ptr<TQuorEditorContainer> FNested;
};
