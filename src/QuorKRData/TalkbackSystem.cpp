/*
 * Keeps the members of the talkback matrix bound to the device named by MatrixDeviceID. A change
 * of that property first passes AcceptMatrixDevice, which may refuse it and otherwise unbinds the
 * members; once the value is taken, they get new signals and addresses on the new device. While
 * stored data is read, m_reading holds both steps back, and AfterLoading binds the members through
 * Reinit with their stored addresses. Key colours and the matrix import are handed on to the
 * objects this one owns.
 */
#include "TalkbackSystem.h"

#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "TalkbackKeyColors.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"

#include "BlockFilter.h"
#include "IItemIDRefBase.h"
#include "PropertyDescShared.h"
#include "QuorDataTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

const QString MatrixDeviceID = QStringLiteral("MatrixDeviceID");

// The answer of a confirmation that goes on.
constexpr int AnswerYes = 6;

} // namespace

TTalkbackSystem::TTalkbackSystem(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("TTalkbackSystem"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"TBS");
    m_colors = std::make_unique<TTalkbackKeyColors>(AsBO(), KeyColorsID);
    m_matrix = std::make_unique<TTalkbackMatrix>(AsBO());
    // The same ID goes with "&Matrix" in DoIOObject, so the two have to stay equal.
    m_matrix->SetID(MatrixID, sidQuiet);
    // Needs m_colors to exist, because the "Colors" property keeps its raw pointer.
    DeclareProperties();
    // "LimiterOn" is stored in this byte. Clearing it once the properties are made lets a new
    // system start with the limiter off.
    m_options = 0;
}

TTalkbackSystem::~TTalkbackSystem()
{
    // The members ask the system for the matrix device while they go.
    m_matrix.reset();
    m_colors.reset();
}

