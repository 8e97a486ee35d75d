#pragma once
// The edit clipboard. A cut removes nothing when it happens: the cut objects stay until they
// are pasted, then the clipboard removes them through a temporary controller of the kind that
// put them there. Main thread only.
#include "IQuorEditClipboard.h"

#include "ListObject.h"

#include <functional>
#include <map>

class IQuorEC_Container;
class IQuorEditControllerFactory;

class TQuorEditClipboard : public IQuorEditClipboard
{
public:
    static constexpr uint32_t kNoKind = 0x1120000;

    TQuorEditClipboard(IQuorEditControllerFactory* factory, IQuorEC_Container* container);
    virtual ~TQuorEditClipboard();
    TQuorEditClipboard(const TQuorEditClipboard&) = delete;
    TQuorEditClipboard& operator=(const TQuorEditClipboard&) = delete;

    void Clear() override;
    void Add(IQuorEditController* source, int32_t mode, Bo_ns::IQuorEditObject* object) override;
    QUuid GetContentClassID() override;
    uint32_t GetCount() override;
    Bo_ns::IBlockObject* GetSourceContext() override;
    QString GetDescription() override;
    void GetObjects(Bo_ns::TObjectsList& list) override;
    Bo_ns::TObjectsList* GetList() override;
    int32_t GetMode() override { return FMode; }
    void RemoveCutObjects(const Bo_ns::TObjectsList& keep) override;
    void Changed() override;
    uint32_t GetChangeCount() override { return FChangeCount; }
    void SetPasteRunning(bool on) override { FPasteRunning = on; }
    bool IsPasteRunning() override { return FPasteRunning; }
    void SetTargetMark(Bo_ns::IBlockObject* target, uint8_t mark) override;
    uint8_t GetTargetMark(Bo_ns::IBlockObject* target) override;

    uint32_t GetTypeID() const { return FTypeID; }
    // The millisecond tick the change count follows; tests set their own.
    void SetTickSource(std::function<uint32_t()> ticks) { FTicks = std::move(ticks); }

private:
    // Entries whose objects no longer live are dropped, and so is a source context that went.
    void DropDeadObjects();
    static uint32_t KeyOf(Bo_ns::IBlockObject* target);

    IQuorEC_Container* FContainer;
    IQuorEditControllerFactory* FFactory;
    Bo_ns::TObjectsList FObjects;
    int32_t FMode = 0;
    uint32_t FTypeID = kNoKind;
    Bo_ns::IBlockObject* FSourceContext = nullptr;
    uint32_t FChangeCount = 0;
    bool FPasteRunning = false;
    std::map<uint32_t, uint8_t> FTargetMarks;
    // The block object of each held (not owned) entry, taken when it was added.
    std::map<const void*, Bo_ns::IBlockObject*> FBlockOf;
    std::function<uint32_t()> FTicks;
};
