#pragma once
// Stand-in for the parts of the object-editor framework (subsystem 18) not
// built yet: the editor kinds' registration. Main thread only.
#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditCtrlDragObject.h"

#include "UID.h"

#include <QMap>
#include <QString>

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>


// Registers the generic property-editor kinds with the editor factory; the stand-in has no
// property editors, so there is nothing to register yet.
void RegisterEditorTypes();
