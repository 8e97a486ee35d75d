/*
 * Fills in an encoder's function, hidden layer and number by reading named properties, and adds a
 * computed property that tells whether an IO unit holds the encoder directly.
 */
#include "FaderEncoder.h"

#include "IIOUnit.h"

#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

TFaderEncoder::TFaderEncoder(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("ENCODERTYPE.ETFADERENCODER"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"ENCODER");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("IsIndep"), *ttypBool(), *tstorLocal(),
         tacc::Getter(this,
                      [this](PD& value) {
                          // Worked out anew on each read, so the property follows the encoder's
                          // present parents and no stored flag has to be kept in step.
                          value = PD(IsIndependent());
                          return true;
                      }),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

bool TFaderEncoder::IsIndependent() const
{
    const IBlockObject* vector = GetParent();
    // The parent is the container and its parent the owner. With either one missing the owner is
    // null, the cast yields null, and the encoder counts as not independent.
    const IBlockObject* owner = vector ? vector->GetParent() : nullptr;
    return dynamic_cast<const IIOUnit*>(owner) != nullptr;
}

QString TFaderEncoder::GetLabel() const
{
    return QStringLiteral("FaderEncoder%1").arg(GetID());
}

quint32 TFaderEncoder::GetFunction()
{
    return GetPropUInt32(QStringLiteral("Function"));
}

quint16 TFaderEncoder::GetHiddenLayer()
{
    return GetPropUInt16(QStringLiteral("HiddenLayer"));
}

quint32 TFaderEncoder::GetNumber()
{
    return GetPropUInt32(QStringLiteral("Number"));
}

void TFaderEncoder::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TFaderEncoder*>(other);
    // A null or foreign object, or the encoder itself, leaves the values untouched.
    if (!source || source == this)
        return;
    CopyValuesFrom(source);
}

} // namespace Krd_ns
