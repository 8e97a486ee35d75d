/*
 * Gives an object the properties its XML class definition describes, keeps that set in line with
 * the definition's conditions, and streams the values. SetXMLClassName chooses the definition and
 * InitXMLProperties drops, keeps or makes properties group by group. A changed or freshly read
 * value goes through AfterChangeHandler to OnXMLPropertyChanged, which empties the condition cache
 * and, outside a build, starts the next one. Reading a value or running a handler can therefore
 * replace properties and even the definition, so pointers to them should not be carried across
 * such calls without care.
 */
#include "QuorXMLDefined.h"
#include "CachedCast.h"

#include "BlockFilter.h"
#include "BlockFilterRefSystem.h"
#include "BlockObjectLinks.h"
#include "IQuorXMLDefinitionProvider.h"
#include "IBlockObject.h"
#include "IQuorProperty.h"
#include "ListObject.h"
#include "GlobalDefBuffer.h"
#include "PropertyDescShared.h"
#include "QuorClass.h"
#include "QuorClassID.h"
#include "QuorClassInfo.h"
#include "QuorDataTrace.h"
#include "QuorPropertyBase.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "QuorXMLDefdData.h"
#include "XMLPropDef.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <atomic>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Bo_ns {

namespace {

std::atomic<int> g_liveXMLDefined{0};

using PD = TQuorPropertyData;

// The class of keys, whose handler properties are traced.
const TQuorClassID KeyClassID("{87111385-3019-4573-935D-583707606B50}");

// Size of the table of finished groups in DoIOXMLProperties, which passes over groups with an ID
// of 256 or more.
constexpr quint32 MaxGroupID = 256;
// Comes from the definition's flags. After a group with such a property was read,
// DoIOXMLProperties refreshes the class before it looks for the next group.
constexpr quint16 FlagRebuildAfterRead = 0x0001;
// Set by AddXMLProperty on a storage property once a field lies in it, so that reading the storage
// property also reloads the fields.
constexpr quint16 FlagHoldsBitFields = 0x0002;
// The trace that names each property a write hands on: wanted, it needs the properties handed.
constexpr quint32 TraceWrittenProperty = 0x2006;

// The pointer leads into the text's own buffer and is good only while that text lives unchanged.
const char16_t* NameOf(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

quint8 StorageKind(IQuorProperty* property)
{
    // A property without a storage description counts as tsLocal, so the streaming code, which
    // looks for tsLocalStored, passes over it.
    const tstor* storage = property->GetDescription().Storage;
    return storage ? storage->Kind : quint8(tstor::tsLocal);
}

// The object a field of an object-valued storage property stands on.
IQuorClass* StorageObject(IQuorProperty* storage)
{
    const tstor* own = storage->GetDescription().Storage;
    return own && own->Kind == tstor::tsObject ? own->Object : storage->GetCachedValue().GetObject();
}

// The bit-field storage of a definition inside the storage property's value;
// kind tsLocal (none) when the value type has no bits or the bits do not fit.
tstor BitStorage(IQuorProperty* storage, const TXMLPropDef& definition)
{
    const ttyp* type = storage->GetDescription().Type;
    const quint16 valueType = type ? type->Type : quint16(PD::VT_EMPTY);
    // A field of an object stands on the object as a whole; its size and offset are not looked at.
    if (valueType == PD::VT_USERDEFINED)
        return tstor(StorageObject(storage));
    // The width of the storage value decides what fits. In a byte, size 3 at offset 4 ends at bit
    // 7 and is taken; size 4 at offset 6 would end at bit 10 and is refused. A size of 32 at
    // offset 0 of a byte is cut down to 8 bits.
    quint32 bits = 0;
    if (valueType == PD::VT_UI1)
        bits = 8;
    else if (valueType == PD::VT_UI2)
        bits = 16;
    else if (valueType == PD::VT_UI4)
        bits = 32;
    // Checked before any shift: the field must lie inside the member.
    if (bits == 0 || definition.Size == 0 || definition.Offset >= bits ||
        (definition.Size < bits && definition.Offset + definition.Size > bits)) {
        // A value type without bits is turned down silently; the warning is for a field that
        // misses its place in a type that has them.
        if (bits != 0)
            internal::Trace(bmWarning,
                            QStringLiteral("XMLDefd/AddProp: bit field %1 (size %2, offset %3) does not "
                                           "fit into %4")
                                .arg(definition.Name)
                                .arg(definition.Size)
                                .arg(definition.Offset)
                                .arg(definition.Storage));
        return tstor(tstor::tsLocal);
    }
    // The field points straight into the cached value of the storage property and holds no bits of
    // its own. When the storage property is removed or made anew, this address no longer serves,
    // which is what FieldLivesIn finds out.
    void* address = storage->GetCachedValue().ValueAddress();
    const quint16 position = quint16(definition.Offset);
    const quint16 width = quint16(qMin(definition.Size, bits));
    if (bits == 8)
        return tstor(static_cast<quint8*>(address), position, width);
    if (bits == 16)
        return tstor(static_cast<quint16*>(address), position, width);
    return tstor(static_cast<quint32*>(address), position, width);
}

// Whether a bit field's storage still lies in the value of the storage property held now.
bool FieldLivesIn(const tstor& field, IQuorProperty* storage)
{
    if (!storage)
        return false;
    // Comparing addresses also catches a storage property that was made again under the same name:
    // a property is there, but the field still points into the value of the former one.
    if (field.IsBits())
        return field.Address == storage->GetCachedValue().ValueAddress();
    if (field.Kind == tstor::tsObject)
        return field.Object == StorageObject(storage);
    return true;
}

} // namespace

// The shared access serves properties whose definition has no handler texts. Both callbacks hold
// this object's address, so they must not be called once the object is gone.
TQuorXMLDefined::TQuorXMLDefined()
    : m_sharedAccess([this](IQuorProperty* p, const PD& a, const PD& b,
                            int event) { BeforeChangeHandler(p, a, b, event); },
                     [this](IQuorProperty* p, const PD& a, const PD& b, int event) {
                         AfterChangeHandler(p, a, b, event);
                     }),
      m_data(std::make_unique<TQuorXMLDefdData>(this))
{
    ++g_liveXMLDefined;
}

TQuorXMLDefined::~TQuorXMLDefined()
{
    --g_liveXMLDefined;
}

int TQuorXMLDefined::InstanceCount()
{
    return g_liveXMLDefined.load();
}

IBlockObject* TQuorXMLDefined::OwnerObject()
{
    return CachedCast<IBlockObject>(this);
}

TXMLClassDef* TQuorXMLDefined::GetXMLClassDef()
{
    return m_data->GetClassDef();
}

QString TQuorXMLDefined::GetXMLClassName(bool withoutPrefix)
{
    const QString name = m_data->GetClassDefName();
    if (!withoutPrefix)
        return name;
    // The prefix ends at the first dot: "A.B.C" gives "B.C", and a name without a dot comes back
    // whole.
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.mid(dot + 1);
}

// Setting the name it already has loads nothing, so this rebuilds the properties only if a reinit
// is pending.
void TQuorXMLDefined::ReloadXMLClass()
{
    SetXMLClassName(GetXMLClassName(false));
}

void TQuorXMLDefined::RefreshXMLClass()
{
    ReloadXMLClass();
}

QString TQuorXMLDefined::GetPropertyXMLClassType(const QString& fallback)
{
    return m_data->GetPropertyXMLClassType(fallback);
}

bool TQuorXMLDefined::InitXMLDefinition(bool force)
{
    return m_data->LoadClassDef(GetXMLDefinitionProvider(), force);
}

bool TQuorXMLDefined::SetXMLClassName(const QString& name)
{
    // Kept for the comparison below, because SetClassDefName also returns false when it has
    // dropped the old definition and found none for the new name.
    TXMLClassDef* before = m_data->GetClassDef();
    bool changed = m_data->SetClassDefName(GetXMLDefinitionProvider(), name);
    // A name without a definition changes the set too: the old groups must go.
    changed = changed || m_data->GetClassDef() != before;
    if (changed || m_data->IsReinitPending()) {
        // Cleared before the build, not after it: a value changed during the build sets the mark
        // again, and the next refresh then sees it.
        m_data->ClearReinit();
        InitXMLProperties(SelectsConditionalGroups());
    }
    return true;
}

// A group with a block of its own is streamed under its group ID, so an ID the carrier already
// uses for one of its blocks would stand for two different blocks. Group 0 and groups that open no
// block or are not streamed cannot clash that way. The set of refused groups is built afresh for
// the definition given and is empty when there is none.
void TQuorXMLDefined::CheckXMLGroupIDs(const TXMLClassDef* definition)
{
    m_refusedGroups.clear();
    if (!definition)
        return;
    for (const auto& [id, group] : definition->Groups) {
        const quint32 noOwnBlock = TXMLPropGroup::xpgNoGroupBlock | TXMLPropGroup::xpgNotStreamed;
        const bool ownBlock = id != 0 && !(group->Options & noOwnBlock);
        if (!ownBlock || !IsXMLCarrierBlockID(id))
            continue;
        m_refusedGroups.insert(id);
        internal::Trace(bmWarning, QStringLiteral("XMLDefd: group '%1' of '%2' has the ID %3 of a block of its "
                                                  "carrier; the group is left out")
                                       .arg(group->Name, m_data->GetClassDefName())
                                       .arg(id));
    }
}

// A refused group counts as missing here, so the array functions, which look their group up this
// way, do nothing for it.
const TXMLPropGroup* TQuorXMLDefined::FindXMLGroup(quint32 groupID)
{
    TXMLClassDef* definition = m_data->GetClassDef();
    if (!definition)
        return nullptr;
    const auto it = definition->Groups.find(groupID);
    return it == definition->Groups.end() || IsRefusedXMLGroup(groupID) ? nullptr : it->second.get();
}

QString TQuorXMLDefined::GetXMLGroupElemName(quint32 groupID)
{
    const TXMLPropGroup* group = FindXMLGroup(groupID);
    return group ? group->ElemName : QString();
}

// ---- building the set -------------------------------------------------------------

void TQuorXMLDefined::InitXMLProperties(const bool& conditionalGroups)
{
    // One pass handles one half of the definition: group 0 without conditionalGroups, the other
    // groups with it. It first removes groups of the last built definition that are gone or laid
    // out differently, then settles group by group what stays, leaves or is made, and at the end
    // drops bit fields whose storage property went away.
    auto* manager = CachedCast<TQuorPropertyManager>(GetXMLPropertyManager());
    if (!manager)
        return;
    TXMLClassDef* definition = m_data->GetClassDef();
    TSettledPass& settled = m_settled[conditionalGroups ? 1 : 0];
    // The same pass again would find every property in place and nothing to leave out. Of a
    // condition it would ask only the empty one, which is asked here in its stead.
    if (definition && definition == m_builtDef && settled.definition == definition &&
        settled.listVersion == manager->GetListVersion() && !m_data->HasExcluded() &&
        (!conditionalGroups || EvaluateXMLCondition(QString())))
        return;
    // The record is dropped before anything changes and written again at the end only if the pass
    // settled, so a later call cannot skip its work on the strength of an outdated record.
    settled = TSettledPass();
    // Stays true only while a second pass would surely come to the same result. A condition, even
    // one that holds now, an array group, a leftover property or one that could not be made turns
    // it off.
    bool settles = definition != nullptr;
    // The former value is put back at the end, so a pass run inside another does not end the
    // building state of the outer one. While the mark is set, changed values ask for a reinit but
    // do not start a refresh in the middle of this pass.
    const bool wasBuilding = m_building;
    m_building = true;
    // Properties that are dropped stay readable here until the end, so that
    // a property made again under the same name gets its value back.
    TQuorPropertyManager scratch(nullptr);
    bool leftTheSet = false;

    if (m_builtDef) {
        for (const auto& [id, group] : m_builtDef->Groups) {
            bool kept = false;
            if (definition) {
                const auto it = definition->Groups.find(id);
                kept = it != definition->Groups.end() && it->second->IsSameLayout(*group);
            }
            // RemoveGroup has to stand before the "or": the other way round, the first group
            // removed would keep all later ones from being removed.
            if (!kept)
                leftTheSet = manager->RemoveGroup(group->Name) || leftTheSet;
        }
    }

    if (definition) {
        // Filled again for each group; held across them so that each group does not allocate them anew.
        std::vector<std::pair<IQuorProperty*, quint32>> listed;
        // Making properties waits until the whole group has been gone through, so that those
        // leaving it are already in the scratch manager and their values can be found there by
        // name.
        std::vector<const TXMLPropDef*> toCreate;
        for (const auto& [id, groupPtr] : definition->Groups) {
            const TXMLPropGroup& group = *groupPtr;
            // Without conditionalGroups just group 0 gets past this test; with it, the other
            // groups do.
            if ((id == 0) == conditionalGroups || IsRefusedXMLGroup(id))
                continue;
            // The group's properties with their tags, in the manager's order, as they were before
            // this pass moved any away.
            listed.clear();
            const quint16 listedID = manager->GetGroupID(group.Name);
            if (listedID != IQuorPropertyManager::pgNoGroup) {
                const int count = manager->GetPropertyCount();
                for (int i = 0; i < count; ++i) {
                    IQuorProperty* property = manager->GetPropertyAt(i);
                    if (property && property->GetGroupID() == listedID)
                        listed.emplace_back(property, property->GetTag());
                }
            }
            // AddXMLProperty stores the definition's UniqueID as the tag, so a property is
            // recognised by its ID and not by its name.
            const auto existingWithTag = [&](quint32 tag) -> IQuorProperty* {
                for (const auto& [property, propertyTag] : listed) {
                    if (propertyTag == tag)
                        return property;
                }
                return nullptr;
            };
            toCreate.clear();
            for (const auto& def : group.Props) {
                const quint32 u = def->UniqueID;
                // A cached result spares asking the condition again. An ID in the excluded list is
                // unwanted at once, and one in the included list is wanted at once. In group 0
                // whatever is not excluded counts as included, so its conditions are not evaluated
                // here.
                const bool excluded = m_data->IsExcluded(u);
                const bool included = !excluded && (id == 0 || m_data->IsIncluded(u));
                const bool wanted = !excluded && (included || EvaluateXMLCondition(def->Condition));
                IQuorProperty* existing = existingWithTag(u);
                settles = settles && wanted && def->Condition.isEmpty();
                if (!wanted) {
                    m_data->AddExcluded(u);
                    if (existing) {
                        // Moved and not deleted: its value is still needed if a property of the
                        // same name is made later in this pass.
                        MoveProperty(&scratch, existing, group.Name);
                        leftTheSet = true;
                    }
                } else {
                    if (id != 0 && !included)
                        m_data->AddIncluded(u);
                    if (!existing)
                        toCreate.push_back(def.get());
                }
            }
            const bool array = (group.Options & TXMLPropGroup::xpgArray) != 0;
            settles = settles && !array;
            // Array elements carry no UniqueID of a definition as their tag, so this search for
            // leftovers would throw them out. Group 0 is left out because its IDs are not entered
            // in the included list.
            if (!array && id != 0) {
                for (const auto& [leftover, tag] : listed) {
                    if (!m_data->IsIncluded(tag)) {
                        settles = false;
                        // A property found unwanted above has already gone to the scratch manager;
                        // the test of the owner keeps it from being moved a second time.
                        if (leftover->GetOwner() == manager) {
                            MoveProperty(&scratch, leftover, group.Name);
                            leftTheSet = true;
                        }
                    }
                }
            }
            // An array group is given its ID even with nothing to make, since AddXMLArrayElement
            // later asks the manager for the ID by the group's name.
            if (!toCreate.empty() || array) {
                manager->SetGroupID(group.Name, quint16(id));
                for (const TXMLPropDef* def : toCreate) {
                    IQuorProperty* made = AddXMLProperty(id, *def);
                    if (!made) {
                        settles = false;
                        continue;
                    }
                    // Setting the old value may run change handlers. As the building mark is set,
                    // they leave a pending reinit behind and do not start a new build here.
                    if (IQuorProperty* old = scratch.FindProperty(made->GetName(), false)) {
                        PD value;
                        if (old->GetValue(value))
                            made->SetValue(value);
                    }
                }
            }
        }
    }
    // The scratch manager frees what it holds at the end of this pass.
    if (leftTheSet && definition && DropFieldsWithoutStorage(manager, *definition))
        settles = false;
    // The next pass compares the groups of its definition with those of this one to find what has
    // to go.
    m_builtDef = definition;
    m_building = wasBuilding;
    // Handlers run by the properties made may have changed the set or the caches: what the pass
    // left is taken as it stands now.
    if (settles && !m_data->HasExcluded())
        settled = TSettledPass{definition, manager->GetListVersion()};
}

bool TQuorXMLDefined::DropFieldsWithoutStorage(IQuorPropertyManager* manager, const TXMLClassDef& definition)
{
    // Takes in all groups, not just the half built in this pass, because a field and its storage
    // property may belong to different groups. Definitions that need no storage property are left
    // out, as their properties cannot lose one.
    std::map<quint32, const TXMLPropDef*> fields;
    for (const auto& [id, group] : definition.Groups) {
        for (const auto& def : group->Props) {
            if (!def->NoStorage())
                fields.emplace(def->UniqueID, def.get());
        }
    }
    if (fields.empty())
        return false;
    // Collected first and deleted afterwards: deleting inside the loop would shift the positions
    // it counts through.
    std::vector<IQuorProperty*> orphans;
    const int count = manager->GetPropertyCount();
    for (int i = 0; i < count; ++i) {
        IQuorProperty* property = manager->GetPropertyAt(i);
        const tstor* field = property ? property->GetDescription().Storage : nullptr;
        if (!field || (!field->IsBits() && field->Kind != tstor::tsObject))
            continue;
        const auto it = fields.find(property->GetTag());
        if (it != fields.end() && !FieldLivesIn(*field, manager->FindProperty(it->second->Storage, true)))
            orphans.push_back(property);
    }
    // The field's value is its storage's bits: it has nothing of its own to keep, and it is made again
    // over the storage in the pass that brings the storage back.
    for (IQuorProperty* orphan : orphans) {
        internal::TraceBuilt(0x2005, [&] {
            return QStringLiteral("XMLDefd: bit field %1 goes with its storage property").arg(orphan->GetName());
        });
        manager->DeleteProperty(orphan);
    }
    // True tells InitXMLProperties that fields are missing now, so the pass must not count as
    // settled.
    return !orphans.empty();
}

tacc TQuorXMLDefined::MakeHandlerAccess(const QString& afterInit, const QString& beforeChange,
                                        const QString& afterChange)
{
    tacc access([this](IQuorProperty* p, const PD& a, const PD& b,
                       int event) { BeforeChangeHandler(p, a, b, event); },
                [this](IQuorProperty* p, const PD& a, const PD& b, int event) {
                    AfterChangeHandler(p, a, b, event);
                });
    // The places are fixed: BeforeChangeHandler reads text 1 and AfterChangeHandler text 2. The
    // access is made anew for each call, so one property's texts do not reach another.
    access.Events->Texts[0] = afterInit;
    access.Events->Texts[1] = beforeChange;
    access.Events->Texts[2] = afterChange;
    return access;
}

// Returns null if there is no manager, the storage property is missing, the field does not fit or
// the manager makes nothing. InitXMLProperties then leaves the pass unsettled, and a later one
// tries again. A storage property must be in the manager before its fields are made, so within a
// group it has to come first.
IQuorProperty* TQuorXMLDefined::AddXMLProperty(quint32 groupID, const TXMLPropDef& definition)
{
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!manager)
        return nullptr;
    ttyp type = definition.MakeType(OwnerObject());
    const tacc access =
        definition.HasHandlers()
            ? MakeHandlerAccess(definition.AfterInit, definition.BeforeChange, definition.AfterChange)
            : tacc(m_sharedAccess);

