#include "HWDBImage.h"

#include "HWInfoClassIDs.h"

#include "BlockFilter.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWDBImage::THWDBImage()
    : THWInfo(nullptr), m_dataSets(&ClassID_THWInfoRoot, this, 2, u"DataSet"),
      m_stringLists(&ClassID_THWStringList, this, 5, u"StringList")
{
}

THWDBImage::~THWDBImage()
{
    m_dataSets.Clear();
    m_stringLists.Clear();
}

qint16 THWDBImage::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"FActiveRoot", ActiveRoot);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* dataSets = &m_dataSets;
    filter->DoIONamedBO(u"&DBRoots", dataSets, 2);
    IBlockObject* stringLists = &m_stringLists;
    filter->DoIONamedBO(u"&StringList", stringLists, 5);
    return state;
}

void THWDBImage::MoveElements(THWDBObjectVector& from, THWDBObjectVector& to)
{
    while (from.Size() > 0) {
        IBlockObject* element = from.GetByIndex(0);
        from.RemoveAt(0);
        to.InsertElem(BO_END_POS, element, true);
    }
}

} // namespace Hwinfo_ns
