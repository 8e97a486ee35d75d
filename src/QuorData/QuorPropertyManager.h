#pragma once
// The property set of one object: named, typed, described properties in the
// order they were added, optional named groups, and inherited lookups through
// the nearest ancestor's manager. Each manager has its own re-entrant lock.
#include "IQuorPropertyManager.h"
#include "QuorClassID.h"
#include "FlatHashMap.h"
#include "QuorPropertyData.h"

#include <QString>
#include <map>
#include <memory>
#include "TQuorSyncObject.h"
#include <vector>

namespace Bo_ns {

class IBlockObject;

class TQuorPropertyManager : public IQuorPropertyManager
{
public:
    // The parent manager is the nearest manager among owner and its ancestors
    // (the owner passed is the parent of the object being built).
    explicit TQuorPropertyManager(IBlockObject* owner);
    ~TQuorPropertyManager() override;

    TQuorPropertyManager(const TQuorPropertyManager&) = delete;
    TQuorPropertyManager& operator=(const TQuorPropertyManager&) = delete;

    void AddProperty(IQuorProperty* property) override;
    void RemoveProperty(IQuorProperty* property) override;
    IQuorPropertyManager* GetParentManager() const override { return m_parent; }
    IQuorChangeRecorder* GetChangeRecorder() override { return nullptr; }
    void ReloadValues() override;
    void UpgradeValues(IDataUpgradeInfo* info) override;
    IQuorProperty* FindProperty(const QString& name, bool inherited) override;
    QString GetPropertyText(const QString& name, const TQuorPropertyData* value,
                            const QString& fallback) override;
    bool GetPropertyValue(const QString& name, TQuorPropertyData& out) override;
    int CopyValuesFrom(IQuorPropertyManager* source) override;
    int CopyValuesFrom(IQuorPropertyManager* source, const TObjectsList& names,
                       bool withEvents) override;
    QString GetValuesText() override;
    QString GetQualifiedName(const QString& name) override;
    IQuorProperty* CreateProperty(TQuorPropertyInfoTypesEx& description,
                                  const QString& groupName) override;
    IQuorProperty* CreateProperty(TQuorPropertyInfoTypesEx& description, quint16 groupID,
                                  bool reuse) override;
    int InsertProperty(quint16 groupID, IQuorProperty* property) override;
    void CreateProperties(TQuorPropertyInfoTypesEx* descriptions, int count,
                          const QString& groupName) override;
    bool DeleteProperty(IQuorProperty* property) override;
    bool DeleteProperty(const QString& name) override;
    IQuorProperty* GetGroupProperty(const unsigned& index, const QString& groupName) override;
    IQuorProperty* GetGroupProperty(const unsigned& index, quint16 groupID) override;
    int CountProperties(const QString& groupName) override;
    int CountProperties(quint16 groupID) override;
    void ListGroupProperties(TObjectsList& list, const QString& groupName) override;
    void OnPropertyOrderChanged(IQuorProperty* property) override;

    char GetPropInt8(const QString& name, bool typed = true) override;
    unsigned char GetPropUInt8(const QString& name, bool typed = true) override;
    short GetPropInt16(const QString& name, bool typed = true) override;
    unsigned short GetPropUInt16(const QString& name, bool typed = true) override;
    int GetPropInt32(const QString& name, bool typed = true) override;
    unsigned int GetPropUInt32(const QString& name, bool typed = true) override;
    bool GetPropBool(const QString& name, bool typed = true) override;
    double GetPropDouble(const QString& name, bool typed = true) override;
    IQuorClass* GetPropObject(const QString& name, bool typed = true) override;

    int SetPropUInt8(const QString& name, unsigned char value) override;
    int SetPropInt8(const QString& name, char value) override;
    int SetPropUInt16(const QString& name, unsigned short value) override;
    int SetPropInt16(const QString& name, short value) override;
    int SetPropUInt32(const QString& name, unsigned int value) override;
    int SetPropInt32(const QString& name, int value) override;
    int SetPropBool(const QString& name, bool value) override;
    int SetPropText(const QString& name, const QString& value) override;
    int SetPropWChars(const QString& name, const char16_t* value) override;
    int SetPropObject(const QString& name, IQuorClass* value) override;

    void ListProperties(TObjectsList& list, bool recursive, const QString& prefix) override;
    void AppendPropertyNames(QString& text) override;
    bool HasProperty(const QString& name, bool inherited) override;
    int SetPropertyValue(const QString& name, const TQuorPropertyData& value) override;
    bool DeleteGroup(const QString& groupName) override;
    QString GetSummaryText() override;
    quint32 GetPropertiesHash(const quint8& flags) override;
    quint16 SetGroupID(const QString& groupName, quint16 id) override;
    quint16 GetGroupID(const QString& groupName) override;
    void DeleteGroupProperties(const QString& groupName) override;
    bool RemoveGroup(const QString& groupName) override;
    bool IsChangeWatched(IQuorProperty* property) override { return false; }
    void OnPropertyChanged(IQuorProperty* property, int phase) override {}

    int GetPropertyCount() const override;
    IQuorProperty* GetPropertyAt(int index) const override;

