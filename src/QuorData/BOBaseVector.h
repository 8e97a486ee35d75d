#pragma once
// The ordered vector of child block objects: elements in a given order, found
// by index and by sibling ID, created, inserted, moved, removed and destroyed;
// the ID space new sibling IDs are chosen from. Element creation and the stream
// form come from the typed vectors built on it.
//
// Threads: every operation runs under the vector's own re-entrant lock.

#include "BBaseContainer.h"
#include "FlatHashMap.h"

#include <deque>
#include <functional>
#include <map>

namespace Bo_ns {

class TBOBaseVector;
class TBOVSearch;
class TObjectsList;
class TObjectIDSchema;

class IIDSpace
{
public:
    virtual bool IDExists(quint32 id) = 0;
    virtual quint32 GetHighestUniqueID(quint32 lowest, quint32 highest) = 0;
    virtual quint32 GetLowestUniqueID(quint32 lowest) = 0;
    virtual void RecalcIDs(quint32 first) = 0;
    virtual quint32 GetFreeIDCount(const TObjectIDSchema* schema) = 0;

protected:
    ~IIDSpace() = default;
};

class IBOBaseVector : public IBBaseContainer
{
public:
    virtual void FillList(TObjectsList* list) = 0;
    virtual bool AddToList(TObjectsList* list, quint32 index) = 0;
    virtual IBlockObject* GetByID(quint32 id) = 0;
    virtual IIDSpace* GetIDSpace() = 0;
    virtual IBlockObject* InsertNew(quint32 position) = 0;
    virtual IBlockObject* InsertElem(quint32 position, IBlockObject* element, bool setParent) = 0;
    virtual int Count(quint32 id, bool assignedOnly) = 0;
    virtual void Delete(IBlockObject* element) = 0;
    using IBBaseContainer::Delete;
    virtual void RemoveAt(quint32 index) = 0;
    virtual IBlockObject* NewElement() = 0;
    virtual IBlockObject* GetByIndex(quint32 index) = 0;
    virtual int GetIndexOf(const IBlockObject* element) = 0;
    virtual int GetIndexByID(quint32 id) = 0;
    virtual void Resize(quint32 count) = 0;
    virtual IBlockObject* FindFirst(const std::function<bool(IBlockObject*)>& predicate) = 0;
    // The first element the predicate matches, through FindFirst (so a vector's
    // own walk applies); null when none does.
    IBlockObject* Search(const TBOVSearch& search);

protected:
    ~IBOBaseVector() = default;
};

class IBaseObjectVector
{
public:
    virtual IBOBaseVector* GetBOBaseVector() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    virtual TBOBaseVector* GetTBOBaseVector() = 0;
    virtual const TQuorClassID* GetClassID() = 0;

protected:
    ~IBaseObjectVector() = default;
};

class TBOBaseVector : public TBBaseContainer, public IBaseObjectVector, public IBOBaseVector, public IIDSpace
{
public:
    using TElements = std::deque<IBlockObject*>;

    TBOBaseVector(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options);
    // Member-wise: the copy holds the same element pointers, which keep the
    // source as their parent and so are only referenced by the copy.
    TBOBaseVector(const TBOBaseVector& other);
    ~TBOBaseVector() override;

    QString GetClassName() const override;
    void OnChildIDChanged(IBlockObject*, quint32) override {}
    IBlockObject* NewElement() override = 0;
    const char16_t* GetElemName() const override { return m_containerElemName; }
    IBlockObject* GetBlockObject() override { return this; }
    Quorutil_ns::TQuorSyncObject* GetSyncObject() override { return this; }
    IBBaseContainer* GetBlockContainer() override { return this; }
    IBOBaseVector* GetBOBaseVector() override { return this; }
    TBOBaseVector* GetTBOBaseVector() override { return this; }
    TBOBaseVector* GetThis() { return this; }

    quint32 Size() const override;
    void Resize(quint32 count) override;
    IBlockObject* InsertNew(quint32 position) override;
    IBlockObject* InsertElem(quint32 position, IBlockObject* element, bool setParent) override;
    int Count(quint32 id, bool assignedOnly) override;
    void RemoveAt(quint32 index) override;
    void Remove(IBlockObject* element);
    // Takes the entry at the index out without asking its object anything: for an entry whose
    // object is gone already.
    void ForgetAt(quint32 index);
    void Delete(quint32 index) override;
    void Delete(IBlockObject* element) override;
    // Deletes at a position while the caller walks the vector; answers the next position.
    TElements::iterator Delete(TElements::iterator position);
    IBlockObject* GetChildByID(quint32 id) override { return GetByID(id); }
    // The typed vectors hide this linear look-up with their typed one on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    IBlockObject* GetByID(quint32 id) override;
#pragma GCC diagnostic pop
    IBlockObject* GetByIndex(quint32 index) override;
    void BeforeDelete() override { Clear(); }
    int GetIndexOf(const IBlockObject* element) override;
    int GetIndexByID(quint32 id) override;
    void DeleteSubBO(quint32 id) override;
    void Clear() override;
    void ClearWithoutNotify() override;
    quint32 GetFreeIDCount(const TObjectIDSchema* schema) override;
    quint32 GetHighestUniqueID(quint32 lowest, quint32 highest) override;
    quint32 GetLowestUniqueID(quint32 lowest) override;
    bool IDExists(quint32 id) override { return GetByID(id) != nullptr; }
    void RecalcIDs(quint32 first) override;
    virtual bool IsFlaggedList() const { return false; }
    IIDSpace* GetIDSpace() override { return this; }
    void Sort(int kind) override;
    void FillList(TObjectsList* list) override;
    // Appends, in index order, the elements the predicate (element, index,
    // user data) keeps; nothing without a list.
    virtual void FillListFiltered(TObjectsList* list,
                                  const std::function<bool(IBlockObject*, quint32, void*)>& predicate,
                                  void* userData);
    bool AddToList(TObjectsList* list, quint32 index) override;
    bool Move(quint32 from, quint32 to, quint32 count) override;
    IBlockObject* FindFirst(const std::function<bool(IBlockObject*)>& predicate) override;

    // Appends copies of the other vector's elements; nothing for null or itself.
    void Append(IBOBaseVector* other);

    TElements::iterator Begin() { return m_elements.begin(); }
    TElements::iterator End() { return m_elements.end(); }
    TElements::const_iterator Begin() const { return m_elements.begin(); }
    TElements::const_iterator End() const { return m_elements.end(); }
    TElements::reverse_iterator RBegin() { return m_elements.rbegin(); }
    TElements::reverse_iterator REnd() { return m_elements.rend(); }

    // The first step of every destroying delete.
    static void ReleaseElement(IBlockObject* element);

protected:
    void IndexErase(IBlockObject* element);
    // Drops the element's entry of the ID, when the entry is the element's.
    void IndexDrop(quint32 id, IBlockObject* element);
    void IndexEnter(IBlockObject* element);

    TElements m_elements;
    // Sibling ID -> element; hashed in one array, as every element read enters it.
    TFlatHashMap<quint32, IBlockObject*> m_idIndex;
};

} // namespace Bo_ns
