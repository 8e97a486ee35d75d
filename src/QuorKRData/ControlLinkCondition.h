#pragma once
// One condition of a control link: a trigger logic of this device, and the
// address and module ID of the remote device the link reaches when it fires.
// Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class IControlLinkCondition
{
public:
    virtual IKRObject* AsKRO() = 0;

protected:
    ~IControlLinkCondition() = default;
};

class TControlLinkCondition : public TKRXMLObject, public IControlLinkCondition
{
public:
    // {7C721124-3BBF-427D-9DC2-9C12D23ABFFF}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TControlLinkCondition(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // The holding link's display name, "." and the remote address.
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;

    IKRObject* AsKRO() override { return this; }

    // "%d.%d.%d.%d", most significant byte first; and back (false for a text that is not one).
    static QString AddressText(quint32 address);
    static bool ParseAddress(const QString& text, quint32& address);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TControlLinkCondition"); }
};

} // namespace Krd_ns
