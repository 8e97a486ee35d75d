#pragma once
// Connects this device's control module to a module of a remote device: the
// local module ID and the conditions under which the link fires. Lives in the
// device logic's vector "&ControlLinks". Main thread only.
#include "KRXMLObject.h"

#include <memory>

namespace Krd_ns {

class TKRObjectVec;

class IControlLink
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetConditions() = 0;

protected:
    ~IControlLink() = default;
};

class TControlLink : public TKRXMLObject, public IControlLink
{
public:
    // {81E5F9CF-EA68-4AF1-9130-E961D1B4CA5E}
    static const Bo_ns::TQuorClassID ClassID;

    explicit TControlLink(Bo_ns::IBlockObject* parent);
    ~TControlLink() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("CTL"); }
    // Takes the other link's label, module ID and conditions; the conditions replace this link's,
    // so that pasting a link twice does not double them.
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;

    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetConditions() override { return m_conditions.get(); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TControlLink"); }

private:
    std::unique_ptr<TKRObjectVec> m_conditions;
};

} // namespace Krd_ns
