/*
 * Holds the project's clipboard, result infos, file manager and object index lists, and stores
 * them one after the other. An index list is an ordered list of the IDs of one kind of object in
 * one device. GetObjectsIndex makes it on first request from the device's container,
 * UpdateObjectsIndex then follows single additions and removals, and SyncObjectsIndex brings it
 * back in line with the container as a whole.
 */
#include "ExtraData.h"

#include "Clipboard.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRFileManager.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "HexUintIDs.h"

#include <map>

namespace Krd_ns {

using namespace Bo_ns;

TExtraData::TExtraData(IBlockObject* parent) : TKRObject(parent, ExtraDataID, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_clipboard = std::make_unique<TClipboard>(this);
    m_results = std::make_unique<TQuorResultInfos>(this, ResultInfosID, u"ResultInfo", 0);
    m_objectsIndex = std::make_unique<TKRObjectVec>(&THexUintIDs::ClassID, this, ObjectsIndexID, u"ObjectsIndex", 0);
    m_files = std::make_unique<TKRFileManager>(this, FileManagerID);
}

TExtraData::~TExtraData()
{
    // The parts go in the reverse order of their creation.
    m_files.reset();
    m_objectsIndex.reset();
    m_results.reset();
    m_clipboard.reset();
}

qint16 TExtraData::DoIOObject(TBlockFilter* filter)
{
    qint16 state = DoIOValuesBlock(filter, false);
    // The flag is read anew before each further part, so the filter can end the run between two
    // parts. The state returned is that of the last part handled.
    const auto valuesOnly = [filter] { return (filter->GetFlags() & bffValuesOnly) != 0; };
    if (valuesOnly())
        return state;
    IBlockObject* clipboard = m_clipboard.get();
    state = filter->DoIONamedBO(u"&Clipboard", clipboard, m_clipboard->GetID());
    if (valuesOnly())
        return state;
    IBlockObject* results = m_results.get();
    state = filter->DoIONamedBO(u"&(FData->FResultInfos)", results, ResultInfosID);
    if (valuesOnly())
        return state;
    IBlockObject* index = m_objectsIndex.get();
    state = filter->DoIONamedBO(u"&ObjectsIndices", index, ObjectsIndexID);
    if (valuesOnly())
        return state;
    IBlockObject* files = m_files.get();
    return filter->DoIONamedBO(u"FileManager", files, m_files->GetID());
}

IClipboard* TExtraData::GetClipboard()
{
    return m_clipboard.get();
}

IKRFileManager* TExtraData::GetFileManager()
{
    return m_files.get();
}

THexUintIDs* TExtraData::GetEntry(quint32 index)
{
    return dynamic_cast<THexUintIDs*>(m_objectsIndex->GetByIndex(index));
}

// The kind is the ID of the container among the device's children. Any missing step on the way
// gives null, which callers treat as "nothing to list".
IBOBaseVector* TExtraData::FindObjects(quint32 kind, quint32 device)
{
    IKRProject* project = GetProject();
    auto* owner = project ? dynamic_cast<IBlockObject*>(project->GetDevice(device)) : nullptr;
    IBlockObject* container = owner ? owner->GetChildByID(kind) : nullptr;
    auto* base = container ? container->GetBlockContainer() : nullptr;
    return base ? base->GetBOBaseVector() : nullptr;
}

IExtraData::TIDList* TExtraData::GetObjectsIndex(quint32 kind, quint32 device, quint32 list)
{
    // Device 2 with list 3 gives key 515, and 515 / 256 leads back to device 2 in the methods
    // below. List numbers must stay under 256: list 256 of device 2 would share key 768 with list
    // 0 of device 3. The kind is not part of the key.
    const quint32 key = device * 256 + list;
    if (auto* entry = dynamic_cast<THexUintIDs*>(m_objectsIndex->TBOBaseVector::GetByID(key)))
        return &entry->IDs();
    // The container is looked up before an entry is inserted, so a failed request leaves no empty
    // list behind.
    IBOBaseVector* objects = FindObjects(kind, device);
    if (!objects)
        return nullptr;
    auto* entry = dynamic_cast<THexUintIDs*>(m_objectsIndex->InsertNew(BO_END_POS));
    if (!entry)
        return nullptr;
    entry->SetID(key, sidNormal);
    entry->SetTag(kind);
    for (quint32 i = 0; i < objects->Size(); ++i) {
        if (IBlockObject* object = objects->GetByIndex(i))
            entry->IDs().Insert(BO_END_POS, THexNum<unsigned int>(object->GetID()));
    }
    return &entry->IDs();
}

void TExtraData::UpdateObjectsIndex(quint32 kind, quint32 device, quint32 operation, quint32 id)
{
    // Changes every list already made for this kind and device. One not yet made needs nothing, as
    // it is filled from the container when first requested.
    for (quint32 i = 0; i < m_objectsIndex->Size(); ++i) {
        THexUintIDs* entry = GetEntry(i);
        if (!entry || entry->GetTag() != kind || entry->GetID() / 256 != device)
            continue;
        TIDList& ids = entry->IDs();
        if (operation == IndexAppend) {
            ids.Insert(BO_END_POS, THexNum<unsigned int>(id));
        } else if (operation == IndexRemove) {
            for (quint32 n = 0; n < ids.Size(); ++n) {
                if (ids[n].GetValue() == id) {
                    ids.Delete(n);
                    // One call removes one listing, the first; later duplicates stay.
                    break;
                }
            }
        }
    }
}

void TExtraData::SyncObjectsIndex(quint32 kind, quint32 device)
{
    IBOBaseVector* objects = FindObjects(kind, device);
    if (!objects)
        return;
    for (quint32 i = 0; i < m_objectsIndex->Size(); ++i) {
        THexUintIDs* entry = GetEntry(i);
        if (!entry || entry->GetTag() != kind || entry->GetID() / 256 != device)
            continue;
        // With objects 1, 2, 3 and the list 2, 9, 2, 1 the counts are 1 for ID 1, 2 for ID 2, 0
        // for ID 3 and -1 for ID 9. The list ends as 2, 1, 3.
        TIDList& ids = entry->IDs();
        // Per ID: 0 for every object, +1 per listing of an existing object, -1 per listing of a missing one.
        std::map<quint32, qint32> counts;
        for (quint32 n = 0; n < objects->Size(); ++n) {
            if (IBlockObject* object = objects->GetByIndex(n))
                counts[object->GetID()] = 0;
        }
        for (quint32 n = 0; n < ids.Size(); ++n) {
            const quint32 id = ids[n].GetValue();
            // A negative count marks an ID without an object, so its further listings must count
            // down too, though the ID is in the map by then.
            auto it = counts.find(id);
            if (it != counts.end() && it->second >= 0)
                ++it->second;
            else
                --counts[id];
        }
        const auto removeFirst = [&ids](quint32 id, qint32 times) {
            // After a deletion the next ID moves to position n, so n advances just when nothing
            // was deleted.
            for (quint32 n = 0; n < ids.Size() && times > 0;) {
                if (ids[n].GetValue() == id) {
                    ids.Delete(n);
                    --times;
                } else {
                    ++n;
                }
            }
        };
        // IDs that stay keep their order, and of duplicates the last one survives. The map runs by
        // rising ID, so missing objects are appended in that order.
        for (const auto& [id, count] : counts) {
            if (count == 0)
                ids.Insert(BO_END_POS, THexNum<unsigned int>(id));
            else if (count < 0)
                removeFirst(id, -count);
            else if (count >= 2)
                removeFirst(id, count - 1);
        }
    }
}

} // namespace Krd_ns
