#pragma once
#include <functional>
// A data object of the tests: a block object with a property manager holding
// local, bit-field, member-object and getter/setter properties.
#include "BVarString2.h"
#include "BlockObject.h"
#include "IQuorChangeRecorder.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QStringList>
#include <vector>

namespace proptest {

using namespace Bo_ns;
using PD = TQuorPropertyData;

struct TRecorder : IQuorChangeRecorder
{
    QStringList records;
    void RecordChange(IBlockObject*, const QString& action, const QString& name,
                      const QString& text) override
    {
        records << action + QLatin1Char(' ') + name + QLatin1Char('=') + text;
    }
};

class TTestObject : public TBlockObject, public TQuorPropertyManager
{
public:
    explicit TTestObject(IBlockObject* parent = nullptr, quint32 id = 0)
        : TBlockObject(parent, id), TQuorPropertyManager(parent),
          m_label(static_cast<IBlockObject*>(this), 32, QString())
    {
    }
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
    IQuorChangeRecorder* GetChangeRecorder() override { return recordChanges ? &recorder : nullptr; }

    // Declares the standard set used by most tests.
    void DeclareStandardSet()
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Level"), ttypUInt8(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Mode"), *ttypBits3(), tstor(&flags, 0, 3), taccDirect(), tpresDefault()},
            {QStringLiteral("Mute"), *ttypBool(), tstor(&flags, 3, 1), taccDirect(), tpresDefault()},
            {QStringLiteral("Gain"), *ttypInt16(), tstor(&word, 4, 8), taccDirect(), tpresDefault()},
            {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
             tstor(static_cast<IQuorClass*>(&m_label)), taccDirect(), tpresDefault()},
            {QStringLiteral("Hold"), ttypInt32(),
             tstor(tstor::tsLocal),
             tacc(taccfct::Bind(this, &TTestObject::GetHold), taccfct::Bind(this, &TTestObject::SetHold)),
             tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }

    bool GetHold(PD& value, const TQuorVarParam&)
    {
        if (onGetHold)
            onGetHold();
        value = hold;
        return true;
    }
    bool SetHold(PD& value, const TQuorVarParam&)
    {
        hold = int(value);
        setterCalls++;
        return true;
    }

    std::function<void()> onGetHold; // tests: runs inside the "Hold" getter
    quint8 flags = 0;
    quint16 word = 0;
    int hold = 0;
    int setterCalls = 0;
    bool recordChanges = false;
    TRecorder recorder;
    TBVarString2 m_label;
};

} // namespace proptest
