#pragma once
// One line of a panel display: what it shows (its mode), which encoder of
// the strip a mode that shows an encoder refers to (its parameter), and
// whether it shows the active or the hidden layer. Lives in its display's
// "&DisplayLines". Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IDisplay;

class IDisplayLine
{
public:
    virtual IDisplay* GetDisplay() = 0;
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IDisplayLine() = default;
};

class TDisplayLine : public TKRObject, public IDisplayLine
{
public:
    // {D7453C90-3032-447D-A884-EC4475EC2B7B}
    static constexpr Bo_ns::TQuorClassID ClassID{0xD7453C90, 0x3032, 0x447D, 0xA8, 0x84,
                                                 0xEC, 0x44, 0x75, 0xEC, 0x2B, 0x7B};

    explicit TDisplayLine(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    // IDisplayLine
    IDisplay* GetDisplay() override;
    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDisplayLine"); }

private:
    quint32 m_flags = 0;
};

} // namespace Krd_ns
