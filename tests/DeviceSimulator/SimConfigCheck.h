#pragma once
// What a device checks of a configuration it is sent ("#Config") before it keeps it: one
// big-binary stream whose CRC-32 is right, the project's global data under "QG6" and then the
// device under the tag of its kind, each section as long as its header says, the device's content
// made of blocks that fill it exactly, read to the last byte. Written from the format's tables
// with the test suite's own reader.
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace DevSim {

class SimConfigCheck
{
public:
    struct Result
    {
        bool Valid = false;
        QByteArray Text;                        // why not, or what was found
        std::optional<std::uint16_t> DeviceId; // the device section's root block ID
    };

    static Result Check(const QByteArray &configuration);
};

} // namespace DevSim
