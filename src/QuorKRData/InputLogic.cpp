/*
 * Presents one hardware input as a device object with a pull-up option and a logic address. The
 * constructor makes the provider that holds the address and publishes both as properties.
 * DoIOObject passes address, label and options through the filter in that order.
 */
#include "InputLogic.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TInputLogic::ClassID{0xADAE070E, 0xE07A, 0x4078, 0x9D, 0xE4, 0xDD, 0x6F, 0x8C, 0x96, 0x19, 0xAB};

TInputLogic::TInputLogic(IBlockObject* parent)
    : TIOLogic(parent), m_provider(std::make_unique<TLogicProviderID>(this, ProviderType, quint16(1), true, nullptr))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    taccfct get;
    // Asks the provider at each call, so the property follows an address that loading changes; the
    // empty second taccfct leaves it without a set function.
    get.Call = [this](TQuorPropertyData& value, const TQuorVarParam&) {
        value = TQuorPropertyData(static_cast<unsigned short>(m_provider->GetBase()));
        return true;
    };
    get.Object = this;
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("PullUp"), *ttypBool(), tstor(&m_options, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("GPIProviderID"), *ttypUInt16(), *tstorLocal(), tacc(std::move(get), taccfct()), tpresDefault()},
    };
    CreateProperties(set, 2, FIXED_PROP_GROUP);
}

TInputLogic::~TInputLogic()
{
    m_provider.reset();
}

qint16 TInputLogic::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // The provider is kept as its address word; reading it back takes that address again.
    m_provider->DoIOBase(values, u"GPIProviderID");
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    // The whole byte is passed; PullUp is its bit 0, so 1 means set.
    values->DoIOUInt8(u"Options", m_options);
    EndIOBlock(values);
    return state;
}

} // namespace Krd_ns
