#pragma once
// The TFT-preview editor, kind "TFTPreview": shows the TFT view that the bound property of the
// selected object refers to, drawn by the TFT view designer control, in a property page. It
// writes nothing. Main thread only.
#include "TQuorEditorBase.h"
#include "TTFTConfigCtrl.h"

class TQuorEdit_TFTPreview : public TQuorEditorBase
{
public:
    static constexpr int kPreviewWidth = 300;
    static constexpr int kPreviewHeight = 200;
    static constexpr int kExtraHeight = 4;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_TFTPreview() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool InitFactoryInfo() override;
    void DoBeginUpdate() override;
    bool SetDefaultSize() override;
    void DoUpdate() override;
    void DoClear() override;

    TTFTConfigCtrl* GetPreview() const { return FPreview; }

private:
    QPointer<TTFTConfigCtrl> FPreview;
};
