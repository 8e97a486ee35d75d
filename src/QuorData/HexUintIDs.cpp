/*
 * Streams a tag and a list of IDs as one object, the tag inside its own values block and the list
 * after it as a named child.
 */
#include "HexUintIDs.h"

#include "BlockFilter.h"

namespace Bo_ns {

const TQuorClassID THexUintIDs::ClassID{0x36A96391, 0xD43F, 0x4125, 0x96, 0xE4, 0xD1, 0x1F, 0x47, 0x76, 0xBF, 0x88};

IQuorClass *THexUintIDs::Create(IBlockObject *parent, TQuorClassInfo *&)
{
    return new THexUintIDs(parent, u"HexUIntIndexID");
}

THexUintIDs::THexUintIDs(IBlockObject *parent, const char16_t *elemName)
    : TBlockObject(parent), IQuorClass(&ClassID), m_ids(this, 0, elemName, 0)
{
}

bool THexUintIDs::SetTag(quint32 tag)
{
    if (tag == m_tag)
        return false;
    m_tag = tag;
    return true;
}

qint16 THexUintIDs::DoIOObject(TBlockFilter *filter)
{
    // BeginIOBlock takes the pointer by reference and may change it; the copy keeps the caller's
    // filter for the flags, the list and the final state.
    TBlockFilter *values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"FTag", m_tag);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject *ids = &m_ids;
        filter->DoIONamedBO(u"&FIDs", ids, 2);
    }
    return filter->GetIOState();
}

} // namespace Bo_ns
