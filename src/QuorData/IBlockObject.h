#pragma once
// The public face of every node of the persistent object tree.
#include "BlockObjectSet.h"

#include <QString>
#include <cstdint>
#include <set>

class QIODevice;

namespace Quorutil_ns {
class TQuorSyncObject;
}

namespace Bo_ns {

class TBlockFilter;
class TBlockFilterVersion;
class TUID;
class IUID;
class TBOBaseVector;
class TBlockObject;
class IBOBaseVector;
class IBBaseContainer;

// Position that appends when inserting and names the last element when deleting.
constexpr quint32 BO_END_POS = 0xFFFFFFFF;

// Option bits of a block object.
enum : quint32 {
    boDetached = 0x01,      // parent link without entering the parent's children set
    boUniqueNames = 0x02,   // compute and register the unique name whenever the ID is set
    boReferenced = 0x08,    // set by the data-objects provider
    boRoot = 0x10,          // set by the data-objects provider
    boKeepIDOnRead = 0x40,  // block filters do not apply the block header's ID
    boProjectData = 0x80    // tested by the project data classes
};

// SetID modes: quiet while reading, normal otherwise.
enum : int { sidNormal = 0, sidQuiet = 1 };

class IBlockObject
{
public:
    virtual quint32 GetID() const = 0;
    virtual bool SetID(quint32 id, int mode) = 0;
    virtual void InitNew() = 0;
    virtual void OnAdded() = 0;
    virtual void BeforeDelete() = 0;
    virtual void SpareHook() = 0;
    virtual bool GetNotifyParent() const = 0;
    virtual bool SetNotifyParent(bool on) = 0;
    virtual void AfterLoading(TBlockFilter *filter) = 0;
    virtual IBlockObject *GetParent() const = 0;
    virtual bool SetParent(IBlockObject *parent) = 0;
    virtual bool IsPartOf(const IBlockObject *object) const = 0;
    virtual void AddChild(IBlockObject *child) = 0;
    virtual void RemoveChild(IBlockObject *child) = 0;
    virtual const TBlockObjectSet *GetChildren() const = 0;
    virtual bool HasChilds() const = 0;
    virtual bool IsRelatedTo(const IBlockObject *object) const = 0;
    virtual bool IsDetached() const = 0;
    virtual bool HasID() const = 0;
    virtual IBlockObject *GetChildByID(quint32 id) = 0;
    virtual IBOBaseVector *GetChildByElemName(const QString &name) = 0;
    virtual IBlockObject *GetRoot() = 0;
    virtual void SetOptions(quint32 bits) = 0;
    virtual quint32 &GetBlockOptions() = 0;
    virtual void SetBlockOptions(const quint32 &bits) = 0;
    virtual void SetBinaryFormat(quint8 kind) = 0;
    virtual quint8 GetBinaryFormat() const = 0;
    virtual const char16_t *GetValuesName() const = 0;
    virtual void ResetID() = 0;
    virtual IBlockObject *SetMarked() = 0;
    virtual void OnIDChanging(quint32 oldID, quint32 &newID) = 0;
    virtual void OnIDChanged(quint32 oldID, quint32 newID) = 0;
    virtual bool SetUniqueName() = 0;
    virtual QString GetUniqueName() const = 0;
    virtual QString GetUniqueNamePath() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool UnRegisterAllUniqueNames() = 0;
    virtual bool UpdateAllUniqueNames() = 0;
    virtual int GetIndexInParent() const = 0;
    virtual int GetFixedBlockSize() const = 0;
    virtual IBlockObject *SetLargeBlock() = 0;
    virtual bool IsLargeBlock() const = 0;
    virtual void BeforeIO(TBlockFilter *filter) = 0;
    virtual qint16 DoIOObject(TBlockFilter *filter) = 0;
    virtual IBlockObject *CreateChild(quint32 id) = 0;
    virtual void DeleteSubBO(quint32 id) = 0;
    virtual qint16 BeginIOBlock(TBlockFilter *&filter, const char16_t *name, quint32 id, quint32 blockOptions,
                                int reserved, bool large) = 0;
    virtual void EndIOBlock(TBlockFilter *&filter) = 0;
    virtual void ClearWithoutNotify() = 0;
    virtual void CopyFrom(IBlockObject *source, const TBlockFilterVersion *version) = 0;
    virtual bool IsEqualTo(IBlockObject *object, const TBlockFilterVersion *version) = 0;
    virtual QString DumpToText(const TBlockFilterVersion *version) = 0;
    virtual void DumpToFile(const QString &fileName, const TBlockFilterVersion *version) = 0;
    virtual qint16 FromBuffer(const void *bytes, quint32 count, const TBlockFilterVersion *version) = 0;
    virtual bool FromBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version,
                                  quint16 extraFlags) = 0;
    virtual bool ToBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version) = 0;
    virtual bool GetUID(TUID &uid) const = 0;
    virtual bool GetUID(IUID *uid) const = 0;
    virtual QString GetClassName() const = 0;
    virtual IBlockObject *GetByUID(const TUID *uid) = 0;
    virtual IBlockObject *AddByUID(const TUID *uid) = 0;
    virtual IBlockObject *AddByParent(TBOBaseVector *vector) = 0;
    virtual IBlockObject *UpdateOrAddByUID(TUID *uid, QIODevice *stream, const TBlockFilterVersion *version) = 0;
    virtual IBlockObject *UpdateOrAddFrom(IBlockObject *source, const TBlockFilterVersion *version) = 0;
    virtual bool DeleteByUID(TUID *uid) = 0;
    virtual bool NotifyChanging(IBlockObject *object) = 0;
    virtual bool NotifyChanged(IBlockObject *object) = 0;
    virtual TBlockFilter *GetIOFilter() const = 0;
    virtual bool ValidateChildIDs() = 0;
    virtual quint32 GetOptions() const = 0;
    virtual bool UnRegisterObject() = 0;
    virtual bool RegisterObject() = 0;
    virtual void DoAfterLoading(TBlockFilter *filter) = 0;
    // The lock a filter holds while it streams this object, or null: a virtual
    // call where the filters' per-object path would otherwise cross-cast.
    virtual Quorutil_ns::TQuorSyncObject *GetBlockLock();
    // This object as a container, or null; the containers answer without a
    // cross-cast, which costs more than streaming a small object.
    virtual IBBaseContainer *GetBlockContainer();
    // This object as the common block-object base, or null; answered without
    // a cross-cast, as every object built or destroyed asks it of itself or
    // of its parent.
    virtual TBlockObject *AsTBlockObject();

    // Instance registry: whether the pointer is a live block object (the
    // call-site text is accepted for the callers' sake and not used).
    static bool IsBlockObject(const IBlockObject *object, const char *site = nullptr);
    static quint32 GetInstancesCount();
    // Resolves a path in the whole program through the application's object
    // look-up; null for an empty path, without an application object, or
    // when nobody finds it.
    static IBlockObject *GetObjectByUID(const TUID *uid);

protected:
    ~IBlockObject() = default;
};

} // namespace Bo_ns
