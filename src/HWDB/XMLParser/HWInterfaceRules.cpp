/*
 * Holds the rule objects as statics and a map that finds them by keyword. Register fills the map
 * from the Rules table, Find and Registry read it, and Clear empties it without destroying a rule,
 * so it can be filled again. The map has no lock of its own.
 */
#include "HWInterfaceRules.h"

#include "TSIR_APC_Interlink.h"
#include "TSIR_CAGEDOWN.h"
#include "TSIR_Console61BWOBPort.h"
#include "TSIR_Console61BWOBPort1.h"
#include "TSIR_Console61BWPort.h"
#include "TSIR_Console61BWPort1.h"
#include "TSIR_Console61GNPort.h"
#include "TSIR_Console61GNPort2.h"
#include "TSIR_ExtensionSlot7348.h"
#include "TSIR_GA_Interlink.h"
#include "TSIR_MADICAGEHOST.h"
#include "TSIR_MADI_Interlink.h"
#include "TSIR_RJ45UnitNet.h"
#include "TSIR_RJ45UnitNetGA.h"
#include "TSIR_TFTAdapterPort.h"
#include "TSIR_TFTMountPort.h"
#include "TSIR_TFTMountPortPlus.h"
#include "TSIR_TFTUniPort.h"

namespace Hwinfo_ns {

namespace {

TSIR_Console61GNPort console61GNPort;
TSIR_Console61GNPort2 console61GNPort2;
TSIR_Console61BWPort console61BWPort;
TSIR_Console61BWOBPort console61BWOBPort;
TSIR_Console61BWPort1 console61BWPort1;
TSIR_Console61BWOBPort1 console61BWOBPort1;
TSIR_TFTAdapterPort tftAdapterPort;
TSIR_TFTMountPort tftMountPort;
TSIR_TFTMountPortPlus tftMountPortPlus;
TSIR_ExtensionSlot7348 extensionSlot7348;
TSIR_RJ45UnitNet rj45UnitNet;
TSIR_TFTUniPort tftUniPort;
TSIR_RJ45UnitNetGA rj45UnitNetGA;
TSIR_CAGEDOWN cageDown;
TSIR_MADICAGEHOST madiCageHost;
TSIR_GA_Interlink gaInterlink;
TSIR_APC_Interlink apcInterlink;
TSIR_MADI_Interlink madiInterlink;

// Register reads nothing but this table: a rule object that is not entered here is never found.
THWInterfaceRule* const Rules[] = {
    &console61GNPort, &console61GNPort2, &console61BWPort, &console61BWOBPort, &console61BWPort1,
    &console61BWOBPort1, &tftAdapterPort, &tftMountPort, &tftMountPortPlus, &extensionSlot7348,
    &rj45UnitNet, &tftUniPort, &rj45UnitNetGA, &cageDown, &madiCageHost,
    &gaInterlink, &apcInterlink, &madiInterlink,
};

} // namespace

std::map<QString, THWInterfaceRule*>& THWInterfaceRules::Map()
{
    // Built on the first call, so the map is ready even for a caller that runs during static
    // initialization.
    static std::map<QString, THWInterfaceRule*> map;
    return map;
}

void THWInterfaceRules::Register()
{
    // With equal keywords the later entry of Rules wins; a repeated call leaves the map as it was.
    for (THWInterfaceRule* rule : Rules)
        Map()[rule->GetKeyword()] = rule;
}

void THWInterfaceRules::Clear()
{
    Map().clear();
}

THWInterfaceRule* THWInterfaceRules::Find(const QString& keyword)
{
    // Looked up with find, because operator[] would enter a null rule for an unknown keyword.
    const auto found = Map().find(keyword);
    return found == Map().end() ? nullptr : found->second;
}

const std::map<QString, THWInterfaceRule*>& THWInterfaceRules::Registry()
{
    return Map();
}

} // namespace Hwinfo_ns
