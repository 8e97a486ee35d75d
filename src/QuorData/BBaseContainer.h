#pragma once
// The base of every object and value container: a block object whose children
// are its elements, with the element name they are written under.

#include "BlockObject.h"
#include "QuorClass.h"
#include "QuorClassInfo.h"

#include <memory>

namespace Bo_ns {

class IBOBaseVector;

// The class ID of containers that carry no class ID of their own.
extern const TQuorClassID ContainerClassID;

class ISortableContainer
{
public:
    virtual IBlockObject* GetBlockObject() = 0;
    virtual bool Move(quint32 from, quint32 to, quint32 count) = 0;
    virtual void Sort(int kind) = 0;

protected:
    ~ISortableContainer() = default;
};

class IBBaseContainer : public ISortableContainer
{
public:
    virtual Quorutil_ns::TQuorSyncObject* GetSyncObject() = 0;
    // The name each element is written under.
    virtual const char16_t* GetElemName() const = 0;
    virtual quint32 Size() const = 0;
    virtual void BeforeDelete() = 0;
    virtual void Clear() = 0;
    virtual void RecalcIDs(quint32 first) = 0;
    virtual void Delete(quint32 index) = 0;
    // The object-vector interface; null for other containers.
    virtual IBOBaseVector* GetBOBaseVector() = 0;
    // Told by TBlockObject::SetID whenever an element's ID changed.
    virtual void OnChildIDChanged(IBlockObject* child, quint32 oldID) = 0;

protected:
    ~IBBaseContainer() = default;
};

class TBBaseContainer : public IQuorClass, public TBlockObject
{
public:
    TBBaseContainer(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options);
    // Made through the class registry: parameter 0 the sibling ID, 1 the marked
    // flag, 2 the element name (kept as the container's own copy).
    TBBaseContainer(IBlockObject* parent, TQuorClassInfo*& info);
    TBBaseContainer(const TBBaseContainer& other);
    ~TBBaseContainer() override = default;

    const char16_t* GetContainerElemName() const { return m_containerElemName; }

protected:
    // Points at static text, or at the own copy of a name taken from parameters.
    void SetOwnElemName(const QString& name);
    // The trace of an element index not below the size.
    void LogIndexOutOfRange() const;

    const char16_t* m_containerElemName;
    std::shared_ptr<char16_t[]> m_ownContainerElemName;
};

// Destroys a block object held through its interface.
void DestroyBlockObject(IBlockObject* object);

} // namespace Bo_ns
