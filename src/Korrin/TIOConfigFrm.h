#pragma once
// The editor frame of one device's audio and logic IO configuration: the unit tree, the signals of
// the selected unit and the option frame that fits the selected entry. It holds no project data;
// its controllers and option frames do all reading and editing. Main thread only.
#include "TBaseFrame.h"

#include <QString>

namespace Krd_ns {
class IBaseDevice;
class TBUnitItemIdent;
} // namespace Krd_ns

class TIOConfigFrm : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TIOConfigFrm(QWidget* owner = nullptr);
    // The layout name keeps the column widths and splitters of every use apart.
    TIOConfigFrm(QWidget* owner, const QString& layoutName);
    ~TIOConfigFrm() override;

    // Shows one unit, or one interface of it when the identifier has an interface number.
    void ShowUnit(Krd_ns::IBaseDevice* device, const Krd_ns::TBUnitItemIdent& ident);
    void EnterWizardMode();
    virtual void ShowAllSignals();

    QString GetLayoutName() override { return m_layoutName; }
    void AddFrameFlags(std::set<int>& flags) override;

private:
    QString m_layoutName;
};
