/*
 * Sets up a panel display from the hardware definition of its unit's part, and also stores, copies
 * and describes it. Creation, mode reset and line rebuild take their defaults through
 * GetDefinition, which looks the display up by its own ID, so the ID has to be right before they
 * run. The line objects sit in an owned vector that is rebuilt from the definition, stored as a
 * named block of its own, or copied line by line from another display.
 */
#include "Display.h"

#include "DisplayLine.h"
#include "IOUnit.h"
#include "KRObjectVec.h"

#include "IHWDisplay.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

const QString ModeName = QStringLiteral("DisplayMode");
const QString WidthName = QStringLiteral("DisplayWidth");
// The definition of a display line in any mode of the part.
constexpr quint32 AnyMode = 0xFFFFFFFF;

// A null entry, or one without a property manager, reads as 0, so callers may pass either on
// unchecked. Most callers cut the result to the width of their target: 300 put into a quint8
// becomes 44.
quint32 Value(Hwinfo_ns::IHWInfo* entry, const char* name)
{
    IQuorPropertyManager* values = entry ? entry->GetPropertyManager() : nullptr;
    return values ? values->GetPropUInt32(QString::fromLatin1(name)) : 0;
}

// Only the unit that holds the displays of a strip shows lines: the default unit of the module
// type, or a module that works without fader.
bool HasDisplayLines(TIOUnit* unit)
{
    return unit->IsMetaUnit() || unit->GetStripKind() == TIOUnit::StripWithoutFader;
}

} // namespace

