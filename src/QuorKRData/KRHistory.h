#pragma once
// A project's diary: its entries in the order they were made, and the note
// the user types for the next entry (kept in the project until committed).
// Main thread only.
#include "HistoryItem.h"
#include "KRObjectVec.h"

namespace Krd_ns {

class IKRHistory
{
public:
    virtual QString GetUserNote() = 0;
    // True when the text was set.
    virtual bool SetUserNote(const QString& text) = 0;
    // Turns a non-empty note into a visible entry and clears it.
    virtual bool CommitUserNote() = 0;
    virtual Bo_ns::IBOBaseVector* AsVector() = 0;
    virtual TKRObjectVec* AsObjectVec() = 0;

protected:
    ~IKRHistory() = default;
};

class TKRHistory : public TKRObjectVec, public IKRHistory
{
public:
    explicit TKRHistory(Bo_ns::IBlockObject* parent);

    QString GetUserNote() override;
    bool SetUserNote(const QString& text) override;
    bool CommitUserNote() override;
    Bo_ns::IBOBaseVector* AsVector() override { return this; }
    TKRObjectVec* AsObjectVec() override { return this; }

    quint32 GetCount() { return Size(); }
    THistoryItem* GetItem(quint32 index);
    THistoryItem* AppendItem();
};

} // namespace Krd_ns