    std::optional<TQuorPropertyInfoTypesEx> description;
    if (definition.NoStorage()) {
        // A property without a storage property keeps its value itself, as tsLocalStored. That is
        // the kind the streaming code reads and writes.
        description.emplace(definition.Name, type, *tstorLocalStored(), access, tpresDefault());
        if (definition.HasHandlers() && type.IsObjectType() && type.ClassInfo &&
            type.ClassInfo->GetClassID() && *type.ClassInfo->GetClassID() == KeyClassID)
            internal::TraceBuilt(0x2005, [&] {
                return QStringLiteral("XMLDefd/AddProp -> USERDEFINED PClsInfo: 0x%1, Class: %2")
                    .arg(quintptr(type.ClassInfo), 0, 16)
                    .arg(ClassIDText(type.ClassInfo->GetClassID()));
            });
    } else {
        IQuorProperty* storage = manager->FindProperty(definition.Storage, true);
        if (!storage) {
            // Its storage property is not there (its own condition may have
            // excluded it): the bits have nowhere to live.
            internal::Trace(bmWarning, QStringLiteral("XMLDefd/AddProp: no storage property %1 for %2")
                                           .arg(definition.Storage, definition.Name));
            return nullptr;
        }
        const tstor bits = BitStorage(storage, definition);
        if (bits.Kind == tstor::tsLocal)
            return nullptr;
        // Added to the flags already there, as the storage property got those of its own
        // definition when it was made.
        storage->SetFlags(storage->GetFlags() | FlagHoldsBitFields);
        // A bit field without a default of its own keeps the bits its storage's
        // default gave them: creating it writes its default into them.
        const QString own = definition.PropertyManager
                                ? definition.PropertyManager->GetPropertyText(QStringLiteral("Value"), nullptr, QString())
                                : QString();
        if (own.trimmed().isEmpty() && !type.IsObjectType() && definition.Size > 0 && definition.Size < 32) {
            // Example: the storage holds 0xB4, with offset 4 and size 3. Shifted right by 4 it is
            // 0xB, and the mask (1 << 3) - 1 = 7 leaves 3 as the default, the bits that were there
            // before. The size limit of 31 keeps the shift that builds the mask within 32 bits.
            TQuorPropertyData held;
            if (storage->GetValue(held))
                type.Default = TQuorPropertyData(
                    (unsigned int)((quint32((unsigned int)held) >> definition.Offset) & ((1u << definition.Size) - 1)));
        }
        description.emplace(definition.Name, type, bits, access, tpresDefault());
    }

