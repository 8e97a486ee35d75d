#pragma once
// A set of named, typed, described properties of one object, reached by name.
// Not reference counted; callers never delete through it.
#include <QString>
#include <cstdint>

namespace Bo_ns {

class IQuorClass;
class IQuorProperty;
class IQuorChangeRecorder;
class IDataUpgradeInfo;
class TObjectsList;
class TQuorPropertyData;
class TQuorPropertyInfoTypesEx;

// The group name of the fixed properties; it always maps to group ID 0xFFFE.
extern const QString FIXED_PROP_GROUP;

class IQuorPropertyManager
{
public:
    enum : quint16 {
        pgNoGroup = 0xFFFF,
        pgFixed = 0xFFFE,
    };

    virtual void AddProperty(IQuorProperty* property) = 0;
    virtual void RemoveProperty(IQuorProperty* property) = 0;
    virtual IQuorPropertyManager* GetParentManager() const = 0;
    virtual IQuorChangeRecorder* GetChangeRecorder() = 0;
    virtual void ReloadValues() = 0;
    virtual void UpgradeValues(IDataUpgradeInfo* info) = 0;
    virtual IQuorProperty* FindProperty(const QString& name, bool inherited) = 0;
    virtual QString GetPropertyText(const QString& name, const TQuorPropertyData* value,
                                    const QString& fallback) = 0;
    virtual bool GetPropertyValue(const QString& name, TQuorPropertyData& out) = 0;
    virtual int CopyValuesFrom(IQuorPropertyManager* source) = 0;
    virtual int CopyValuesFrom(IQuorPropertyManager* source, const TObjectsList& names,
                               bool withEvents) = 0;
    virtual QString GetValuesText() = 0;
    virtual QString GetQualifiedName(const QString& name) = 0;
    virtual IQuorProperty* CreateProperty(TQuorPropertyInfoTypesEx& description,
                                          const QString& groupName) = 0;
    virtual IQuorProperty* CreateProperty(TQuorPropertyInfoTypesEx& description, quint16 groupID,
                                          bool reuse) = 0;
    virtual int InsertProperty(quint16 groupID, IQuorProperty* property) = 0;
    virtual void CreateProperties(TQuorPropertyInfoTypesEx* descriptions, int count,
                                  const QString& groupName) = 0;
    virtual bool DeleteProperty(IQuorProperty* property) = 0;
    virtual bool DeleteProperty(const QString& name) = 0;
    virtual IQuorProperty* GetGroupProperty(const unsigned& index, const QString& groupName) = 0;
    virtual IQuorProperty* GetGroupProperty(const unsigned& index, quint16 groupID) = 0;
    virtual int CountProperties(const QString& groupName) = 0; // null name: all
    virtual int CountProperties(quint16 groupID) = 0;
    virtual void ListGroupProperties(TObjectsList& list, const QString& groupName) = 0;
    virtual void OnPropertyOrderChanged(IQuorProperty* property) = 0;

    // Typed reads: a missing property reads as int 0x7FFFFFFF converted.
    virtual char GetPropInt8(const QString& name, bool typed = true) = 0;
    virtual unsigned char GetPropUInt8(const QString& name, bool typed = true) = 0;
    virtual short GetPropInt16(const QString& name, bool typed = true) = 0;
    virtual unsigned short GetPropUInt16(const QString& name, bool typed = true) = 0;
    virtual int GetPropInt32(const QString& name, bool typed = true) = 0;
    virtual unsigned int GetPropUInt32(const QString& name, bool typed = true) = 0;
    virtual bool GetPropBool(const QString& name, bool typed = true) = 0;
    virtual double GetPropDouble(const QString& name, bool typed = true) = 0;
    virtual IQuorClass* GetPropObject(const QString& name, bool typed = true) = 0;

    // Typed writes: −1 when this manager has no such property, else the
    // property's write result.
    virtual int SetPropUInt8(const QString& name, unsigned char value) = 0;
    virtual int SetPropInt8(const QString& name, char value) = 0;
    virtual int SetPropUInt16(const QString& name, unsigned short value) = 0;
    virtual int SetPropInt16(const QString& name, short value) = 0;
    virtual int SetPropUInt32(const QString& name, unsigned int value) = 0;
    virtual int SetPropInt32(const QString& name, int value) = 0;
    virtual int SetPropBool(const QString& name, bool value) = 0;
    virtual int SetPropText(const QString& name, const QString& value) = 0;
    virtual int SetPropWChars(const QString& name, const char16_t* value) = 0;
    virtual int SetPropObject(const QString& name, IQuorClass* value) = 0;

    virtual void ListProperties(TObjectsList& list, bool recursive, const QString& prefix) = 0;
    virtual void AppendPropertyNames(QString& text) = 0;
    virtual bool HasProperty(const QString& name, bool inherited) = 0;
    virtual int SetPropertyValue(const QString& name, const TQuorPropertyData& value) = 0;
    virtual bool DeleteGroup(const QString& groupName) = 0;
    virtual QString GetSummaryText() = 0;
    virtual quint32 GetPropertiesHash(const quint8& flags) = 0;
    virtual quint16 SetGroupID(const QString& groupName, quint16 id) = 0;
    virtual quint16 GetGroupID(const QString& groupName) = 0; // null name: 0xFFFF
    virtual void DeleteGroupProperties(const QString& groupName) = 0;
    virtual bool RemoveGroup(const QString& groupName) = 0;
    virtual bool IsChangeWatched(IQuorProperty* property) = 0;
    virtual void OnPropertyChanged(IQuorProperty* property, int phase) = 0;

    // The properties in list order (the block filters walk them).
    virtual int GetPropertyCount() const = 0;
    virtual IQuorProperty* GetPropertyAt(int index) const = 0;

protected:
    virtual ~IQuorPropertyManager() = default;
};

} // namespace Bo_ns
