/*
 * Keeps a list of project objects and copies one such list onto another by sibling ID. The project
 * and its undo manager are looked up through the parents on each call, so a vector follows its
 * place in the tree without a stored link.
 */
#include "KRObjectVec.h"

#include "BaseDevice.h"
#include "CachedCast.h"
#include "IKRProject.h"
#include "KRObject.h"

#include "IUndoManager.h"

namespace Krd_ns {

using namespace Bo_ns;

// {0DF80249-9904-484B-8E3D-9E4E3ED01F2A}
const TQuorClassID TKRObjectVec::ClassID{0x0DF80249, 0x9904, 0x484B, 0x8E, 0x3D, 0x9E, 0x4E, 0x3E, 0xD0, 0x1F, 0x2A};

TKRObjectVec::TKRObjectVec(const TQuorClassID* elementClassID, IBlockObject* parent, quint32 id,
                           const char16_t* elemName, quint32 options)
    : TBaseObjectVector<IKRObject>(elementClassID, parent, id, elemName, options), TQuorEditObjectIBBC(this)
{
    SetClassInfo(&ClassID, TQuorVarParam());
}

TKRObjectVec::TKRObjectVec(IBlockObject* parent, TQuorClassInfo*& info)
    : TBaseObjectVector<IKRObject>(parent, *info), TQuorEditObjectIBBC(this)
{
    // Keeps the class ID and parameters it was created from, whereas the other constructor records
    // empty parameters.
    SetClassInfo(info->GetClassID(), info->GetParams());
}

TKRObjectVec::~TKRObjectVec() = default;

IQuorClass* TKRObjectVec::Create(IBlockObject* parent, TQuorClassInfo*& info)
{
    return new TKRObjectVec(parent, info);
}

IKRProject* TKRObjectVec::GetProject()
{
    // The nearest project object answers and the walk ends there, even when its own project is
    // null.
    for (IBlockObject* p = GetParent(); p; p = p->GetParent()) {
        if (auto* object = dynamic_cast<IKRObject*>(p))
            return object->GetProject();
    }
    return nullptr;
}

IUndoManager* TKRObjectVec::GetUndoManager()
{
    IKRProject* project = GetProject();
    return project ? project->GetUndoManager() : nullptr;
}

void TKRObjectVec::Paste(IQuorEditObject* source)
{
    // The state has to be saved before an element changes. Without an undo manager the paste goes
    // ahead unrecorded.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Paste"), QString(), QString());
    auto* vector = dynamic_cast<IBOBaseVector*>(source);
    if (!vector)
        return;
    for (quint32 i = 0; i < vector->Size(); ++i) {
        auto* from = dynamic_cast<IKRObject*>(vector->GetByIndex(i));
        if (!from)
            continue;
        // Partners are matched by ID, not by position: a source with IDs 1, 2 and 5 pasted onto a
        // list with 1, 5 and 6 changes 1 and 5 only.
        auto* to = dynamic_cast<IKRObject*>(GetByID(from->AsBO()->GetID()));
        if (to)
            to->AsEditObject()->ReleaseEditObject(from->AsEditObject());
    }
}

IKRObject* TKRObjectVec::GetKRObject(quint32 index)
{
    return CachedCast<IKRObject>(GetByIndex(index));
}

IKRObject* TKRObjectVec::GetKRObjectByID(quint32 id)
{
    return CachedCast<IKRObject>(GetByID(id));
}

IKRObject* TKRObjectVec::InsertNewKRObject(quint32 position)
{
    return dynamic_cast<IKRObject*>(InsertNew(position));
}

TBaseDevices::TBaseDevices(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : TKRObjectVec(TBaseDevice::ClassID(), parent, id, elemName, 0)
{
}

} // namespace Krd_ns