    IQuorProperty* property = manager->CreateProperty(*description, quint16(groupID), true);
    if (!property)
        return nullptr;
    internal::TraceBuilt(0x2005,
                         [&] { return QStringLiteral("XMLDEFINED Added Property '%1'").arg(property->GetName()); });
    // Order, tag and flags are in place before the AfterInit handler runs. Without the tag, the
    // next pass would not know the property again and would take it for a leftover.
    property->SetOrder(qint16(definition.Index));
    property->SetTag(definition.UniqueID);
    property->SetFlags(definition.Flags);
    if (!definition.AfterInit.isEmpty())
        RunHandler(property, xheAfterInit, definition.AfterInit, PD(), PD());
    return property;
}

// ---- handlers -----------------------------------------------------------------------

void TQuorXMLDefined::RunHandler(IQuorProperty* property, int event, const QString& text, const PD& oldValue,
                                 const PD& newValue)
{
    // ExecuteXMLHandler has the first say; if it returns true the matter is done. Otherwise the
    // text is run as an expression on this object, and a failure is traced but not passed on to
    // the caller.
    if (text.isEmpty() || ExecuteXMLHandler(property, event, text, oldValue, newValue))
        return;
    if (!internal::ExecuteExpression(text, dynamic_cast<IQuorClass*>(this)))
        internal::Trace(bmWarning, QStringLiteral("XMLDefd: handler of %1 failed: %2")
                                       .arg(property ? property->GetName() : QString(), text));
}

