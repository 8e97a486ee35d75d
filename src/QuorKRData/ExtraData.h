#pragma once
// The project-wide data that belongs to no device: the ID clipboard, the
// result infos of validation and fixes, the index of user orders of objects
// per device, and the project's resource-file manager. Lives as long as the
// project. Main thread only.
#include "KRObject.h"

#include "BVVector.h"
#include "HexNum.h"
#include "QuorResultInfo.h"

#include <memory>

namespace Bo_ns {
class IBOBaseVector;
class THexUintIDs;
} // namespace Bo_ns

namespace Krd_ns {

class IClipboard;
class IKRFileManager;
class TClipboard;
class TKRFileManager;
class TKRObjectVec;

class IExtraData
{
public:
    // Objects-index operations.
    enum : quint32 { IndexAppend = 1, IndexRemove = 2 };
    using TIDList = Bo_ns::TBVVector<Bo_ns::THexNum<unsigned int>>;

    virtual IKRObject* AsKRO() = 0;
    virtual IClipboard* GetClipboard() = 0;
    virtual Bo_ns::IQuorResultInfos* GetResultInfos() = 0;
    // The user order of the objects of one kind of a device's list; made from the
    // device's container on first request; null without that device or container.
    virtual TIDList* GetObjectsIndex(quint32 kind, quint32 device, quint32 list) = 0;
    virtual void UpdateObjectsIndex(quint32 kind, quint32 device, quint32 operation, quint32 id) = 0;
    virtual IKRFileManager* GetFileManager() = 0;
    // Brings the lists of the kind in line with the device's container.
    virtual void SyncObjectsIndex(quint32 kind, quint32 device) = 0;

protected:
    ~IExtraData() = default;
};

class TExtraData : public TKRObject, public IExtraData
{
public:
    // {E6112BFB-9B6D-4901-921B-958565E68A64}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE6112BFB, 0x9B6D, 0x4901, 0x92, 0x1B,
                                                 0x95, 0x85, 0x65, 0xE8, 0xA6, 0x4A};
    static constexpr quint32 ExtraDataID = 7;
    static constexpr quint32 ResultInfosID = 4;
    static constexpr quint32 ObjectsIndexID = 5;
    static constexpr quint32 FileManagerID = 6;

    explicit TExtraData(Bo_ns::IBlockObject* parent);
    ~TExtraData() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IExtraData
    IKRObject* AsKRO() override { return this; }
    IClipboard* GetClipboard() override;
    Bo_ns::IQuorResultInfos* GetResultInfos() override { return m_results.get(); }
    TIDList* GetObjectsIndex(quint32 kind, quint32 device, quint32 list) override;
    void UpdateObjectsIndex(quint32 kind, quint32 device, quint32 operation, quint32 id) override;
    IKRFileManager* GetFileManager() override;
    void SyncObjectsIndex(quint32 kind, quint32 device) override;

    TKRObjectVec* GetObjectsIndices() { return m_objectsIndex.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TExtraData"); }

private:
    // The device's container of the kind, or null.
    Bo_ns::IBOBaseVector* FindObjects(quint32 kind, quint32 device);
    Bo_ns::THexUintIDs* GetEntry(quint32 index);

    std::unique_ptr<TClipboard> m_clipboard;
    std::unique_ptr<Bo_ns::TQuorResultInfos> m_results;
    std::unique_ptr<TKRObjectVec> m_objectsIndex;
    std::unique_ptr<TKRFileManager> m_files;
};

} // namespace Krd_ns
