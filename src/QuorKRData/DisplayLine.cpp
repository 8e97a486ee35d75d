/*
 * Defines the three properties of a display line and ties two of them together: a change of
 * LineMode sets LineParm back to 0. Whoever sets both must therefore set the mode first, or the
 * parameter is lost: parameter 7 followed by a new mode ends as 0.
 */
#include "DisplayLine.h"

#include "Display.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

TDisplayLine::TDisplayLine(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"LINE");
    auto pres = [](TPresentation p) { return const_cast<tpres*>(GetPresentation(p)); };
    // Another mode shows another kind of value: the parameter starts again at the first encoder.
    auto modeEvents = tacc(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD&, int phase) {
        if (phase == 2)
            SetPropUInt16(QStringLiteral("LineParm"), 0);
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("LineMode"), ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(),
         modeEvents, pres(TPresentation::PresDisplayLineModesEnc)},
        {QStringLiteral("LineParm"), *ttypUInt16(), *tstorLocalStored(), taccDirect(),
         pres(TPresentation::PresDisplayEncoders)},
        {QStringLiteral("LineLayer"), *ttypUInt32(), tstor(&m_flags, 0, 1), taccDirect(),
         pres(TPresentation::PresDisplayLayerTextList)},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // LineLayer is kept in m_flags, which is cleared after registering because that step may have
    // written a default into it.
    m_flags = 0;
}

IDisplay* TDisplayLine::GetDisplay()
{
    // A line's parent is the vector, and the display is the parent of that vector. The result is
    // null for a line without a parent or outside a display.
    IBlockObject* vector = GetParent();
    return dynamic_cast<IDisplay*>(vector ? vector->GetParent() : nullptr);
}

qint16 TDisplayLine::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

void TDisplayLine::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TDisplayLine*>(other);
    if (!source || source == this)
        return;
    // The mode before the parameter: a mode change resets the parameter.
    CopyValuesFrom(source);
}

} // namespace Krd_ns
