#pragma once
// The talkback matrix: the members ("&Members") and the connection table
// ("&Entries"), a row of entry bytes per member. The table grows with each new
// member and loses a member's row and column when the member goes. Main thread
// only.
#include "ITalkbackMatrix.h"
#include "KRObject.h"

#include "BOVector.h"
#include "BVVector.h"

#include <memory>
#include <vector>

namespace Krd_ns {

class IKey;
class IVirtualMixer;
class TKRObjectVec;
class TTalkbackMember;
class TTalkbackSystem;

class TTalkbackMatrix : public TKRObject, public ITalkbackMatrix
{
public:
    // {8E62B967-D0E0-4751-AF8A-B36D35122238}
    static constexpr Bo_ns::TQuorClassID ClassID{0x8E62B967, 0xD0E0, 0x4751, 0xAF, 0x8A,
                                                 0xB3, 0x6D, 0x35, 0x12, 0x22, 0x38};
    static constexpr quint32 MembersID = 2;
    static constexpr quint32 EntriesID = 3;
    // Data before this version may number a member's only audio provider 0.
    static constexpr quint32 ProviderFixVersion = 0x08000800;
    static constexpr quint32 ProviderFixOrder = 0x08000800;
    using TRow = Bo_ns::TBVVector<quint8>;
    static constexpr quint32 RowID = 2;
    // The rows of the table: each new row is a byte vector with sibling ID 2.
    class TEntries : public Bo_ns::TBOVector<TRow, 0, 0>
    {
    public:
        using Bo_ns::TBOVector<TRow, 0, 0>::TBOVector;
        Bo_ns::IBlockObject* NewElement() override
        {
            return new TRow(static_cast<Bo_ns::IBlockObject*>(this), RowID, u"BVVector", 0);
        }
    };

    explicit TTalkbackMatrix(Bo_ns::IBlockObject* parent);
    ~TTalkbackMatrix() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Talkback"); }
    QString GetDisplayName() override { return QStringLiteral("Talkback"); }
    using TKRObject::GetDisplayName;

    TKRObjectVec* GetMembers() const { return m_members.get(); }
    TEntries* GetEntries() const { return m_entries.get(); }
    quint32 GetMemberCount() const;
    TTalkbackMember* GetMember(quint32 index) const;
    TTalkbackMember* FindMember(quint32 id) const;
    // The member's place in the table; -1 when it is none of this matrix's.
    qint32 IndexOfMember(quint32 id) const;
    // A new member at the end; with an ID, under that ID. Null when none could be made.
    TTalkbackMember* AddMember(quint32 id = 0);
    TTalkbackSystem* GetSystem() const;

    // A new member's row and column, all 0.
    void OnMemberAdded(TTalkbackMember* member);
    // What refers to a member that goes: mixers and keys that name it name no member; its row
    // and column leave the table. Higher member IDs stay as they are.
    void OnMemberDeleting(TTalkbackMember* member);

    // Every talkback key ("TB") and every virtual mixer of the project.
    std::vector<IKey*> CollectTalkbackKeys() const;
    std::vector<IVirtualMixer*> CollectMixers() const;

    // ITalkbackMatrix
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IBlockObject* AsBO() override { return this; }
    using TKRObject::AsBO;
    void RefreshKeyConnections() override;
    quint8 GetEntry(quint32 row, quint32 column) override;
    void ToggleConnection(quint32 row, quint32 column) override;
    void TogglePriority(quint32 row, quint32 column) override;
    void ToggleListEntry(quint32 row, quint32 column) override;
    void ClearListRow(quint32 row) override;
    void SetListRow(quint32 row) override;
    void SyncListRowWithKeys(quint32 row) override;
    void ImportFrom(ITalkbackMatrix* other, QString& report) override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTalkbackMatrix"); }

private:
    // The row, or null (logged by the table) outside it.
    TRow* Row(quint32 row) const;
    // The entry byte, or null (logged by the row) outside the table.
    quint8* Entry(quint32 row, quint32 column) const;
    void SaveUndo(const QString& caption, const QString& item);
    // Records the step (set or unset, as the bit is) and flips the bit of the entry.
    void ToggleBit(quint32 row, quint32 column, quint8 bit, const QString& set, const QString& unset,
                   const QString& item);
    static void FixProvidersAfterLoad(void* matrix);

    std::unique_ptr<TKRObjectVec> m_members;
    std::unique_ptr<TEntries> m_entries;
};

} // namespace Krd_ns
