#pragma once
// The stand-alone redirector of an object vector, registered with the class
// factory. Main thread only.
#include "KRRedirector.h"

namespace Krd_ns {

// The redirector of an object vector as a class of its own, made by the class factory.
class TKRObjRedir : public TKRRedirector<Bo_ns::IBOBaseVector>
{
public:
    // {3A6C33EC-286E-4E87-A280-5A8A2022A7E0}
    static const Bo_ns::TQuorClassID* ClassID();

    // Carries the given parameters under its own class ID and takes the
    // record over as every registered class does.
    TKRObjRedir(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    // A mixer's view of a device list.
    TKRObjRedir(Bo_ns::IBlockObject* parent, quint32 id, Bo_ns::IBOBaseVector* source);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRObjRedir"); }
};

} // namespace Krd_ns
