/*
 * Stores the far end of a cable and a packed options word, and tells the device when either the
 * cable is changed or the object is deleted. The properties made in the constructor are views into
 * the options word, so they and the getters of the class always see the same bits.
 */
#include "IOUnitPortConnect.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TIOUnitPortConnect::ClassID{0x3B790F67, 0x3914, 0x4693, 0xBB, 0xDD, 0x98, 0x1A, 0x7E, 0x29, 0x37, 0x83};

TIOUnitPortConnect::TIOUnitPortConnect(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    // Positions and widths must agree with the masks in the header. An options word of 0x20000005
    // reads as mapped port 5 with AutoConnected set.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("MappedPort"), *ttypUInt16(), tstor(&m_options, 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("AutoConnected"), *ttypBool(), tstor(&m_options, 29, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Extended"), *ttypBool(), tstor(&m_options, 30, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Redundant"), *ttypBool(), tstor(&m_options, 31, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 4, FIXED_PROP_GROUP);
}

qint16 TIOUnitPortConnect::DoIOObject(TBlockFilter* filter)
{
    // The device byte is not stored: a connection always stays inside its device.
    quint32 unitItem = m_remote.GetUnitItem();
    // The same calls serve reading and writing: the local starts with the present value, and only
    // a read takes it back into m_remote.
    filter->DoIOUInt32(u"Ident.Ident", unitItem);
    const qint16 state = filter->DoIOUInt32(u"Options", m_options);
    if (filter->GetMode() == bfmRead)
        m_remote = TUnitItemIdent(unitItem);
    return state;
}

void TIOUnitPortConnect::BeforeDelete()
{
    // The fitting depends on the cabling, so the device has to work it out again without this
    // cable.
    if (IBaseDevice* device = GetDevice())
        device->InvalidateHWFitting();
    TKRObject::BeforeDelete();
}

bool TIOUnitPortConnect::SetConnection(quint32 port, quint32 remoteUnit, quint32 remotePort)
{
    SetID(port, 0);
    // Copied before the new end is written, because the device is told both. Unit and port are cut
    // to 16 bits.
    const TUnitItemIdent old = m_remote;
    m_remote.Unit = quint16(remoteUnit);
    m_remote.Item = quint16(remotePort);
    IBaseDevice* device = GetDevice();
    IBlockObject* vector = GetParent();
    // The parent is the vector of connections, and its parent is the unit. While the object has no
    // unit or device, nobody is told and the result is true.
    auto* unit = vector ? dynamic_cast<IIOUnit*>(vector->GetParent()) : nullptr;
    return device && unit ? device->NotifyConnectionChanged(unit, old, m_remote) : true;
}

} // namespace Krd_ns
