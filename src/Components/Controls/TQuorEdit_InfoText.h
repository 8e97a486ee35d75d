#pragma once
// The info-text editor, kind "InfoText": a read-only, word-wrapped text right of the label, taken
// from the global text database by text ID (the language provider's translation) or from a
// property of the selected object. Main thread only.
#include "TQuorEditorBase.h"

class TQuorEdit_InfoText : public TQuorEditorBase
{
public:
    static constexpr int kDefaultWidth = 250;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_InfoText() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;

    QLabel* GetTextLabel() const { return FTextLabel; }
    const QString& GetTextID() const { return FTextID; }
    const QString& GetTextProperty() const { return FTextProperty; }

private:
    QPointer<QLabel> FTextLabel;
    QString FTextID;
    QString FTextProperty;
    bool FWidthGiven = false;
};

// ", GUI-Init(%s) Visible(%s) Enabled(%s)" of the controls created, the panel shown and enabled.
QString EditorPanelStateText(bool created, const QWidget* panel);
