#pragma once
// The common part of a global potentiometer: a numbered project-wide control
// value with a label and the pot that drives it. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TGlobalPotBase : public TKRXMLObject
{
public:
    // {F2BAB64A-58E6-5CFA-BEB7-28ECEB572720}
    static constexpr Bo_ns::TQuorClassID ClassID{0xF2BAB64A, 0x58E6, 0x5CFA, 0xBE, 0xB7,
                                                 0x28, 0xEC, 0xEB, 0x57, 0x27, 0x20};

    explicit TGlobalPotBase(Bo_ns::IBlockObject* parent);

    QString GetTypeName() const override { return QStringLiteral("GP"); }

    // The 32-bit pot ID of the source; 0 when none is set.
    quint32 GetSourcePot() const { return m_sourcePot; }
    void SetSourcePot(quint32 potID);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalPotBase"); }

    quint32 m_sourcePot = 0;
};

} // namespace Krd_ns
