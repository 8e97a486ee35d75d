#pragma once
// The label-drop editor, kind "LabelDrop": a label with the text of the bound property (marked
// when the selected objects differ) that takes objects dragged from the program's views. On
// entering, the dragged objects are offered to the data-source controller with its selection as
// the targets; the controller decides once, and a drop is the controller's drop onto its
// selection. Main thread only.
#include "TQuorEditorBase.h"

class TQuorEditCtrlDragObject;

class TQuorEdit_LabelDrop : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_LabelDrop() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void DoUpdateEdLabel() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    // The drag over the value label in the state (enter, leave, move): whether it is accepted.
    bool OnLabelDragOver(TQuorEditCtrlDragObject* source, int32_t state);
    void OnLabelDragDrop(TQuorEditCtrlDragObject* source);

    QLabel* GetValueLabel() const { return FValueLabel; }

private:
    QPointer<QLabel> FValueLabel;
};
