#pragma once
// The radio-button editor, kind "RadioButton": one radio button that stands for a fixed value of
// a property. Its data text is "property,value": the button is checked while the property of the
// selected object holds the value, and a click writes the value to every selected object through
// Change Property (for an item-ID reference the item whose ID is the value). Several such editors
// on one property form a choice. Main thread only.
#include "TQuorEditorBase.h"

#include <QRadioButton>

class TQuorEdit_RadioButton : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_RadioButton() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    // Tests the bound property (the data text up to its first comma).
    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override {}
    void DoUpdateEdLabel() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    void OnButtonClick();
    void FitWidth();

    QRadioButton* GetButton() const { return FButton; }
    const QString& GetBoundProperty() const { return FBoundProperty; }
    uint32_t GetButtonValue() const { return FButtonValue; }
    bool IsValueRead() const { return FValueRead; }

private:
    void WriteButtonValue();

    QPointer<QRadioButton> FButton;
    QString FBoundProperty;
    uint32_t FButtonValue = 0;
    bool FValueRead = false;
};
