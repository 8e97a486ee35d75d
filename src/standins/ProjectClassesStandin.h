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
    TExtPotInfo,
    TDisplay,
    TDisplayLine,
    TFaderEncoder,
    TAudioIDProvider,
    TPotControl,
    TDeviceLink,
};

// The class IDs the stand-ins are registered under: the values the real classes keep.
inline constexpr Bo_ns::TQuorClassID StandinClassIDs[] = {
    {0x7FE6FE40, 0x7F30, 0x548F, 0x85, 0xD6, 0xC2, 0x76, 0x90, 0xDB, 0x47, 0x90}, // TExtPotInfo {7FE6FE40-7F30-548F-85D6-C27690DB4790},
    {0xD9BF86B9, 0xBE4D, 0x5A70, 0x81, 0xD8, 0x4A, 0x4F, 0x6E, 0xB7, 0xC0, 0x6E}, // TDisplay {D9BF86B9-BE4D-5A70-81D8-4A4F6EB7C06E},
    {0x623050A4, 0xD2C6, 0x574A, 0xB7, 0x05, 0x57, 0xDF, 0x7C, 0x65, 0xD7, 0x8B}, // TDisplayLine {623050A4-D2C6-574A-B705-57DF7C65D78B},
    {0xDD0D68D5, 0xA4C6, 0x51D9, 0xA9, 0x79, 0x98, 0x5C, 0x56, 0xD2, 0x3D, 0x60}, // TFaderEncoder {DD0D68D5-A4C6-51D9-A979-985C56D23D60},
    {0x3BD002CC, 0xFDCC, 0x5266, 0x87, 0xD1, 0x25, 0x4D, 0xF8, 0xA0, 0xE4, 0x71}, // TAudioIDProvider {3BD002CC-FDCC-5266-87D1-254DF8A0E471},
    {0x24B546A6, 0xD612, 0x5161, 0xBB, 0x05, 0xF7, 0x18, 0x0E, 0x88, 0xAA, 0x6C}, // TPotControl {24B546A6-D612-5161-BB05-F7180E88AA6C},
    {0xB81B6B44, 0x91CE, 0x5B08, 0xA4, 0x0F, 0x17, 0xBC, 0xB5, 0x34, 0xBE, 0x9A}, // TDeviceLink {B81B6B44-91CE-5B08-A40F-17BCB534BE9A},
};

inline constexpr const char* StandinClassNames[] = {
    "Krd_ns::TExtPotInfo",
    "Krd_ns::TDisplay",
    "Krd_ns::TDisplayLine",
    "Krd_ns::TFaderEncoder",
    "Krd_ns::TAudioIDProvider",
    "Krd_ns::TPotControl",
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
