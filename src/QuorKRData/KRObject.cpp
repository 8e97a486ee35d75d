/*
 * Implements the common behaviour of project objects: owners, constants, labels, database updates,
 * link checks, ID lists, validation, stream copies and tags. Most of it walks the block tree,
 * upward through GetParent to a device or IO unit, or downward through child objects and the
 * elements of child vectors. The undo manager, the ID register and the tag store come from the
 * project cached in m_project, which is taken from the root at construction and again after a
 * change of parent. Without a project these services are absent and the methods go on without them
 * or return null or false.
 */
#include "KRObject.h"
#include "IBaseDevice.h"
#include "CachedCast.h"

#include "KRClasses.h"

#include "IIOUnit.h"
#include "IPartResources.h"
#include "BlockObject.h"
#include <set>
#include "ILinkSource.h"
#include "ILinkTarget.h"
#include "LogicLinkSource.h"
#include "LogicLinkTarget.h"
#include "HWInfoDefs.h"
#include "IHWInfoDB.h"
#include "AudioID.h"
#include "PotID.h"
#include "LogicID.h"
#include "SignalProvidingObject.h"
#include "IPotProviderID.h"
#include "IPotIDProviding.h"
#include "ILogicProviderID.h"
#include "ILogicIDProviding.h"
#include "Consts.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KRProjectFile.h"
#include "ResourceValue.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterDataFix.h"
#include "BlockFilterDataValidator.h"
#include "BlockFilterRefSystem.h"
#include "DataUpgradeInfo.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorProperty.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"
#include "QuorResultInfo.h"
#include "TQuorInfoFormatter.h"
#include "UID.h"
#include "UIDAuto.h"

