/*
 * Keeps a square table with one byte per pair of talkback members: the row is the source, the
 * column the destination, and the byte holds a connection state plus a list and a priority bit. A
 * member's position in m_members is also its row and column, so adding or deleting a member has to
 * change the table in step. Keys and mixers refer to members by ID instead, and are found by
 * walking the whole project. RefreshKeyConnections merges the connections made by keys into the
 * states, while the toggles change single entries after saving an undo step.
 */
#include "TalkbackMatrix.h"

#include "IAudioIDProvider.h"
#include "IKRProject.h"
#include "IKey.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"

#include "BlockFilter.h"
#include "BlockObjectSet.h"
#include "IUndoManager.h"
#include "QuorDataTrace.h"
#include "WideFormat.h"

#include <functional>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Both properties of a key hold member IDs, not table indexes; 0 stands for no member.
const QString TBSrc = QStringLiteral("TBSrc");
const QString TBDest = QStringLiteral("TBDest");
const QString MemberOfMixer = QStringLiteral("TalkbackMemberID");

// Visits the object before its children, depth first; a null object ends the branch.
void Walk(IBlockObject* object, const std::function<void(IBlockObject*)>& visit)
{
    if (!object)
        return;
    visit(object);
    const TBlockObjectSet* children = object->GetChildren();
    if (!children)
        return;
    // The hooks of what is visited change nothing here, but a copy keeps the walk independent.
    const std::vector<IBlockObject*> copy(children->begin(), children->end());
    for (IBlockObject* child : copy)
        Walk(child, visit);
}

quint32 Property(IKey* key, const QString& name)
{
    return key->AsKRO()->AsPropertyManager()->GetPropUInt32(name);
}

void ClearProperty(IKey* key, const QString& name)
{
    key->AsKRO()->AsPropertyManager()->SetPropUInt32(name, 0);
}

// Strips the list and priority bits, so that an entry can be compared with the state constants
// whatever flags it carries.
quint8 State(quint8 entry)
{
    return entry & ITalkbackMatrix::StateMask;
}

} // namespace

TTalkbackMatrix::TTalkbackMatrix(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"TB_MATRIX");
    m_members = std::make_unique<TKRObjectVec>(&TTalkbackMember::ClassID, AsBO(), MembersID, u"Member", 0);
    m_entries = std::make_unique<TEntries>(AsBO(), EntriesID, u"Row", 0);
}

// Both lists are released in the body, where the object is still a complete TTalkbackMatrix.
// reset() empties the pointer before it deletes the list, so a member that calls back meanwhile
// gets a count of 0 from GetMemberCount and null from FindMember.
TTalkbackMatrix::~TTalkbackMatrix()
{
    // The members ask the matrix for the system while they go.
    m_members.reset();
    m_entries.reset();
}

qint16 TTalkbackMatrix::DoIOObject(TBlockFilter* filter)
{
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* members = m_members.get();
        filter->DoIONamedBO(u"&Members", members, MembersID);
        IBlockObject* entries = m_entries.get();
        filter->DoIONamedBO(u"&Entries", entries, EntriesID);
    }
    // The fix can't run here, as it goes through the loaded members and their providers; it is
    // queued on the project with this matrix as its argument. Without a project nothing is queued.
    if (filter->GetMode() == bfmRead && filter->IsFileVersionBelow(ProviderFixVersion))
        if (IKRProject* project = GetProject())
            project->AddAfterLoadProcOnce(ProviderFixOrder, {&TTalkbackMatrix::FixProvidersAfterLoad, this});
    return filter->GetIOState();
}

// Gives the ID 1 to a member's provider that still has ID 0, but only where it is the member's
// sole provider, so the new ID can't collide with a second one. The history message counts the
// members looked at as well as those changed: four members with one such provider give 4 objects,
// 1 fixed.
void TTalkbackMatrix::FixProvidersAfterLoad(void* object)
{
    // The void pointer must have been made from a TTalkbackMatrix pointer, as DoIOObject does; one
    // made from a base class pointer could have another address.
    auto* matrix = static_cast<TTalkbackMatrix*>(object);
    const quint32 count = matrix->GetMemberCount();
    int fixed = 0;
    for (quint32 i = 0; i < count; ++i) {
        TTalkbackMember* member = matrix->GetMember(i);
        if (!member || member->GetProviderCount() != 1)
            continue;
        IAudioIDProvider* provider = member->GetProvider(0);
        if (provider && provider->AsBO()->GetID() == 0) {
            provider->AsBO()->SetID(1, sidQuiet);
            ++fixed;
        }
    }
    IKRProject* project = matrix->GetProject();
    if (count > 0 && project)
        project->AddHistoryMessage(
            platform::WideFormat::sprintf(u"Applied fix for #3257 (%d objects, %d fixed)", int(count), fixed), true);
}