TDisplay::TDisplay(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"DISPLAY");
    m_lines = std::make_unique<TKRObjectVec>(&TDisplayLine::ClassID, AsBO(), LinesID, u"DisplayLine", 0);
    // FollowsMenu takes one bit of m_options, so code that writes the whole byte, as InitNew does,
    // changes this property without setting it by name.
    TQuorPropertyInfoTypesEx set[] = {
        {ModeName, ttyp(PD::VT_UI1, quint8(1), quint8(0), quint8(255)), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
        {QStringLiteral("FollowsMenu"), *ttypUInt8(), tstor(&m_options, 0, 1), taccDirect(), tpresDefault()},
        {WidthName, ttyp(PD::VT_UI1, quint8(0), quint8(0), quint8(255)), *tstorLocalStored(), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Registering writes the types' defaults into the byte: it starts cleared.
    m_options = 0;
}

TDisplay::~TDisplay()
{
    // The lines were created with this display as their parent, so they go first, while its other
    // members and its base part still exist.
    m_lines.reset();
}

Hwinfo_ns::IHWDisplay* TDisplay::GetDefinition()
{
    auto* unit = dynamic_cast<TIOUnit*>(GetIOUnit());
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit && db ? unit->GetPartInfo() : nullptr;
    return part ? db->GetDisplay(part, GetID(), AnyMode) : nullptr;
}

void TDisplay::InitNew()
{
    TKRObject::InitNew();
    // The place in the parent becomes the ID before GetDefinition uses it as the key. The third
    // display has index 2 and so ID 2, and GetLongName calls it "Display 3".
    const int index = GetIndexInParent();
    if (index >= 0)
        SetID(quint32(index), sidQuiet);
    Hwinfo_ns::IHWDisplay* definition = GetDefinition();
    if (!definition)
        return;
    Hwinfo_ns::IHWInfo* entry = definition->AsHWInfo();
    SetPropUInt8(ModeName, quint8(Value(entry, "DefaultMode")));
    m_options = quint8(Value(entry, "DefaultOptions"));
    SetPropUInt8(WidthName, quint8(Value(entry, "Width")));
    RebuildLines();
}

// Width and lines keep their values here; without a definition nothing changes at all.
void TDisplay::ResetDisplayMode()
{
    Hwinfo_ns::IHWDisplay* definition = GetDefinition();
    if (!definition)
        return;
    SetPropUInt8(ModeName, quint8(Value(definition->AsHWInfo(), "DefaultMode")));
    m_options = quint8(Value(definition->AsHWInfo(), "DefaultOptions"));
}

void TDisplay::RebuildLines()
{
    auto* unit = dynamic_cast<TIOUnit*>(GetIOUnit());
    if (!unit)
        return;
    // A unit that shows no lines gets an empty vector, even if lines were held before. This is
    // decided before the definition is looked up, so it also holds when there is none.
    if (!HasDisplayLines(unit)) {
        m_lines->Clear();
        return;
    }
    // Without a definition the lines held stay as they are.
    Hwinfo_ns::IHWDisplay* definition = GetDefinition();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!definition || !db)
        return;
    TObjectsList defined;
    db->ListDisplayLines(definition, &defined);
    m_lines->Resize(quint32(defined.Size()));
    m_lines->RecalcIDs(0);
    for (int i = 0; i < defined.Size(); ++i) {
        IKRObject* line = m_lines->GetKRObject(quint32(i));
        if (!line)
            continue;
        auto* entry = defined[i].GetObject<Hwinfo_ns::IHWInfo>();
        TQuorPropertyManager* values = line->AsPropertyManager();
        // The mode goes first: setting it resets LineParm to 0, so a parameter written earlier
        // would be lost.
        values->SetPropUInt8(QStringLiteral("LineMode"), quint8(Value(entry, "DefaultMode")));
        values->SetPropUInt16(QStringLiteral("LineParm"), quint16(Value(entry, "DefaultParams")));
    }
}

// The height can differ from the size of the vector: on a unit that shows no lines, a definition
// of height 2 still gives 2 while the vector is empty. Loops over the line objects need the
// vector's own size.
quint32 TDisplay::GetLineCount()
{
    if (Hwinfo_ns::IHWDisplay* definition = GetDefinition())
        return Value(definition->AsHWInfo(), "Height");
    return m_lines->Size();
}

QString TDisplay::GetLongName(bool withUnit)
{
    QString text = QStringLiteral("Display %1").arg(GetID() + 1);
    if (withUnit)
        if (IIOUnit* unit = GetIOUnit())
            text = unit->GetUnitName() + QLatin1Char(' ') + text;
    return text;
}

QString TDisplay::GetSummaryText()
{
    // Numbers here are the raw IDs, counted from 0, unlike in GetLongName. Display 0 with two
    // lines may read "Display: 0 Lines: 2|L0: 1,0|L1: 3,2".
    QString text = QStringLiteral("Display: %1 Lines: %2").arg(GetID()).arg(m_lines->Size());
    for (quint32 i = 0; i < m_lines->Size(); ++i) {
        IKRObject* line = m_lines->GetKRObject(i);
        if (!line)
            continue;
        TQuorPropertyManager* values = line->AsPropertyManager();
        text += QStringLiteral("|L%1: %2,%3")
                    .arg(line->AsBO()->GetID())
                    .arg(values->GetPropUInt8(QStringLiteral("LineMode")))
                    .arg(values->GetPropUInt16(QStringLiteral("LineParm")));
    }
    return text;
}

qint16 TDisplay::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    // The lines follow once the values block is closed, and the state returned remains that of the
    // values block.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* lines = m_lines.get();
        filter->DoIONamedBO(u"&DisplayLines", lines, LinesID);
    }
    return state;
}

void TDisplay::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TDisplay*>(other);
    // Copying from itself has to stop here, since the Clear below would empty the very vector the
    // loop reads.
    if (!source || source == this)
        return;
    CopyValuesFrom(source);
    m_lines->Clear();
    for (quint32 i = 0; i < source->m_lines->Size(); ++i) {
        IKRObject* original = source->m_lines->GetKRObject(i);
        IKRObject* copy = original ? m_lines->InsertNewKRObject(quint32(-1)) : nullptr;
        if (!copy)
            continue;
        copy->AsBO()->SetID(original->AsBO()->GetID(), sidQuiet);
        if (auto* line = dynamic_cast<TKRObject*>(copy))
            line->AssignFrom(original->AsEditObject());
    }
}

} // namespace Krd_ns
