#pragma once
// One link between two units as the device hands it to the fitter: the unit
// whose port list is walked on end 0, the connected unit on end 1.
#include <QtGlobal>

namespace Hwinfo_ns {

class IHWConfigPart;

class THWConfigConnect
{
public:
    THWConfigConnect(IHWConfigPart* part0, qint32 port0, IHWConfigPart* part1, qint32 port1)
        : m_parts{part0, part1}, m_ports{port0, port1}
    {
    }
    // Index 0 or 1; anything else gives port 0 / null.
    qint32 GetPort(int index) const { return index == 0 || index == 1 ? m_ports[index] : 0; }
    IHWConfigPart* GetPart(int index) const { return index == 0 || index == 1 ? m_parts[index] : nullptr; }

private:
    IHWConfigPart* m_parts[2];
    qint32 m_ports[2];
};

} // namespace Hwinfo_ns
