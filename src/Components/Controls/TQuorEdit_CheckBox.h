#pragma once
// The check-box editor, kind "CheckBox": one check box that shows a property of the selected
// object as checked or unchecked and writes 1 or 0 back to every selected object (for an item-ID
// reference the item whose ID is 1 or 0); with the option "ACTID" a click runs that action of the
// data-source controller instead. Main thread only.
#include "TQuorEditorBase.h"

#include <QCheckBox>

class TQuorEdit_CheckBox : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_CheckBox() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override {}
    void DoUpdateEdLabel() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;
    void DoHighlight(bool highlighted) override;

    // The click of the check box.
    void OnCheck(QObject* sender);
    void FitWidth();

    QCheckBox* GetCheckBox() const { return FCheckBox; }
    bool HasActionID() const { return FHasActionID; }
    int32_t GetActionID() const { return FActionID; }

private:
    QPointer<QCheckBox> FCheckBox;
    bool FHasActionID = false;
    int32_t FActionID = 0;
    double FScale = 1.0;
};
