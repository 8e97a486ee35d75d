#pragma once
// Stand-in for the console elements (subsystem 10) until they are built: the
// output routings and selector source lists of a device's audio system with
// the least data the audio system and the IO channels use. Built into
// QuorKRData.
#include "AudioID.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "DevicesStandin.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "ProjectClassesStandin.h"

#include "ItemIDProvider.h"

#include <functional>
#include <memory>

namespace Krd_ns {

class ISelector
{
protected:
    virtual ~ISelector() = default;
};

// One entry of a selector source list: the signal of its left and of its right side (both the
// same for a mono source) and its label.
class ISelSource
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TAudioID& GetSourceLeft() = 0;
    virtual TAudioID& GetSourceRight() = 0;

protected:
    virtual ~ISelSource() = default;
};

class TSelSourceStandin : public TKRClassStandin, public ISelSource
{
public:
    explicit TSelSourceStandin(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    TAudioID& GetSourceLeft() override { return m_left; }
    TAudioID& GetSourceRight() override { return m_right; }

private:
    TAudioID m_left;
    TAudioID m_right;
};

// A selector source list (the audio system's "SelList"): a label and its entries, numbered by
// their sibling IDs.
class ISelSourceList
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetSources() = 0;
    // Appends an entry; null when none could be made.
    virtual ISelSource* AddSource() = 0;
    // False when no entry has the ID.
    virtual bool RemoveSource(quint32 id) = 0;
    // Numbers the entries consecutively from the first ID, in list order.
    virtual void RecalcSourceIDs(quint32 first) = 0;
    // The first entry whose "SourceLeft" is the audio ID (same value); null when none.
    virtual ISelSource* FindSource(const TAudioID& audioID) = 0;

protected:
    virtual ~ISelSourceList() = default;
};

class TSelSourceListStandin : public TKRClassStandin, public ISelSourceList
{
public:
    static constexpr quint32 SourcesID = 1;

    explicit TSelSourceListStandin(Bo_ns::IBlockObject* parent);
    ~TSelSourceListStandin() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetSources() override { return m_sources.get(); }
    ISelSource* AddSource() override;
    bool RemoveSource(quint32 id) override;
    void RecalcSourceIDs(quint32 first) override;
    ISelSource* FindSource(const TAudioID& audioID) override;

private:
    std::unique_ptr<TKRObjectVec> m_sources;
};

} // namespace Krd_ns
