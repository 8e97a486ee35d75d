#pragma once
// The radio-group editor, kind "RadioGroup": a group of radio buttons with the items an item-ID
// property can take, the current value's button checked. Its data text is "property[,type]": the
// optional type names the item-ID type definition whose schema the group is sized by (else the
// reference's own). A click writes the item of the clicked line to every selected object through
// Change Property. Main thread only.
#include "TQuorEditorBase.h"
#include "TQuorRadioGroup.h"

class TQuorEdit_RadioGroup : public TQuorEditorBase
{
public:
    // The height of one line of the group.
    static constexpr int kLineHeight = 25;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_RadioGroup() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    // Tests the bound property (the data text up to its first comma).
    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    void DoUpdate() override;
    void DoClear() override {}
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    void OnGroupClick();
    void FitWidth();

    TQuorRadioGroup* GetGroup() const { return FGroup; }
    const QString& GetBoundProperty() const { return FBoundProperty; }

private:
    QPointer<TQuorRadioGroup> FGroup;
    QString FBoundProperty;
};