void TTalkbackSystem::DeclareProperties()
{
    IBlockObject* self = AsBO();
    tacc deviceAccess(
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            // Reading, or setting the same ID again, must neither ask the user nor unbind the
            // members.
            if (phase != 1 || m_reading || quint32(oldValue) == quint32(newValue))
                return;
            // The refusal reaches the property by overwriting the incoming value: when a change
            // from 5 to 7 is refused, newValue is 5 again.
            if (!AcceptMatrixDevice(quint32(newValue)))
                const_cast<PD&>(newValue) = oldValue;
        },
        [this](IQuorProperty*, const PD& oldValue, const PD& newValue, int phase) {
            // GetMatrixDevice reads the property itself, so this waits for phase 2, when the new
            // ID is in place. With ID 0 the device is null and the members give up their signals
            // and addresses.
            if (phase == 2 && !m_reading && quint32(oldValue) != quint32(newValue))
                BindMembers(GetMatrixDevice(), true);
        });
    TQuorPropertyInfoTypesEx set[] = {
        {MatrixDeviceID, ttyp(QStringLiteral("KR5_DEVICES_TALKBACK_CAPABLE"), self, nullptr), *tstorLocalStored(),
         deviceAccess, tpresDefault()},
        {QStringLiteral("LimiterOn"), *ttypUInt8(), tstor(&m_options, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("IncomingIndicationTimeout"), ttyp(PD::VT_UI1, quint8(10), quint8(0), quint8(255)),
         *tstorLocalStored(), taccDirect(), tpresDefault()},
        {QStringLiteral("Threshold"), ttyp(PD::VT_I1, qint8(0), qint8(-128), qint8(127)), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("Release"), ttyp(PD::VT_I1, qint8(3), qint8(-128), qint8(127)), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("Colors"), ttyp(TKRXMLObject::ClassID(), TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(m_colors.get())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// ---- persistence --------------------------------------------------------------------------------

qint16 TTalkbackSystem::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    // A read device ID takes the device as it is: the members read their own addresses.
    m_reading = reading;
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // "Colors" is missing from this list because the colours are stored as an object of their own
    // below. A name without a property is passed over.
    for (const char16_t* name : {u"MatrixDeviceID", u"LimiterOn", u"IncomingIndicationTimeout", u"Threshold",
                                 u"Release"})
        if (IQuorProperty* property = FindProperty(QString::fromUtf16(name), false))
            values->DoIOProperty(property);
    EndIOBlock(values);
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* colors = m_colors.get();
        filter->DoIONamedBO(u"&KeyColors", colors, KeyColorsID);
        IBlockObject* matrix = m_matrix.get();
        filter->DoIONamedBO(u"&Matrix", matrix, MatrixID);
    }
    // Cleared only after the colours and the matrix have been read, so the whole read runs with
    // the device handlers held back.
    m_reading = false;
    return state;
}

void TTalkbackSystem::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    // The devices are there now: the members' addresses enter the matrix device's lists.
    Reinit();
}

// ---- matrix device ------------------------------------------------------------------------------

IBaseDevice* TTalkbackSystem::GetMatrixDevice()
{
    // The device is looked up anew at each call and no pointer to it is kept. ID 0 stands for no
    // device.
    const quint32 id = GetPropUInt32(MatrixDeviceID);
    IKRProject* project = GetProject();
    return id != 0 && project ? project->GetDevice(id) : nullptr;
}

ITalkbackMatrix* TTalkbackSystem::GetMatrix()
{
    return m_matrix.get();
}

quint32 TTalkbackSystem::MaxSizeOf(IBaseDevice* device)
{
    // Both 0 and 0x7FFFFFFF count as no limit given and yield DefaultMaxSize: a constant of 64
    // gives 64, a constant of 0 gives 40.
    const quint32 value =
        GetConst(QStringLiteral("RESOURCE.MAX_TALKBACK_SIZE"), device ? device->AsKRO() : nullptr, 0);
    return value == 0 || value == 0x7FFFFFFF ? DefaultMaxSize : value;
}

quint32 TTalkbackSystem::GetMaxTalkbackSize()
{
    return MaxSizeOf(GetMatrixDevice());
}

// Every check that can refuse comes before the members are unbound, so a false result leaves
// members and bindings as they were. A device ID of 0 skips the address check but not the size
// check.
bool TTalkbackSystem::AcceptMatrixDevice(quint32 deviceID)
{
    IKRProject* project = GetProject();
    IBaseDevice* device = deviceID != 0 && project ? project->GetDevice(deviceID) : nullptr;
    const quint32 count = m_matrix->GetMemberCount();
    if (device) {
        auto* domain = dynamic_cast<IAllocProvider*>(device->AsKRO());
        // Each member takes a destination and a source address, so 10 members ask for 20. An empty
        // matrix, or a device without an allocator, is not checked.
        if (count > 0 && domain && !domain->CanAllocateLogicRanges(1, 2 * count)) {
            Quorinfo_ns::QuorInfo().ShowMessageById(MsgNoLogicAddresses, QStringLiteral("O"));
            return false;
        }
    }
    const quint32 maximum = MaxSizeOf(device);
    if (maximum < count) {
        // Refused, the members stay bound to the device that stays.
        if (Quorinfo_ns::QuorInfo().ShowMessageById(MsgReduceMembers, QStringLiteral("YN"), int(maximum)) !=
            AnswerYes)
            return false;
        TKRObjectVec* members = m_matrix->GetMembers();
        // Deletes from the end, so the members that stay keep their places. With 45 members and a
        // maximum of 40, the last five go. The size is read again on every turn because each
        // deletion changes it.
        while (members->Size() > maximum)
            members->Delete(members->GetByIndex(members->Size() - 1));
    }
    // Releases the signals and addresses on the old device. The property's phase 2 handler makes
    // the new ones, since the new ID is not in place yet.
    BindMembers(nullptr, false);
    return true;
}

void TTalkbackSystem::BindMembers(IBaseDevice* device, bool create)
{
    // Passes the device and the flag on unchanged; a null device unbinds every member it finds.
    for (quint32 i = 0; i < m_matrix->GetMemberCount(); ++i)
        if (TTalkbackMember* member = m_matrix->GetMember(i))
            member->Bind(device, create);
}

void TTalkbackSystem::Reinit()
{
    // The reference hands the event on to its item register.
    if (auto* reference = dynamic_cast<IItemIDRefBase*>(GetPropObject(MatrixDeviceID)))
        reference->Notify(ReinitEvent);
    IBaseDevice* device = GetMatrixDevice();
    internal::Trace(TraceReinit, platform::WideFormat::sprintf(
                                     u"%s : TBD = %s", QStringLiteral("TTalkbackSystem::Reinit"),
                                     device ? device->AsKRO()->GetLabelValue()->GetText() : QStringLiteral("(NONE)")));
    // Passing false keeps the addresses the members have read; true would replace them with new
    // ones. If no device is set, the members are unbound instead.
    BindMembers(device, false);
}

// ---- key colours --------------------------------------------------------------------------------

IKRObject* TTalkbackSystem::GetKeyColors()
{
    return m_colors.get();
}

quint8 TTalkbackSystem::GetKeyColor(quint32 state)
{
    return m_colors->GetColor(state);
}

void TTalkbackSystem::SetKeyColor(quint32 state, quint8 color)
{
    m_colors->SetColor(state, color);
}

// ---- import -------------------------------------------------------------------------------------

void TTalkbackSystem::ImportMatrix(ITalkbackSystem* other, QString& report)
{
    // A null source and an import from itself do nothing; the latter would read the very matrix it
    // is changing.
    if (other && other != this)
        m_matrix->ImportFrom(other->GetMatrix(), report);
}

} // namespace Krd_ns
