#pragma once
// A project object made for the coverage tests: a fixed list of searchable properties, one of
// each value kind the coverage dump reads, under a class name of the test's choosing (so that
// the view's class list finds it).
#include "KRObject.h"

#include "BVarString2.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorVarParam.h"
#include "tstor.h"
#include "ttyp.h"

#include <iterator>

namespace krlogictest {

class TValidationProbe : public Krd_ns::TKRObject
{
public:
    using PD = Bo_ns::TQuorPropertyData;

    TValidationProbe(Bo_ns::IBlockObject* parent, const QString& className)
        : Krd_ns::TKRObject(parent, 0, false, 0), FClassName(className)
    {
        using namespace Bo_ns;
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("Count"), *ttypUInt8(), *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Mode"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(7)), *tstorLocalStored(),
             taccDirect(), tpresDefault()},
            {QStringLiteral("Level"), *ttypInt32(), *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Steps"), ttyp(PD::VT_I2, qint16(0), qint16(-5), qint16(5)), *tstorLocalStored(),
             taccDirect(), tpresDefault()},
            {QStringLiteral("Flag"), ttyp(PD::VT_BOOL, quint8(0), quint8(0), quint8(1)), *tstorLocalStored(),
             taccDirect(), tpresDefault()},
            {QStringLiteral("Gain"), *ttypFloat(), *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
             tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
            {QStringLiteral("Source"), ttyp(QStringLiteral("KR5_LOGICID"), this, TQuorVarParam()),
             *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Input"), ttyp(QStringLiteral("KR5_AUDIOID"), this, TQuorVarParam()),
             *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Pot"), ttyp(QStringLiteral("KR5_POTENTIOMETER"), this, TQuorVarParam()),
             *tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Function"), ttyp(QStringLiteral("KR5_KEY_FUNCTION"), this, nullptr), *tstorLocalStored(),
             taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    // The dump's order; "Missing" has no description and "Mode" is left to the view tests.
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override
    {
        for (const char* name : {"Count", "Level", "Steps", "Flag", "Gain", "Label", "Missing", "Source", "Input", "Pot",
                                 "Mode", "Function"})
            list.Add(Bo_ns::TListObject(QString::fromLatin1(name)));
        return true;
    }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::") + FClassName; }

private:
    QString FClassName;
};

} // namespace krlogictest
