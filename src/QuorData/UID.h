#pragma once
// An object path: the sibling IDs from the root of a tree down to one object.
// A plain value: compared, ordered, hashed, printed ("<    1    23 >"),
// written into names ("UID_1_23") and stored with the objects that refer to
// others. Paths keep 32-bit IDs in memory; the stored form carries 16 bits.
#include "IDsVector.h"
#include "IUID.h"
#include "QuorEditObject.h"

namespace Bo_ns {

class TUID : public TIDsVector, public IUID, public IQuorEditObject
{
public:
    // Element name of paths made by the direct constructors.
    static constexpr const char16_t* ElemNameIDPath = u"IDPath";
    // Element name of paths made by the class broker.
    static constexpr const char16_t* ElemNameUID = u"UID";
    static const TQuorClassID ClassID;

    // An empty path; free-standing when the parent is null.
    explicit TUID(IBlockObject* parent = nullptr, quint32 id = 0);
    // A path naming the object.
    TUID(IBlockObject* object, IBlockObject* parent, quint32 id);
    // The class broker's creation function: a free-standing path named "UID".
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    TUID(const TUID& other);
    ~TUID() override;

    TUID& operator=(const TUID& other);
    bool operator==(const TUID& other) const;
    bool operator!=(const TUID& other) const { return !(*this == other); }
    bool operator<(const TUID& other) const;

    // Builds and reads the path element by element.
    quint32 Count() const { return Size(); }
    quint32 At(quint32 index) const;
    void Append(quint32 id);
    void SetAt(quint32 index, quint32 id);
    void RemoveLast();

    bool IsPrefixOf(const TUID* other) const;
    bool IsRelatedTo(const IBlockObject* other) const override;
    // Copies the other path over this one from start on, only when the copy
    // stays before this path's last position; answers the number copied.
    quint32 SetIDsAt(quint32 start, const TUID& other);

    QString ToUIDString() const;
    bool FromUIDString(const QString& text);

    // IUID
    IBVBaseVector* GetIDs() override;
    const IBVBaseVector* GetIDs() const override;
    quint32 GetHash() const override;
    QString GetText() const override;
    bool IsParentOf(const IUID* other) const override;

    // IQuorClass
    bool Assign(IQuorClass* source) override;
    IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IQuorEditObject: the path shows as its element name.
    QString GetName() const override;
    QString GetDisplayName() const override { return GetName(); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject* other) override;
    void* GetEditData() const override { return nullptr; }
    bool IsSame(const IQuorEditObject* other) const override { return other == this; }
    quint32 GetEditObjectFlags() const override { return 0; }
    void* GetEditObjectOwner() const override { return nullptr; }
    IQuorEditObject* GetEditObjectParent() const override { return nullptr; }
    IQuorClass* GetEditObjectClass() const override { return nullptr; }
    quint32 GetEditObjectTag() const override { return 0; }
    void BeginEditObject() override {}
    void EndEditObject() override {}

    // Takes the IDs of a value vector; answers their number, 0 when the
    // other is no value vector (the path is then unchanged).
    int AssignEditObject(IQuorEditObject* other) override;

private:
    TUID(IBlockObject* parent, quint32 id, const char16_t* elemName);
    void SetUIDClassInfo();
    bool TakeValues(const IBVBaseVector* source);
};

// A path as a key of hashed containers.
inline size_t qHash(const TUID& uid, size_t seed = 0)
{
    return uid.GetHash() ^ seed;
}

} // namespace Bo_ns
