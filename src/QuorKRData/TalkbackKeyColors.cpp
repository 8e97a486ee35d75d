/*
 * Moves the colour of each key state between its property object and one packed byte. GetColor and
 * SetColor both reach the object through ColorOf, which turns the state number into a property
 * name by its place in KeyStates, so that table must keep the order and count of StateCount. The
 * XML branch sends the same bytes through the filter, with one loop for both directions.
 */
#include "TalkbackKeyColors.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The key states in their order: the names of the colour properties.
const char16_t* const KeyStates[] = {u"Talk", u"Incoming", u"Busy", u"Off", u"Lock"};

} // namespace

TTalkbackKeyColors::TTalkbackKeyColors(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QStringLiteral("TBSystemKeyColors"), false, 0)
{
}

qint16 TTalkbackKeyColors::DoIOObject(TBlockFilter* filter)
{
    if (filter->GetFilterKind() != bfkXML)
        return TKRXMLObject::DoIOObject(filter);
    TBlockFilter* group = filter;
    const qint16 state = BeginIOBlock(group, u"PROPGROUP1", 1, 0, 0, false);
    for (quint32 i = 0; i < StateCount; ++i) {
        // Filled before the call because a write needs the current byte; only a read hands the
        // result back to SetColor.
        quint8 color = GetColor(i);
        group->DoIOUInt8(KeyStates[i], color);
        if (filter->GetMode() == bfmRead)
            SetColor(i, color);
    }
    EndIOBlock(group);
    return state;
}

IQuorPropertyManager* TTalkbackKeyColors::ColorOf(quint32 state)
{
    if (state >= StateCount)
        return nullptr;
    TQuorPropertyData value;
    if (!GetPropertyValue(QString::fromUtf16(KeyStates[state]), value))
        return nullptr;
    return dynamic_cast<IQuorPropertyManager*>(value.GetObject());
}

quint8 TTalkbackKeyColors::GetColor(quint32 state)
{
    IQuorPropertyManager* color = ColorOf(state);
    if (!color)
        return 0;
    // Code 5 with flashing on gives 0x05 | 0x80 = 0x85, which SetColor splits again into 5 and 1.
    const quint8 code = color->GetPropUInt8(QStringLiteral("__color_idx")) & 0x7F;
    return quint8(code | (color->GetPropUInt8(QStringLiteral("flash")) ? 0x80 : 0));
}

void TTalkbackKeyColors::SetColor(quint32 state, quint8 color)
{
    IQuorPropertyManager* target = ColorOf(state);
    if (!target)
        return;
    target->SetPropUInt8(QStringLiteral("__color_idx"), color & 0x7F);
    target->SetPropUInt8(QStringLiteral("flash"), color >> 7);
}

} // namespace Krd_ns