namespace Krd_ns {

using namespace Bo_ns;
using Hwinfo_ns::TResourceValue;

namespace {

// Message of the application window after a correction pass.
constexpr uint32_t WM_QUOR_DATAFIXED = 0x400 + 53;

// The value is turned into text only from message level 6 upward, so lookups below that level do
// not pay for it.
void TraceConstLookup(const QString& key, const char16_t* source, const TResourceValue& value)
{
    auto& info = Quorinfo_ns::QuorInfo();
    if (info.MessageLevel() < 6)
        return;
    info.Print(TKRObject::TraceConst, u"GetConst: <%s> source=%s value=%s", key, source, value.ToText());
}

} // namespace

TKRObject::TKRObject(IBlockObject* parent, quint32 id, bool flag, quint32 options)
    : IQuorClass(&EmptyClassID), TBlockObject(parent, id, flag, options), TQuorPropertyManager(parent),
      m_label(static_cast<IBlockObject*>(this), LabelMaxLength, QString(), LabelOptions)
{
    SetBinaryFormat(1);
    TakeProjectFromRoot();
}

TKRObject::TKRObject(IBlockObject* parent, TQuorClassInfo*& info)
    : IQuorClass(info), TBlockObject(parent, 0, false, 0), TQuorPropertyManager(parent),
      m_label(static_cast<IBlockObject*>(this), LabelMaxLength, QString(), LabelOptions)
{
    SetBinaryFormat(1);
    const TQuorVarParam& params = GetClassInfo()->GetParams();
    bool ok = false;
    // Only a third parameter that parses as an unsigned number becomes the ID: "12" gives 12,
    // while "x", "-1" or a missing parameter gives 0.
    const quint32 id = params.Count() > 2 ? params[2].AsText().toUInt(&ok) : 0;
    SetID(ok ? id : 0, sidNormal);
    TakeProjectFromRoot();
}

TKRObject::~TKRObject() = default;

void TKRObject::TakeProjectFromRoot()
{
    // The project is cached instead of being looked up at each use, so it must be taken again
    // whenever the parent changes. It is null while the root is no project.
    m_project = CachedCast<IKRProject>(GetRoot());
}

QString TKRObject::GetQualifiedClassName() const
{
    return TBlockObject::GetQualifiedClassName();
}

bool TKRObject::Assign(IQuorClass* source)
{
    AssignFrom(dynamic_cast<IQuorEditObject*>(source));
    return true;
}

bool TKRObject::SetParent(IBlockObject* parent)
{
    // A refused parent leaves the property manager and the cached project as they were; both
    // follow only once the block object has accepted the change.
    if (!TBlockObject::SetParent(parent))
        return false;
    FollowParent(parent);
    TakeProjectFromRoot();
    return true;
}

qint16 TKRObject::DoIOObject(TBlockFilter* filter)
{
    return filter->GetIOState();
}

qint16 TKRObject::DoIOValuesBlock(TBlockFilter* filter, bool withProperties)
{
    TBlockFilter* values = filter;
    // The block is opened and closed even when no properties go into it, which is how
    // TKRLogicMonitor gets its empty one. The returned state is the one from opening the block.
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    if (withProperties)
        values->DoIOProperties(this);
    EndIOBlock(values);
    return state;
}

void TKRObject::AfterLoading(TBlockFilter* filter)
{
    UpgradeLoadedData(filter);
    OnAfterIO(filter);
}

void TKRObject::UpgradeLoadedData(TBlockFilter* filter)
{
    const TBlockFilterVersion& version = filter->GetVersion();
    // The first argument tells UpgradeValues where the data comes from: 0 here for loaded data
    // with the versions of the file, 1 in UpgradeHWData with the versions of the database.
    TDataUpgradeInfo info(0, version.FileVersion, version.ReadLowestSoftwareVersion);
    UpgradeValues(&info);
}

void TKRObject::CopyFrom(IBlockObject* source, const TBlockFilterVersion* version)
{
    // The copy is made by writing the source to memory and reading it back into this object. Both
    // directions must use the same version, or the layout read would not be the one written. A
    // source that is no project object is ignored.
    auto* from = dynamic_cast<IKRObject*>(source);
    if (!from)
        return;
    const TBlockFilterVersion* v = version ? version : &ProjectFileVersion();
    TQuorMemoryStream stream(8192);
    from->WriteToStream(&stream, v);
    // Writing leaves the position at the end of the data, so the read has to start from the
    // beginning again.
    stream.seek(0);
    ReadFromStream(&stream, v);
}

// ---- owners --------------------------------------------------------------------

IBaseDevice* TKRObject::GetDevice()
{
    // The walk starts at the parent, so a device that asks gets the device around it, if there is
    // one, and not itself.
    for (IBlockObject* p = GetParent(); p; p = p->GetParent()) {
        if (auto* device = Bo_ns::CachedCast<IBaseDevice>(p))
            return device;
    }
    return nullptr;
}

IAllocProvider* TKRObject::GetAllocProvider()
{
    return dynamic_cast<IAllocProvider*>(GetDevice());
}

IIOUnit* TKRObject::GetIOUnit()
{
    // Unlike GetDevice, this walk starts at the object itself, so an IO unit is its own answer.
    for (IBlockObject* p = this; p; p = p->GetParent()) {
        if (auto* unit = Bo_ns::CachedCast<IIOUnit>(p))
            return unit;
    }
    return nullptr;
}

IIOUnit* TKRObject::GetUnitByIdent(const TBUnitItemIdent& ident)
{
    return m_project ? m_project->GetUnitByIdent(ident) : nullptr;
}

IUndoManager* TKRObject::GetUndoManager()
{
    return m_project ? m_project->GetUndoManager() : nullptr;
}

Hwinfo_ns::IHWInfoDB* TKRObject::GetHWInfoDB()
{
    return Hwinfo_ns::GetHWInfoDB();
}

IBlockObject* TKRObject::GetTreeParent()
{
    return GetParent();
}

// ---- constants -----------------------------------------------------------------

quint32 TKRObject::GetConst(const QString& name, IKRObject* object, quint32 defaultValue)
{
    // The sources are asked from the most specific to the most general, and the first one with an
    // answer ends the search: part resource, part definition, the device's global resource, the
    // database's constant and last the constants file. The name is put in upper case first, so
    // callers may write it in any case.
    IKRObject* target = object ? object : this;
    const QString key = name.toUpper();
    IBaseDevice* device = target->GetDevice();
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    TResourceValue result;

    if (device && device->GetDeviceKind() == 7) {
        IIOUnit* unit = target->GetIOUnit();
        // A target that lies in no IO unit is answered as if it were in the device's unit 1; if
        // that is missing too, the part sources are left out.
        if (!unit)
            unit = device->GetUnit(1);
        if (unit) {
            IPartResources* resources = device->GetPartResources();
            if (!unit->IsVirtual() && device->GetResourceMode() == 4 && resources) {
                result.Merge(resources->GetPartResource(unit->GetHWPartID(), key, 0x10000000));
                if (result.IsValid()) {
                    TraceConstLookup(key, u"PART_RESOURCE", result);
                    return quint32(result.Value);
                }
            }
            if (db) {
                result.Merge(db->GetPartDefine(unit->GetPartType(), unit->GetPartMode(), key));
                if (result.Kind == 4) {
                    TraceConstLookup(key, u"PART_DEFINE", result);
                    return quint32(result.Value);
                }
            }
        }
    }
    // This step is not tied to device kind 7. Every kind but 0 counts as found, so a global
    // resource with the value 0 is returned as 0 and does not fall through to the caller's
    // default.
    if (device && device->GetPartResources()) {
        const TResourceValue global = device->GetPartResources()->GetResource(Hwinfo_ns::HWStrToID(key));
        if (global.Kind != 0) {
            TraceConstLookup(key, u"GLOBAL_CONST", global);
            return quint32(global.Value);
        }
    }
    if (db) {
        const TResourceValue root = db->GetConstByName(key);
        // The database's undefined value counts as not set.
        if (root.Kind == 4 && root.Value != Hwinfo_ns::HWUndefined)
            return quint32(root.Value);
    }
    // The hardware's 0 is a value like any other (a device's own clock is sync source 0); only the
    // constants file's 0, its answer for a name it does not hold, gives way to the caller's fallback.
    const quint32 listed = TConstants::Lookup(key, target);
    // With a default of 5, a name listed as 3 gives 3 and a name that is not listed gives 5; with
    // a default of 0 the latter gives 0.
    return listed == 0 && defaultValue != 0 ? defaultValue : listed;
}

// The second parameter is not used: the lookup starts at this object and has no fallback. The
// result is the same 32 bits read as signed, so 0xFFFFFFFF comes out as -1.
qint32 TKRObject::GetConst(const QString& name, quint32)
{
    return qint32(GetConst(name, nullptr, 0));
}

quint32 TKRObject::GetConstValue(const QString& name, IKRObject* object, quint32 defaultValue)
{
    return GetConst(name, object, defaultValue);
}

// ---- audio sources -------------------------------------------------------------

bool TKRObject::AcceptsAudioSource(const TAudioID&, const TAudioID& candidate)
{
    // An unassigned candidate clears the reference, so it is accepted even where no device is
    // found.
    if (candidate.IsUnassigned())
        return true;
    IBaseDevice* device = GetDevice();
    // Only the low eight bits of the device's block ID take part: a device with the ID 0x103
    // accepts sources whose device ID is 3.
    return device && (device->AsKRO()->AsBO()->GetID() & 0xFF) == candidate.GetDeviceID();
}

bool TKRObject::IsPotSourceAccepted(const TPotID&, const TPotID&)
{
    return true;
}

// ---- names and labels ----------------------------------------------------------

QString TKRObject::GetPartName()
{
    return GetDisplayName();
}

QString TKRObject::GetLabel() const
{
    const QString& text = LabelValue().GetTextRef();
    return text.isEmpty() ? GetDefaultLabel() : text;
}

QString TKRObject::GetDefaultLabel() const
{
    // Labels count from 1 while IDs count from 0, so ID 4 is shown as 5; in a vector numbered by
    // sibling ID it stays 4. The sum is made in 64 bits, so that the highest 32-bit ID does not
    // wrap round to 0.
    qint64 number = qint64(GetID()) + 1;
    if (auto* vector = dynamic_cast<const TKRObjectVec*>(GetParent());
        vector && (vector->GetOptions() & TKRObjectVec::NumberBySiblingID))
        number = GetID();
    return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(number);
}

QString TKRObject::GetDisplayName()
{
    // The label is inserted last, so a "%1" typed into it stays as it is and is not taken for a
    // place marker. The third element with the label "Main" reads as its type name followed by "3
    // Main".
    return QStringLiteral("%1 %2 %3").arg(GetTypeName()).arg(GetIndexInParent() + 1).arg(LabelValue().GetTextRef());
}

QString TKRObject::GetDisplayName(const void*)
{
    return GetDisplayName();
}

QString TKRObject::GetName() const
{
    return GetLabel();
}

QString TKRObject::GetDisplayName() const
{
    // The constness of the object picks the overload: through a const pointer the name is the
    // default label, otherwise it is made of type, position and label text.
    return GetDefaultLabel();
}

int TKRObject::AssignEditObject(Bo_ns::IQuorEditObject* source)
{
    // Null and the object itself are turned away with 0, which tells the caller that nothing was
    // assigned.
    if (!source || source == static_cast<Bo_ns::IQuorEditObject*>(this))
        return 0;
    AssignFrom(source);
    return 1;
}

bool TKRObject::SetLabel(const QString& text)
{
    // The label it has already is no edit: the undo keeps nothing of it, not even a failed step.
    if (GetLabelValue()->GetText() == text)
        return false;
    // The step is saved while the object still has its old label, so this must stay ahead of
    // SetText. Objects without an undo manager, such as TKRIDProvider, change their label without
    // a step.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(this, QStringLiteral("Set"), QStringLiteral("Label"), text);
    return GetLabelValue()->SetText(text);
}

// ---- hardware-database updates ------------------------------------------------

bool TKRObject::UpdateHWData(quint32 oldVersion, quint32 newVersion)
{
    // Both calls are made before the results are combined. Written as one && expression, a false
    // answer from CanUpdateHWData would skip the upgrade of the values.
    const bool can = CanUpdateHWData(oldVersion, newVersion);
    const bool upgraded = UpgradeHWData(oldVersion, newVersion);
    return can && upgraded;
}

bool TKRObject::UpgradeHWData(quint32 oldVersion, quint32 newVersion)
{
    TDataUpgradeInfo info(1, oldVersion, newVersion);
    UpgradeValues(&info);
    return true;
}

void TKRObject::UpdateHWDataTree(quint32 oldVersion, quint32 newVersion)
{
    // Only the direct children and the elements of child vectors are updated here; anything deeper
    // is left to the UpdateHWData of the object that holds it.
    const TBlockObjectSet* children = GetChildren();
    if (!children)
        return;
    auto update = [&](IKRObject* object) {
        if (object->UpdateHWData(oldVersion, newVersion))
            Quorinfo_ns::QuorInfo().Print(TraceUpdated, u"Updated object: %s", object->GetDisplayName());
    };
    // The loop runs over a copy of the child set, because an update that adds or removes children
    // would otherwise invalidate the iteration.
    for (IBlockObject* child : TBlockObjectSet(*children)) {
        if (auto* object = dynamic_cast<IKRObject*>(child)) {
            update(object);
        } else if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
            // A flagged list is reported once under its element name, and its elements are not
            // updated one by one.
            if (vector->IsFlaggedList()) {
                const char16_t* name = vector->GetElemName();
                Quorinfo_ns::QuorInfo().Print(TraceUpdated, u"Updated object: %s",
                                              name ? QString::fromUtf16(name) : QString());
                continue;
            }
            for (auto it = vector->Begin(); it != vector->End(); ++it) {
                if (auto* element = dynamic_cast<IKRObject*>(*it))
                    update(element);
            }
        }
    }
}

