#pragma once
// Generates the configurations of clone devices: a clone whose draft or own data changed since
// its last generation gets a temporary network device with the draft's content and the clone's
// identity, whose configuration goes into the clone's stored stream. The drafts are kept
// serialised between runs so that an unchanged draft is not written again. Main thread only.
#include "ICloneDeviceFinalizer.h"

#include "QuorMemoryStream.h"

#include <map>
#include <memory>
#include <set>

namespace Krd_ns {

class IKRProject;
class TBaseDevice;
class TCloneDevice;

class TCloneDeviceFinalizer : public ICloneDeviceFinalizer
{
public:
    // The draft's serialised form and the change times it and its last clone had.
    struct TMemoryStreamObject
    {
        TMemoryStreamObject() = default;
        TMemoryStreamObject(const TMemoryStreamObject& other);
        TMemoryStreamObject& operator=(const TMemoryStreamObject& other);

        std::unique_ptr<Bo_ns::TQuorMemoryStream> Stream = std::make_unique<Bo_ns::TQuorMemoryStream>(4096);
        qint32 DraftStamp = 0;
        qint32 CloneStamp = 0;
    };
    struct TCloneFinalizerData
    {
        std::map<quint32, TMemoryStreamObject> DraftCache;
        std::set<quint32> Clones;
    };

    // The device IDs kept free for the temporary device and the clone while its twin carries its
    // ID; other free numbers when a device of the project holds them.
    static constexpr quint32 TemporaryDeviceID = 125;
    static constexpr quint32 ParkedCloneID = 126;

    explicit TCloneDeviceFinalizer(IKRProject* project);
    ~TCloneDeviceFinalizer() override;

    void Clear() override;
    bool Register(quint32 cloneID, bool add) override;
    quint32 Finalize(bool replace) override;

    IKRProject* GetProject() const { return m_project; }
    // The cached draft of the ID; null when it was never written.
    const TMemoryStreamObject* GetCacheEntry(quint32 draftID) const;
    const std::set<quint32>& GetRegistered() const { return m_data->Clones; }

private:
    TBaseDevice* NewTemporaryDevice(quint32 parkingID);
    // A device number of the "Device" range no device of the project holds, the preferred one
    // first; 0 when every number is taken.
    quint32 FreeDeviceID(quint32 preferred, quint32 besides) const;

    IKRProject* m_project;
    std::unique_ptr<TCloneFinalizerData> m_data;
};

} // namespace Krd_ns
