#pragma once
// One entry of a Lua script's trigger table: a logic source, the Lua function
// it calls, an optional parameter and a comment. Changing its source rewrites
// the owning script's table. Main thread, or the check's worker while the
// main thread waits.
#include "KRObject.h"

namespace Krd_ns {

class ILUAScriptTrigger
{
public:
    virtual IKRObject* AsKRObject() = 0;

protected:
    ~ILUAScriptTrigger() = default;
};

class TLUAScriptTrigger : public TKRObject, public ILUAScriptTrigger
{
public:
    // {64DF2F76-D7D2-43C3-8EC1-3D8FC035FC1C}
    static constexpr Bo_ns::TQuorClassID ClassID{0x64DF2F76, 0xD7D2, 0x43C3, 0x8E, 0xC1, 0x3D,
                                                 0x8F,       0xC0,   0x35, 0xFC, 0x1C};

    explicit TLUAScriptTrigger(Bo_ns::IBlockObject* parent, quint32 id = 0);

    IKRObject* AsKRObject() override { return this; }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Custom Function"); }
    // The comment, or the function when there is none.
    QString GetLabel() const override;
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TLUAScriptTrigger"); }
};

} // namespace Krd_ns