// Runs the handler text and nothing more. The rebuild waits for AfterChangeHandler, as conditions
// should be asked with the new value in place.
void TQuorXMLDefined::BeforeChangeHandler(IQuorProperty* property, const PD& oldValue, const PD& newValue,
                                          int event)
{
    if (event != xheBeforeChange || !property)
        return;
    const tacc* access = property->GetDescription().Access;
    if (access && access->Events)
        RunHandler(property, event, access->Events->Texts[1], oldValue, newValue);
}

// A change by a caller runs the handler text first and the rebuild after it. A value that was
// read, announced by ReadXMLPropertyGroup as xheRead, skips the text but still leads to the
// rebuild, because conditions may depend on it.
void TQuorXMLDefined::AfterChangeHandler(IQuorProperty* property, const PD& oldValue, const PD& newValue,
                                         int event)
{
    if (!property)
        return;
    if (event == xheAfterChange) {
        const tacc* access = property->GetDescription().Access;
        if (access && access->Events)
            RunHandler(property, event, access->Events->Texts[2], oldValue, newValue);
        OnXMLPropertyChanged(property, oldValue, newValue);
    } else if (event == xheRead) {
        OnXMLPropertyChanged(property, oldValue, newValue);
    }
}

void TQuorXMLDefined::OnXMLPropertyChanged(IQuorProperty*, const PD&, const PD&)
{
    // The request must come before the refresh: the class name stays the same, so the pending mark
    // is what makes SetXMLClassName build again.
    m_data->RequestReinit();
    // Values put back while the set is being built change no condition.
    if (!m_building)
        RefreshXMLClass();
}

