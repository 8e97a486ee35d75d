#pragma once
// The key-preview editor, kind "KeyPreview": shows the selected key as the console's key cap
// (shape, colours, font and label) in a property page. It takes the selected object itself as the
// key, reads no bound property and writes nothing. Main thread only.
#include "TQuorEditorBase.h"
#include "TQuorKeyDrawCtrl.h"

class TQuorEdit_KeyPreview : public TQuorEditorBase
{
public:
    // The cap's square in pixels, and the space kept below it.
    static constexpr int kPreviewSize = 84;
    static constexpr int kExtraHeight = 4;
    static constexpr const char* kNoKeyText = "NO Key provided!";

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_KeyPreview() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool InitFactoryInfo() override;
    void DoBeginUpdate() override;
    bool SetDefaultSize() override;
    void DoUpdate() override;
    void DoClear() override;

    Krd_ns::TQuorKeyDrawCtrl* GetPreview() const { return FPreview; }

private:
    QPointer<Krd_ns::TQuorKeyDrawCtrl> FPreview;
};
