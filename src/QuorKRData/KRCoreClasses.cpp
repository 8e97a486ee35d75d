/*
 * Walks one fixed table of classes to enter them in the class broker or to take them out again.
 * Both directions share the table and a single flag, so repeating a call in the same direction
 * returns at once. Registration brings in the ID schemes first, then adds the classes the broker
 * does not hold yet.
 */
#include "KRCoreClasses.h"

#include "ConsoleStandin.h"
#include "DevicesStandin.h"
#include "GlobalDataStandin.h"
#include "IDSchemes.h"
#include "KRDataHWInfo.h"
#include "KRObjectVec.h"
#include "KRProject.h"
#include "LocationName.h"

#include "QuorClassBroker.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

struct TCoreClass
{
    // A function, because some classes offer ClassID as a static function and others as a static
    // object; the wrappers below give the second kind the same form.
    const TQuorClassID* (*ID)();
    TQuorCreateFunc Create;
    const char* Name;
};

const TQuorClassID* ProjectID() { return &TKRProject::ClassID; }
const TQuorClassID* VectorID() { return &TKRObjectVec::ClassID; }
const TQuorClassID* LocationID() { return &TLocationName::ClassID; }
const TQuorClassID* HWInfoID() { return &TKRDataHWInfo::ClassID; }

const TCoreClass Classes[] = {
    {ProjectID, &TKRProject::Create, "Krd_ns::TKRProject"},
    {VectorID, &TKRObjectVec::Create, "Krd_ns::TKRObjectVec"},
    {LocationID, &TLocationName::Create, "Krd_ns::TLocationName"},
    {HWInfoID, &TKRDataHWInfo::Create, "Krd_ns::TKRDataHWInfo"},
    {&THistoryItem::ClassID, &THistoryItem::Create, "Krd_ns::THistoryItem"},
    {&TBaseDevice::ClassID, &TBaseDevice::Create, "Krd_ns::TBaseDevice"},
    {&TNetDevice::ClassID, &TNetDevice::Create, "Krd_ns::TNetDevice"},
    {&TUnsupportedDevice::ClassID, &TUnsupportedDevice::Create, "Krd_ns::TUnsupportedDevice"},
    {&TCloneDevice::ClassID, &TCloneDevice::Create, "Krd_ns::TCloneDevice"},
    {&TThirdPartyDevice::ClassID, &TThirdPartyDevice::Create, "Krd_ns::TThirdPartyDevice"},
};

bool& Registered()
{
    static bool registered = false;
    return registered;
}

} // namespace

void RegisterKRCoreClasses()
{
    if (Registered())
        return;
    TQuorClassBroker* broker = GetQuorClassBroker();
    // The value types first: the classes' property descriptions name them.
    RegisterIDSchemes();
    for (const TCoreClass& c : Classes) {
        // A class the broker already holds keeps its entry.
        if (!broker->IsRegistered(c.ID()))
            broker->RegisterClass(c.ID(), c.Create, c.Name);
    }
    Registered() = true;
}

void UnregisterKRCoreClasses()
{
    // Without a completed registration nothing is taken out. Only the table's classes are handled
    // here; the ID schemes are left alone.
    if (!Registered())
        return;
    TQuorClassBroker* broker = GetQuorClassBroker();
    for (const TCoreClass& c : Classes) {
        if (broker->IsRegistered(c.ID()))
            broker->UnregisterClass(c.ID());
    }
    Registered() = false;
}

} // namespace Krd_ns