// ---- streaming ----------------------------------------------------------------------

qint16 TQuorXMLDefined::DoIOXMLProperties(TBlockFilter* filter, IBlockObject* owner)
{
    // A missing filter or owner and an analysing filter stream nothing. Mode 3 streams nothing
    // either and just refreshes the class.
    if (!filter || !owner)
        return 0;
    if (filter->GetFilterKind() == bfkAnalyse)
        return 0;
    if (filter->GetMode() == 3) {
        RefreshXMLClass();
        return 0;
    }
    const bool reading = filter->GetMode() == bfmRead;
    // Marked by group ID and not by position, so the marks still hold when a refresh puts other
    // groups in place while reading.
    bool done[MaxGroupID] = {};
    if (reading && filter->GetStream() && filter->GetFilterKind() != bfkXML &&
        filter->PeekBlockID() == 0xFFFF)
        filter->SkipBlock(0xFFFF, false);

    for (;;) {
        // The definition is fetched and searched from its start in each round, because reading a
        // group may have refreshed the class. An iterator kept from the round before might then
        // lead into a definition that is no longer in use.
        TXMLClassDef* definition = m_data->GetClassDef();
        if (!definition)
            break;
        const TXMLPropGroup* next = nullptr;
        for (const auto& [id, group] : definition->Groups) {
            // The test against MaxGroupID comes before the look into the table, which has no place
            // for larger IDs.
            if (id == 0 || id >= MaxGroupID || (group->Options & TXMLPropGroup::xpgNotStreamed) || done[id] ||
                IsRefusedXMLGroup(id))
                continue;
            next = group.get();
            break;
        }
        if (!next)
            break;
        const TXMLPropGroup& group = *next;
        // Marked before the block is looked for: a group missing from the stream would otherwise
        // be picked again in every round, and the loop would not end.
        done[group.ID] = true;
        const bool ownBlock = !(group.Options & TXMLPropGroup::xpgNoGroupBlock);
        // A group without a block in the stream is passed over, and its properties keep the values
        // they have.
        if (reading && ownBlock && !filter->FindBlock(group.ID))
            continue;
        // The name lives in the definition, which stays while the block is open.
        const QString name = group.Name;
        TBlockFilter* sub = filter;
        // Put back once the block is closed, so the caller's filter works on the same object as
        // before. A group without a block of its own is streamed straight into the block that is
        // open already and leaves the current object alone.
        IBlockObject* previous = filter->GetCurrentObject();
        if (ownBlock) {
            owner->BeginIOBlock(sub, NameOf(name), group.ID, 0, 0, false);
            sub->SetCurrentObject(owner);
        }
        const quint32 result = DoIOXMLPropertyGroup(sub, group, false);
        if (ownBlock) {
            owner->EndIOBlock(sub);
            filter->SetCurrentObject(previous);
        }
        // Refreshed only now, with the block closed and the group no longer needed, since the
        // refresh may replace the definition that holds it.
        if (reading && (result & 1))
            RefreshXMLClass();
    }
    return filter->GetIOState();
}

