/*
 * Implements a panel key whose function decides its XML class and so its properties. Setting the
 * function ID leads to a class refresh, which picks the class named after the function and
 * rebuilds the set. Around this the code derives the key's carrier from its place in the tree, and
 * from the carrier its type, logic address, mixer and permitted functions. Colours, labels and
 * logics are three parallel lists: the logic list holds the colours' entries first and the labels'
 * after them, an order that the add, delete and move methods keep.
 */
#include "Key.h"

#include "ITFTControl.h"
#include "ITFTView.h"

#include "AudioID.h"
#include "HWKFTreeSource.h"
#include "ClassParamDefiners.h"
#include "GlobalIDProvider.h"
#include "IKRProject.h"
#include "IKeyCarrier.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "KeyFunctionsConfig.h"
#include "KRObjectVec.h"

#include "IHWInfoDB.h"
#include "ListObject.h"
#include "IHWKey.h"
#include "IHWInfo.h"
#include "IHWConfigControlAction.h"
#include "StringParser.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "GlobalDefBuffer.h"
#include "IItemRegister.h"
#include "IItemIDProvider.h"
#include "ItemID.h"
#include "ObjectIDSchema.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "IQuorXMLDefinitionProvider.h"
#include "ObjectIDFilter.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "RegisteredValue.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"
#include "VirtualKeysCarrier.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

// The class of a key without a function. It also serves as the starting class, so that a
// FunctionID can be set through it.
const char* const TKey::InitialClassName = "KeyFunction.NoFct";

namespace {

const QString FunctionIDName = QStringLiteral("FunctionID");
const QString LabelName = QStringLiteral("Label");
const QString GlobalResIDName = QStringLiteral("GlobalResID");
const QString GlobalSubscrIDName = QStringLiteral("GlobalSubscrID");

// The XML class definition of a name in the database's active data set.
const TXMLClassDef* ClassDefOf(const QString& name)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    IQuorXMLDefinitionProvider* provider = db ? db->AsXMLDefinitionProvider() : nullptr;
    TGlobalDefBuffer* classes = provider ? provider->GetXMLClassCache() : nullptr;
    // No database, provider or cache gives null, the same answer as an unknown name.
    if (!classes)
        return nullptr;
    const auto it = classes->find(name.toUpper());
    return it == classes->end() ? nullptr : &it->second;
}

// The member name of the define "KEYFUNCTION" for a function ID; empty when there is none.
QString FunctionClassName(quint16 id)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return QString();
    const QString name = db->GetDefineName(QStringLiteral("KEYFUNCTION"), id);
    // Names outside the namespace count as none, so a caller can use the result directly as an XML
    // class name.
    return name.startsWith(QLatin1String("KEYFUNCTION."), Qt::CaseInsensitive) ? name : QString();
}

// Colour elements: a colour reference byte (code index in bits 0-6, flash in bit 7), or an object
// with the sub-values "__color_idx" and "flash".
bool SplitColor(const PD& value, quint8& colorIndex, quint8& flash)
{
    if (PD::IsIntegralType(value.GetType())) {
        // The byte 0x85 splits into colour index 5 and flash 1. WriteColor packs it the same way
        // round.
        const quint8 byte = quint8(static_cast<unsigned int>(value));
        colorIndex = byte & 0x7F;
        flash = byte >> 7;
        return true;
    }
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(value.GetObject())) {
        colorIndex = manager->GetPropUInt8(QStringLiteral("__color_idx"));
        flash = manager->GetPropUInt8(QStringLiteral("flash"));
        return true;
    }
    return false;
}

} // namespace

const TQuorClassID* TKey::ClassID()
{
    return KeyClassID();
}

TKey::TKey(IBlockObject* parent) : TKRXMLObject(parent, 0, QString::fromLatin1(InitialClassName), false, 0)
{
    IKeyCarrier* carrier = GetKeyCarrier();
    ILogicProviderID* keys = carrier ? carrier->GetKeysProvider() : nullptr;
    // The provider shares the base address of the carrier's keys, if there is one, and starts
    // without an offset. A key has no logic address until ApplyKeyLogicOffset gives it one.
    m_logicProvider = std::make_unique<TLogicProviderID>(this, 1, keys ? keys->GetBasePtr() : nullptr,
                                                         TLogicProviderID::NoOffset);
    SetClassInfo(KeyClassID(), TQuorVarParam());
    SetElemName(u"KEY");
    // A TFT control holds its one key directly.
    if (dynamic_cast<IQuorXMLDefined*>(parent))
        SetID(4, sidQuiet);
    // From here on the logic provider exists, which the getter of KeyProviderID reads without a
    // test.
    RegisterFixedProperties();
    EnterProjectKeys();
}

TKey::~TKey()
{
    // The list provider must not call a key that is gone.
    ReleaseConfigurator();
    LeaveProjectKeys();
    m_logicProvider.reset();
}

void TKey::EnterProjectKeys()
{
    IKRProject* project = GetProject();
    IBOBaseVector* keys = project ? project->GetKeyVector() : nullptr;
    // A key that is in the list already is not entered a second time.
    if (!keys || keys->GetIndexOf(this) >= 0)
        return;
    // The list refers to its keys; their carriers own them.
    keys->InsertElem(BO_END_POS, this, false);
    // List and block object are both remembered: the first to leave this very list later, the
    // second to find out whether it still exists.
    m_projectKeys = keys;
    m_projectKeysObject = keys->GetBlockObject();
}

void TKey::LeaveProjectKeys()
{
    IBOBaseVector* keys = m_projectKeys;
    // Cleared before anything else, so that a second call finds nothing to do. The list pointer
    // itself must not be used until the block object is known to be alive.
    m_projectKeys = nullptr;
    // A project that is already gone took its list along.
    if (!keys || !IBlockObject::IsBlockObject(m_projectKeysObject))
        return;
    m_projectKeysObject = nullptr;
    const int index = keys->GetIndexOf(this);
    if (index >= 0)
        keys->RemoveAt(quint32(index));
}

bool TKey::SetParent(IBlockObject* parent)
{
    IKRProject* before = GetProject();
    if (!TKRXMLObject::SetParent(parent))
        return false;
    // A move within one project leaves the list alone, and with it the key's place there. On a
    // change, leaving works with the remembered list, because GetProject already answers with the
    // new project.
    if (GetProject() != before) {
        LeaveProjectKeys();
        EnterProjectKeys();
    }
    return true;
}