quint32 TKRObject::CountObjects()
{
    // The object counts itself and then adds its subtree. Vectors are passed through without being
    // counted: two leaf children and a vector of three leaf elements give 1 + 2 + 3 = 6.
    quint32 count = 1;
    const TBlockObjectSet* children = GetChildren();
    if (!children)
        return count;
    for (IBlockObject* child : *children) {
        if (auto* object = dynamic_cast<TKRObject*>(child)) {
            count += object->CountObjects();
        } else if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
            for (auto it = vector->Begin(); it != vector->End(); ++it)
                if (auto* element = dynamic_cast<TKRObject*>(*it))
                    count += element->CountObjects();
        }
    }
    return count;
}

quint32 TKRObject::CountHWUpdateSteps()
{
    const TBlockObjectSet* children = GetChildren();
    if (!children)
        return 0;
    // Unlike CountObjects, this leaves the object itself out and asks just one level; each child
    // or element answers for itself through GetHWUpdateSteps.
    quint32 steps = 0;
    for (IBlockObject* child : *children) {
        if (auto* object = dynamic_cast<TKRObject*>(child)) {
            steps += object->GetHWUpdateSteps();
        } else if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
            for (auto it = vector->Begin(); it != vector->End(); ++it) {
                if (auto* element = dynamic_cast<TKRObject*>(*it))
                    steps += element->GetHWUpdateSteps();
            }
        }
    }
    return steps;
}

