#pragma once
// One property group of an XML class: its sibling ID is the group ID (0 to
// 255); it owns its property definitions in the order they were defined.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include <QDomElement>

namespace Bo_ns {
class IXMLClass;
}

namespace Hwinfo_ns {

class TXMLProperty;

class TXMLPropertyGroup : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_TXMLPropertyGroup;
    // Options bit: the group is a sub-block of the element class ElemClass.
    static constexpr quint32 xgoSubBlock = 2;
    // Properties a group holds without a complaint.
    static constexpr int MaxProperties = 128;

    explicit TXMLPropertyGroup(Bo_ns::IBlockObject* parent);
    ~TXMLPropertyGroup() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    THWDBObjectVector& GetProperties() { return m_properties; }
    // The class that holds the group, or null.
    Bo_ns::IXMLClass* GetXMLClass();
    // Reads a <PROPERTY> element into a new property definition at the end of
    // the group; faults are reported as import messages and the property stays.
    using THWInfo::AddProperty;
    TXMLProperty* AddProperty(const QDomElement& element);

private:
    void Report(const QString& text, const QDomElement& element);

    THWDBObjectVector m_properties;
    quint32 m_options = 0;
};

} // namespace Hwinfo_ns
