#pragma once
// A data object of the parser tests: a block object with a property manager
// holding whole-number, bit-field, text and read-only properties.
#include "BlockObject.h"
#include "PropertyDescShared.h"
#include "QuorClass.h"
#include "QuorData.h"
#include "QuorParserEvaluator.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace parsertest {

using namespace Bo_ns;
using PD = TQuorPropertyData;

class TParserTestObject : public IQuorClass, public TBlockObject, public TQuorPropertyManager
{
public:
    explicit TParserTestObject(quint32 id = 7)
        : IQuorClass(nullptr), TBlockObject(nullptr, id), TQuorPropertyManager(nullptr)
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Gain"), ttypInt32(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("Max"), ttypInt32(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("Mode"), *ttypBits3(), tstor(&flags, 0, 3), taccDirect(), tpresDefault()},
            {QStringLiteral("Locked"), ttypInt32(), tstorLocal(), taccNone(), tpresDefault()},
            {QStringLiteral("Other"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("Dir"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault()},
            {QStringLiteral("Label"), ttypString4096(), tstorLocal(), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    qint16 DoIOObject(TBlockFilter*) override { return 0; }

    IQuorClass* AsClass() { return this; }

    quint8 flags = 0;
};

// The program installs the parser at start; every parser test does the same.
inline void InstallOnce()
{
    static const bool installed = (Bo_ns::InitQuorData(), Quorparser::InstallQuorParser(), true);
    (void)installed;
}

} // namespace parsertest