quint32 TQuorXMLDefined::DoIOXMLPropertyGroup(TBlockFilter* filter, const TXMLPropGroup& group, bool)
{
    if (filter->GetIOState() == iosEndOfBlock)
        return 0;
    // Reading tells array groups from plain ones, while writing does not: array elements are
    // stored properties of their group, and the loop below writes them like any others.
    if (filter->GetMode() == bfmRead)
        return (group.Options & TXMLPropGroup::xpgArray) ? ReadXMLArrayGroup(filter, group)
                                                         : ReadXMLPropertyGroup(filter, group);
    if (filter->GetMode() != bfmWrite)
        return 0;
    // A filter with no use for properties is handed none: only the trace would tell.
    if (TBlockFilterRefSystem::IgnoresProperties(filter) && !internal::TraceWanted(TraceWrittenProperty))
        return 0;
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!manager)
        return 0;
    // The index also counts properties that are passed over, so it gives the place in the group
    // and not the number of values written.
    for (unsigned index = 0;; ++index) {
        IQuorProperty* property = manager->GetGroupProperty(index, quint16(group.ID));
        if (!property)
            break;
        // Only what the reader takes back: a bit field's value travels in its storage property,
        // and an extra copy would shift the values of the binary formats, which have no names.
        if (StorageKind(property) != tstor::tsLocalStored)
            continue;
        filter->DoIOProperty(property);
        internal::TraceBuilt(TraceWrittenProperty, [&] {
            return QStringLiteral("XMLDEFINED Write Property(%1) Index(%2) Value(%3)")
                .arg(property->GetName())
                .arg(index)
                .arg(manager->GetPropertyText(property->GetName(), nullptr, QString()));
        });
    }
    return 0;
}

