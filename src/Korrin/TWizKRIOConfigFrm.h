#pragma once
// The wizard's "I/O Settings" page: the device's IO configuration frame, in its wizard mode each
// time the page is shown. The page takes no wizard controller; the embedded frame edits through
// its own controllers. Main thread only.
#include "TBaseFrame.h"

class TIOConfigFrm;

class TWizKRIOConfigFrm : public TBaseFrame
{
    Q_OBJECT
public:
    // The layout name of the embedded frame.
    static constexpr const char* kIOConfigLayout = "TWizKRIOIOCfg";

    explicit TWizKRIOConfigFrm(QWidget* owner = nullptr);
    ~TWizKRIOConfigFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;

    TIOConfigFrm* IOConfig;
};
