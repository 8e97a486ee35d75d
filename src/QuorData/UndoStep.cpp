/*
 * Stores the saved objects of one undo step in the order they were saved. Records are added and
 * removed at the newest end, so a rollback meets them in reverse order. Lookups compare UID paths,
 * not object pointers.
 */
#include "UndoStep.h"

#include "BlockObject.h"
#include "UID.h"

namespace Bo_ns {

TUndoStep::TUndoStep(time_t created) : m_created(created) {}

TUndoStep::~TUndoStep()
{
    // Oldest first, as the history frees them.
    while (!m_records.empty())
        m_records.pop_front();
}

namespace {

// The records whose path matches the object's identity.
template <class Records, class Match>
int CountMatching(const Records& records, IBlockObject* object, Match match)
{
    if (!object)
        return 0;
    TUID uid(nullptr, 0);
    object->GetUID(uid);
    int count = 0;
    for (const auto& record : records)
        if (match(uid, record->GetPath()))
            ++count;
    return count;
}

} // namespace

int TUndoStep::CountSaved(IBlockObject* object)
{
    return CountMatching(m_records, object, [](const TUID& uid, const TUID& path) { return path == uid; });
}

// The object's path must be a prefix of the record's path, not the reverse.
int TUndoStep::CountSavedBelow(IBlockObject* object)
{
    return CountMatching(m_records, object,
                         [](const TUID& uid, const TUID& path) { return uid.IsPrefixOf(&path); });
}

void TUndoStep::AddRecord(std::unique_ptr<TUndoObject> record)
{
    m_bytes += record->GetByteCount();
    m_records.push_back(std::move(record));
}

// Gives the bytes back as well, unlike TakeNewest: two records of 100 and 40 bytes leave 100 here,
// but still 140 after TakeNewest.
std::unique_ptr<TUndoObject> TUndoStep::DiscardNewest()
{
    auto record = TakeNewest();
    if (record)
        m_bytes -= record->GetByteCount();
    return record;
}

std::unique_ptr<TUndoObject> TUndoStep::TakeNewest()
{
    if (m_records.empty())
        return nullptr;
    auto record = std::move(m_records.back());
    m_records.pop_back();
    return record;
}

TUndoObject* TUndoStep::Newest() const
{
    return m_records.empty() ? nullptr : m_records.back().get();
}

bool TUndoStep::IsNewestCoveredByOlder() const
{
    if (m_records.size() < 2)
        return false;
    const TUID& newest = m_records.back()->GetPath();
    // Stops before the last record, which would otherwise cover itself. Older records without a
    // captured state are passed over, as they could restore nothing.
    for (auto it = m_records.begin(); it + 1 != m_records.end(); ++it)
        if ((*it)->HasState() && (*it)->GetPath().IsPrefixOf(&newest))
            return true;
    return false;
}

} // namespace Bo_ns