QString TKey::PanelKeyTypeName(quint32 type)
{
    static const char* const names[] = {"pktLCD",           "pktSelector",     "pkt61Fader",   "pktTFTSoftBtn",
                                        "pkt61Small",       "pkt61BigSF",      "pktVirtual",   "pkt61FaderSF",
                                        "pkt61GNSmall",     "pkt61GNBig",      "pkt61KVBig",   "pkt61KVBigNoRed",
                                        "pkt61KVBigFader",  "pktGPI",          "pkt61BigBF",   "pkt2273",
                                        "pktNKK_RdYe"};
    // The names stand for the types 5 to 21 in this order, so type 8 reads names[3],
    // "pktTFTSoftBtn", and type 11 reads names[6], "pktVirtual". Other types give an empty text. A
    // name added in the middle would shift all later ones.
    return type >= 5 && type <= 21 ? QString::fromLatin1(names[type - 5]) : QString();
}

void TKey::RegisterFixedProperties()
{
    // Wraps a read function as a property accessor. The setter stays empty, and the value is
    // worked out anew on each read, so these properties follow the key's carrier and function
    // without being told.
    const auto getter = [this](std::function<PD()> read) {
        taccfct f;
        f.Call = [read](PD& value, const TQuorVarParam&) {
            value = read();
            return true;
        };
        f.Object = this;
        return tacc(f, taccfct());
    };
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("KeyProviderID"), ttyp(PD::VT_UI4), *tstorLocal(), getter([this] {
             // 0 means that the key has no logic address at present.
             const bool has = m_logicProvider->GetOffset() != TLogicProviderID::NoOffset;
             return PD(has ? static_cast<unsigned int>(m_logicProvider->GetAddress()) : 0u);
         }),
         tpresDefault()},
        {QStringLiteral("CarrierType"), *ttypUInt8(), *tstorLocal(), getter([this] {
             IKeyCarrier* carrier = GetKeyCarrier();
             // 0 is left for carriers that none of the tests below recognises.
             quint8 type = 0;
             if (dynamic_cast<TVirtualKeysCarrier*>(carrier))
                 type = 1;
             else if (auto* unit = dynamic_cast<TIOUnit*>(carrier); unit && unit->GetStripKind() == 2)
                 type = 2;
             else if (auto* control = dynamic_cast<ITFTControl*>(carrier)) {
                 auto* view = dynamic_cast<IQuorPropertyManager*>(TFTViewObjectOf(control));
                 // A control whose view is not found is treated like one in a view with a viewtype
                 // other than 0, and gives 4; only a view of viewtype 0 gives 3.
                 type = !view || view->GetPropUInt32(QStringLiteral("viewtype")) != 0 ? 4 : 3;
             }
             return PD(static_cast<unsigned char>(type));
         }),
         tpresDefault()},
        {QStringLiteral("IsIndep"), *ttypBool(), *tstorLocal(), getter([this] {
             // A unit's key of its own rather than its type's shared one; a carrier that keeps no
             // list of its own owns its key.
             IKeyCarrier* carrier = GetKeyCarrier();
             return PD(carrier && carrier->OwnsKey(this));
         }),
         tpresDefault()},
        {QStringLiteral("KeyType"), *ttypUInt32(), *tstorLocal(),
         getter([this] { return PD(static_cast<unsigned int>(GetKeyCarrier() ? GetPanelKeyType() : 0)); }),
         tpresDefault()},
        {QStringLiteral("FunctionStr"), *ttypString127(), *tstorLocal(),
         getter([this] { return PD(GetFunctionText()); }), tpresDefault()},
        {QStringLiteral("DefaultOnColor"), *ttypUInt32(), *tstorLocal(), getter([this] {
             QString text;
             // The type name selects a class in the database that describes keys of this hardware
             // type. A text that is no number reads as 0.
             const QString type = QStringLiteral("QUOR_HW_KEYTYPE.") + PanelKeyTypeName(GetPanelKeyType());
             Keyfunctions_ns::GetXMLStaticValue(ClassDefOf(type), QStringLiteral("DefaultOnColor"), text);
             return PD(text.toUInt());
         }),
         tpresDefault()},
        {QStringLiteral("KeyID"), *ttypString127(), *tstorLocal(), getter([this] {
             IKeyCarrier* carrier = GetKeyCarrier();
             const quint32 type = carrier ? GetPanelKeyType() : 0;
             // Soft buttons and virtual keys, types 8 and 11, are known by their carrier's number:
             // a virtual key on carrier 12 shows "Key 12" whatever its own ID is.
             const quint32 number = (type == 8 || type == 11) && carrier ? carrier->AsKRO()->AsBO()->GetID() : GetID();
             return PD(QStringLiteral("Key %1").arg(number));
         }),
         tpresDefault()},
        {QStringLiteral("WizType"), *ttypUInt8(), *tstorLocal(), getter([this] {
             IKRObject* device = dynamic_cast<IKRObject*>(GetDevice());
             return PD(static_cast<unsigned char>(device ? device->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizType")) : 0));
         }),
         tpresDefault()},
        {QStringLiteral("PanelType"), *ttypUInt32(), *tstorLocal(), getter([this] {
             IKeyCarrier* carrier = GetKeyCarrier();
             return PD(static_cast<unsigned int>(carrier ? carrier->GetCarrierPartType() : 0));
         }),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- carrier, number and logic address ------------------------------------------------------

IKeyCarrier* TKey::GetKeyCarrier()
{
    // Works from the place in the tree on each call and stores nothing, so the answer follows a
    // change of parent. Either the parent is the carrier, or the parent is a key vector and the
    // carrier is one level above.
    IBlockObject* parent = GetParent();
    if (!parent)
        return nullptr;
    // A TFT control holds its key directly and is its carrier.
    if (auto* control = dynamic_cast<IKeyCarrier*>(parent))
        return control;
    IKeyCarrier* carrier = dynamic_cast<IKeyCarrier*>(parent->GetParent());
    // A key of a type's default unit stands for the keys of every strip of that type: it is
    // carried by the first fader strip of the type in the same mixer.
    auto* meta = dynamic_cast<TIOUnit*>(carrier);
    // If no strip fits, the type's default unit itself remains the carrier.
    if (meta && meta->IsMetaUnit()) {
        IBaseDevice* device = meta->GetDevice();
        for (IIOUnit* unit : device ? device->GetIOUnits() : std::vector<IIOUnit*>()) {
            auto* strip = dynamic_cast<TIOUnit*>(unit);
            // Default units have IDs from FirstMetaUnit on, so this bound keeps them from standing
            // in for one another.
            if (strip && strip != meta && strip->GetID() < TIOUnit::FirstMetaUnit &&
                strip->GetMixerKey() == meta->GetMixerKey() && strip->GetTypeID() == meta->GetTypeID() &&
                strip->GetKeyCarrierType() == kctFader)
                return strip;
        }
    }
    return carrier;
}

bool TKey::IsVirtualKey()
{
    return dynamic_cast<TVirtualKeysCarrier*>(GetKeyCarrier()) != nullptr;
}

qint32 TKey::CarrierType()
{
    IKeyCarrier* carrier = GetKeyCarrier();
    return carrier ? carrier->GetKeyCarrierType() : kctNone;
}

void TKey::ApplyKeyLogicOffset(quint32 number)
{
    if (!m_logicProvider)
        return;
    IKeyCarrier* carrier = GetKeyCarrier();
    if (carrier && carrier->GetKeyCarrierType() == kctControl)
        m_logicProvider->SetOffset(quint16(quint16(number) + carrier->GetKeyLogicBase()), true);
    else
        m_logicProvider->SetOffset(TLogicProviderID::NoOffset, true);
}

void TKey::OnIDChanging(quint32 oldID, quint32& newID)
{
    // The base goes first, since it receives the new ID by reference and may alter it; the offset
    // has to be formed from the final number.
    TKRXMLObject::OnIDChanging(oldID, newID);
    ApplyKeyLogicOffset(newID);
}

void TKey::OnIDChanged(quint32 oldID, quint32 newID)
{
    TKRXMLObject::OnIDChanged(oldID, newID);
    ApplyKeyLogicOffset(newID);
    QString font;
    // The key type of a unit's key is looked up by the key's number. The default font can
    // therefore be chosen only here, when the new ID is already in place.
    const QString type = QStringLiteral("QUOR_HW_KEYTYPE.") + PanelKeyTypeName(GetPanelKeyType());
    if (Keyfunctions_ns::GetXMLStaticValue(ClassDefOf(type), QStringLiteral("DefaultFont"), font) &&
        HasProperty(QStringLiteral("FontOptions"), true))
        SetPropUInt8(QStringLiteral("FontOptions"), quint8(font.toUInt()));
}

void TKey::BeforeDelete()
{
    // The key's state goes with it: no reference may name it afterwards.
    m_logicProvider->RemoveReferences();
    m_logicProvider->UnregisterAll();
    TKRXMLObject::BeforeDelete();
}

bool TKey::ProvidesLogicIDs()
{
    // The address exists for other purposes too, but only keys on control carriers offer it to
    // others.
    return CarrierType() == kctControl;
}

TLogicProviderID* TKey::GetLogicProviderID()
{
    return ProvidesLogicIDs() ? m_logicProvider.get() : nullptr;
}

quint8 TKey::GetMixerKey()
{
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(GetKeyCarrier());
    // 255 is the answer for a key outside any mixer.
    return child ? child->GetMixerKey() : quint8(255);
}

IVirtualMixer* TKey::GetVirtualMixer()
{
    auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(GetKeyCarrier());
    return child ? child->GetVirtualMixer() : nullptr;
}

bool TKey::IsOnFader()
{
    return CarrierType() == kctFader;
}

quint32 TKey::GetPanelKeyType()
{
    IKeyCarrier* carrier = GetKeyCarrier();
    if (!carrier)
        return 0;
    // The kinds whose type follows from the carrier alone are settled first; only a unit's key
    // needs the database. 8 and 11 are the positions of soft button and virtual key in
    // PanelKeyTypeName.
    if (dynamic_cast<ITFTView*>(carrier) || dynamic_cast<ITFTControl*>(carrier))
        return 8;
    if (dynamic_cast<TVirtualKeysCarrier*>(carrier))
        return 11;
    // A unit's key is of the type its part gives the hardware key of that number.
    IQuorPropertyManager* definition = HardwareKeyDefinition();
    return definition ? definition->GetPropUInt32(QStringLiteral("Type")) : 0;
}

IQuorPropertyManager* TKey::HardwareKeyDefinition()
{
    // The chain runs from unit to part, hardware key and its property set, and ends with null at
    // the first link that is not there. The result belongs to the database, not to the key.
    auto* unit = dynamic_cast<TIOUnit*>(GetKeyCarrier());
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    Hwinfo_ns::IHWInfoDB* db = part ? Hwinfo_ns::GetHWInfoDB() : nullptr;
    // The database looks keys up by the function blocks the unit's part mode switches on.
    Hwinfo_ns::IHWKey* key = db ? db->GetKey(part, GetID(), unit->GetModeBits()) : nullptr;
    Hwinfo_ns::IHWInfo* info = key ? key->GetHWInfo() : nullptr;
    return info ? info->GetPropertyManager() : nullptr;
}

quint32 TKey::GetHWKeyType()
{
    return 0x7FFFFFFF;
}

bool TKey::HasDisplay()
{
    const quint32 type = GetPanelKeyType();
    // 5 is "pktLCD" and 8 "pktTFTSoftBtn" in PanelKeyTypeName.
    return type == 5 || type == 8;
}

// ---- labels and names --------------------------------------------------------------------

QString TKey::GetTypeName() const
{
    // The carrier lookup is not const although it changes nothing here, hence the cast.
    return const_cast<TKey*>(this)->IsVirtualKey() ? QStringLiteral("VK") : QStringLiteral("Key");
}

TBVarString2* TKey::GetLabelValue()
{
    return LabelPropertyValue(LabelName);
}

QString TKey::GetLabel() const
{
    const QString& text = LabelValue().GetTextRef();
    // An empty text is replaced by the default label, so code that has to know whether a label was
    // given must read the label value itself.
    return text.isEmpty() ? GetDefaultLabel() : text;
}

bool TKey::SetLabel(const QString& text)
{
    // The current class decides where the label lives. Only the result 1 of the property write is
    // reported as success.
    if (HasProperty(LabelName, true))
        return SetPropText(LabelName, text) == 1;
    return TKRObject::SetLabel(text);
}

QString TKey::GetDefaultLabel() const
{
    auto* self = const_cast<TKey*>(this);
    if (self->IsVirtualKey())
        return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(self->GetKeyCarrier()->AsKRO()->AsBO()->GetID());
    // A carrier's key vector numbers its keys by sibling ID from 1: the name shows the key's
    // number, as its display name and key ID do, not the number one above it.
    if (dynamic_cast<const TKRObjectVec*>(GetParent()))
        return QStringLiteral("(%1 %2)").arg(GetTypeName()).arg(GetID());
    return TKRXMLObject::GetDefaultLabel();
}

QString TKey::GetDisplayName()
{
    return QStringLiteral("%1 %2 %3").arg(GetTypeName()).arg(GetID()).arg(GetLabelValue()->GetText());
}

QString TKey::GetFullLabel(bool withOwners)
{
    const QString own = GetLabel();
    if (!withOwners)
        return own;
    IKRObject* device = dynamic_cast<IKRObject*>(GetDevice());
    IKeyCarrier* carrier = GetKeyCarrier();
    // The three texts are filled in by one call, so a percent sign with a digit inside a device or
    // carrier name is not taken for a further place.
    return QStringLiteral("%1.%2.%3")
        .arg(device ? device->AsEditObject()->GetName() : QStringLiteral("<NO device>"),
             carrier ? carrier->AsKRO()->AsEditObject()->GetName() : QStringLiteral("<NO Carrier>"), own);
}

void TKey::SetLabelIfEmpty(const QString& text)
{
    // Tests the stored text and not GetLabel, which would answer with the default label and make
    // an unlabelled key look labelled.
    if (GetLabelValue()->GetText().isEmpty())
        SetName(text);
}

QString TKey::GetFunctionText()
{
    // The function's name, without the number that the value's own text is: the item it names.
    auto* item = dynamic_cast<TItemID*>(GetPropObject(FunctionIDName, false));
    const QString raw = item && item->GetProvider(0) ? item->GetItemText(false)
                        : HasProperty(FunctionIDName, true)
                            ? GetPropertyText(FunctionIDName, nullptr, QString())
                            : QString();
    return Hwinfo_ns::TStringParser::ExpandText(static_cast<IQuorClass*>(static_cast<TKRObject*>(this)), raw, QString(), 0);
}

quint64 TKey::GetAuthGroups()
{
    // The property's registered bit-set type holds no plain integer value: a test of the value's
    // type would read every key as unrestricted; the manager gives its number.
    const QString name = QStringLiteral("AuthGroups");
    return HasProperty(name, true) ? GetPropUInt32(name) : 0;
}

// ---- function and class ----------------------------------------------------------------------

quint16 TKey::GetFunctionID()
{
    // 0 also stands for a class that has no such property.
    return HasProperty(FunctionIDName, true) ? GetPropUInt16(FunctionIDName) : quint16(0);
}

bool TKey::IsFunction(const QString& name)
{
    QString wanted = name;
    // "UserDefined" becomes "KEYFUNCTION.UserDefined", while a name that already contains the
    // namespace is left as it is. Upper and lower case do not matter.
    if (!wanted.contains(QLatin1String("KEYFUNCTION"), Qt::CaseInsensitive))
        wanted.prepend(QLatin1String("KEYFUNCTION."));
    return GetXMLClassName().compare(wanted, Qt::CaseInsensitive) == 0;
}

void TKey::UpdateFunctionClass()
{
    if (m_updatingClass)
        return;
    // Set before the function ID is read, because reading and setting may both ask for a class
    // refresh. RefreshXMLClass would otherwise come back here without end.
    m_updatingClass = true;
    QString name = QString::fromLatin1(InitialClassName);
    if (HasProperty(FunctionIDName, true)) {
        const QString known = FunctionClassName(GetFunctionID());
        // A function the database does not name keeps the class and with it the key's values.
        name = known.isEmpty() ? TQuorXMLDefined::GetXMLClassName(false) : known;
    }
    SetXMLClassName(name);
    m_updatingClass = false;
}

void TKey::RefreshXMLClass()
{
    // During an update the plain refresh of the base does the work with the name just set; at
    // other times the name is first derived from the function.
    if (m_updatingClass) {
        TKRXMLObject::RefreshXMLClass();
        return;
    }
    UpdateFunctionClass();
}

bool TKey::GetStatic(const QString& name, QString& text)
{
    return Keyfunctions_ns::GetXMLStaticValue(GetXMLClassDef(), name, text);
}

bool TKey::SetFunction(quint16 functionID)
{
    // Checked before anything is changed: a function unknown to the database leaves label and
    // function untouched.
    const QString className = FunctionClassName(functionID);
    if (className.isEmpty() || !HasProperty(FunctionIDName, true))
        return false;
    // Taking the function away also takes the label, including one the user entered.
    if (functionID == 0)
        SetName(QString());
    QString label;
    // The new function's default label fills an empty label only. It is read from the new class by
    // name, since the key still has the old class at this point.
    if (Keyfunctions_ns::GetXMLStaticValue(ClassDefOf(className), QStringLiteral("DEFAULTLABEL"), label))
        SetLabelIfEmpty(label);
    const bool set = SetPropUInt16(FunctionIDName, functionID) == 1;
    // Values kept from the old class may refer to what this project lacks: mend them now.
    FixData(nullptr);
    return set;
}

bool TKey::IsFunctionAllowed(quint16 functionID)
{
    // An empty list means no restriction. A list that has entries comes before all other tests, so
    // even the function the key has now is refused when it is not in it.
    if (!m_allowedFunctions.empty() &&
        std::find(m_allowedFunctions.begin(), m_allowedFunctions.end(), functionID) == m_allowedFunctions.end())
        return false;
    // The present function stays permitted on a carrier for which the function tree would not
    // offer it.
    if (functionID == GetFunctionID())
        return true;
    IKeyCarrier* carrier = GetKeyCarrier();
    if (!carrier)
        return false;
    Keyfunctions_ns::TKeyFunctionsConfig& tree = Keyfunctions_ns::TKeyFunctionsConfig::Instance();
    const Keyfunctions_ns::TKFInfo record = tree.GetKFInfo(functionID, false);
    if (record.Nodes.empty())
        return false;
    // Both must agree: the part type the carrier is built on and the kind of carrier.
    return tree.IsFunctionForPartType(carrier->GetCarrierPartType(), record) &&
           tree.IsFunctionForCarrierType(quint32(carrier->GetKeyCarrierType()), record);
}

bool TKey::AttachFunctionList()
{
    // Only keys of IO units are bound to a list of their hardware key.
    auto* unit = dynamic_cast<IIOUnit*>(GetKeyCarrier());
    if (!unit)
        return true;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    IQuorPropertyManager* values = HardwareKeyDefinition();
    // The link name has to be in place before the database is asked to connect the key to a list;
    // without a hardware key definition it is cleared.
    SetActionLinkName(values ? values->GetPropertyText(QStringLiteral("KeyFctListLink"), nullptr, QString()) : QString());
    // InitItems only adds, so entries of an earlier list would otherwise remain permitted.
    m_allowedFunctions.clear();
    if (!db || !db->LinkConfigControl(this, this))
        return false;
    RequestInit();
    // Success means that a living provider is bound to the key at the end, not that it delivered
    // entries.
    return ListProvider() != nullptr;
}

void TKey::DetachFunctionList()
{
    ReleaseConfigurator();
    m_allowedFunctions.clear();
}

quint32 TKey::GetFunctionListCount()
{
    Hwinfo_ns::IHWConfigControlAction* provider = ListProvider();
    // 0xFFFF marks a key without a list, as distinct from a list with no entries.
    if (!provider)
        return 0xFFFF;
    Bo_ns::TObjectsList entries;
    // The entries are gathered only to be counted and are dropped on return.
    return quint32(provider->ListDataSource(provider->GetDataSource(), &entries));
}

Hwinfo_ns::IHWConfigControlAction* TKey::ListProvider() const
{
    // The provider belongs to the database and may go before the key. The pointer is therefore
    // given out only while the handle of its block object reports it alive; other methods should
    // ask here and not read the member.
    return m_listProvider && m_listProviderObject.IsAlive() ? m_listProvider : nullptr;
}

void TKey::SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator)
{
    // A key bound to another list leaves it first: that provider must not hold a key that may go.
    Hwinfo_ns::IHWConfigControlAction* before = ListProvider();
    if (before && before != configurator && before->GetControl() == this) {
        // Both members are cleared before the release, because the earlier provider may call
        // SetConfigurator again from within it and must then find no provider to release.
        m_listProvider = nullptr;
        m_listProviderObject = Bo_ns::TBlockObjectHandle();
        before->ReleaseControl();
    }
    m_listProvider = configurator;
    Hwinfo_ns::IHWInfo* info = configurator ? configurator->AsHWInfo() : nullptr;
    m_listProviderObject = Bo_ns::TBlockObjectHandle(dynamic_cast<Bo_ns::TBlockObject*>(info));
}

void TKey::ReleaseConfigurator()
{
    // Cleared first: the provider's own release calls back here and then finds nothing.
    Hwinfo_ns::IHWConfigControlAction* provider = ListProvider();
    m_listProvider = nullptr;
    m_listProviderObject = Bo_ns::TBlockObjectHandle();
    if (provider)
        provider->ReleaseControl();
}

void TKey::RequestInit()
{
    if (Hwinfo_ns::IHWConfigControlAction* provider = ListProvider())
        provider->ApplyDataSource(this);
}

void TKey::InitItems(Bo_ns::TObjectsList* source)
{
    if (!source)
        return;
    for (const TListObject& entry : *source) {
        // Function IDs are compared in 16 bits, and one that occurs twice in the source is kept
        // once.
        const quint16 function = quint16(entry.GetValue());
        if (std::find(m_allowedFunctions.begin(), m_allowedFunctions.end(), function) == m_allowedFunctions.end())
            m_allowedFunctions.push_back(function);
    }
}

// ---- control actions ---------------------------------------------------------------------

bool TKey::ExecuteXMLHandler(IQuorProperty* property, int event, const QString& text, const PD&, const PD&)
{
    return HandleControlAction(property, event, text);
}

bool TKey::HandleControlAction(IQuorProperty* property, int kind, const QString& text)
{
    // The answer tells whether the action was recognised, not whether it changed anything. An
    // action without property or text is left to others.
    if (!property || text.isEmpty())
        return false;
    const QString upper = text.toUpper();
    if (kind == 3) {
        // Both words may stand in one text. They act on the same source, so right, done last,
        // prevails.
        const bool left = upper.contains(QLatin1String("INITAUDIOSOURCELEFT"));
        const bool right = upper.contains(QLatin1String("INITAUDIOSOURCERIGHT"));
        if (left)
            InitAudioSource(property, 0);
        if (right)
            InitAudioSource(property, 1);
        if (left || right)
            return true;
    }
    if (kind == 2 && upper.contains(QLatin1String("INITKEY"))) {
        // The handler runs before the class follows the new function: take the new class first.
        UpdateFunctionClass();
        InitKey();
        return true;
    }
    const QString name = property->GetName();
    if (name.compare(GlobalResIDName, Qt::CaseInsensitive) == 0) {
        if (upper == QLatin1String("RESETGLOBALSUBSCRID")) {
            // With no global resource chosen there is nothing to reset, yet the action counts as
            // handled.
            if (GetPropUInt32(GlobalResIDName) != 0)
                ResetGlobalSubscription();
            return true;
        }
        if (upper == QLatin1String("UPDATEGLOBALSUBSCRIDPARENT") && HasProperty(GlobalSubscrIDName, true)) {
            UpdateGlobalSubscriptionScope();
            return true;
        }
    }
    if (name.toUpper() == QLatin1String("MODE")) {
        if (upper.contains(QLatin1String("HANDLEAFTERMODECHANGE"))) {
            const quint32 mode = GetPropUInt32(QStringLiteral("Mode"));
            // Mode 2 writes 2 << 14, which is 32768, and mode 0 writes 255; in any other mode the
            // selection keeps its value.
            if (mode == 2)
                SetPropUInt16(QStringLiteral("PFaderSel"), quint16(2u << 14));
            else if (mode == 0)
                SetPropUInt16(QStringLiteral("PFaderSel"), 255);
        }
        // Any action on this property ends here as handled, also one with a different text.
        return true;
    }
    return false;
}

void TKey::InitAudioSource(IQuorProperty* property, quint8 channel)
{
    // The cached object is changed in place, so the property itself is not written again.
    auto* source = dynamic_cast<TAudioID*>(property->GetCachedValue().GetObject());
    if (!source)
        return;
    // The channel the reference wants of a pair, named as the channels of a source are.
    source->SetPreferredSubChannel(channel);
    // The channel is used as an index into the name table; the callers pass 0 for left and 1 for
    // right.
    source->SetLabel(QString::fromUtf16(AudioChannelNames[channel].Long));
}

void TKey::ResetGlobalSubscription()
{
    auto* subscription = dynamic_cast<TItemID*>(GetPropObject(GlobalSubscrIDName, false));
    IKRProject* project = GetProject();
    TGlobalIDProvider* reserved = project ? project->GetGlobalIDProvider() : nullptr;
    const IQuorItemIDDef* definition = subscription ? subscription->GetDef() : nullptr;
    // The project keeps reserved providers by schema, so the one that fits the subscription's own
    // schema has to be picked. If any link of the chain is absent the subscription stays as it is.
    IItemIDProvider* none =
        reserved && definition ? reserved->GetSchemaProvider(definition->GetSchema()->SchemaKey) : nullptr;
    if (none)
        subscription->Assign(none->AsQuorClass());
}

void TKey::UpdateGlobalSubscriptionScope()
{
    auto* subscription = dynamic_cast<TItemID*>(GetPropObject(GlobalSubscrIDName, false));
    const IQuorItemIDDef* definition = subscription ? subscription->GetDef() : nullptr;
    if (!definition)
        return;
    // As a class made now would find it: the resource that "GlobalResID" names.
    subscription->SetScope(ReferenceScope(definition->GetSchema()->SchemaKey, AsBO()));
}

void TKey::InitKey()
{
    // Gives a key the starting values of its new function. The class must already be that of the
    // function, since the properties, the static script and the lists are all looked up in it.
    if (IsTFTSoftButton() && HasProperty(QStringLiteral("ColorBG"), true))
        SetPropUInt8(QStringLiteral("ColorBG"), 1);
    if (IsFunction(QStringLiteral("UserDefined")) && GetColorCount() == 0) {
        AddColor();
        // SetColor writes the previous colour back into its arguments, so it needs variables and
        // cannot take the numbers themselves.
        quint8 index = 1;
        quint8 flash = 0;
        SetColor(0, index, flash);
    }
    QString script;
    if (GetStatic(QStringLiteral("FctChangeScript"), script) && !script.isEmpty())
        Hwinfo_ns::TStringParser::Evaluate(static_cast<IQuorClass*>(static_cast<TKRObject*>(this)), script, QString(), 0,
                                           Hwinfo_ns::TAssignPolicy::Write);
    const quint16 id = GetFunctionID();
    // The range covers the three IDs 0x821E, 0x821F and 0x8220.
    if (id >= 0x821E && id <= 0x8220)
        SetPropUInt8(QStringLiteral("CheckBox2"), 1);
}

// ---- the three lists -------------------------------------------------------------------------

QString TKey::ListElementName(quint32 kind, quint32 index)
{
    const QString prefix = GetXMLGroupElemName(kind);
    // Elements are numbered from 0: the third one has the group's prefix followed by 2. A kind the
    // class does not define gives an empty name, which the readers and writers below treat as
    // failure.
    return prefix.isEmpty() ? QString() : prefix + QString::number(index);
}

quint32 TKey::ListCount(quint32 kind)
{
    const TXMLPropGroup* group = FindXMLGroup(kind);
    if (!group)
        return 0;
    const int count = CountProperties(group->Name);
    // A negative count from the property set becomes 0, as a plain conversion would turn it into a
    // huge number.
    return count < 0 ? 0 : quint32(count);
}

bool TKey::AddElement(quint32 kind)
{
    return AddXMLArrayElement(kind, QString()) != nullptr;
}

bool TKey::RemoveLastElement(quint32 kind)
{
    // The last element's name ends in count - 1; the test for 0 comes first so that this cannot
    // wrap around.
    const quint32 count = ListCount(kind);
    return count > 0 && DeleteXMLArrayElement(kind, ListElementName(kind, count - 1));
}

bool TKey::ReadColor(quint32 index, quint8& colorIndex, quint8& flash)
{
    PD value;
    return index < GetColorCount() && GetPropertyValue(ListElementName(lkColors, index), value) &&
           SplitColor(value, colorIndex, flash);
}

bool TKey::WriteColor(quint32 index, quint8 colorIndex, quint8 flash)
{
    const QString name = ListElementName(lkColors, index);
    // The present value is read first because it shows which of the two forms this class uses, an
    // object with sub-values or a packed byte.
    PD value;
    if (index >= GetColorCount() || !GetPropertyValue(name, value))
        return false;
    if (auto* manager = dynamic_cast<IQuorPropertyManager*>(value.GetObject())) {
        const int a = manager->SetPropUInt8(QStringLiteral("__color_idx"), colorIndex);
        const int b = manager->SetPropUInt8(QStringLiteral("flash"), flash);
        return a >= 0 && b >= 0;
    }
    // Colour 5 with flash on is stored as 5 | 0x80, which is 133. Any flash other than 0 sets the
    // bit.
    return SetPropUInt8(name, quint8((colorIndex & 0x7F) | (flash ? 0x80 : 0))) >= 0;
}

bool TKey::ReadLogic(quint32 index, PD& value)
{
    const QString name = ListElementName(lkLogics, index);
    return !name.isEmpty() && index < ListCount(lkLogics) && GetPropertyValue(name, value);
}

bool TKey::WriteLogic(quint32 index, const PD& value)
{
    const QString name = ListElementName(lkLogics, index);
    return !name.isEmpty() && index < ListCount(lkLogics) && SetPropertyValue(name, value) >= 0;
}

bool TKey::ReadLabel(quint32 index, QString& text)
{
    const QString name = ListElementName(lkLabels, index);
    if (name.isEmpty() || index >= GetLabelCount())
        return false;
    text = GetPropertyText(name, nullptr, QString());
    return true;
}

bool TKey::WriteLabel(quint32 index, const QString& text)
{
    const QString name = ListElementName(lkLabels, index);
    return !name.isEmpty() && index < GetLabelCount() && SetPropText(name, text) >= 0;
}

quint8 TKey::GetColor(quint32 index)
{
    quint8 colorIndex = 0;
    quint8 flash = 0;
    // Index 0 is also the answer for a colour that cannot be read.
    return ReadColor(index, colorIndex, flash) ? colorIndex : 0;
}

bool TKey::SetColor(quint32 index, quint8& colorIndex, quint8& flash)
{
    quint8 oldIndex = 0;
    quint8 oldFlash = 0;
    if (!ReadColor(index, oldIndex, oldFlash))
        return false;
    const quint8 newIndex = colorIndex;
    const quint8 newFlash = flash;
    // From here on the arguments hold the previous colour, also when the new one is refused below.
    // Only a colour that cannot be read leaves them untouched.
    colorIndex = oldIndex;
    flash = oldFlash;
    // Only a colour code that the project has and that accepts this key.
    TQuorClassBroker* broker = GetQuorClassBroker();
    auto* type = broker ? dynamic_cast<IQuorItemIDDef*>(broker->GetDataTypeDef(QStringLiteral("KR5_COLORCODE"))) : nullptr;
    IKRProject* project = GetProject();
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    IItemIDProvider* code = type && reg ? reg->FindProviderByType(QStringLiteral("KR5_COLORCODE"), newIndex) : nullptr;
    if (!code)
        return false;
    // A type without a filter accepts any code the project has.
    if (TObjectIDFilter* filter = type->GetFilter(); filter && !filter->Accept(this, code, type->GetSchema()))
        return false;
    return WriteColor(index, newIndex, newFlash);
}

bool TKey::SetKeyLogic(quint32 index, quint32 logic)
{
    return WriteLogic(index, PD(static_cast<unsigned int>(logic)));
}

bool TKey::GetKeyLogic(quint32 index, quint32& logic)
{
    PD value;
    // A logic held as an object rather than a number is reported as unreadable here.
    if (!ReadLogic(index, value) || !PD::IsIntegralType(value.GetType()))
        return false;
    logic = static_cast<unsigned int>(value);
    return true;
}

bool TKey::AddColor()
{
    const quint32 colors = GetColorCount();
    // A full list is reported as success although nothing is added, so the result does not show
    // that there is one colour more.
    if (colors >= MaxColors)
        return true;
    if (!FindXMLGroup(lkColors) || !FindXMLGroup(lkLogics))
        return false;
    bool ok = AddElement(lkColors);
    ok = AddElement(lkLogics) && ok;
    // The new colour's logic entry follows the other colours': the label entries move up by one.
    const quint32 logics = ListCount(lkLogics);
    // With two colours and two labels the five entries are c0, c1, l0, l1 and a new one. Entry 3
    // goes to 4 and entry 2 to 3, then entry 2 becomes 0: c0, c1, 0, l0, l1. Going from the end
    // downwards copies an entry before it is overwritten.
    for (quint32 i = logics - 1; i > colors; --i) {
        PD value;
        if (ReadLogic(i - 1, value))
            ok = WriteLogic(i, value) && ok;
    }
    ok = WriteLogic(colors, PD(0u)) && ok;
    return ok;
}

bool TKey::AddLabel()
{
    if (GetLabelCount() >= MaxLabels)
        return true;
    if (!FindXMLGroup(lkLabels) || !FindXMLGroup(lkLogics))
        return false;
    // Label entries stand at the end of the logic list, so the new logic entry is already in its
    // place and nothing has to move.
    const bool label = AddElement(lkLabels);
    return AddElement(lkLogics) && label;
}

bool TKey::DeleteColor(quint32 index)
{
    const quint32 colors = GetColorCount();
    if (index >= colors)
        return false;
    bool any = false;
    // The elements are not removed in the middle: later values move down by one and the last
    // element is dropped.
    for (quint32 i = index; i + 1 < colors; ++i) {
        quint8 colorIndex = 0;
        quint8 flash = 0;
        if (ReadColor(i + 1, colorIndex, flash))
            any = WriteColor(i, colorIndex, flash) || any;
    }
    const quint32 logics = ListCount(lkLogics);
    // Runs over the labels' entries as well. With logics c0, c1, l0 and colour 0 deleted they
    // become c1, l0, l0, and the trimming below drops the last.
    for (quint32 i = index; i + 1 < logics; ++i) {
        PD value;
        if (ReadLogic(i + 1, value))
            any = WriteLogic(i, value) || any;
    }
    any = RemoveLastElement(lkColors) || any;
    // Counted after the colour is gone. The loop also takes off surplus entries the list had
    // before, and stops when a removal fails.
    const quint32 wanted = GetColorCount() + GetLabelCount();
    while (ListCount(lkLogics) > wanted && RemoveLastElement(lkLogics))
        any = true;
    return any;
}

bool TKey::DeleteLabel(quint32 index)
{
    const quint32 labels = GetLabelCount();
    if (index >= labels)
        return false;
    bool any = false;
    for (quint32 i = index; i + 1 < labels; ++i) {
        QString text;
        if (ReadLabel(i + 1, text))
            any = WriteLabel(i, text) || any;
    }
    const quint32 colors = GetColorCount();
    const quint32 logics = ListCount(lkLogics);
    // Starts at the label's own entry behind the colours. With two colours and label 0 deleted,
    // c0, c1, l0, l1 becomes c0, c1, l1 after the trimming.
    for (quint32 i = colors + index; i + 1 < logics; ++i) {
        PD value;
        if (ReadLogic(i + 1, value))
            any = WriteLogic(i, value) || any;
    }
    any = RemoveLastElement(lkLabels) || any;
    const quint32 wanted = GetColorCount() + GetLabelCount();
    while (ListCount(lkLogics) > wanted && RemoveLastElement(lkLogics))
        any = true;
    return any;
}

bool TKey::MoveColor(quint32 index, qint8 step)
{
    const quint32 colors = GetColorCount();
    // The step is added in eight bits: index 2 with step -1 gives 1, while index 0 with step -1
    // wraps to 255 and is refused as past the end.
    const quint32 target = quint8(quint8(index) + quint8(step));
    if (index >= colors || target >= colors)
        return false;
    quint8 a = 0, fa = 0, b = 0, fb = 0;
    // Both colours are read before either is written, so a failed read changes nothing.
    if (!ReadColor(index, a, fa) || !ReadColor(target, b, fb))
        return false;
    bool ok = WriteColor(index, b, fb);
    ok = WriteColor(target, a, fa) && ok;
    PD first, second;
    // The logic entries go along with their colours. If one cannot be read, the colours stay
    // exchanged without them.
    if (ReadLogic(index, first) && ReadLogic(target, second)) {
        PD kept;
        // The first value is assigned to a separate one before its entry is overwritten, so the
        // second write does not depend on what the first does to it.
        kept.Assign(first, true);
        ok = WriteLogic(index, second) && ok;
        ok = WriteLogic(target, kept) && ok;
    }
    return ok;
}

bool TKey::MoveLabel(quint32 index, qint8 step)
{
    const quint32 labels = GetLabelCount();
    const quint32 target = quint8(quint8(index) + quint8(step));
    if (index >= labels || target >= labels)
        return false;
    QString a, b;
    if (!ReadLabel(index, a) || !ReadLabel(target, b))
        return false;
    bool ok = WriteLabel(index, b);
    ok = WriteLabel(target, a) && ok;
    const quint32 colors = GetColorCount();
    PD first, second;
    // A label's logic lies behind all colours: with two colours, label 1 uses entry 3.
    if (ReadLogic(colors + index, first) && ReadLogic(colors + target, second)) {
        PD kept;
        kept.Assign(first, true);
        ok = WriteLogic(colors + index, second) && ok;
        ok = WriteLogic(colors + target, kept) && ok;
    }
    return ok;
}

// ---- storing, copying and old data ----------------------------------------------------------

qint16 TKey::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = TKRXMLObject::DoIOObject(filter);
    // The old function number is only noted here. AfterLoading replaces it, when the key's
    // properties have all been read.
    if (filter->GetMode() == bfmRead && filter->IsFileVersionBelow(FaderFunctionsVersion)) {
        const quint16 id = GetFunctionID();
        if (id >= 0x0800 && id <= 0x08FF)
            m_oldFunction = id;
    }
    return state;
}

void TKey::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // The function comes before the address. 0 means nothing was noted and cannot be confused with
    // an old number, as those start at 0x0800.
    if (m_oldFunction != 0)
        UpgradeOldFaderFunction();
    if (filter->IsFileVersionBelow(FaderFunctionsVersion)) {
        if (!IsTFTSoftButton())
            ApplyKeyLogicOffset(GetID());
        else
            UpgradeOldSoftButtonAddress();
    } else {
        ApplyKeyLogicOffset(GetID());
    }
}

