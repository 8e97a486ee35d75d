#pragma once
// The channel demands of a device's units while one fitting runs. The fitter asks every unit for
// its demand in each direction, and a unit finds its channels among all of the device's audio
// providers: one look at the providers sorts them by unit for all of these questions. The
// fitting only reads the project, so the sorting stays true while it runs. One per thread at a
// time is current; main thread only, as the units.
#include <QtGlobal>

#include <optional>
#include <unordered_map>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class IAudioIDProvider;
class IIOUnit;

class TFittingDemands
{
public:
    // Current until it goes; the providers are sorted when the first unit asks.
    explicit TFittingDemands(const std::vector<IAudioIDProvider*>* providers);
    ~TFittingDemands();
    TFittingDemands(const TFittingDemands&) = delete;
    TFittingDemands& operator=(const TFittingDemands&) = delete;

    // The demand of the unit (`self` is the unit as a block object) in one direction as
    // TIOUnit::GetDemand counts it, when a fitting of these providers is running; none otherwise.
    static std::optional<qint32> Find(const std::vector<IAudioIDProvider*>* providers, Bo_ns::IBlockObject* self,
                                      IIOUnit* unit, bool output);

private:
    struct TEntry
    {
        IAudioIDProvider* Provider;
        Bo_ns::IBlockObject* Object; // the providing object
        IIOUnit* Unit;               // the unit the providing object belongs to, if any
        bool Output;
    };

    void Sort();
    qint32 Demand(Bo_ns::IBlockObject* self, IIOUnit* unit, bool output);

    const std::vector<IAudioIDProvider*>* m_providers;
    TFittingDemands* m_previous;
    bool m_sorted = false;
    std::vector<TEntry> m_entries;
    // Indexes into m_entries, ascending: by providing object and by owning unit.
    std::unordered_map<const void*, std::vector<quint32>> m_byObject;
    std::unordered_map<const void*, std::vector<quint32>> m_byUnit;
};

} // namespace Krd_ns
