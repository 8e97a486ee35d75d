/*
 * Supplies the fallback bodies of the database queries, so a derived database overrides just those
 * it can answer. No body here looks at a data set, keeps state or calls another query, so they may
 * be called in any order. List queries pass the caller's list through one counting helper and add
 * nothing, lookups give null, and value queries give a fixed "nothing found" result. The pure
 * virtual operations of the interface have no body here and stay the derived class's duty.
 */
#include "IHWInfoDB.h"

#include "ListObject.h"

namespace Hwinfo_ns {

using Bo_ns::TObjectsList;

// What the queries answer with no data set: a database without content (or
// a stand-in of one) needs to give nothing more.

int IHWInfoDB::CountOf(const TObjectsList* list)
{
    // The result is the size of the whole list, not the number of entries a query added: a list
    // that arrives with 3 entries gives 3 although nothing was appended. A null list counts as 0,
    // so callers need no check of their own.
    return list ? list->Size() : 0;
}

int IHWInfoDB::ListWizardParts(quint32, TObjectsList* list) { return CountOf(list); }
// The null part can be handed straight to the part queries below, since none of them reads its
// part argument.
IHWPartInfo* IHWInfoDB::GetPartInfo(quint32) { return nullptr; }
int IHWInfoDB::ListPartOptions(IHWPartInfo*, quint32, const QString&, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListInterfaceOptions(IHWInterface*, const QString&, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListPatches(IHWPartInfo*, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListProperties(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
IHWProperty* IHWInfoDB::GetProperty(IHWPartInfo*, quint32) { return nullptr; }
int IHWInfoDB::ListPartModes(IHWPartInfo*, TObjectsList* list) { return CountOf(list); }
IHWPartMode* IHWInfoDB::GetPartMode(IHWPartInfo*, quint32) { return nullptr; }
int IHWInfoDB::ListFctBlocks(IHWPartInfo*, TObjectsList* list) { return CountOf(list); }
IHWFctBlock* IHWInfoDB::GetFctBlock(IHWPartInfo*, quint32) { return nullptr; }
int IHWInfoDB::ListInterfaces(IHWPartInfo*, quint32, TObjectsList* list, IHWValueFilter*) { return CountOf(list); }
// Both overloads are virtual; a derived class that declares just one of them hides the other for
// calls made through the derived type.
int IHWInfoDB::ListInterfaces(IHWPartInfo*, quint32, const QString&, TObjectsList* list, IHWInterfaceFilter*)
{
    return CountOf(list);
}
int IHWInfoDB::ListInterfacesOfType(IHWPartInfo*, quint32, const QString&, TObjectsList* list)
{
    return CountOf(list);
}
IHWInterface* IHWInfoDB::FindInterface(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListSignals(IHWPartInfo*, quint32, TObjectsList* list, quint32) { return CountOf(list); }
IHWSignal* IHWInfoDB::FindSignal(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListLogics(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
IHWLogic* IHWInfoDB::FindLogic(IHWPartInfo*, quint32, quint32) { return nullptr; }
IHWChannel* IHWInfoDB::GetChannel(IHWSignal*, quint32) { return nullptr; }
int IHWInfoDB::ListChannels(IHWSignal*, TObjectsList* list, THWQChannels*) { return CountOf(list); }
// The out pointer is not written here, so it keeps what the caller stored in it; the result 0
// tells nothing about that.
int IHWInfoDB::GetSignalChannels(IHWSignal*, Bo_ns::IBaseObjectVector**) { return 0; }
int IHWInfoDB::ListChannelsOfPart(IHWPartInfo*, quint32, TObjectsList* list, THWQChannels*) { return CountOf(list); }
IHWPartView* IHWInfoDB::GetPartView(IHWPartInfo*, quint32) { return nullptr; }
int IHWInfoDB::ListPartViews(IHWPartInfo*, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListViewPorts(IHWPartView*, TObjectsList* list, IHWValueFilter*) { return CountOf(list); }
int IHWInfoDB::ListPartCombis(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListComponents(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListRelatedParts(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
IHWPartCombi* IHWInfoDB::GetPartCombi(IHWPartInfo*, quint32, quint32) { return nullptr; }
IHWPartCombi* IHWInfoDB::FindPartCombiByPort2(IHWPartInfo*, quint32, quint32) { return nullptr; }
IHWKey* IHWInfoDB::GetKey(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListKeys(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
IHWDisplay* IHWInfoDB::GetDisplay(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListDisplays(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
IHWEncoder* IHWInfoDB::GetEncoder(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListEncoders(IHWPartInfo*, quint32, TObjectsList* list) { return CountOf(list); }
int IHWInfoDB::ListDisplayLines(IHWDisplay*, TObjectsList* list) { return CountOf(list); }
IHWDisplayLine* IHWInfoDB::GetDisplayLine(IHWPartInfo*, quint32, quint32) { return nullptr; }
IHWRouting* IHWInfoDB::FindRouting(IHWPartInfo*, quint32, quint32) { return nullptr; }
int IHWInfoDB::ListAutoConnects(IHWPartInfo*, quint32, quint32, TObjectsList* list) { return CountOf(list); }
// Returns the "not set" marker with kind 0 rather than a plain 0, which could pass for a real
// resource value.
TResourceValue IHWInfoDB::GetPartResource(quint32, quint32, const QString&) { return {HWNotSet, 0}; }
// Unlike the resource query above, this gives a value-initialised result, so its content follows
// the defaults of TResourceValue.
TResourceValue IHWInfoDB::GetPartDefine(quint32, quint32, const QString&) { return {}; }
QString IHWInfoDB::GetTextSetting(const QString&) { return QString(); }
quint32 IHWInfoDB::GetPartElementTotal(IHWPartInfo*) { return 0; }
// With nothing to judge the parts by, every entry stays in the list, whatever the mask allows.
void IHWInfoDB::FilterPartsByItemStatus(TObjectsList*, quint32) {}
quint32 IHWInfoDB::GetRelation(const QString&, const QString&) { return 0; }
int IHWInfoDB::ListKeyTerms(const QString&, TObjectsList* list, IHWInfoRoot*) { return CountOf(list); }
QString IHWInfoDB::GetKeyTermText(const QString&) { return QString(); }
// Neither the list nor the number is touched, so the number means something only after a true
// result.
bool IHWInfoDB::ListNamedIDs(const QString&, TObjectsList*, quint32*) { return false; }
// The audio types come in a std::vector, which CountOf cannot take, so the same rule is repeated:
// existing size, or 0 for null.
int IHWInfoDB::ListWizardAudioTypes(quint32, std::vector<TAudioType>* types) { return types ? int(types->size()) : 0; }
// Here and in the next two queries a missing constant reads as 0, which a caller cannot tell from
// a constant defined as 0.
qint32 IHWInfoDB::GetKeyTermConst(const QString&) { return 0; }
qint32 IHWInfoDB::GetIDConst(const QString&, const QString&) { return 0; }
qint32 IHWInfoDB::GetPortConst(const QString&, const QString&) { return 0; }
bool IHWInfoDB::FindConfigControlAction(Quor_ctrls::IQuorConfigurableControl*) { return false; }
bool IHWInfoDB::LinkConfigControl(Quor_ctrls::IQuorConfigurableControl*, Bo_ns::IQuorClass*) { return false; }
bool IHWInfoDB::ImportArticleData(const QString&) { return false; }
// Differs from the constant queries above: a missing maximum is HWUndefined, so it cannot be
// mistaken for a limit of 0.
qint32 IHWInfoDB::GetMaxNumberConst(const QString&, const QString&) { return HWUndefined; }

} // namespace Hwinfo_ns
