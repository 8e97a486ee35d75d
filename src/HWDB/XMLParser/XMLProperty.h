#pragma once
// One property definition of an XML class: its sibling ID within its group is
// the property's number; every value is a fixed property of its own.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include <QDomElement>

namespace Hwinfo_ns {

class TXMLProperty : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_TXMLProperty;
    // Bits of Flags this subsystem sets; all others come from the definition.
    enum : quint32
    {
        xpfReferenced = 1,     // another property's condition names it (or a patched kind)
        xpfForeignStorage = 2, // another property keeps its value in this one's bits
        xpfHasHooks = 16,      // AfterInit, BeforeChange or AfterChange is set
    };

    explicit TXMLProperty(Bo_ns::IBlockObject* parent);
    ~TXMLProperty() override;

    // The "Values" block only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    void AddFlags(quint32 bits);
};

// The key of a property definition: the CRC-32 of the UTF-16 text
// "%04u_%04u_%s_%s" (group, property, data type, name) upper-cased.
quint32 MakePropertyUniqueID(quint32 groupID, quint32 propertyID, const QString& dataType,
                             const QString& name);

} // namespace Hwinfo_ns