// ---- link checks ---------------------------------------------------------------

bool TKRObject::CheckLinkKind(ILinkSource* a, ILinkTarget* b)
{
    // A missing end or a free target has no kind to compare and passes. Otherwise the source needs
    // an owner device whose part kind equals the target's kind byte.
    if (!a || !b || b->IsFreeKind())
        return true;
    IBaseDevice* owner = a->GetOwnerDevice();
    return owner && b->GetKindByte() == owner->GetPartKindByte();
}

// Unlike CheckLinkKind, this refuses a missing target. A target that needs no admission, has no
// device or shares the source's device passes at once. An object outside any device then needs
// only the target device's consent; in all other cases the source device must accept the outgoing
// side and the target device the incoming one.
bool TKRObject::CheckLinkOwner(ILinkSource* a, ILinkTarget* b)
{
    if (!b)
        return false;
    if (!b->NeedsAdmission())
        return true;
    IBaseDevice* source = a ? a->GetOwnerDevice() : nullptr;
    IBaseDevice* target = b->GetOwnerDevice();
    if (!target || target == source)
        return true;
    if (!GetDevice() && target->Accepts(true))
        return true;
    return source && source->Accepts(false) && target->Accepts(true);
}

bool TKRObject::IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate)
{
    if (!candidate)
        return false;
    TLogicLinkSource source(reference);
    TLogicLinkTarget target(candidate);
    return CheckLinkKind(&source, &target) && CheckLinkOwner(&source, &target);
}

