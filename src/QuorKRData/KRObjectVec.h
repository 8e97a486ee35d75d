#pragma once
// The typed container of project objects: an ordered, ID-indexed vector of
// IKRObject elements that is itself a block object, with the link to its
// project, the project's undo manager, an edit face for the whole list and a
// paste that copies a list onto another element by element. Main thread only.
#include "IKRObject.h"

#include "BaseObjectVector.h"
#include "QuorEditObjectIBBC.h"

namespace Bo_ns {
class IUndoManager;
}

namespace Krd_ns {

class IKRObjectVec
{
public:
    virtual Bo_ns::IUndoManager* GetUndoManager() = 0;
    virtual IKRProject* GetProject() = 0;
    virtual Bo_ns::IQuorEditObject* GetEditObject() = 0;
    virtual const Bo_ns::IQuorEditObject* GetEditObject() const = 0;
    virtual Bo_ns::IBaseObjectVector* AsBaseObjectVector() = 0;
    virtual const Bo_ns::IBaseObjectVector* AsBaseObjectVector() const = 0;

protected:
    ~IKRObjectVec() = default;
};

class TKRObjectVec : public Bo_ns::TBaseObjectVector<IKRObject>, public IKRObjectVec, public Bo_ns::TQuorEditObjectIBBC
{
public:
    // Option bit: default labels of the elements number them by sibling ID.
    static constexpr quint32 NumberBySiblingID = 0x80;
    static const Bo_ns::TQuorClassID ClassID;

    TKRObjectVec(const Bo_ns::TQuorClassID* elementClassID, Bo_ns::IBlockObject* parent, quint32 id,
                 const char16_t* elemName, quint32 options);
    // The factory's form: parameters 0 element class ID, 1 sibling ID, 2 element name, 3 options.
    TKRObjectVec(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    ~TKRObjectVec() override;
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    TKRObjectVec(const TKRObjectVec&) = delete;
    TKRObjectVec& operator=(const TKRObjectVec&) = delete;

    // IKRObjectVec
    Bo_ns::IUndoManager* GetUndoManager() override;
    IKRProject* GetProject() override;
    Bo_ns::IQuorEditObject* GetEditObject() override { return this; }
    const Bo_ns::IQuorEditObject* GetEditObject() const override { return this; }
    Bo_ns::IBaseObjectVector* AsBaseObjectVector() override { return this; }
    const Bo_ns::IBaseObjectVector* AsBaseObjectVector() const override { return this; }

    virtual quint32 GetVectorKind() { return 0; }
    // The edit face: the assign operation is the paste.
    void ReleaseEditObject(Bo_ns::IQuorEditObject* source) override { Paste(source); }
    bool IsSame(const Bo_ns::IQuorEditObject* other) const override
    {
        return other == static_cast<const Bo_ns::IQuorEditObject*>(this);
    }
    // Records one undo step, then lets each element with a partner of the
    // same sibling ID in the source assign from it; adds and removes nothing.
    virtual void Paste(Bo_ns::IQuorEditObject* source);

    // The element at the index as a project object; null out of range (traced).
    IKRObject* GetKRObject(quint32 index);
    IKRObject* GetKRObjectByID(quint32 id);
    IKRObject* InsertNewKRObject(quint32 position);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRObjectVec"); }
};

// The project's device lists: the hardware-database update pass does not
// descend into them.
class TBaseDevices : public TKRObjectVec
{
public:
    TBaseDevices(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    bool IsFlaggedList() const override { return true; }
};

} // namespace Krd_ns
