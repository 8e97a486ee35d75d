#include "DevicesStandin.h"
#include "ConsoleStandin.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

template <class T> IQuorClass* CreateDevice(IBlockObject* parent, const TQuorClassID* id)
{
    auto* device = new T(parent);
    device->GetClassInfo()->SetClassID(id);
    return device;
}

} // namespace

const TQuorClassID* TBaseDevice::ClassID()
{
    static const TQuorClassID id{0x2B7C6E10, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x01};
    return &id;
}

IQuorClass* TBaseDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return CreateDevice<TBaseDevice>(parent, ClassID());
}

TBaseDevice::TBaseDevice(IBlockObject* parent)
    : TAllocProvider(parent, 0, false, 2), m_projectID(static_cast<IBlockObject*>(this), 4, QString(), 8)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("ProjectID"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_projectID)), taccDirect(), tpresDefault()},
        {QStringLiteral("LastChange"), ttypUInt32(), tstor(&m_lastChange, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("SendLogicControl"), ttypBool(), tstor(&m_sendLogicControl, 0, 1), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

TBaseDevice::~TBaseDevice() = default;

qint16 TBaseDevice::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

bool TBaseDevice::SetFittingProgressCallback(TFittingProgressCode code, void* data)
{
    if (code == m_fittingCode && data == m_fittingData)
        return false;
    m_fittingCode = code;
    m_fittingData = data;
    return true;
}

#define QUOR_DEVICE_STANDIN(Class, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7)                                 \
    const TQuorClassID* Class::ClassID()                                                                        \
    {                                                                                                           \
        static const TQuorClassID id{d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7};                               \
        return &id;                                                                                             \
    }                                                                                                           \
    IQuorClass* Class::Create(IBlockObject* parent, TQuorClassInfo*&)                                           \
    {                                                                                                           \
        return CreateDevice<Class>(parent, ClassID());                                                          \
    }                                                                                                           \
    Class::Class(IBlockObject* parent) : TBaseDevice(parent)                                                    \
    {                                                                                                           \
        GetClassInfo()->SetClassID(ClassID());                                                                  \
    }

QUOR_DEVICE_STANDIN(TUnsupportedDevice, 0x2B7C6E12, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x03)
QUOR_DEVICE_STANDIN(TCloneDevice, 0x2B7C6E13, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x04)
QUOR_DEVICE_STANDIN(TThirdPartyDevice, 0x2B7C6E14, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x05)

#undef QUOR_DEVICE_STANDIN

const TQuorClassID* TNetDevice::ClassID()
{
    static const TQuorClassID id{0x2B7C6E11, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20, 0xC4, 0x02};
    return &id;
}

IQuorClass* TNetDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return CreateDevice<TNetDevice>(parent, ClassID());
}

TNetDevice::TNetDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
    m_mainUnit = std::make_unique<TIOUnit>(this, 1);
}

TNetDevice::~TNetDevice() = default;

} // namespace Krd_ns
