#pragma once
// Stand-in for the project data classes of the subsystems not built yet (audio,
// IO, devices, logic, console, display and web data): the class factory
// registers each of them under its name and class ID with a plain project
// object, so that containers declared with their class IDs can be created and
// read. The issue that builds a real class takes its row out of this table and
// keeps the class ID given here. Built into QuorKRData.
#include "KRObject.h"

#include "QuorClassID.h"

#include <QString>

namespace Krd_ns {

// In the factory's registration order.
enum class EKRStandinClass : int {
    TAudioIDProvider,
    TDeviceLink,
};

// The class IDs the stand-ins are registered under: the values the real classes keep.
inline constexpr Bo_ns::TQuorClassID StandinClassIDs[] = {
    {0x3BD002CC, 0xFDCC, 0x5266, 0x87, 0xD1, 0x25, 0x4D, 0xF8, 0xA0, 0xE4, 0x71}, // TAudioIDProvider {3BD002CC-FDCC-5266-87D1-254DF8A0E471},
    {0xB81B6B44, 0x91CE, 0x5B08, 0xA4, 0x0F, 0x17, 0xBC, 0xB5, 0x34, 0xBE, 0x9A}, // TDeviceLink {B81B6B44-91CE-5B08-A40F-17BCB534BE9A},
};

inline constexpr const char* StandinClassNames[] = {
    "Krd_ns::TAudioIDProvider",
    "Krd_ns::TDeviceLink",
};

constexpr const Bo_ns::TQuorClassID& StandinClassID(EKRStandinClass c)
{
    return StandinClassIDs[static_cast<int>(c)];
}

constexpr const char* StandinClassName(EKRStandinClass c)
{
    return StandinClassNames[static_cast<int>(c)];
}

// A project object standing for one of the classes above: it has the base
// class's label and properties and reports the name it was registered under.
class TKRClassStandin : public TKRObject
{
public:
    TKRClassStandin(Bo_ns::IBlockObject* parent, EKRStandinClass standsFor);
    TKRClassStandin(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info, EKRStandinClass standsFor);

    EKRStandinClass StandsFor() const { return m_standsFor; }

protected:
    QString GetQualifiedClassName() const override;

private:
    EKRStandinClass m_standsFor;
};

} // namespace Krd_ns
