#pragma once
// One node of the pot picker's tree: a pot leaf (its kind is the pot type of its provider; kind 0
// is the "(None)" leaf) or a group node (kind 100 and above). A leaf keeps its own copy of the
// provider's current pot reference and the device of that pot, so that the tree can test and hand
// out the pot without asking the provider again. The node's name is its caption and cannot be
// changed. Main thread only.
#include "QuorEditObject.h"

#include <QString>

#include <memory>

namespace Krd_ns {
class IBaseDevice;
class IKRObject;
class IPotProviderID;
class TPotID;
} // namespace Krd_ns

class TPotNodeInfo : public Bo_ns::TQuorEditObject
{
public:
    static constexpr qint32 kGroupKindFirst = 100;
    static constexpr int kMaxCaption = 255;

    // A leaf without provider holds the empty pot reference.
    TPotNodeInfo(qint32 kind, const QString& caption, Krd_ns::IKRObject* object, Krd_ns::IPotProviderID* provider);
    ~TPotNodeInfo() override;
    TPotNodeInfo(const TPotNodeInfo&) = delete;
    TPotNodeInfo& operator=(const TPotNodeInfo&) = delete;

    // IQuorEditObject
    QString GetName() const override { return m_caption; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
    void* GetEditData() const override { return const_cast<QString*>(&m_caption); }

    qint32 GetKind() const { return m_kind; }
    bool IsLeaf() const { return m_kind < kGroupKindFirst; }
    bool IsGroup() const { return !IsLeaf(); }
    const QString& GetCaption() const { return m_caption; }
    Krd_ns::IKRObject* GetObject() const { return m_object; }
    Krd_ns::IPotProviderID* GetProvider() const { return m_provider; }
    // None for groups.
    Krd_ns::TPotID* GetPotID() const { return m_potID.get(); }
    Krd_ns::IBaseDevice* GetPotDevice() const { return m_potDevice; }

private:
    qint32 m_kind;
    QString m_caption;
    Krd_ns::IKRObject* m_object;
    Krd_ns::IPotProviderID* m_provider;
    std::unique_ptr<Krd_ns::TPotID> m_potID;
    Krd_ns::IBaseDevice* m_potDevice = nullptr;
};