// ---- members ------------------------------------------------------------------------------------

quint32 TTalkbackMatrix::GetMemberCount() const
{
    return m_members ? m_members->Size() : 0;
}

TTalkbackMember* TTalkbackMatrix::GetMember(quint32 index) const
{
    return index < GetMemberCount() ? dynamic_cast<TTalkbackMember*>(m_members->GetByIndex(index)) : nullptr;
}

// ID 0 is refused before the lookup, so a key whose source or destination is unset resolves to no
// member.
TTalkbackMember* TTalkbackMatrix::FindMember(quint32 id) const
{
    return id != 0 && m_members ? dynamic_cast<TTalkbackMember*>(m_members->GetByID(id)) : nullptr;
}

// The result serves directly as a row or column number of the table; -1 means the ID is 0 or
// unknown.
qint32 TTalkbackMatrix::IndexOfMember(quint32 id) const
{
    TTalkbackMember* member = FindMember(id);
    return member ? m_members->GetIndexOf(member->AsBO()) : -1;
}

// The ID is set before the member enters the list, and InitNew runs once it is in there. Inserting
// at the end matches OnMemberAdded, which also appends its row and column at the end.
TTalkbackMember* TTalkbackMatrix::AddMember(quint32 id)
{
    auto* member = dynamic_cast<TTalkbackMember*>(m_members->NewElement());
    if (!member)
        return nullptr;
    member->SetID(id, sidQuiet);
    m_members->InsertElem(BO_END_POS, member, false);
    member->InitNew();
    return member;
}

TTalkbackSystem* TTalkbackMatrix::GetSystem() const
{
    return dynamic_cast<TTalkbackSystem*>(GetParent());
}

// The member must already be in m_members, because the count taken here decides how many rows are
// needed. When a third member joins a 2x2 table, both rows grow to three entries and a new row of
// three zeros follows.
void TTalkbackMatrix::OnMemberAdded(TTalkbackMember*)
{
    const quint32 count = GetMemberCount();
    for (quint32 i = 0; i < m_entries->Size(); ++i)
        if (TRow* row = (*m_entries)[i])
            row->Insert(BO_END_POS, 0);
    // The table stays square even when it had fewer rows than members.
    while (m_entries->Size() < count) {
        auto* row = dynamic_cast<TRow*>(m_entries->InsertNew(BO_END_POS));
        if (!row)
            return;
        row->Resize(count, 0);
    }
}

// Needs the member still in m_members, since its index selects the row and column to drop. With
// three members and index 1, row 1 goes first, then entry 1 of the two rows left, which leaves a
// 2x2 table. Mixers and keys that name the member's ID are set back to 0, so no reference to it
// stays behind.
void TTalkbackMatrix::OnMemberDeleting(TTalkbackMember* member)
{
    const quint32 id = member->GetID();
    for (IVirtualMixer* mixer : CollectMixers()) {
        TQuorPropertyManager* properties = mixer->AsKRO()->AsPropertyManager();
        if (properties->GetPropUInt32(MemberOfMixer) == id)
            properties->SetPropUInt32(MemberOfMixer, 0);
    }
    const qint32 index = m_members->GetIndexOf(member->AsBO());
    if (index >= 0) {
        if (quint32(index) < m_entries->Size())
            m_entries->Delete(quint32(index));
        for (quint32 i = 0; i < m_entries->Size(); ++i)
            if (TRow* row = (*m_entries)[i]; row && quint32(index) < row->Size())
                row->Delete(quint32(index));
    }
    for (IKey* key : CollectTalkbackKeys()) {
        if (Property(key, TBSrc) == id)
            ClearProperty(key, TBSrc);
        if (Property(key, TBDest) == id)
            ClearProperty(key, TBDest);
    }
}