// ---- search and references -----------------------------------------------------

const QString& TKRObject::ExcludedSearchProperties()
{
    // The setting is read once, at the first call, and kept for the rest of the run, so the
    // database has to be available by then and later changes to the setting are not seen.
    static const QString text = [] {
        Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
        return db ? db->GetTextSetting(QStringLiteral("ExcludeSearchProps")).toUpper() : QString();
    }();
    return text;
}

bool TKRObject::GetSearchProperties(TObjectsList& list)
{
    ListProperties(list, true, QString());
    const QString& excluded = ExcludedSearchProperties();
    // Erase hands back the entry that follows, so the iterator is advanced only when the entry
    // stays in the list. An empty setting excludes nothing.
    for (auto it = list.begin(); it != list.end();) {
        if (!excluded.isEmpty() && excluded.contains(it->Caption()))
            it = list.Erase(it);
        else
            ++it;
    }
    return true;
}

IItemIDRefBase* TKRObject::GetItemIDRefProperty(const QString& name)
{
    // This memo lasts for a single lookup; a caller with several names can use the other overload
    // and carry one memo through all of them.
    TOwnPropertyMemo once;
    return GetItemIDRefProperty(name, once);
}

IItemIDRefBase* TKRObject::GetItemIDRefProperty(const QString& name, TOwnPropertyMemo& memo)
{
    IQuorProperty* property = FindProperty(name, memo);
    if (!property)
        return nullptr;
    // Only a user-defined value whose object is an item reference counts; plain values give null,
    // just as an unknown name does.
    TQuorPropertyData value;
    property->GetValue(value);
    return value.GetType() == TQuorPropertyData::VT_USERDEFINED ? Bo_ns::CachedCast<IItemIDRefBase>(value.GetObject())
                                                                 : nullptr;
}

