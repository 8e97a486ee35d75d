#pragma once
// A virtual mixer's view of its device's consoles: the consoles whose mixer key is the mixer's
// ID, under a class ID of its own so that the editors know it. Owns nothing. Main thread only.
#include "KRRedirector.h"

namespace Krd_ns {

class TRDConsoleNets : public TKRRedirector<Bo_ns::IBOBaseVector>
{
public:
    // {FA7719CC-5060-41EB-8B2C-323D4AADAD80}
    static constexpr Bo_ns::TQuorClassID ClassID{0xFA7719CC, 0x5060, 0x41EB, 0x8B, 0x2C,
                                                 0x32, 0x3D, 0x4A, 0xAD, 0xAD, 0x80};

    TRDConsoleNets(Bo_ns::IBlockObject* parent, quint32 id, Bo_ns::IBOBaseVector* consoles);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TRDConsoleNets"); }
};

} // namespace Krd_ns