quint32 TQuorXMLDefined::ReadXMLPropertyGroup(TBlockFilter* filter, const TXMLPropGroup& group)
{
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!manager)
        return 0;
    const quint16 g = manager->SetGroupID(group.Name, quint16(group.ID));
    quint32 result = 0;
    // The property is asked for by index in each round and not taken from a list made beforehand,
    // because the handler of the one before may have changed the group.
    for (unsigned index = 0;; ++index) {
        IQuorProperty* property = manager->GetGroupProperty(index, g);
        if (!property)
            break;
        // Taken before the handler: a rebuild may remove the property.
        const quint16 flags = property->GetFlags();
        const QString name = property->GetName();
        qint16 status = 0;
        if (StorageKind(property) == tstor::tsLocalStored) {
            status = filter->DoIOProperty(property);
            // The fields in this storage property have to follow the bits just read, and before
            // the handler runs, so that it meets matching values.
            if (flags & FlagHoldsBitFields)
                manager->ReloadValues();
            const tacc* access = property->GetDescription().Access;
            // A copy of the value, as the trace below still needs it after the handler may have
            // dropped the property.
            const PD value = property->GetCachedValue();
            if (access && access->HasAfter()) {
                // The rebuild the handler starts may drop the property, whose access runs it.
                const TQuorPropertyBase::TChangeScope scope(property);
                access->CallAfter(property, PD(), value, xheRead);
            }
            internal::TraceBuilt(0x2005, [&] {
                return QStringLiteral("XMLDEFINED Read Property(%1) Index(%2) Value(%3)")
                    .arg(name)
                    .arg(index)
                    .arg(value.AsText());
            });
        }
        // Also counts for a property whose value was not read because it lives in another one. The
        // result makes DoIOXMLProperties refresh the class after the group.
        if (flags & FlagRebuildAfterRead)
            result |= 1;
        // A status other than 0 ends the group, but only after the handler and the rebuild flag of
        // this property were dealt with.
        if (status != 0)
            break;
    }
    return result;
}

