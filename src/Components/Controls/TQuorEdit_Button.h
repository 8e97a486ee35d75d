#pragma once
// The button editor, kind "Button": a push button whose click sends the window message "MSGID"
// with "WPARAM" and "LPARAM" to the data-source controller's window. It binds no property.
// Main thread only.
#include "TQuorEditorBase.h"

#include <QPushButton>

class TQuorEdit_Button : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_Button() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void DoBeginUpdate() override;
    void DoUpdate() override {}
    void DoClear() override {}
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    bool SetDefaultSize() override;

    void OnButtonClick();

    QPushButton* GetPushButton() const { return FPushButton; }

private:
    QPointer<QPushButton> FPushButton;
};
