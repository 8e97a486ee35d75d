#pragma once
// The background run that works out, per console group, the frame types the edited console can
// change to. It copies what it needs from its owner when it starts, filters on the executor's
// worker thread and hands the groups back on the main thread; a cancelled run hands back nothing.
#include "TConsoleCriterion.h"
#include "TConsoleGroup.h"

#include "TQuorAsyncTaskBase.h"

#include "ListObject.h"

#include <QString>

class IConsoleFilterOwner;
namespace Krd_ns {
class IIOUnit;
}

class TCECFilterIntchgCons : public TQuorAsyncTaskBase
{
public:
    TCECFilterIntchgCons(IConsoleFilterOwner* owner, const QByteArray& name);
    ~TCECFilterIntchgCons() override;

    // The result of the last run that was not cancelled.
    const TConsoleGroups& GetGroups() const { return m_groups; }
    const QString& GetCurrentGroupName() const { return m_currentName; }

    void Prepare() override;
    void Execute() override;
    bool ProcessResult() override;
    void OnCancel() override;

private:
    IConsoleFilterOwner* m_owner;
    Bo_ns::TObjectsList m_mountIFs{nullptr, QStringLiteral("CECFLTRIC_MNTIFS")};
    // What the mounted modules ask of a frame, read on the main thread when the run starts.
    TConsoleCriterionList m_criteria;
    Krd_ns::IIOUnit* m_console = nullptr;
    TConsoleGroups m_groups;
    QString m_currentName;
    quint32 m_itemStatusMask = 0;
};
