#include "CloneDeviceFinalizer.h"
#include "BaseDevice.h"
#include "CloneDevice.h"
#include "CloneDeviceConfig.h"
#include "IKRProject.h"
#include "KRProjectFile.h"

#include "BOBaseVector.h"
#include "IItemRegister.h"

#include "OPMHub.h"
#include "TOPMRunable.h"

#include <QBuffer>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The numbers of the "Device" range.
constexpr quint32 FirstDeviceID = 64;
constexpr quint32 LastDeviceID = 126;

quint32 LastChangeOf(TBaseDevice* device)
{
    return device->GetPropUInt32(QStringLiteral("LastChange"));
}

} // namespace

TCloneDeviceFinalizer::TMemoryStreamObject::TMemoryStreamObject(const TMemoryStreamObject& other)
    : DraftStamp(other.DraftStamp), CloneStamp(other.CloneStamp)
{
    Stream->write(other.Stream->Memory(), other.Stream->size());
}

TCloneDeviceFinalizer::TMemoryStreamObject&
TCloneDeviceFinalizer::TMemoryStreamObject::operator=(const TMemoryStreamObject& other)
{
    if (this != &other) {
        Stream->Clear();
        Stream->write(other.Stream->Memory(), other.Stream->size());
        DraftStamp = other.DraftStamp;
        CloneStamp = other.CloneStamp;
    }
    return *this;
}

TCloneDeviceFinalizer::TCloneDeviceFinalizer(IKRProject* project)
    : m_project(project), m_data(std::make_unique<TCloneFinalizerData>())
{
}

TCloneDeviceFinalizer::~TCloneDeviceFinalizer() = default;

void TCloneDeviceFinalizer::Clear()
{
    m_data->Clones.clear();
}

bool TCloneDeviceFinalizer::Register(quint32 cloneID, bool add)
{
    if (!add)
        return m_data->Clones.erase(cloneID) != 0;
    IBOBaseVector* clones = m_project ? m_project->GetCloneDevices() : nullptr;
    if (!clones || !dynamic_cast<TCloneDevice*>(clones->GetByID(cloneID)))
        return false;
    m_data->Clones.insert(cloneID);
    return true;
}

const TCloneDeviceFinalizer::TMemoryStreamObject* TCloneDeviceFinalizer::GetCacheEntry(quint32 draftID) const
{
    const auto found = m_data->DraftCache.find(draftID);
    return found == m_data->DraftCache.end() ? nullptr : &found->second;
}

quint32 TCloneDeviceFinalizer::FreeDeviceID(quint32 preferred, quint32 besides) const
{
    const auto isFree = [&](quint32 id) { return id != besides && !m_project->GetDevice(id); };
    if (isFree(preferred))
        return preferred;
    for (quint32 id = LastDeviceID; id >= FirstDeviceID; --id)
        if (isFree(id))
            return id;
    return 0;
}

TBaseDevice* TCloneDeviceFinalizer::NewTemporaryDevice(quint32 parkingID)
{
    IBOBaseVector* devices = m_project->GetNetDevices();
    auto* device = devices ? dynamic_cast<TBaseDevice*>(devices->NewElement()) : nullptr;
    if (!device)
        return nullptr;
    devices->InsertElem(BO_END_POS, device, false);
    // A new device draws a number of its own: the parking number, which no device holds, replaces it.
    device->InitNew();
    device->SetID(parkingID, sidNormal);
    return device;
}