    // Typed access by name: a read of a missing property converts the int
    // 0x7FFFFFFF; a write answers −1 when this manager has no such property.
    template <class T> T GetPropValue(const char16_t* name, bool typed = true);
    template <class T> int SetPropValue(const char16_t* name, T value);

    // Beginning with start and going up the parents: the first object that is
    // a property manager.
    static TQuorPropertyManager* FindParentManager(IBlockObject* start);

    // Takes a property out of the list without deleting it (hash reset).
    void TakeOut(IQuorProperty* property);

    // A property of this manager found by name, kept by the caller for its next look-ups of the
    // same name while the manager's list of properties stays as it was: an object that reads and
    // writes some of its own properties by name on every pass finds each of them once.
    class TOwnPropertyMemo
    {
    public:
        TOwnPropertyMemo() = default;
        // A copy starts empty: a memo belongs to the manager that filled it.
        TOwnPropertyMemo(const TOwnPropertyMemo&) {}
        TOwnPropertyMemo& operator=(const TOwnPropertyMemo&)
        {
            m_property = nullptr;
            m_listVersion = 0;
            return *this;
        }
        // The property found last, as a prefetch address only: it may be gone since.
        const void* Hint() const { return m_property; }

    private:
        friend class TQuorPropertyManager;
        IQuorProperty* m_property = nullptr;
        quint64 m_listVersion = 0;
    };
    // Changes with every property added or taken out and every group entered, renumbered or
    // removed, to a value no manager had before: while it stays, the manager holds the properties
    // it held, in the groups it held them in.
    quint64 GetListVersion() const;
    // FindProperty(name, false) through the memo of that name. A dotted name, which reaches into
    // the properties of another manager, is looked up each time.
    IQuorProperty* FindProperty(const QString& name, TOwnPropertyMemo& memo);

protected:
    // A block object moved to another parent takes its parent manager from the
    // new place: the manager it found when built may be gone before it (a file
    // is read into a temporary holder and its content moved out).
    void FollowParent(IBlockObject* newParent);

private:
    // Group ID of a group name for creating: the fixed group is entered on first use.
    quint16 GroupIDForCreate(const QString& groupName);
    // With hashOut, gives the hash of the name when it took one (else leaves it).
    IQuorProperty* FindOwnProperty(const QString& name, quint64* hashOut = nullptr) const;
    IQuorProperty* ScanOwnProperty(const QString& name) const;
    // Makes the name index from the listed properties when there is none; false while it is off.
    bool EnsureNameIndex() const;
    // The name's hash may be given when known (0: not known).
    void IndexName(IQuorProperty* property, quint64 knownHash = 0) const;
    // AddProperty and InsertProperty with the name's hash when known (0: not known).
    void Add(IQuorProperty* property, quint64 knownHash);
    void Insert(quint16 groupID, IQuorProperty* property, quint64 knownHash);
    void BuildGroupView(quint16 groupID);
    void SortGroupView();
    quint8 SetValueOf(const QString& name, const TQuorPropertyData& value);

    mutable Quorutil_ns::TQuorSyncObject m_lock;
    std::map<QString, quint16> m_groups;
    std::vector<IQuorProperty*> m_properties;
    // A look-up by name is a scan up to a few properties; an object of many properties is asked for
    // each of them by name when it is written or read, so beyond those a hash of the name (ASCII,
    // folded to lower case) gives the first property of that hash. Made by the first look-up, kept
    // up to date by AddProperty, dropped by a removal. A name outside ASCII switches it off for the
    // manager: a case-insensitive compare folds more than ASCII letters.
    using TNameIndex = Bo_ns::TFlatHashMap<quint64, IQuorProperty*>;
    mutable std::unique_ptr<TNameIndex> m_nameIndex;
    mutable bool m_nameIndexOff = false;
    // Set once a property whose type has a converter is added, and kept: UpgradeValues has work.
    bool m_mayUpgrade = false;
    IQuorPropertyManager* m_parent = nullptr;
    // Changes with every property added or taken out, to a value no manager had before, so that a
    // memo matches only the manager and the list it was filled from.
    quint64 m_listVersion;
    quint32 m_hash = 0;
    // The properties of one group sorted by order; grows with the group.
    struct TGroupView
    {
        quint16 groupID = 0;
        std::vector<IQuorProperty*> entries;
    };
    std::unique_ptr<TGroupView> m_groupView;
};

// Moves a property to another manager, which then owns it.
IQuorProperty* MoveProperty(TQuorPropertyManager* target, IQuorProperty* property,
                            const QString& groupName);
// Fills the list with the manager's properties (recursively); with a class ID
// keeps only object-valued properties holding an object of that class.
int ListPropertiesOfClass(IQuorPropertyManager* manager, TObjectsList& list,
                          const TQuorClassID* classID);
// The properties common to all objects of a multi-selection (a list of edit
// objects) and a key of that common set; 0 for no object.
quint32 GetCommonProperties(const TObjectsList& objects, TObjectsList& result);
// Debug text of a manager's properties.
QString DumpProperties(IQuorPropertyManager* manager, bool full);

} // namespace Bo_ns
