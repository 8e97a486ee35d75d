#pragma once
// The record each node of the audio-source tree carries: its text, its source (a copy of the
// audio ID, silent: dropping it tells the project nothing), its kind, whether it has a label, the
// device, mixer and IO unit it belongs to, and for a category the sources listed under it.
#include "TVSTTreeModel.h"

#include "AudioID.h"

#include <QString>

#include <vector>

namespace Krd_ns {
class IBaseDevice;
class IIOUnit;
class IVirtualMixer;
} // namespace Krd_ns

class TASNodeData : public TVSTNodeRecord
{
public:
    // Categories are numbered from this base; a node not initialised yet has the base itself.
    static constexpr qint32 kCategoryBase = 1000;
    // Below this kind a node is a source and can be assigned; from 65 on it is a folder.
    static constexpr qint32 kFirstFolderKind = 65;

    TASNodeData() { Reset(); }
    void Reset();

    // The node's source becomes a copy of the source: value and provider data, but no owner, so
    // nothing done with the copy reaches the project or its undo history.
    void SetID(const Krd_ns::TAudioID& source);
    bool IsAssignable() const { return Kind < 64; }
    bool IsFolder() const { return Kind >= kFirstFolderKind; }

    QString Text;
    Krd_ns::TAudioID ID{0u, Krd_ns::TAudioID::OptionSilent};
    qint32 Kind = kCategoryBase;
    bool HasLabel = false;
    Krd_ns::IBaseDevice* Device = nullptr;
    Krd_ns::IVirtualMixer* Mixer = nullptr;
    Krd_ns::IIOUnit* Unit = nullptr;
    // The sources of a category. Copies: a provider answers every channel with one cached value
    // that the next question overwrites, so keeping its pointers would list one source many times.
    std::vector<Krd_ns::TAudioID> Children;
};
