#pragma once
// The one data-objects provider of the process (see IQuorDataObjects). It
// answers the application's object look-up for paths that start with the ID
// of a registered root. Main thread only; created and destroyed through
// InitDataObjectsProvider and DeinitDataObjectsProvider.
#include "IQuorDataObjects.h"

#include <map>
#include <memory>
#include <set>

namespace platform {
class MsgTarget;
}

namespace Bo_ns {

class TQuorDataObjectsProviderData
{
public:
    std::map<IBlockObject*, std::set<IUIDAuto*>> References;
    std::map<quint32, IBlockObject*> Roots;
};

class TQuorDataObjectsProvider : public IQuorDataObjects
{
public:
    TQuorDataObjectsProvider();
    virtual ~TQuorDataObjectsProvider();

    TQuorDataObjectsProvider(const TQuorDataObjectsProvider&) = delete;
    TQuorDataObjectsProvider& operator=(const TQuorDataObjectsProvider&) = delete;

    // The instance, or null outside InitDataObjectsProvider…DeinitDataObjectsProvider.
    static TQuorDataObjectsProvider* Instance();

    bool RegisterReference(IUIDAuto* reference, bool add) override;
    bool ObjectDestroyed(IBlockObject* object) override;
    bool ReleaseReferences(IBlockObject* object) override;
    bool ObjectCreated(bool count) override;
    int RootIDChanged(IBlockObject* root, quint32 oldID, quint32 newID) override;
    quint32 GetReferencedCount() override;
    bool RegisterRoot(IBlockObject* root, bool add) override;
    QString GetStatistics() override;
    bool FindObject(const TQuorClassID& classID, IBlockObject* object, IBlockObject*& found,
                    qint32 id) override;

    platform::MsgTarget* GetWindow() const { return m_window.get(); }
    // The references registered for an object (empty when none).
    std::set<IUIDAuto*> GetReferences(IBlockObject* object) const;

private:
    intptr_t HandleMessage(uint32_t msg, quintptr wParam, intptr_t lParam);
    void SendDispatchRequest(bool on);
    // Erases every roots entry that holds this object; true when one was erased.
    bool EraseRoot(IBlockObject* root);

    std::unique_ptr<TQuorDataObjectsProviderData> m_data;
    std::unique_ptr<platform::MsgTarget> m_window;
    qint64 m_created = 0;
    qint64 m_deleted = 0;
};

} // namespace Bo_ns
