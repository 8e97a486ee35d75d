#pragma once
// The base class of every persistent data object: a node of the object tree
// with its parent link, sibling ID, option bits, element name, unique name,
// binary format kind and its own re-entrant lock.
//
// Threads: any thread may use a block object while it holds the object's lock;
// the unique-name registry and the instance registry have locks of their own
// (object lock before unique-name lock before instance lock).
#include "BlockObjectChild.h"
#include "IBlockObject.h"

#include "TQuorSyncObject.h"
#include "TBAutoLock.h"

#include <QVariant>

#include <atomic>
#include <memory>

namespace Bo_ns {

class TObjectsList;

class TBlockObject : public Quorutil_ns::TQuorSyncObject, public IBlockObject, public IBlockObjectChild
{
public:
    // Flag bits.
    enum : quint8 { bofHasID = 0x01, bofNotifyParent = 0x02, bofMarked = 0x04, bofLargeBlock = 0x08 };

    TBlockObject(IBlockObject *parent, quint32 id = 0, bool marked = false, quint32 options = 0);
    TBlockObject(const TBlockObject &other);
    TBlockObject &operator=(const TBlockObject &other);
    ~TBlockObject() override;

    // Node and identity.
    quint32 GetID() const override { return m_id; }
    bool SetID(quint32 id, int mode) override;
    void InitNew() override {}
    void OnAdded() override {}
    void BeforeDelete() override;
    void SpareHook() override {}
    bool GetNotifyParent() const override { return (m_flags & bofNotifyParent) != 0; }
    bool SetNotifyParent(bool on) override;
    void AfterLoading(TBlockFilter *) override {}
    IBlockObject *GetParent() const override { return m_parent; }
    bool SetParent(IBlockObject *parent) override;
    bool IsPartOf(const IBlockObject *object) const override;
    // Final: a child being made enters its parent through EnterNewChild, which does the same.
    void AddChild(IBlockObject *child) final;
    void RemoveChild(IBlockObject *child) override;
    const TBlockObjectSet *GetChildren() const override { return m_children.get(); }
    bool HasChilds() const override;
    bool IsRelatedTo(const IBlockObject *object) const override;
    bool IsDetached() const override { return (m_options & boDetached) != 0; }
    bool HasID() const override { return (m_flags & bofHasID) != 0; }
    IBlockObject *GetChildByID(quint32 id) override;
    IBOBaseVector *GetChildByElemName(const QString &name) override;
    IBlockObject *GetRoot() override;
    void SetOptions(quint32 bits) override { m_options = bits & OptionsMask(); }
    quint32 &GetBlockOptions() override { return m_blockOptions; }
    void SetBlockOptions(const quint32 &bits) override { m_blockOptions = bits & OptionsMask(); }
    // The server program's block objects keep 16-bit option words and take them at creation too.
    virtual void SetCreateOptions(quint32 bits) { SetOptions(bits); }
    // The server program reaches the children set by a second name as well.
    virtual const TBlockObjectSet *GetChildrenSet() const { return GetChildren(); }
    void SetBinaryFormat(quint8 kind) override;
    quint8 GetBinaryFormat() const override { return m_binaryFormat; }
    const char16_t *GetValuesName() const override { return u"Values"; }
    void ResetID() override;
    IBlockObject *SetMarked() override;
    void OnIDChanging(quint32, quint32 &) override {}
    void OnIDChanged(quint32, quint32) override {}
    bool SetUniqueName() override;
    QString GetUniqueName() const override { return m_uniqueName; }
    QString GetUniqueNamePath() const override;
    bool IsAvailable() const override { return true; }
    Quorutil_ns::TQuorSyncObject *GetBlockLock() final { return this; }
    TBlockObject *AsTBlockObject() final { return this; }
    bool UnRegisterAllUniqueNames() override;
    bool UpdateAllUniqueNames() override;
    int GetIndexInParent() const override;
    int GetFixedBlockSize() const override { return -1; }
    IBlockObject *SetLargeBlock() override;
    bool IsLargeBlock() const override { return (m_flags & bofLargeBlock) != 0; }
    QString GetClassName() const override;
    quint32 GetOptions() const override { return m_options; }
    bool UnRegisterObject() override;
    bool RegisterObject() override;

