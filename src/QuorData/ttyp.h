#pragma once
// Type descriptor of a property: value type, default, limits, or the class of
// an object-valued property, and the converter of its stored width.
#include "QuorClassID.h"
#include "QuorPropertyData.h"
#include "QuorVarParam.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace Bo_ns {

class IBlockObject;
class IQuorPropertyManager;
class TBaseQuorDataTypeDef;
class TItemIDConverter;
class TQuorClassInfo;

class ttyp
{
public:
    enum : quint8 {
        ttOwnsClassInfo = 0x01,    // the class info was made for this descriptor
        ttPrivateClassInfo = 0x02, // the class info is not shared
        ttKeepClassInfo = 0x04,    // deleted with the descriptor even after it was shared
    };

    explicit ttyp(quint16 type = TQuorPropertyData::VT_EMPTY);
    ttyp(quint16 type, quint32 def, quint32 min, quint32 max);
    ttyp(quint16 type, qint32 def, qint32 min, qint32 max);
    ttyp(quint16 type, quint16 def, quint16 min, quint16 max);
    ttyp(quint16 type, qint16 def, qint16 min, qint16 max);
    ttyp(quint16 type, quint8 def, quint8 min, quint8 max);
    ttyp(quint16 type, qint8 def, qint8 min, qint8 max);
    ttyp(quint16 type, double def);
    // An object type with a class info of its own.
    ttyp(const TQuorClassID* classID, const TQuorVarParam& params);
    // Resolved from the class registry's data type definitions.
    ttyp(const QString& dataTypeName, IBlockObject* owner, IQuorPropertyManager* definitions);
    ttyp(TBaseQuorDataTypeDef* definition, IBlockObject* owner, IQuorPropertyManager* definitions);
    ttyp(const QString& dataTypeName, IBlockObject* owner, const TQuorVarParam& params);
    // A class info of the source's own without flags is shared by the copy: a declaration copies
    // one object type into many of its properties, and each would otherwise hold a record of its
    // own that differs from the source's in nothing. Marking either shared gives it its own first.
    ttyp(const ttyp& other);
    // As a copy followed by the source's end: a class info of the source's own that nobody
    // shares is handed over instead of copied.
    ttyp(ttyp&& other) noexcept;
    ttyp& operator=(const ttyp&) = delete;
    // Every description made and dropped holds one or more: dropping one is inline.
    virtual ~ttyp() { DropClassInfo(); }

    virtual void Assign(const ttyp& other);

    // Clearing it on an object type marks the class info shared, so objects
    // made from it refer to it instead of copying it. True when it changed.
    bool SetPrivateClassInfo(bool on);
    bool CheckClassRegistered() const;
    // Whether the type resolved from the definition through these definitions follows from the
    // definition, the data core's revision and the definitions' "Value" text alone, whoever owns
    // it: a variable string whose definitions set none of its options.
    static bool FollowsFromValueText(TBaseQuorDataTypeDef* definition, IQuorPropertyManager* definitions);
    bool IsObjectType() const { return Type == TQuorPropertyData::VT_USERDEFINED; }

    TQuorPropertyData Default;
    quint32 Minimum = 0; // raw 32 bits, signed or unsigned by type
    quint32 Maximum = 0;
    TQuorClassInfo* ClassInfo = nullptr; // object types only
    TItemIDConverter* Converter = nullptr;
    quint16 Type = TQuorPropertyData::VT_EMPTY;
    quint8 Flags = 0;
    quint8 HasLimits = 0;

private:
    void Resolve(TBaseQuorDataTypeDef* definition, IBlockObject* owner,
                 IQuorPropertyManager* definitions, const TQuorVarParam& params);
    void CopyClassInfoFrom(const ttyp& other);
    void DropClassInfo()
    {
        m_ownedClassInfo.reset();
        ClassInfo = nullptr;
    }
    // Inline: every declared object property moves its type, and so takes its class info over, twice.
    void OwnClassInfo(std::shared_ptr<TQuorClassInfo> info)
    {
        m_ownedClassInfo = std::move(info);
        ClassInfo = m_ownedClassInfo.get();
        Flags = ttOwnsClassInfo | ttPrivateClassInfo;
    }

    // Holds the class info while ttOwnsClassInfo is set; copies may hold the same one.
    std::shared_ptr<TQuorClassInfo> m_ownedClassInfo;
};

// A type descriptor that deletes its class info even after sharing it.
class ttyp_u : public ttyp
{
public:
    ttyp_u(const TQuorClassID* classID, const TQuorVarParam& params);
    ~ttyp_u() override;
};

// A zero value of a type code (empty for codes without a number).
TQuorPropertyData MakeZeroPropertyData(quint16 type);

} // namespace Bo_ns
