#pragma once
// The common part of a global logic: a numbered project-wide logic signal
// with a label (at most 16 characters) and the logic source that drives it.
// Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IGlobalLogicBase
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The 32-bit logic ID of the source; 0 when none is set.
    virtual quint32 GetSource() const = 0;
    virtual void SetSource(quint32 logicID) = 0;

protected:
    ~IGlobalLogicBase() = default;
};

class TGlobalLogicBase : public TKRObject, public IGlobalLogicBase
{
public:
    // {1F985760-E9B0-5476-AB76-FFBEEC81CC7C}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1F985760, 0xE9B0, 0x5476, 0xAB, 0x76,
                                                 0xFF, 0xBE, 0xEC, 0x81, 0xCC, 0x7C};

    explicit TGlobalLogicBase(Bo_ns::IBlockObject* parent);

    QString GetTypeName() const override { return QStringLiteral("GL"); }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

    IKRObject* AsKRO() override { return this; }
    quint32 GetSource() const override { return m_source; }
    void SetSource(quint32 logicID) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalLogicBase"); }

    quint32 m_source = 0;
};

} // namespace Krd_ns
