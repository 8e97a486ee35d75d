#include "MixerSnapshot.h"

#include "ItemIDRefBase.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TMixerSnapshot::ClassID{0xCCBAE196, 0x2C18, 0x4F1B, 0xB4, 0xC6, 0x6C, 0xB6, 0x2B, 0xE6, 0x2A, 0x10};

TMixerSnapshot::TMixerSnapshot(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("AuthGroup"), ttyp(QStringLiteral("KR5_AUTHBITS"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("LoadableTo"), ttyp(QStringLiteral("KR5_MIXERBITS"), this, TQuorVarParam()),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // A new snapshot loads into no mixer until a mixer marks it: the mixer schema's default
    // (255) taken as a set would name eight mixers, which a device never holds.
    if (auto* loadable = dynamic_cast<Bo_ns::TItemIDRefBase*>(GetPropObject(QStringLiteral("LoadableTo"))))
        loadable->SetIDQuiet(0);
}

qint16 TMixerSnapshot::DoIOObject(TBlockFilter* filter)
{
    // The default label "(Mixer Snapshot n)" is all a snapshot shows.
    GetLabelValue()->SetText(QString());
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    values->DoIOProperties(this);
    EndIOBlock(values);
    GetLabelValue()->SetText(QString());
    return state;
}

} // namespace Krd_ns
