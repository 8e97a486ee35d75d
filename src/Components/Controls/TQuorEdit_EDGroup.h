#pragma once
// The editor that holds other editors, kind "EDGroup": it edits no property, gives its children a
// control to lie on, lays out as the sum of its shown children and shows itself only when it has
// children. It is a plain panel, a group box with the group's caption, a panel without inner
// margin, or (the root of a GUI frame) no panel at all: its children then lie on the frame's own
// client area. With "ShowHeader" a grey strip above the group folds its content in and out.
// Main thread only.
#include "TQuorEditorBase.h"

#include <QGroupBox>
#include <QPointer>

class QFrame;
class TQuorEditorGUIFrame;

class TQuorEdit_EDGroup : public TQuorEditorBase
{
public:
    enum TGroupKind : int32_t {
        gkPlain = 0,    // made by the factory for the kind "EDGroup"
        gkRoot = 1,     // the root of a GUI frame: embedded in the parent control
        gkGroupBox = 2, // a "GroupBox" definition
        gkPanel = 3,    // a "Panel" definition
    };
    static constexpr int32_t kHeaderHeight = 15;
    // A group box is this much higher and wider than its children.
    static constexpr int32_t kGroupBoxExtra = 25;
    // The group box is this much smaller than the panel that holds it.
    static constexpr int32_t kGroupBoxInset = 3;

    TQuorEdit_EDGroup(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                      int32_t kind);
    ~TQuorEdit_EDGroup() override;

    // The factory's group: a plain group; the property name is ignored.
    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    bool IsVisibleFor(const Bo_ns::TObjectsList& list) override;
    bool CanActivate() override;
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    void DoUpdate() override {}
    void DoClear() override {}
    bool InitFactoryInfo() override;
    TQuorPanel* GetPanel() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    QString GetDefinitionInfo() override;
    int32_t GetHeight() override;
    int32_t GetWidth() override;
    int32_t GetInnerWidth() override;
    bool SetDefaultSize() override;
    QWidget* GetControl() override;
    void Activate() override;
    void DoParentChanged() override;
    bool IsEmbedded() override { return FGroupKind == gkRoot; }

    int32_t GetGroupKind() const { return FGroupKind; }
    int32_t GetGroupIndex() const { return FGroupIndex; }
    bool HasHeader() const { return FShowHeader; }
    QWidget* GetClientControl() const { return FClientControl; }
    QWidget* GetHeader() const;
    QGroupBox* GetGroupBox() const { return FGroupBox; }
    // The header's click: folds the content in or out and lays the frame out again.
    void OnHeaderClick();

private:
    TQuorEditorGUIFrame* Frame() const;
    QString KindName() const;
    // The panel GetPanel answers: the outer panel with a header, else the group panel.
    QWidget* OuterControl() const;

    QPointer<QWidget> FClientControl;
    QPointer<QFrame> FHeader;
    QPointer<QFrame> FOuterPanel;
    QPointer<QGroupBox> FGroupBox;
    int32_t FGroupKind;
    int32_t FGroupIndex = -1;
    bool FShowHeader = false;
};
