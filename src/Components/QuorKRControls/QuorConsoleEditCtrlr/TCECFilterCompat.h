#pragma once
// The console editor's compatible-parts run: which parts of the parts browser can still be
// mounted into the console. It copies the console, its mount interfaces and the allowed item
// statuses when it starts, filters on the executor's worker thread and hands the result to the
// browser on the main thread. While the console types are being filtered it lists nothing.
#include "TUECFilterCompat.h"

#include "ListObject.h"

namespace Krd_ns {

class TQuorConsoleEditCtrlr;

class TCECFilterCompat : public TUECFilterCompat
{
public:
    TCECFilterCompat(TQuorConsoleEditCtrlr* owner, const QByteArray& name);
    ~TCECFilterCompat() override;

    void DoBeginTask() override;
    void TaskRunLoop() override;

    // What the run works on; the console editor's synchronous listing sets them beforehand.
    bool FAutoSwitch = false;
    Bo_ns::TObjectsList FMountIFs{nullptr, QStringLiteral("CECFLTRCMP_MNTIFS")};
    quint32 FItemStatusMask = 0;

private:
    TQuorConsoleEditCtrlr* FConsoleOwner;
};

} // namespace Krd_ns