void TKey::UpgradeOldSoftButtonAddress()
{
    // Old data kept a view's soft buttons in the view, addressed from the view's first key address
    // on; a view of fader type gave its buttons no addresses.
    ITFTView* view = dynamic_cast<ITFTView*>(GetKeyCarrier());
    IQuorPropertyManager* values = view ? view->AsKRO()->AsPropertyManager() : nullptr;
    if (!values || values->GetPropUInt32(QStringLiteral("viewtype")) == 0)
        return;
    // View address 100 and key number 3 give 102, the address the button had in the view. The key
    // takes it as a base of its own with a count of one, and no longer shares the carrier's.
    m_logicProvider->TakeOwnBase(quint16(view->GetKeysProviderID() + GetID() - 1));
    m_logicProvider->SetCount(1, false, false);
    ApplyKeyLogicOffset(1);
}

void TKey::HandOverLogicAddress()
{
    // Its own base: the address word of the carrier's keys is not the key's to clear.
    m_logicProvider->TakeOwnBase(0);
    m_logicProvider->SetOffset(0, false);
}

void TKey::UpgradeOldFaderFunction()
{
    // The subtraction wraps in 16 bits: 0x0812 - 0x7000 gives 0x9812, so the old range 0x0800 to
    // 0x08FF lands on 0x9800 to 0x98FF.
    const quint16 id = quint16(m_oldFunction - 0x7000);
    m_oldFunction = 0;
    SetFunction(id);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    // Tested after SetFunction, because it is the new function's class that may bring the Mode
    // property.
    if (!db || !db->HasDefine(QStringLiteral("PFaderMode.ActWithAccess")) || !HasProperty(QStringLiteral("Mode"), true))
        return;
    SetPropUInt32(QStringLiteral("Mode"), quint32(db->GetConstByName(QStringLiteral("PFaderMode.ActWithAccess")).Value));
}

void TKey::AssignFrom(IQuorEditObject* other)
{
    auto* key = dynamic_cast<TKey*>(other);
    if (!key || key == this)
        return;
    // The copy may bring the other key's number along. This key keeps its own, since number and
    // place on the carrier belong together.
    const quint32 number = GetID();
    CopyFrom(key, nullptr);
    if (GetID() != number)
        SetID(number, sidQuiet);
    // The copied references are registered for this key first, and FixData then works on values
    // that already belong to it.
    RegisterReferencesAgain();
    FixData(nullptr);
}

void TKey::RegisterReferencesAgain()
{
    for (int i = 0; i < GetPropertyCount(); ++i) {
        IQuorProperty* property = GetPropertyAt(i);
        auto* value = property ? dynamic_cast<IRegisteredValue*>(property->GetCachedValue().GetObject()) : nullptr;
        if (!value)
            continue;
        // A copied value may still have another parent. It is placed under this key before it
        // registers, so that the registration is made on this key's behalf.
        if (auto* child = dynamic_cast<IBlockObjectChild*>(value); child && child->GetParent() != this)
            child->SetParent(this);
        value->Register();
    }
}

} // namespace Krd_ns