IBlockObject* TKRObject::GetReferencedObject(const QString& name)
{
    IItemIDRefBase* reference = GetItemIDRefProperty(name);
    if (!reference)
        return nullptr;
    IItemIDProvider* provider = reference->GetProvider(0);
    return provider ? provider->GetOwner() : nullptr;
}

TKRObject* TKRObject::FindAncestorOfClass(IKRObject* object, const TQuorClassID* classID)
{
    if (!object || !classID)
        return nullptr;
    // The search begins at the parent, so the object itself is not a match. Class IDs are compared
    // by value and for equality, so an ancestor of a derived class with its own ID is passed over.
    for (IBlockObject* p = object->AsBO()->GetParent(); p; p = p->GetParent()) {
        auto* candidate = dynamic_cast<TKRObject*>(p);
        if (candidate && candidate->GetClassInfo() && *candidate->GetClassInfo()->GetClassID() == *classID)
            return candidate;
    }
    return nullptr;
}

void TKRObject::ListProvidedIDs(TProvidedIDList& list, quint32 filter, bool recursive)
{
    // The middle field of each entry tells what kind of ID it is: 0 for items, 1 or 2 for audio, 3
    // for logic and 4 for pots.
    if (auto* providing = dynamic_cast<IItemIDProviding*>(this)) {
        if (IItemIDProvider* provider = providing->GetItemIDProvider())
            list.push_back({provider->GetID(), 0, provider->GetText(this)});
    }
    // The filter selects among the logic providers (its ranges, or its single sources).
    if (auto* logic = dynamic_cast<ILogicIDProviding*>(this)) {
        const bool ranges = filter != 0;
        const quint32 count = logic->GetLogicProviderCount(ranges);
        for (quint32 i = 0; i < count; ++i)
            if (ILogicProviderID* provider = logic->GetLogicProvider(i, ranges)) {
                const TLogicID id = provider->GetLogicID();
                list.push_back({id.GetValue(), 3, id.GetDescription(false, false)});
            }
    }
    // An object keeps at most one pot provider of its own.
    if (auto* pots = dynamic_cast<IPotIDProviding*>(this); pots && pots->GetPotProviderCount() != 0) {
        if (IPotProviderID* provider = pots->GetPotProvider(false)) {
            const TPotID id = provider->GetPotID();
            list.push_back({id.GetValue(), 4, id.GetDescription(0, false)});
        }
    }
    if (auto* signalling = dynamic_cast<ISignalProvidingObject*>(this)) {
        const quint32 count = signalling->GetProviderCount();
        for (quint32 i = 0; i < count; ++i)
            if (IAudioIDProvider* provider = signalling->GetProvider(i)) {
                const quint32 value = provider->GetFirstAudioIDWord();
                // Bit 15 of the audio word separates the two audio kinds: 0x8005 is listed as kind
                // 2 and 0x0005 as kind 1.
                list.push_back({value, (value & 0x8000) ? 2u : 1u, provider->GetDisplayName(false)});
            }
    }
    // The HasChilds test has to come first, because the child set is dereferenced below without a
    // check for null.
    if (!recursive || !HasChilds())
        return;
    for (IBlockObject* child : TBlockObjectSet(*GetChildren())) {
        if (auto* object = dynamic_cast<IKRObject*>(child)) {
            object->ListProvidedIDs(list, filter, recursive);
        } else if (auto* vector = dynamic_cast<TBOBaseVector*>(child)) {
            for (auto it = vector->Begin(); it != vector->End(); ++it) {
                if (auto* element = dynamic_cast<IKRObject*>(*it))
                    element->ListProvidedIDs(list, filter, recursive);
            }
        }
    }
}

