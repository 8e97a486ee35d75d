#pragma once
// Shows the property editors of the objects selected in one edit controller, its data source,
// whose slave it is. One selected XML-defined object shows the XML GUI frame of its class; two or
// more show the generic frame of what their classes have in common; none (or no frame type) shows
// an information text in a small frame of the container's own information object. Frames are
// built once and cached: switching between classes only hides one frame and shows another.
// Main thread only.
#include "IQuorEditControllerSlave.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QObject;
class QScrollArea;
class QWidget;
class IQuorEC_Container;
class IQuorEditController;
class IQuorEditorContainerProvider;
class TQuorEditControllerBase;
class TQuorEditorBase;
class TQuorEditorGUIFrame;
class TQuorEditorGUIFrameXML;
namespace Bo_ns {
class IBlockObject;
}

class TQuorEditorContainer : public IQuorEditControllerSlave
{
public:
    using TContainerEvent = std::function<void(TQuorEditorContainer*)>;
    // Lets the host hand in a frame of its own (stored into the reference).
    using TGetFrameEvent = std::function<bool(TQuorEditorContainer*, QWidget*& frame)>;

    // The update reasons the container follows: context, selection, GUI updates, mode changes.
    static constexpr uint32_t kLinkFlags = 0x427;
    // FInfoFlags: which selection messages are shown.
    enum : uint32_t { ifPleaseSelect = 0x1, ifPleaseAdd = 0x2 };
    static constexpr const char* kInfoClass = "TEditorContainerInfo";
    static constexpr const char* kGenericFrame = "GENERIC_GUI_FRAME";

    TQuorEditorContainer(uint32_t controllerKind, QWidget* parentControl, TQuorEditControllerBase* dataSource,
                         IQuorEditorContainerProvider* provider, TGetFrameEvent onGetFrame = {});
    virtual ~TQuorEditorContainer();
    TQuorEditorContainer(const TQuorEditorContainer&) = delete;
    TQuorEditorContainer& operator=(const TQuorEditorContainer&) = delete;

    // IQuorEditControllerSlave
    uint32_t GetMasterLinkFlags(IQuorEditController*, TQuorEditControllerAction) override { return kLinkFlags; }
    void OnUpdate(IQuorEditController* master, uint32_t reason) override;
    void UnlinkMaster(IQuorEditController* master) override;

    bool SetActive(bool active);
    bool IsActive() const { return FActive; }
    bool IsSetUp() const { return FSetUp; }
    void Deactivate();
    bool SetDataSource(TQuorEditControllerBase* controller);
    TQuorEditControllerBase* GetDataSource() const { return FDataSource; }
    bool SetParentControl(QWidget* control);
    QWidget* GetParentControl() const { return FParentControl; }
    void SetGUIFrameType(const QString& name);
    const QString& GetGUIFrameType() const { return FGUIFrameType; }
    bool SetParentContainer(TQuorEditorContainer* container);
    TQuorEditorContainer* GetParentContainer() const { return FParentContainer; }
    bool SetInfoFlags(uint32_t bits, bool set);
    uint32_t GetInfoFlags() const { return FInfoFlags; }
    // The window on which the GUI frames place their editors, and the control inside it that
    // holds them (the scroll area's content).
    QWidget* GetFrame() const { return FFrame; }
    QWidget* GetFrameControl() const;
    QScrollArea* GetScrollArea() const;
    // Sizes the frame control's client height to the editors (its width follows the frame).
    void SetClientHeight(int32_t height);
    int32_t GetHeight();
    int32_t GetWidth();
    QString GetName();
    bool Setup();
    bool Update();
    void DataSource_HandleSelect();
    void ShowInfo(const QString& text);
    TQuorEditorBase* GetInfoEditor();
    void Relayout(TQuorEditorContainer* caller);

    IQuorEditorContainerProvider* GetProvider() const { return FProvider; }
    TQuorEditControllerBase* GetController() const { return FController; }
    Bo_ns::IBlockObject* GetInfoObject() const { return FInfoObject; }
    // The frame shown now (null: none), and the cached frames.
    TQuorEditorGUIFrame* GetCurrentFrame() const { return FCurrentFrame; }
    uint32_t GetCurrentFrameKey() const;
    TQuorEditorGUIFrame* FindFrame(uint32_t key) const;
    TQuorEditorGUIFrame* GetGenericFrameIfAny() const { return FGenericFrame.get(); }
    TQuorEditorGUIFrameXML* GetInfoFrameIfAny() const { return FInfoFrame; }
    size_t FrameCount() const { return FFrames.size() + (FGenericFrame ? 1 : 0); }

    void SetOnBeforeUpdate(TContainerEvent event) { FOnBeforeUpdate = std::move(event); }
    void SetOnAfterUpdate(TContainerEvent event) { FOnAfterUpdate = std::move(event); }

private:
    void EnsureController();
    void InitInfoObject();
    void ReleaseInfoObject();
    void CreateFrame();
    void ReleaseFrame();
    TQuorEditorGUIFrame* GetGenericFrame();
    TQuorEditorGUIFrameXML* GetXMLFrame(const QString& className, const QString& frameType,
                                        TQuorEditControllerBase* controller);
    TQuorEditorGUIFrameXML* GetInfoFrame();
    void HideCurrentFrame();
    void ClearFrames();
    bool IsSameSelection();
    void SetCurrentFrame(TQuorEditorGUIFrame* frame) { FCurrentFrame = frame; }

    QPointer<QWidget> FParentControl;
    TQuorEditControllerBase* FDataSource = nullptr;
    IQuorEC_Container* FControllerContainer = nullptr;
    Bo_ns::IBlockObject* FInfoObject = nullptr;
    TQuorEditControllerBase* FController = nullptr;
    QPointer<QWidget> FFrame;
    uint32_t FControllerKind;
    IQuorEditorContainerProvider* FProvider;
    QString FName;
    bool FActive = false;
    bool FSetUp = false;
    bool FInRelayout = false;
    // The frame shown now: an XML frame of FFrames or the generic frame, which is kept apart
    // from the definition keys.
    TQuorEditorGUIFrame* FCurrentFrame = nullptr;
    std::map<uint32_t, std::unique_ptr<TQuorEditorGUIFrame>> FFrames;
    TQuorEditorBase* FInfoEditor = nullptr;
    TContainerEvent FOnBeforeUpdate;
    TContainerEvent FOnAfterUpdate;
    std::unique_ptr<TQuorEditorGUIFrame> FGenericFrame;
    TQuorEditorGUIFrameXML* FInfoFrame = nullptr;
    QString FGUIFrameType = QString::fromLatin1(kGenericFrame);
    bool FOwnsFrame = true;
    TGetFrameEvent FOnGetFrame;
    TQuorEditorContainer* FParentContainer = nullptr;
    uint32_t FInfoFlags = ifPleaseSelect | ifPleaseAdd;
    std::unique_ptr<QObject> FResizeFilter;
};
