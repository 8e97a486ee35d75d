#include "WizardData.h"

namespace Krd_ns {

void TWizardData::DefineProperties() {}

void TWizardData::AddDeviceWizType() {}

} // namespace Krd_ns
