/*
 * Keeps the diary's entries as a vector, while the note for the next entry lives in the project's
 * "UserNote" property. Without a project the note reads as empty and cannot be set.
 */
#include "KRHistory.h"

#include "IKRProject.h"

#include "QuorPropertyManager.h"

namespace Krd_ns {

using namespace Bo_ns;

TKRHistory::TKRHistory(IBlockObject* parent) : TKRObjectVec(THistoryItem::ClassID(), parent, 11, u"History", 0)
{
}

QString TKRHistory::GetUserNote()
{
    IKRProject* project = GetProject();
    return project ? project->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("UserNote"), nullptr, QString())
                   : QString();
}

bool TKRHistory::SetUserNote(const QString& text)
{
    IKRProject* project = GetProject();
    return project && project->AsKRO()->AsPropertyManager()->SetPropText(QStringLiteral("UserNote"), text);
}

bool TKRHistory::CommitUserNote()
{
    const QString note = GetUserNote();
    if (note.isEmpty())
        return false;
    // The project needs no check here, since a non-empty note can only have come from one. The
    // note is cleared after the entry has been added.
    GetProject()->AddHistoryMessage(note, false);
    SetUserNote(QString());
    return true;
}

THistoryItem* TKRHistory::GetItem(quint32 index)
{
    // An index past the end gives null, and so does a -1 converted to unsigned.
    return index < Size() ? dynamic_cast<THistoryItem*>(GetByIndex(index)) : nullptr;
}

THistoryItem* TKRHistory::AppendItem()
{
    return dynamic_cast<THistoryItem*>(InsertNew(BO_END_POS));
}

} // namespace Krd_ns
