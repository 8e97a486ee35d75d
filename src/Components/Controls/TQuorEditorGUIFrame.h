#pragma once
// One tree of property editors on the frame of an editor container, built from the editor
// definitions of the database's XML classes. This class is the generic frame: for a selection of
// several objects, possibly of several classes, it builds the editors that every selected class
// defines (the intersection by "EDHash"), merges the classes' groups, and shows the editors whose
// property every selected object has. The tree is kept between selection changes: it is rebuilt
// only when the set of common editors changes; otherwise a selection change only shows, hides and
// refreshes editors. The frame keeps the container's scroll position across re-layouts, gives the
// focus back to the editor that had it, and highlights the pickable editors while Ctrl is held.
// Main thread only.
#include "EditorDefinitions.h"
#include "IQuorEditorGUIFrame.h"

#include "ListObject.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;
class QWidget;
class TQuorEditControllerBase;
class TQuorEditorBase;
class TQuorEditorContainer;
class TQuorEdit_EDGroup;
namespace Bo_ns {
class IQuorPropertyManager;
}

class TQuorEditorGUIFrame : public IQuorEditorGUIFrame
{
public:
    // The highlight timer's period and the delay before Ctrl highlights, in milliseconds.
    static constexpr int kTimerInterval = 100;
    static constexpr const char* kRootCaption = "Property Root Group";

    TQuorEditorGUIFrame(TQuorEditorContainer* container, const QString& frameType);
    virtual ~TQuorEditorGUIFrame();
    TQuorEditorGUIFrame(const TQuorEditorGUIFrame&) = delete;
    TQuorEditorGUIFrame& operator=(const TQuorEditorGUIFrame&) = delete;

    // The generic frame has no definition key of its own: it is cached apart from the XML frames.
    virtual bool SetKey(uint32_t) { return false; }
    virtual uint32_t GetKey() { return FKey; }
    virtual void HideEditors();
    virtual void OnActivatedChanged();
    virtual void OnTimer();
    virtual bool SetHighlighted(bool on);
    virtual bool SetFrameType(const QString& name);
    virtual TQuorEditControllerBase* GetDataSource();
    virtual bool BuildEditors();
    virtual bool DoUpdate();

    // IQuorEditorGUIFrame
    TQuorEditorContainer* GetContainer() override { return FContainer; }
    IQuorEditorContainerProvider* GetContainerProvider() override;
    QWidget* GetContainerParentControl() override;
    // Editors lie on the content of the container's scroll area, which scrolls them itself, so
    // their placement takes no scroll offset.
    int32_t GetHorzScrollPos() override { return 0; }
    int32_t GetVertScrollPos() override { return 0; }
    void AddShownEditor(uint32_t uniqueID, TQuorEditorBase* editor) override;
    void RemoveShownEditor(uint32_t uniqueID, TQuorEditorBase* editor) override;
    void SetFocusedEditor(uint32_t uniqueID) override { SetFocusedID(uniqueID); }

    bool Update(bool activate);
    bool SetActivated(bool value, bool update);
    bool IsActivated() const { return Activated; }
    bool EnsureBuilt();
    bool IsBuilt() const { return FBuilt; }
    void UpdateBounds();
    int32_t GetHeight();
    int32_t GetWidth();
    // The scroll bar positions saved before the last re-layout.
    int32_t GetSavedHorzScrollPos() const { return FHorzScrollPos; }
    int32_t GetSavedVertScrollPos() const { return FVertScrollPos; }
    void SaveScrollBarPositions(bool activated);
    void RestoreScrollBarPositions(bool activated);
    bool SetFocusedID(uint32_t id);
    uint32_t GetFocusedID() const { return FFocusedID; }
    bool RestoreFocus();
    void ShowInfo(const QString& propertyName);
    void HideInfo();
    // Creates the groups and editors of one class's frame. The generic frame passes the common
    // editors and the instance keys seen so far, so that each common editor is made once and the
    // classes share their groups; without them every definition is built.
    void BuildClassEditors(TQuorEditorBase* root, const QString& className, const QString& frameType,
                           std::map<int32_t, int32_t>& groupMap, TEdISInfoMap* common,
                           std::map<uint32_t, int32_t>* instances);
    TQuorEdit_EDGroup* CreateGroup(TQuorEditorBase* parent, int32_t kind, Bo_ns::IQuorPropertyManager* definition,
                                   int32_t groupNumber, QWidget* parentControl, const QString& caption);
    TQuorEditorBase* CreateDefinedEditor(uint32_t edHash, QWidget* parentControl);
    void Clear();

    const QString& GetFrameType() const { return FFrameType; }
    TQuorEditorBase* GetRootEditor() const { return FRootED; }
    uint32_t GetPropertySetKey() const { return FPropertySetKey; }
    uint32_t GetLayoutKey() const { return FLayoutKey; }
    const Bo_ns::TObjectsList& GetOfferedProperties() const { return FOfferedProperties; }
    const std::map<uint32_t, TQuorEditorBase*>& GetShownEditors() const { return FShownEditors; }
    const std::deque<TEdISInfo>& GetEditorInfos() const { return FEditorInfos; }
    QTimer* GetTimer() const { return FTimer.get(); }

    // The groups of the kinds made from definitions and by the factory, in creation order: a
    // group's position at its creation is its index.
    int32_t AddGroup(TQuorEditorBase* group);
    void RemoveGroup(TQuorEditorBase* group);
    const std::deque<TQuorEditorBase*>& GetGroups() const { return FGroups; }
    // The group panels on the frame: the frame deletes those still listed.
    void AddGroupPanel(QWidget* panel);
    void TakeGroupPanel(QWidget* panel);
    size_t GroupPanelCount() const { return FGroupPanels.size(); }

    // The tick count the highlight timer reads (milliseconds); tests set their own, empty: the
    // steady clock.
    static void SetTickSource(std::function<uint32_t()> source);
    static uint32_t CurrentTick();

protected:
    // Whether an update without a selection leaves the frame unbuilt, to be built by the first
    // update that has one.
    virtual bool BuildsOnlyWithSelection() const { return false; }
    // The control on which the root editor lays out its children: the container's frame control.
    QWidget* FrameControl();

    QString FFrameType;
    TQuorEditorBase* FRootED = nullptr;
    uint32_t FPropertySetKey = 0;
    Bo_ns::TObjectsList FOfferedProperties{nullptr, QStringLiteral("EDC_PropsReq")};
    uint32_t FKey = 0;
    std::vector<QPointer<QWidget>> FGroupPanels;
    std::deque<TQuorEditorBase*> FGroups;
    std::map<uint32_t, TQuorEditorBase*> FShownEditors;
    std::deque<TEdISInfo> FEditorInfos;
    TQuorEditorContainer* FContainer;
    bool FBuilt = false;
    bool FUpdating = false;
    bool FInUpdateBounds = false;
    bool Activated = false;
    uint32_t FLayoutKey = 0;
    uint32_t FCtrlSince = 0;
    std::unique_ptr<QTimer> FTimer;
    int32_t FHorzScrollPos = 0;
    int32_t FVertScrollPos = 0;
    uint32_t FFocusedID = 0;
};
