#pragma once
// The sources of one logic function: the function's logic references, listed with their flank
// image and description, added and edited through the logic-source selection ("Add/Edit...") and
// by dropping references; the limit counts the sources of all functions of the device. It takes
// its function from the selection of its master, the function list. Main thread only.
#include "IQuorLogicTreeDest.h"
#include "KRControllerKinds.h"

#include "TQuorEditControllerBlockValue.h"

#include <QIcon>

#include <memory>
#include <vector>

class TQuorLogicFrame;
namespace Krd_ns {
class ILogicFct;
class TLogicID;
} // namespace Krd_ns

class TEditControllerLogicFctSrc : public TQuorEditControllerBlockValue, public IQuorLogicTreeDest
{
public:
    static constexpr TQuorEditControllerAction kActionSourceSelect = 100;
    // Asks the application to let the user choose a logic source: (parameters, logic reference).
    static constexpr uint32_t kMsgSelectLogicSource = 0x400 + 104;
    // Tells the application a controller goes away: (notification record, 2).
    static constexpr uint32_t kMsgControllerGone = 0x400 + 117;
    static constexpr uint32_t kMsgElementActionDone = 0x400 + 302;
    // {78672BFA-9C5B-412D-8A58-59A10153527D}
    static constexpr QUuid kClipboardClassID{0x78672BFA, 0x9C5B, 0x412D, 0x8A, 0x58, 0x59, 0xA1, 0x01, 0x53, 0x52, 0x7D};

    // What the destruction notice carries: the controller and an empty word.
    struct TGoneRecord
    {
        IQuorEditController* Controller = nullptr;
        void* Reserved = nullptr;
    };

    TEditControllerLogicFctSrc(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerLogicFctSrc() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerLogicFctSrc"); }
    void* GetInterface(const QUuid& id) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Logic Function Source"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    void* GetImageList() override { return &FFlankImages; }
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnObjectClick(int32_t flatIndex, int32_t column) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    void OnElementActionDone(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void AttachUndoManager() override;

    virtual uint32_t GetControllerTypeID() override { return kCtrlKindLogicFctSrc; }
    // "Add/Edit...": the selected source, or the destination reference for a new one.
    virtual void OnSourceSelect(QObject* sender);
    // The destination reference under the logic function, made at the first request.
    virtual Krd_ns::ILogicID* GetLogicDest();
    // The function's first source when it has one, else the destination reference.
    Krd_ns::ILogicID* GetLogicTreeDest() override;
    void ReleaseLogicDest();

    Krd_ns::ILogicFct* GetLogicFct() const { return FLogicFct; }
    uint32_t GetLimit() const { return FLimit; }
    // The number of sources of all logic functions of the device.
    uint32_t GetTotalSources() const;

private:
    // The source at the index of the function's vector; none past its end.
    Krd_ns::ILogicID* SourceAt(uint32_t index) const;
    uint32_t SourceCount() const;

    TQuorLogicFrame* FLogicFrame = nullptr;
    Krd_ns::ILogicFct* FLogicFct = nullptr;
    std::unique_ptr<Krd_ns::TLogicID> FLogicDest;
    uint32_t FLimit = 0;
    // The flank bitmaps in the order of the image indexes: low, rising, falling, high.
    std::vector<QIcon> FFlankImages;
};
