#pragma once
// One named, typed property of one owning object.
#include <QString>
#include <cstdint>

namespace Bo_ns {

class IQuorPropertyManager;
class IDataUpgradeInfo;
class TQuorPropertyData;
class TQuorPropertyInfoTypesEx;

class IQuorProperty
{
public:
    // Flag bits of a property.
    enum : quint16 {
        ppReloadAllOnWrite = 0x0002, // the owner reloads every cached value after a write
    };

    virtual IQuorPropertyManager* GetOwner() const = 0;
    virtual bool SetOwner(IQuorPropertyManager* owner) = 0;
    virtual bool GetValue(TQuorPropertyData& out) = 0;
    virtual bool ReadValue(TQuorPropertyData& out, bool clone) = 0;
    virtual quint8 SetValue(const TQuorPropertyData& in) = 0;
    virtual bool FormatValue(QString& text, const TQuorPropertyData* value) = 0;
    virtual void Reload() = 0;
    virtual TQuorPropertyData& GetCachedValue() = 0;
    virtual const TQuorPropertyData& GetCachedValue() const = 0;
    virtual quint16 GetGroupID() const = 0;
    virtual void SetGroupID(quint16 id) = 0;
    virtual qint16 GetOrder() const = 0;
    virtual void SetOrder(qint16 order) = 0;
    virtual const TQuorPropertyInfoTypesEx& GetDescription() const = 0;
    virtual quint32 GetTag() const = 0;
    virtual void SetTag(quint32 tag) = 0;
    virtual quint32 GetHash(const quint8& flags) = 0;
    virtual void SetFlags(quint16 flags) = 0;
    virtual quint16 GetFlags() const = 0;
    virtual void OnValueChanging(const TQuorPropertyData* hint, TQuorPropertyData& value) = 0;
    virtual void OnValueChanged(int code) = 0;
    virtual void Upgrade(IDataUpgradeInfo* info) = 0;

    virtual ~IQuorProperty() = default;

    // The property's name (from its description).
    const QString& GetName() const;
};

} // namespace Bo_ns
