#pragma once
// The build task of the logic-source frame's tree ("AT_LOGICTREE"). Its begin step, on the main
// thread, collects every source the tree may show as plain values (texts, kinds, reference
// values, source patterns); its run loop, on the executor's thread, filters those copies against
// the edited reference; its end step, on the main thread again, hands them to the tree's model
// and selects. It is also the tree's node source: the model's records point into the entries it
// last handed over. Only the run loop and IsCancelled run off the main thread.
#include "TLSNodeData.h"
#include "TLogicTreeSettings.h"

#include "LogicAcceptContext.h"
#include "TQuorAsyncTaskBase.h"
#include "TVSTTreeModel.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform {
class MsgTarget;
}
namespace Krd_ns {
class IBaseDevice;
class IKey;
class IKeyCarrier;
class IVirtualMixer;
} // namespace Krd_ns

// Posted to the application window while a build runs; wParam the percentage of the root entries
// filtered so far. Posted only when the percentage changes.
inline constexpr uint32_t QUOR_WM_LOGIC_TREE_PROGRESS = 1357;

// The record a node of the logic tree carries: the entry it shows.
struct TLSNodeRecord : public TVSTNodeRecord
{
    const TLSNodeData* Entry = nullptr;
    void Reset() { Entry = nullptr; }
};

class TQuorLogicTreeBuilder : public TQuorAsyncTaskBase, public IVSTNodeSource
{
public:
    static constexpr const char* kTaskName = "AT_LOGICTREE";

    // One row of the category table: its name and its kind.
    struct TCategory
    {
        const char16_t* Name;
        quint8 Kind;
    };
    // Indexes 0 to 2 the first root entries, 3 to 26 the device's categories, 27 to 35 a virtual
    // mixer's.
    static constexpr int kCategoryCount = 36;
    static constexpr int kFirstDeviceCategory = 3;
    static constexpr int kDeviceCategoryCount = 24;
    static constexpr int kFirstMixerCategory = 27;
    static constexpr int kMixerCategoryCount = 9;
    static const TCategory kCategories[kCategoryCount];

    explicit TQuorLogicTreeBuilder(TQuorLogicFrame* frame);
    ~TQuorLogicTreeBuilder() override;

    // The steps of a run.
    virtual void TaskRunLoop();
    virtual void DoBeginTask();
    virtual void DoEndTask();
    virtual void DoCancelTask();

    void Prepare() override { DoBeginTask(); }
    void Execute() override { TaskRunLoop(); }
    bool ProcessResult() override
    {
        DoEndTask();
        return true;
    }
    void OnCancel() override { DoCancelTask(); }

    // The entries the tree shows, and the number of sources among them.
    const std::vector<TLSNodeData>& Shown() const { return m_shown; }
    int LeafCount() const { return m_shownLeaves; }
    // The entry of a node of the tree; none for a node the model has not initialised.
    static const TLSNodeData* EntryOf(TVSTNode* node);

    // The destination context of an edited reference (the filter's and the frame's pattern).
    static void MakeEditContext(Krd_ns::TLogicAcceptContext& context, Krd_ns::ILogicID* edit, bool allDevices);
    // The text of the key at the index of its carrier; hasLabel tells whether it names anything.
    static QString KeyText(Krd_ns::IKey* key, int index, Krd_ns::IKeyCarrier* carrier, bool& hasLabel);

    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    void FreeNode(TVSTNode* node) override;

private:
    // Collecting (main thread).
    void ExtractLogicSources();
    void CollectDevice(std::vector<TLSNodeData>& out, Krd_ns::IBaseDevice* device);
    void CollectMixer(TLSNodeData& node, Krd_ns::IBaseDevice* device, Krd_ns::IVirtualMixer* mixer);
    void CollectCategory(TLSNodeData& node, Krd_ns::IBaseDevice* device, Krd_ns::IVirtualMixer* mixer);
    void CollectCarrier(TLSNodeData& node, Krd_ns::IKeyCarrier* carrier, bool withKeys);
    void CollectGlobals(std::vector<TLSNodeData>& out);
    // Filtering (executor thread): false when the run was cancelled.
    bool Filter(std::vector<TLSNodeData>& nodes, bool root, bool& anyVisible);
    bool IsAccepted(const TLSNodeData& node);
    // Main thread: what the pattern let pass and the edited reference itself takes (its owner's
    // acceptance, which no pattern carries) is shown; folders with nothing shown go.
    void Refilter(std::vector<TLSNodeData>& nodes, bool& anyVisible);
    bool IsTakenByEditedReference(const TLSNodeData& node);
    void PostProgress(int index, int count);
    // Handing over (main thread).
    void ShowEntries();
    void ApplyVisibility(const std::vector<TLSNodeData>& nodes, const QModelIndex& parent);
    void ResumeTreeUpdates();

    TQuorLogicFrame* m_frame;
    TLogicTreeSettings m_settings;
    Krd_ns::TLogicAcceptContext m_editContext;
    QString m_editKey;
    QHash<QString, bool> m_acceptCache;
    platform::MsgTarget* m_appWindow = nullptr;
    // Collected by the begin step, filtered by the run loop.
    std::vector<TLSNodeData> m_build;
    // Handed to the tree by the last end step.
    std::vector<TLSNodeData> m_shown;
    int m_shownLeaves = 0;
};