quint32 TCloneDeviceFinalizer::Finalize(bool replace)
{
    Quorinfo_ns::TOPMRunable task;
    task.Begin(QStringLiteral("Cloning devices..."), quint32(m_data->Clones.size()));
    if (m_data->Clones.empty())
        Quorinfo_ns::OPMSetTaskHint(QStringLiteral("Nothing todo..."));
    IBOBaseVector* clones = m_project ? m_project->GetCloneDevices() : nullptr;
    IBOBaseVector* netDevices = m_project ? m_project->GetNetDevices() : nullptr;
    // Moving a device to a number renumbers every reference to that number: the parking numbers
    // are ones no device holds, so no real device's references move.
    const quint32 temporaryID = m_project ? FreeDeviceID(TemporaryDeviceID, 0) : 0;
    const quint32 parkedID = temporaryID ? FreeDeviceID(ParkedCloneID, temporaryID) : 0;
    if (!clones || !netDevices || !parkedID) {
        task.End(m_data->Clones.empty());
        return 0;
    }
    IItemRegister* items = m_project->AsIR();
    TBaseDevice* temporary = nullptr;
    quint32 handled = 0;
    // Copied: a clone removed in replace mode stays registered, as it was asked for.
    const std::set<quint32> registered = m_data->Clones;
    try {
        for (const quint32 cloneID : registered) {
            if (!temporary)
                temporary = NewTemporaryDevice(temporaryID);
            auto* clone = dynamic_cast<TCloneDevice*>(clones->GetByID(cloneID));
            if (!clone || !temporary)
                continue;
            TCloneDeviceConfig* config = clone->GetConfig();
            auto* draft = dynamic_cast<TBaseDevice*>(config->GetDraftDevice());
            if (!draft || draft == clone) {
                Quorinfo_ns::OPMAddInfo(QStringLiteral("Clone ") + clone->GetLabelValue()->GetText() +
                                        QStringLiteral(" has no Draft"));
                continue;
            }
            TMemoryStreamObject& entry = m_data->DraftCache[draft->GetID()];
            const qint32 draftChange = qint32(LastChangeOf(draft));
            // A new entry is written even for a draft that never changed: an empty stream is no draft.
            if (draftChange != entry.DraftStamp || entry.Stream->size() == 0) {
                entry.Stream->Clear();
                draft->WriteToStream(entry.Stream.get(), &ProjectFileVersion());
                entry.DraftStamp = draftChange;
            }
            const qint32 cloneChange = qint32(LastChangeOf(clone));
            // Equal times of a clone never generated are no reason to keep its empty stream.
            const bool generated = config->GetDraftChangeTime() != 0 || config->GetStoredStream().size() != 0;
            if (generated && qint32(config->GetDraftChangeTime()) == entry.DraftStamp &&
                cloneChange == entry.CloneStamp) {
                ++handled;
                continue;
            }

            Quorinfo_ns::TOPMRunable sub;
            sub.Begin(QString::asprintf("Cloning '%s' as '%s'", qUtf8Printable(draft->GetLabelValue()->GetText()),
                                        qUtf8Printable(clone->GetLabelValue()->GetText())),
                      2);
            bool exported = false;
            const auto restore = [&] {
                sub.Step(1);
                items->SetNoIDCheck(false);
                if (replace) {
                    // The generated device takes the clone's place under its label and number.
                    clones->Delete(clone);
                    temporary = nullptr;
                } else {
                    temporary->SetID(temporaryID, sidNormal);
                    clone->SetID(cloneID, sidNormal);
                }
                sub.End(exported);
            };
            // The clone's references follow it to the parked number only while it comes back: in
            // replace mode they stay with its number, which the generated device takes.
            clone->SetID(parkedID, replace ? sidQuiet : sidNormal);
            items->SetNoIDCheck(true);
            try {
                entry.Stream->seek(0);
                const bool read = temporary->ReadFromStream(entry.Stream.get(), &ProjectFileVersion());
                temporary->GetLabelValue()->SetText(clone->GetLabelValue()->GetText());
                temporary->SetPropUInt32(QStringLiteral("LastChange"), quint32(cloneChange));
                temporary->SetPropBool(QStringLiteral("SendLogicControl"), false);
                sub.Step(1);
                temporary->SetID(cloneID, sidNormal);
                // Into a stream of its own: a failed export leaves the stored configuration as it was.
                QBuffer generated;
                generated.open(QIODevice::ReadWrite);
                if (read && temporary->GetConfiguration(&generated, nullptr, nullptr)) {
                    TQuorMemoryStream& stored = config->GetStoredStream();
                    stored.Clear();
                    stored.write(generated.data());
                    config->SetDraftChangeTime(quint32(entry.DraftStamp));
                    entry.CloneStamp = cloneChange;
                    exported = true;
                    ++handled;
                }
            } catch (...) {
                restore();
                throw;
            }
            restore();
        }
    } catch (...) {
        if (temporary)
            netDevices->Delete(temporary);
        task.End(false);
        throw;
    }
    if (temporary)
        netDevices->Delete(temporary);
    task.End(handled == registered.size());
    return handled;
}

} // namespace Krd_ns