// Each call walks the whole project, so callers fetch the list once per operation. The pointers
// are not owned and hold only as long as the keys exist; without a project the list is empty.
std::vector<IKey*> TTalkbackMatrix::CollectTalkbackKeys() const
{
    std::vector<IKey*> keys;
    IKRProject* project = GetProject();
    if (!project)
        return keys;
    Walk(project->AsKRO()->AsBO(), [&keys](IBlockObject* object) {
        if (auto* key = dynamic_cast<IKey*>(object); key && key->IsFunction(QStringLiteral("TB")))
            keys.push_back(key);
    });
    return keys;
}

std::vector<IVirtualMixer*> TTalkbackMatrix::CollectMixers() const
{
    std::vector<IVirtualMixer*> mixers;
    IKRProject* project = GetProject();
    if (!project)
        return mixers;
    Walk(project->AsKRO()->AsBO(), [&mixers](IBlockObject* object) {
        if (auto* mixer = dynamic_cast<IVirtualMixer*>(object))
            mixers.push_back(mixer);
    });
    return mixers;
}

// ---- entries ------------------------------------------------------------------------------------

TTalkbackMatrix::TRow* TTalkbackMatrix::Row(quint32 row) const
{
    return (*m_entries)[row];
}

// The pointer leads into the row's own storage, so it must not be kept across an insert, delete or
// resize of that row. Null means there is no such row or column, and callers have to check for it.
quint8* TTalkbackMatrix::Entry(quint32 row, quint32 column) const
{
    TRow* bytes = Row(row);
    if (!bytes)
        return nullptr;
    if (column >= bytes->Size()) {
        // The row's own line; the row would otherwise answer its first entry.
        internal::Trace(0x2001, QStringLiteral("Index out of range while accessing %1 (Class: %2)")
                                    .arg(bytes->GetUniqueNamePath(), bytes->GetClassName()));
        return nullptr;
    }
    return &(*bytes)[column];
}

quint8 TTalkbackMatrix::GetEntry(quint32 row, quint32 column)
{
    const quint8* entry = Entry(row, column);
    return entry ? *entry : 0;
}

// Has to be called before the change, so that the saved object still holds the old entry. Without
// an undo manager the change goes ahead unsaved.
void TTalkbackMatrix::SaveUndo(const QString& caption, const QString& item)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(AsBO(), caption, item, QString());
}

// An empty entry becomes a matrix connection, and any connected one becomes empty. The whole byte
// is assigned, so the list and priority bits go too. A state outside the four known ones is left
// alone and saves no undo step.
void TTalkbackMatrix::ToggleConnection(quint32 row, quint32 column)
{
    quint8* entry = Entry(row, column);
    if (!entry)
        return;
    const QString item = QStringLiteral("Talkback Connection");
    switch (State(*entry)) {
    case StateNone:
        SaveUndo(QStringLiteral("Make"), item);
        *entry = StateMatrix;
        return;
    case StateMatrix:
        SaveUndo(QStringLiteral("Remove"), item);
        *entry = StateNone;
        return;
    case StateMatrixAndKey:
    case StateKeyOnly: {
        SaveUndo(QStringLiteral("Remove"), item);
        *entry = StateNone;
        TTalkbackMember* source = GetMember(row);
        TTalkbackMember* destination = GetMember(column);
        if (!source || !destination)
            return;
        // The keys of this pair must lose their source and destination as well, or the next
        // RefreshKeyConnections would find them and bring the connection back. A key that shares
        // only one of the two members keeps both values.
        for (IKey* key : CollectTalkbackKeys()) {
            if (Property(key, TBSrc) == source->GetID() && Property(key, TBDest) == destination->GetID()) {
                ClearProperty(key, TBSrc);
                ClearProperty(key, TBDest);
            }
        }
        return;
    }
    default:
        return;
    }
}

void TTalkbackMatrix::ToggleBit(quint32 row, quint32 column, quint8 bit, const QString& set, const QString& unset,
                                const QString& item)
{
    quint8* entry = Entry(row, column);
    if (!entry)
        return;
    // The caption depends on the bit before the flip: a set bit is about to be cleared, so it
    // takes the unset text.
    SaveUndo((*entry & bit) ? unset : set, item);
    *entry ^= bit;
}

void TTalkbackMatrix::TogglePriority(quint32 row, quint32 column)
{
    ToggleBit(row, column, PriorityBit, QStringLiteral("Set"), QStringLiteral("Unset"),
              QStringLiteral("Talkback Connection Priority"));
}

