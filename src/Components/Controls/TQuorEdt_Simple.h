#pragma once
// The read-only text editor, kind "StringRO": one label with the editor's caption and the text of
// the bound property of the selected object. Main thread only.
#include "TQuorEditorBase.h"

class TQuorEdt_Simple : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdt_Simple() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void DoUpdateEdLabel() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    QString GetDefinitionInfo() override;
    bool SetDefaultSize() override;
};
