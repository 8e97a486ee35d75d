#pragma once
// Both programs compile the wire library; the configuration program's form
// differs in three log and format details (the handle on every block's log
// text, no names for device types 20 and 21, the element name of a device
// record's module vector). The program chooses its form once at start.

namespace Kestralib_ns {

enum class TKestraLibForm { Server, ConfigurationProgram };

TKestraLibForm KestraLibForm();
void SetKestraLibForm(TKestraLibForm form);

} // namespace Kestralib_ns