void TTalkbackMatrix::ToggleListEntry(quint32 row, quint32 column)
{
    ToggleBit(row, column, ListBit, QStringLiteral("Add"), QStringLiteral("Remove"),
              QStringLiteral("Talkback List entry"));
}

// Entries without a connection keep their list bit; SetListRow, by contrast, sets it on every
// entry of the row.
void TTalkbackMatrix::ClearListRow(quint32 row)
{
    if (TRow* bytes = Row(row))
        for (quint32 i = 0; i < bytes->Size(); ++i)
            if (State((*bytes)[i]) != StateNone)
                (*bytes)[i] &= quint8(~ListBit);
}

void TTalkbackMatrix::SetListRow(quint32 row)
{
    if (TRow* bytes = Row(row))
        for (quint32 i = 0; i < bytes->Size(); ++i)
            (*bytes)[i] |= ListBit;
}

// Makes the list bit follow the keys: on where a key makes the connection, off where only the
// matrix does. Unconnected entries stay as they are. It relies on the stored states, so
// RefreshKeyConnections should have run after the last change to a key.
void TTalkbackMatrix::SyncListRowWithKeys(quint32 row)
{
    TRow* bytes = Row(row);
    if (!bytes)
        return;
    for (quint32 i = 0; i < bytes->Size(); ++i) {
        quint8& entry = (*bytes)[i];
        if (State(entry) == StateMatrixAndKey || State(entry) == StateKeyOnly)
            entry |= ListBit;
        else if (State(entry) == StateMatrix)
            entry &= quint8(~ListBit);
    }
}

// Works in two passes. The first takes the key share out of every state, so connections of deleted
// or changed keys disappear: matrix-and-key falls back to matrix, key-only to none. The second
// adds the share of the keys that exist now. The list and priority bits survive both passes.
void TTalkbackMatrix::RefreshKeyConnections()
{
    const quint8 flags = ListBit | PriorityBit;
    for (quint32 r = 0; r < m_entries->Size(); ++r) {
        TRow* bytes = (*m_entries)[r];
        for (quint32 c = 0; bytes && c < bytes->Size(); ++c) {
            quint8& entry = (*bytes)[c];
            if (State(entry) == StateMatrixAndKey)
                entry = quint8((entry & flags) | StateMatrix);
            else if (State(entry) == StateKeyOnly)
                entry = quint8(entry & flags);
        }
    }
    for (IKey* key : CollectTalkbackKeys()) {
        const qint32 row = IndexOfMember(Property(key, TBSrc));
        const qint32 column = IndexOfMember(Property(key, TBDest));
        // Skips keys with an unset source or destination, or with the ID of a member that is not
        // in this matrix.
        if (row < 0 || column < 0)
            continue;
        quint8* entry = Entry(quint32(row), quint32(column));
        if (!entry)
            continue;
        // A second key for the same pair finds the state already raised by the first and matches
        // neither branch, so duplicates change nothing.
        if (State(*entry) == StateMatrix)
            *entry = quint8((*entry & flags) | StateMatrixAndKey);
        else if (State(*entry) == StateNone)
            *entry = quint8((*entry & flags) | StateKeyOnly);
    }
}

// Merges members by ID. An own member with the same ID is never overwritten; a different label or
// source only adds a line to the report, which keeps its earlier text. Unknown IDs become new
// members with the imported source and label. The connections of the other table are not copied.
void TTalkbackMatrix::ImportFrom(ITalkbackMatrix* other, QString& report)
{
    auto* theirs = other ? dynamic_cast<TTalkbackMatrix*>(other) : nullptr;
    if (!theirs || theirs == this)
        return;
    for (quint32 i = 0; i < theirs->GetMemberCount(); ++i) {
        TTalkbackMember* imported = theirs->GetMember(i);
        if (!imported)
            continue;
        const QString label = imported->GetLabelValue()->GetText();
        if (TTalkbackMember* own = FindMember(imported->GetID())) {
            if (own->GetLabelValue()->GetText() != label ||
                own->GetSource().GetValue() != imported->GetSource().GetValue())
                report += platform::WideFormat::sprintf(
                    u"Talkback Member \"%s\": Existent and imported data don't match.\n",
                    own->GetLabelValue()->GetText());
            continue;
        }
        TTalkbackMember* added = AddMember(imported->GetID());
        if (!added)
            continue;
        added->GetSource().SetValue(imported->GetSource().GetValue());
        added->GetLabelValue()->SetText(label);
    }
}

} // namespace Krd_ns
