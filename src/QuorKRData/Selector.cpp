/*
 * Exposes a selector's settings as properties and ties its item number and its stereo output to
 * the life of the object. InitNew draws the number and then creates the output provider;
 * BeforeDelete undoes this in reverse order. A loaded selector only has its number activated,
 * since its providers are streamed as a child after the property block. Copying from another
 * selector takes over settings, but neither the number nor the output.
 */
#include "Selector.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "ValuePresentation.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TSelector::ClassID{0x5291E945, 0x1666, 0x4776, 0x92, 0x8B, 0xD3,
                                      0xB1,       0x27,   0x14,   0x4A, 0xDA};

namespace {

using PD = TQuorPropertyData;

// Null without a parent or when the tree's root is no project; both sources are then constructed
// with a null registry.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

// The selector's output pair.
const TAudioIDCreationInfo Output(AT_SELECTOR, AF_STEREO, 2, false);

} // namespace

// Looked up once, on the first call, and shared by all selectors from then on.
const TObjectIDSchema& TSelector::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(8, QStringLiteral("Selector"));
    return *schema;
}

// Bases are initialised in the order the class declares them, so TKRXMLObject has to stay first:
// AsBO() is handed to TSignalProvidingObject and to both sources while the selector is still under
// construction.
TSelector::TSelector(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TSelector"), false, 0),
      TSignalProvidingObject(AsBO(), nullptr, 0),
      // A source on a signal that becomes stereo: the left one stays where it is (no preferred
      // channel), the right one moves to the right channel.
      m_left(AsBO(), AudioRegistry(parent), QStringLiteral("Left Source"), 255),
      m_right(AsBO(), AudioRegistry(parent), QStringLiteral("Right Source"), 1)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SELECTOR");
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr,
                                                 &Schema(), vector ? vector->GetIDSpace() : nullptr);
    const tpres* audio = GetPresentation(TPresentation::PresAudioID);
    // One value type serves both flags, and only their storage differs. With just AcceptExternal
    // set m_flags is 2, with Store as well it is 3.
    const ttyp flagBit(PD::VT_UI1, quint8(0), quint8(0), quint8(255));
    // Properties with tstorLocalStored have no member in this class (SelectorList, LockLogic,
    // GLabelID) and are reached by name. The others are bound to a member or to the label object.
    // LockLogic takes the project's registry 1, not the registry 2 used by the audio sources.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("LeftSource"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_left)), taccDirect(), const_cast<tpres*>(audio)},
        {QStringLiteral("RightSource"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_right)), taccDirect(), const_cast<tpres*>(audio)},
        {QStringLiteral("SelectorList"), ttyp(QStringLiteral("KR5_SOURCELIST"), AsBO(), nullptr),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("MixerID"), ttyp(QStringLiteral("KR5_MIXER"), AsBO(), nullptr),
         tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("LockLogic"),
         ttyp(QStringLiteral("KR5_LOGICID"), AsBO(),
              TQuorVarParam(PD(static_cast<void*>(project ? project->GetRegisteredValues(1) : nullptr)), PD(QStringLiteral("Lock Logic")),
                            PD(quint32(2)))),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Store"), flagBit, tstor(&m_flags, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("AcceptExternal"), flagBit, tstor(&m_flags, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("GLabelID"), ttyp(QStringLiteral("KR_GLABEL_ID"), AsBO(), nullptr),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Set after the properties are created, so a new selector starts with Store and AcceptExternal
    // off whatever the setup did to the byte they share.
    m_flags = 0;
}

TSelector::~TSelector()
{
    m_itemID.reset();
}

qint16 TSelector::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // Passes the selector itself instead of a list of names, unlike TSelSource, which names each
    // property it streams.
    values->DoIOProperties(this);
    EndIOBlock(values);
    // A values-only pass leaves out the output providers.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    return state;
}

void TSelector::InitNew()
{
    TKRXMLObject::InitNew();
    m_itemID->AssignNewID();
    // One creation record, hence one provider: a stereo output of type AT_SELECTOR. AfterLoading
    // makes no such call, so creating the output belongs to new selectors alone.
    GetProviders()->InitProviders(&Output, 1, GetDevice());
}

void TSelector::BeforeDelete()
{
    // The output goes first, while the selector still holds its number, and the base class cleans
    // up last.
    GetProviders()->RemoveAllProviders();
    m_itemID->Release();
    TKRXMLObject::BeforeDelete();
}

void TSelector::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // A loaded number is not drawn anew: it only has to be found by its references.
    m_itemID->Activate();
}

IItemIDProvider* TSelector::GetItemIDProvider()
{
    return m_itemID.get();
}

void TSelector::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TSelector*>(source);
    if (!other || other == this)
        return;
    GetLabelValue()->SetText(other->GetLabelValue()->GetText());
    m_left.AssignFromEditObject(&other->m_left);
    m_right.AssignFromEditObject(&other->m_right);
    // These settings are copied by property name, because some have no member to copy from. The
    // label and the two sources are missing from the list as they were copied above. A new
    // property has to be added here to be carried over.
    TObjectsList names;
    for (const char* name : {"LockLogic", "SelectorList", "MixerID", "GLabelID", "Store", "AcceptExternal"})
        names.Add(TListObject(QString::fromLatin1(name)));
    CopyValuesFrom(other, names, true);
}

QString TSelector::GetLongDisplayName(bool withDevice)
{
    const QString name = AsEditObject()->GetDisplayName();
    IBaseDevice* device = withDevice ? GetDevice() : nullptr;
    if (!device || !device->AsKRO())
        return name;
    // A device "Foyer" with a selector "Music" gives "Foyer.Music". Both texts are passed in one
    // arg() call, which replaces in a single pass, so a "%2" inside the device name stays as it
    // is.
    return QStringLiteral("%1.%2").arg(device->AsKRO()->AsEditObject()->GetName(), name);
}

} // namespace Krd_ns
