#pragma once
// The guided set-up's base configuration the program carries: a project file
// of kind "DVB" whose network device 64 is the prepared device that a new
// guided set-up device is made from. Read only.
#include <QtGlobal>

namespace Krd_ns {

extern const unsigned char WizardBaseConfig[];
extern const quint32 WizardBaseConfigSize;

} // namespace Krd_ns