// ---- validation and correction -------------------------------------------------

bool TKRObject::ValidData()
{
    // Validation is a write through a checking filter, and only a final state of 0 counts as
    // valid. The register's ID check is switched off for the pass and affects the whole project,
    // so any return added in between would have to switch it on again.
    TBlockFilterDataValidator pass(bfmWrite);
    IItemRegister* reg = m_project ? m_project->AsIR() : nullptr;
    if (reg)
        reg->SetNoIDCheck(true);
    pass.Write(u"Project", this);
    const qint16 status = pass.GetIOState();
    if (reg)
        reg->SetNoIDCheck(false);
    return status == 0;
}

bool TKRObject::FixData(IQuorResultInfos* results)
{
    TBlockFilterDataFix pass(bfmWrite);
    IItemRegister* reg = m_project ? m_project->AsIR() : nullptr;
    if (reg)
        reg->SetNoIDCheck(true);
    pass.Write(u"Project", this);
    // The return value looks at this full list, so it is also true when the caller passed no
    // results or when the only record was one left out of the copy.
    IBOBaseVector* found = pass.GetResults()->GetObjectVector();
    if (results) {
        for (quint32 i = 0; i < found->Size(); ++i) {
            auto* record = dynamic_cast<TQuorResultInfo*>(found->GetByIndex(i));
            if (!record)
                continue;
            // The snapshots re-check their "LoadableTo" themselves; that report stays out of the list.
            auto* subjectPath = dynamic_cast<TUIDAuto*>(record->GetUIDAuto());
            IBlockObject* subject = subjectPath ? subjectPath->GetObject() : nullptr;
            if (subject && subject->GetClassName() == QLatin1String("Krd_ns::TMixerSnapshot") &&
                record->IsPropertyName(QStringLiteral("LoadableTo")))
                continue;
            // The caller gets clones, since the original records stay in the results of the local
            // pass.
            if (auto* copy = dynamic_cast<IBlockObject*>(record->Clone()))
                results->GetObjectVector()->InsertElem(BO_END_POS, copy, true);
        }
    }
    if (reg)
        reg->SetNoIDCheck(false);
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // The window is told after every pass, whether or not anything was corrected; without an
    // application or a window the message is left out.
    if (platform::MsgTarget* window = app ? app->GetHandle() : nullptr)
        window->send(WM_QUOR_DATAFIXED, 0, 0);
    // The pass keeps its IO state; what it corrected is what it reported.
    return pass.GetIOState() != 0 || found->Size() > 0;
}

// ---- copying through streams ---------------------------------------------------

bool TKRObject::WriteToStream(QIODevice* stream, const TBlockFilterVersion* version)
{
    // The ID is noted before ResetID and put back after the write, even a failed one. The stream
    // thus carries the reset ID while the object keeps its own.
    const quint32 id = GetID();
    IItemIDProvider* provider = nullptr;
    if (auto* providing = dynamic_cast<IItemIDProviding*>(this))
        provider = providing->GetItemIDProvider();
    if (provider)
        provider->ResetID();
    TBinaryFilter32 filter(stream, bffNoStreamHeader, version);
    const qint16 state = filter.Write(u"BO", this);
    if (provider)
        provider->SetIDValue(id);
    return state < iosError;
}

