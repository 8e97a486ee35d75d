#include "HWChannel.h"

#include "BVarString2.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

using PD = TQuorPropertyData;

ttyp* LabelType()
{
    static ttyp_u t(&TBVarString2::ClassID, TQuorVarParam(PD(QStringLiteral("IOChannel")), PD(255u)));
    return &t;
}

ttyp* OffsetType()
{
    static ttyp t(PD::VT_UI2, quint16(0), quint16(0), quint16(0x7FFF));
    return &t;
}

ttyp* HeadroomType()
{
    static ttyp t(PD::VT_I1, qint8(-9), qint8(-127), qint8(127));
    return &t;
}

ttyp* MaxLevelType()
{
    static ttyp t(PD::VT_I1, qint8(18), qint8(-127), qint8(127));
    return &t;
}

} // namespace

THWChannel::THWChannel(IBlockObject* parent) : THWValuesEntry(parent)
{
    // Bit 27 and bits 30-31 of word 0 and bits 17-23 of word 2 stay unused.
    // "Format" and "Dither" admit 0 to 7 in two bits, "IOType" 0 to 127 in
    // six: the bit-field storage refuses what does not fit.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), *LabelType(), tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Offset"), *OffsetType(), tstor(&m_words[0], 0, 15), taccDirect(), tpresDefault()},
        {QStringLiteral("IOFlag"), *ttypBits1(), tstor(&m_words[0], 15, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Format"), *ttypBits3(), tstor(&m_words[0], 16, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("IOType"), *ttypBits7(), tstor(&m_words[0], 18, 6), taccDirect(), tpresDefault()},
        {QStringLiteral("Dither"), *ttypBits3(), tstor(&m_words[0], 24, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("AES"), *ttypBits1(), tstor(&m_words[0], 26, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("OutputMode"), *ttypBits1(), tstor(&m_words[0], 28, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("SRC"), *ttypBits1(), tstor(&m_words[0], 29, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Assoc"), *ttypUInt16(), tstor(&m_words[1], 0, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("Range"), *ttypUInt16(), tstor(&m_words[1], 16, 16), taccDirect(), tpresDefault()},
        {QStringLiteral("Headroom"), *HeadroomType(), tstor(&m_words[2], 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("MaxLevel"), *MaxLevelType(), tstor(&m_words[2], 8, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("Audiogroup"), *ttypBits1(), tstor(&m_words[2], 16, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("ChGroup"), *ttypUInt8(), tstor(&m_words[2], 24, 8), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWChannel::~THWChannel() = default;

QString THWChannel::GetLabel()
{
    return GetPropertyText(QStringLiteral("Label"), nullptr, QString());
}

} // namespace Hwinfo_ns
