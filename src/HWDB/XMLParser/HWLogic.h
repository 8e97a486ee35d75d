#pragma once
// One logic input or output of a part (a GPIO, for example): its label, and
// in one logic word its association, fixed-label and direction bits and its
// type. Writing the type sets the direction and the fixed-label bit.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWLogic.h"

namespace Hwinfo_ns {

class THWLogic : public THWValuesEntry, public IHWLogic
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWLogic;
    // The one type that is an input, and the one with a fixed label.
    static constexpr quint32 InputType = 0;
    static constexpr quint32 FixedLabelType = 29;

    explicit THWLogic(Bo_ns::IBlockObject* parent);
    ~THWLogic() override;

    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }

    // Assoc in bits 0-15, FixedLabel in 22, Direction in 23, Type in 24-31.
    quint32 GetLogicWord() const { return m_logic; }

private:
    void OnTypeWritten(quint32 type);

    quint32 m_logic = 0;
};

} // namespace Hwinfo_ns
