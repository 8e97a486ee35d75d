/*
 * Gives the vector redirector a class ID of its own in both constructors, the factory's and the
 * direct one.
 */
#include "KRObjRedir.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TKRObjRedir::ClassID()
{
    static const TQuorClassID id{0x3A6C33EC, 0x286E, 0x4E87, 0xA2, 0x80, 0x5A, 0x8A, 0x20, 0x22, 0xA7, 0xE0};
    return &id;
}

TKRObjRedir::TKRObjRedir(IBlockObject* parent, TQuorClassInfo*& info) : TKRRedirector(parent, info)
{
    if (!info)
        return;
    // The parameters are read from the record here, before the delete below can end it; the
    // caller's pointer is then cleared too.
    SetClassInfo(ClassID(), info->GetParams());
    // A record nobody owns would be lost otherwise.
    if (!info->HasFlags(TQuorClassInfo::cifShared | TQuorClassInfo::cifOwned)) {
        delete info;
        info = nullptr;
    }
}

TKRObjRedir::TKRObjRedir(IBlockObject* parent, quint32 id, IBOBaseVector* source) : TKRRedirector(parent, id, source)
{
    SetClassInfo(ClassID(), TQuorVarParam());
}

} // namespace Krd_ns