// Sets an order but no tag, which is why InitXMLProperties leaves array groups out of its search
// for leftovers. The handler texts are empty, yet a changed element still reaches
// OnXMLPropertyChanged through its access.
IQuorProperty* TQuorXMLDefined::MakeArrayElement(const TXMLPropGroup& group, quint16 groupID,
                                                 const QString& name, int order)
{
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    const ttyp type(group.ElemClass, OwnerObject(), manager);
    TQuorPropertyInfoTypesEx description(name, type, *tstorLocalStored(),
                                         MakeHandlerAccess(QString(), QString(), QString()), tpresDefault());
    IQuorProperty* property = manager->CreateProperty(description, groupID, false);
    if (property)
        property->SetOrder(qint16(order));
    return property;
}

quint32 TQuorXMLDefined::ReadXMLArrayGroup(TBlockFilter* filter, const TXMLPropGroup& group)
{
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!manager)
        return 0;
    // The elements held so far go first, so the array ends up with what the stream has and not
    // with a mixture of both. The group ID is set again before the first new element is made.
    manager->DeleteGroup(group.Name);
    manager->SetGroupID(group.Name, quint16(group.ID));
    // No count is read: an element is made, then filled, until a read reports a status other than
    // 0. With ElemName "Item" and three stored values, Item0 to Item2 are filled; Item3 is made,
    // finds no value, and is deleted again if the status is iosWarning or above. A lower status
    // also ends the loop but keeps the last element.
    for (int n = 0;; ++n) {
        IQuorProperty* property =
            MakeArrayElement(group, quint16(group.ID), QStringLiteral("%1%2").arg(group.ElemName).arg(n), n);
        if (!property)
            break;
        const qint16 status = filter->DoIOProperty(property);
        internal::TraceBuilt(0x2005, [&] {
            return QStringLiteral("XMLDEFINED Read Property(%1) Index(%2) Value(%3)")
                .arg(property->GetName())
                .arg(n)
                .arg(property->GetCachedValue().AsText());
        });
        if (status != 0) {
            // The element made for a value that was not there goes again.
            if (status >= iosWarning)
                manager->DeleteProperty(property);
            break;
        }
    }
    return 0;
}

// Replaces the elements of the group and does not add to them. A count of 2 with ElemName "Item"
// leaves Item0 and Item1, and a count of 0 leaves the group empty. Returns -1, with nothing
// changed, if the group is unknown, refused or no array, or if there is no manager.
int TQuorXMLDefined::CreateXMLArrayElements(quint32 groupID, int count)
{
    const TXMLPropGroup* group = FindXMLGroup(groupID);
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!group || !(group->Options & TXMLPropGroup::xpgArray) || !manager)
        return -1;
    manager->RemoveGroup(group->Name);
    manager->SetGroupID(group->Name, quint16(group->ID));
    for (int n = 0; n < count; ++n)
        MakeArrayElement(*group, quint16(group->ID), QStringLiteral("%1%2").arg(group->ElemName).arg(n), n);
    return count;
}

IQuorProperty* TQuorXMLDefined::AddXMLArrayElement(quint32 groupID, const QString& name)
{
    const TXMLPropGroup* group = FindXMLGroup(groupID);
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!group || !(group->Options & TXMLPropGroup::xpgArray) || !manager)
        return nullptr;
    const quint16 g = manager->GetGroupID(group->Name);
    // The present number of elements serves as the order of the new one and, if no name is given,
    // as the number in its name: after Item0 to Item2 comes Item3. A negative count is taken as 0.
    int n = manager->CountProperties(group->Name);
    if (n < 0)
        n = 0;
    const QString elementName = name.isEmpty() ? QStringLiteral("%1%2").arg(group->ElemName).arg(n) : name;
    return MakeArrayElement(*group, g, elementName, n);
}

// The group ID serves to check that there is such an array group; the property itself is found by
// its name alone, so the name must be that of an element. The other elements are not renumbered
// here.
bool TQuorXMLDefined::DeleteXMLArrayElement(quint32 groupID, const QString& name)
{
    const TXMLPropGroup* group = FindXMLGroup(groupID);
    IQuorPropertyManager* manager = GetXMLPropertyManager();
    if (!group || !(group->Options & TXMLPropGroup::xpgArray) || !manager)
        return false;
    return manager->DeleteProperty(name);
}

} // namespace Bo_ns