bool TKRObject::ReadFromStream(QIODevice* stream, const TBlockFilterVersion* version)
{
    BeforeDeleteChildren();
    TBlockFilterVersion own;
    if (version) {
        // The version is changed on a copy, so the caller's record stays as it was.
        own = *version;
        own.ReadFileVersion = own.FileVersion; // so that no conversion runs
    }
    // A read must not change the object's ID, and there are two ways to ensure it. With an ID
    // provider, the noted ID is set again at the end; without one, boKeepIDOnRead is added to the
    // options for the read alone and the former options are restored.
    const quint32 id = GetID();
    IItemIDProvider* provider = nullptr;
    if (auto* providing = dynamic_cast<IItemIDProviding*>(this))
        provider = providing->GetItemIDProvider();
    TBinaryFilter32 filter(stream, bffNoStreamHeader, version ? &own : nullptr);
    const quint32 options = GetOptions();
    if (!provider)
        SetOptions(options | boKeepIDOnRead);
    const qint16 state = filter.Read(u"BO", this);
    if (!provider)
        SetOptions(options);
    // The reference pass goes over the object's new content, so it has to follow the read.
    TBlockFilterRefSystem refs(0x10, 1);
    refs.Write(u"KRObjectCopy", this);
    if (provider)
        provider->SetIDValue(id);
    return state < iosError;
}

// ---- tags ----------------------------------------------------------------------

namespace {
// Built is kept apart from the set, so that an empty list of classes is not gathered again at each
// call.
struct TTaggableSet
{
    std::set<TQuorClassID> Classes;
    bool Built = false;
};

TTaggableSet& TaggableSet()
{
    static TTaggableSet set;
    return set;
}
} // namespace

std::set<TQuorClassID>& TKRObject::GetTaggableClasses()
{
    TTaggableSet& set = TaggableSet();
    if (!set.Built) {
        set.Built = true;
        for (const TQuorClassID& id : GetTaggableClassIDs())
            set.Classes.insert(id);
    }
    return set.Classes;
}

void TKRObject::FreeTaggableClasses()
{
    // Clearing both parts makes the next GetTaggableClasses fill the set again. The set object
    // itself stays, so references handed out earlier remain valid, though empty until then.
    TaggableSet().Classes.clear();
    TaggableSet().Built = false;
}

bool TKRObject::IsTaggable()
{
    const TQuorClassInfo* info = GetClassInfo();
    return info && GetTaggableClasses().count(*info->GetClassID()) != 0;
}

IObjectTag* TKRObject::GetObjectTag(bool create)
{
    IObjectTagManager* store = m_project ? m_project->GetTagStore() : nullptr;
    if (!IsTaggable() || !store)
        return nullptr;
    IObjectTag* tag = store->GetTag(this);
    if (tag || !create)
        return tag;
    // The tag is added inside an edit operation, which is closed even when AddTag gives nothing,
    // so that begin and end stay paired. Without an undo manager the tag is still added, but not
    // recorded.
    IUndoManager* undo = GetUndoManager();
    if (undo)
        undo->BeginEditOperation();
    tag = store->AddTag(this);
    if (tag && undo)
        undo->SaveObject(this, QStringLiteral("Assign new object tag"), QString(), QString());
    if (undo)
        undo->EndEditOperation(QStringLiteral("Add new object tag"));
    return tag;
}

bool TKRObject::RemoveEmptyObjectTag()
{
    IObjectTag* tag = GetObjectTag(false);
    if (!tag || !tag->IsEmpty())
        return false;
    // A tag in hand proves that the project and its store exist, since GetObjectTag gives null
    // without them; that is why neither is checked here.
    return m_project->GetTagStore()->RemoveTag(this);
}

bool TKRObject::HasObjectTag()
{
    // Asking with false keeps this query from creating a tag, and an empty tag counts as none.
    IObjectTag* tag = GetObjectTag(false);
    return tag && !tag->IsEmpty();
}

bool TKRObject::DeleteObjectTag()
{
    IObjectTag* tag = GetObjectTag(false);
    // This is the counterpart of RemoveEmptyObjectTag: only a tag with content is removed here,
    // and an empty one gives false and stays.
    if (!tag || tag->IsEmpty())
        return false;
    return m_project->GetTagStore()->RemoveTag(this);
}

bool TKRObject::GetOwnerUID(TUID& path)
{
    return GetUID(path);
}

} // namespace Krd_ns
