/*
 * Keeps the sources of one input numbered from 0 and copies them from another input.
 */
#include "SOFSources.h"

#include "KRObject.h"
#include "SOFSource.h"

#include "QuorClassInfo.h"

namespace Krd_ns {

using namespace Bo_ns;

TSOFSources::TSOFSources(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : TKRObjectVec(&TSOFSource::ClassID, parent, id, elemName, Options)
{
    GetClassInfo()->SetClassID(&ClassID);
    SetElemName(u"INPUT");
}

IQuorClass* TSOFSources::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TSOFSources(parent, 0, u"SOURCE");
}

void TSOFSources::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRObjectVec::OnIDChanged(oldID, newID);
    if (Size() == 0)
        Resize(1);
    RecalcIDs(0);
}

QString TSOFSources::GetName() const
{
    // IDs start at 0 and names at 1, so ID 0 reads "Input 1".
    return QStringLiteral("Input %1").arg(GetID() + 1);
}

void TSOFSources::AssignFrom(TSOFSources& other)
{
    // Without this test, copying a list to itself would clear the sources before they are read.
    if (&other == this)
        return;
    Clear();
    for (quint32 i = 0; i < other.Size(); ++i) {
        IBlockObject* made = InsertNew(BO_END_POS);
        // Numbering comes before the copy, so the new source already has its final ID when its
        // values are assigned.
        RecalcIDs(0);
        auto* source = dynamic_cast<TKRObject*>(made);
        auto* from = dynamic_cast<TKRObject*>(other.GetKRObject(i));
        if (source && from)
            source->AssignFrom(from);
    }
}

} // namespace Krd_ns
