/*
 * Builds the outer list, whose elements are TSOFSources lists.
 */
#include "SOFInputs.h"

#include "SOFSources.h"

#include "QuorClassInfo.h"

namespace Krd_ns {

using namespace Bo_ns;

TSOFInputs::TSOFInputs(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : TKRObjectVec(&TSOFSources::ClassID, parent, id, elemName, Options)
{
    // The base was given the element class; the list's own follows here.
    GetClassInfo()->SetClassID(&ClassID);
}

IQuorClass* TSOFInputs::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TSOFInputs(parent, 0, u"INPUT");
}

} // namespace Krd_ns
