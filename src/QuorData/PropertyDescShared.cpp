#include "PropertyDescShared.h"

#include "BVarString2.h"
#include "CharFilter.h"
#include "QuorEditObjectDummy.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Bo_ns {

namespace {
using PD = TQuorPropertyData;
} // namespace

// Function-local statics: each made on first use, destroyed in reverse order at exit.
tstor* tstorLocal() { static tstor s(tstor::tsLocal); return &s; }
tstor* tstorLocalStored() { static tstor s(tstor::tsLocalStored); return &s; }
tacc* taccNone() { static tacc a(tacc::taNone, tacc::taNone); return &a; }
tacc* taccDirect() { static tacc a(tacc::taDirect, tacc::taDirect); return &a; }
tpres* tpresDefault() { static tpres p(tpres::tpPlain, TQuorVarParam(), tpres::tpDirect, TQuorVarParam()); return &p; }
ttyp* ttypUInt8() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(255)); return &t; }
ttyp* ttypBits1() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(1)); return &t; }
ttyp* ttypBits2() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(3)); return &t; }
ttyp* ttypBits3() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(7)); return &t; }
ttyp* ttypBits4() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(15)); return &t; }
ttyp* ttypBits6() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(63)); return &t; }
ttyp* ttypBits7() { static ttyp t(PD::VT_UI1, quint8(0), quint8(0), quint8(127)); return &t; }
ttyp* ttypBool() { static ttyp t(PD::VT_BOOL, quint8(0), quint8(0), quint8(255)); return &t; }
ttyp* ttypInt8() { static ttyp t(PD::VT_I1, qint8(0), qint8(-128), qint8(127)); return &t; }
ttyp* ttypUInt16() { static ttyp t(PD::VT_UI2, quint16(0), quint16(0), quint16(65535)); return &t; }
ttyp* ttypInt16() { static ttyp t(PD::VT_I2, qint16(0), qint16(-32768), qint16(32767)); return &t; }
ttyp* ttypUInt32() { static ttyp t(PD::VT_UI4, quint32(0), quint32(0), quint32(0xFFFFFFFF)); return &t; }
ttyp* ttypInt32() { static ttyp t(PD::VT_I4, qint32(0), qint32(-2147483647 - 1), qint32(2147483647)); return &t; }
ttyp* ttypFloat() { static ttyp t(PD::VT_R4); return &t; }
ttyp* ttypDouble() { static ttyp t(PD::VT_R8, 0.0); return &t; }

// String types carry the variable string's own creation parameters: text,
// maximum length, options (big size: two-byte length prefix).
ttyp* ttypString127()
{
    static ttyp_u t(&TBVarString2::ClassID, TQuorVarParam(PD(QString()), PD((unsigned int)127)));
    return &t;
}

ttyp* ttypString4096()
{
    static ttyp_u t(&TBVarString2::ClassID,
                    TQuorVarParam(PD(QString()), PD((unsigned int)4096), PD((unsigned int)vsoBigSize)));
    return &t;
}

ttyp* ttypString4Numbers()
{
    static ttyp_u t(&TBVarString2::ClassID,
                    TQuorVarParam(PD(QString()), PD((unsigned int)4), PD((unsigned int)0),
                                  PD(const_cast<void*>(static_cast<const void*>(CharsNumbers)))));
    return &t;
}

ttyp* ttypStringIPAddress()
{
    static ttyp_u t(&TBVarString2::ClassID,
                    TQuorVarParam(PD(QStringLiteral("0.0.0.0")), PD((unsigned int)15), PD((unsigned int)0),
                                  PD(const_cast<void*>(static_cast<const void*>(CharsIPAddress)))));
    return &t;
}

ttyp* ttypString32767()
{
    static ttyp_u t(&TBVarString2::ClassID,
                    TQuorVarParam(PD(QString()), PD((unsigned int)32767), PD((unsigned int)vsoBigSize)));
    return &t;
}

ttyp* ttypStringTest()
{
    static ttyp_u t(&TBVarString2::ClassID,
                    TQuorVarParam(PD(QStringLiteral("TEST_TTYPE")), PD((unsigned int)32767),
                                  PD((unsigned int)vsoBigSize)));
    return &t;
}

ttyp* ttypEditObjectDummy()
{
    static ttyp_u t(&TQuorEditObjectDummy::ClassID, TQuorVarParam());
    return &t;
}

TQuorPropertyInfoTypesEx* piEmpty()
{
    static TQuorPropertyInfoTypesEx d(QStringLiteral("<EMPTY>"), ttyp(PD::VT_BOOL), tstorLocal(),
                                      taccNone(), tpresDefault());
    return &d;
}

} // namespace Bo_ns
