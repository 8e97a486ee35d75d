/*
 * Describes one logic entry through properties, four of which are bit fields of the single word
 * m_logic. A write to Type also runs OnTypeWritten, which derives the Direction and FixedLabel
 * bits from it.
 */
#include "HWLogic.h"

#include "IQuorPropertyManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// An input wider than its field keeps only the field's low bits.
tpres KeepLowBits(quint32 width)
{
    // The width must stay below 32, as a shift by the full word size is undefined. For width 8 the
    // mask is 0xFF, so an input of 0x11D is kept as 0x1D.
    const quint32 mask = (quint32(1) << width) - 1;
    return tpres(tpres::tpPlain, TQuorVarParam(), tpres::tpFunction, TQuorVarParam(), {},
                 [mask](IQuorPropertyManager*, const TQuorPropertyData& in, TQuorPropertyData& out,
                        const TQuorVarParam&) {
                     out = (unsigned int)(in)&mask;
                     return true;
                 });
}

} // namespace

THWLogic::THWLogic(IBlockObject* parent) : THWValuesEntry(parent)
{
    // Before the write, so that rewriting the same type sets the bits too.
    const TPropEventFn typeWritten = [this](IQuorProperty*, const TQuorPropertyData&,
                                            const TQuorPropertyData& type, int) { OnTypeWritten(type); };
    // The bit ranges must not overlap and must match the layout that readers of GetLogicWord
    // expect.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Assoc"), *ttypUInt32(), tstor(&m_logic, 0, 16), *taccDirect(), KeepLowBits(16)},
        {QStringLiteral("FixedLabel"), *ttypUInt32(), tstor(&m_logic, 22, 1), *taccDirect(), KeepLowBits(1)},
        {QStringLiteral("Direction"), *ttypUInt32(), tstor(&m_logic, 23, 1), *taccDirect(), KeepLowBits(1)},
        {QStringLiteral("Type"), *ttypUInt32(), tstor(&m_logic, 24, 8), tacc(typeWritten, TPropEventFn()),
         KeepLowBits(8)},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWLogic::~THWLogic() = default;

QString THWLogic::GetLabel()
{
    return GetPropertyText(QStringLiteral("Label"), nullptr, QString());
}

void THWLogic::OnTypeWritten(quint32 type)
{
    // Type 29 on an otherwise empty word gives 0x1D400000 (29 in the top byte, bit 22 set, bit 23
    // clear); type 0 gives 0x00800000.
    SetPropUInt32(QStringLiteral("Direction"), type == InputType ? 1 : 0);
    SetPropUInt32(QStringLiteral("FixedLabel"), type == FixedLabelType ? 1 : 0);
}

} // namespace Hwinfo_ns
