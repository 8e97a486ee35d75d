#include "KRWeekdays.h"

#include "TFTScheme.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRWeekdays::TKRWeekdays(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetElemName(u"&KRWeekdays");
}

TKRWeekdays::~TKRWeekdays() = default;

qint16 TKRWeekdays::DoIOObject(TBlockFilter* filter)
{
    // The texts are the scheme's properties: each is written under its own name.
    auto* scheme = dynamic_cast<TQuorPropertyManager*>(GetParent());
    if (!scheme)
        return filter->GetIOState();
    for (const char* name : TTFTScheme::DayNames)
        if (IQuorProperty* property = scheme->FindProperty(QString::fromLatin1(name), true))
            filter->DoIOProperty(property);
    return filter->GetIOState();
}

} // namespace Krd_ns
