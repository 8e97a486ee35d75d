#pragma once
// Who may talk to whom: one row and one column per talkback member, in member
// order; the entry of row r and column c is the connection from member r (the
// talking source) to member c (the listening destination). Entry byte: bits
// 0-5 the state (0 none, 1 set in the matrix, 2 set in the matrix and made by
// a talkback key, 3 made by a key only; other states are left alone), bit 6
// the pair is in the talkback list, bit 7 the connection has priority. Rows
// and columns outside the table change nothing.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class IKRObject;

class ITalkbackMatrix
{
public:
    static constexpr quint8 StateMask = 0x3F;
    static constexpr quint8 ListBit = 0x40;
    static constexpr quint8 PriorityBit = 0x80;
    enum : quint8 { StateNone = 0, StateMatrix = 1, StateMatrixAndKey = 2, StateKeyOnly = 3 };

    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IBlockObject* AsBO() = 0;
    // Marks the connections the talkback keys make.
    virtual void RefreshKeyConnections() = 0;
    // 0 outside the table.
    virtual quint8 GetEntry(quint32 row, quint32 column) = 0;
    virtual void ToggleConnection(quint32 row, quint32 column) = 0;
    virtual void TogglePriority(quint32 row, quint32 column) = 0;
    virtual void ToggleListEntry(quint32 row, quint32 column) = 0;
    virtual void ClearListRow(quint32 row) = 0;
    virtual void SetListRow(quint32 row) = 0;
    virtual void SyncListRowWithKeys(quint32 row) = 0;
    virtual void ImportFrom(ITalkbackMatrix* other, QString& report) = 0;

protected:
    ~ITalkbackMatrix() = default;
};

} // namespace Krd_ns
