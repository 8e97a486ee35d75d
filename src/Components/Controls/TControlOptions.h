#pragma once
// The option object of a property editor: a property manager that the expression parser can
// assign to (an IQuorClass with the null class identifier). Editors declare their options in the
// group "CTRL_OPTIONS". Main thread only.
#include "QuorClass.h"
#include "QuorPropertyManager.h"

namespace Quor_ctrls {

class TControlOptions : public Bo_ns::TQuorPropertyManager, public Bo_ns::IQuorClass
{
public:
    TControlOptions();
    ~TControlOptions() override;
};

} // namespace Quor_ctrls
