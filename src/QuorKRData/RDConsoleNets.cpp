/*
 * Hands the console list to the redirector base, then sets its own class ID with an empty
 * parameter.
 */
#include "RDConsoleNets.h"

namespace Krd_ns {

TRDConsoleNets::TRDConsoleNets(Bo_ns::IBlockObject* parent, quint32 id, Bo_ns::IBOBaseVector* consoles)
    : TKRRedirector(parent, id, consoles)
{
    SetClassInfo(&ClassID, Bo_ns::TQuorVarParam());
}

} // namespace Krd_ns