    // Reading, writing and copying (the block filters' side of the object).
    void BeforeIO(TBlockFilter *) override {}
    qint16 DoIOObject(TBlockFilter *filter) override = 0;
    IBlockObject *CreateChild(quint32) override { return nullptr; }
    void DeleteSubBO(quint32) override {}
    qint16 BeginIOBlock(TBlockFilter *&filter, const char16_t *name, quint32 id, quint32 blockOptions,
                        int reserved, bool large) override;
    void EndIOBlock(TBlockFilter *&filter) override;
    void ClearWithoutNotify() override {}
    void CopyFrom(IBlockObject *source, const TBlockFilterVersion *version) override;
    bool IsEqualTo(IBlockObject *object, const TBlockFilterVersion *version) override;
    QString DumpToText(const TBlockFilterVersion *version) override;
    void DumpToFile(const QString &fileName, const TBlockFilterVersion *version) override;
    qint16 FromBuffer(const void *bytes, quint32 count, const TBlockFilterVersion *version) override;
    bool FromBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version,
                          quint16 extraFlags) override;
    bool ToBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version) override;
    TBlockFilter *GetIOFilter() const override { return m_ioFilter; }
    void DoAfterLoading(TBlockFilter *filter) override;
    // The object as the bytes of a binary stream in a variant, and back.
    bool FromVariant(QVariant &variant, const TBlockFilterVersion *version);
    bool ToVariant(QVariant &variant, const TBlockFilterVersion *version);

    // Tree operations.
    bool GetUID(TUID &uid) const override;
    bool GetUID(IUID *uid) const override;
    IBlockObject *GetByUID(const TUID *uid) override;
    IBlockObject *AddByUID(const TUID *uid) override;
    IBlockObject *AddByParent(TBOBaseVector *vector) override;
    IBlockObject *UpdateOrAddByUID(TUID *uid, QIODevice *stream, const TBlockFilterVersion *version) override;
    IBlockObject *UpdateOrAddFrom(IBlockObject *source, const TBlockFilterVersion *version) override;
    bool DeleteByUID(TUID *uid) override;
    bool NotifyChanging(IBlockObject *object) override;
    bool NotifyChanged(IBlockObject *object) override;
    bool ValidateChildIDs() override;

    virtual void InitValues();
    virtual void BeforeDeleteChildren();
    virtual void SetElemName(const char16_t *name);

    const char16_t *GetElemName() const { return m_elemName; }
    quint8 GetFlags() const { return m_flags; }
    // Serial number unique over the process's life; with the address it names
    // one object even after another one reuses the memory.
    quint64 GetSerial() const { return m_serial; }

protected:
    // The class name of the dynamic type as "Namespace::Class"; classes without
    // their own answer are named from the type information.
    virtual QString GetQualifiedClassName() const;

private:
    // Option words are 8 bits wide in the configuration program, 16 in the server program.
    static quint32 OptionsMask();
    void EnterInstances(bool reportMissingSet);
    // AddChild for a child under construction, which is in no children set yet:
    // entered without a look-up first.
    void EnterNewChild(IBlockObject *child);
    bool ParentIsLive() const;
    // The unique-name path of the parent, empty without a live one.
    QString ParentPath() const;
    // The parent's path as a registry key (upper case).
    QString ParentKey() const;
    // Names and registers this object and its subtree under the parent's path.
    bool NameTree(const QString &parentPath);
    // Unregisters the names of this object and its subtree under the parent's path.
    void UnRegisterTree(const QString &parentPath);
    // The children set, made when the first child enters; under the object's lock.
    TBlockObjectSet &ChildSet();

    QString m_uniqueName;
    std::unique_ptr<TBlockObjectSet> m_children;
    TBlockFilter *m_ioFilter = nullptr;
    IBlockObject *m_parent = nullptr;
    quint64 m_parentSerial = 0;
    quint32 m_id = 0;
    quint32 m_options = 0;
    const char16_t *m_elemName = nullptr;
    std::unique_ptr<char16_t[]> m_ownElemName; // the class-name copy of a vector element
    quint32 m_blockOptions = 0;
    quint8 m_binaryFormat = 0;
    quint8 m_flags = 0;
    // Whether m_children was ever made, readable without the lock: a walk over
    // a large tree's leaves need not take each leaf's lock to find it has no
    // children. Set under the lock; once set it stays.
    std::atomic<bool> m_hasChildSet{false};
    quint64 m_serial = 0;
};

// A reference to a block object that answers null once the object is gone, even
// when a new object was built at the same address since.
class TBlockObjectHandle
{
public:
    TBlockObjectHandle() = default;
    explicit TBlockObjectHandle(TBlockObject *object)
        : m_object(object), m_serial(object ? object->GetSerial() : 0)
    {
    }
    TBlockObject *Get() const;
    bool IsAlive() const { return Get() != nullptr; }

private:
    TBlockObject *m_object = nullptr;
    quint64 m_serial = 0;
};

// The registered object of a unique-name path (leading "$" ignored, any case), or null.
TBlockObject *GetBlockObjectByUniqueName(const QString &path);

// Counts the elements of the object vector registered under a unique-name
// path (leading "$" ignored; the object itself for an empty name) and, with
// a list, appends them to it (the list's size is the result then).
int ListVectorByUniqueName(IBlockObject *object, TObjectsList *list, const QString &name);

// "[1-5-]" style text of an ordered set, for traces.
QString UIntSetToText(const std::set<quint32> &values);

// Generic container element names: a unique name is built from the element's own
// name when its container has one of these (compared by identity).
extern const char16_t *const ElemNameElem;
extern const char16_t *const ElemNameIVector;
extern const char16_t *const ElemNameBVVector;
extern const char16_t *const ElemNameVector;
extern const char16_t *const ElemNameSortedBaseVector;
extern const char16_t *const ElemNameBaseVector;

} // namespace Bo_ns
