#pragma once
// Stand-in for the console elements (subsystem 10) until they are built: the
// device of another maker the project's lists are declared with. Built into
// QuorKRData.
#include "DevicesStandin.h"

namespace Krd_ns {

class TThirdPartyDevice : public TBaseDevice
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit TThirdPartyDevice(Bo_ns::IBlockObject* parent);
    quint8 GetDeviceType() override { return 6; }
};

// TFT control: its kind number, its view and its element type.
class ITFTControl
{
public:
    virtual quint32 GetControlKind() = 0;
    virtual Bo_ns::IBlockObject* GetTFTView() = 0;
    virtual quint16 GetElementType() = 0;

protected:
    virtual ~ITFTControl() = default;
};

// Type tests only.
class IEncoder
{
protected:
    virtual ~IEncoder() = default;
};

class ISelector
{
protected:
    virtual ~ISelector() = default;
};

class ITalkbackSystem
{
protected:
    virtual ~ITalkbackSystem() = default;
};

// The potentiometer class (TPot) as a type test.
class IPotObject
{
protected:
    virtual ~IPotObject() = default;
};

// Summing bus: type 0 and 1 main buses, 2 PFL, 3 clean feed.
class ISumBus
{
public:
    virtual quint32 GetBusType() = 0;

protected:
    virtual ~ISumBus() = default;
};

// TFT view: the display text of its property "viewtype".
class ITFTView
{
public:
    virtual QString GetViewTypeText() = 0;

protected:
    virtual ~ITFTView() = default;
};

class IVirtualMixer
{
public:
    virtual quint8 GetMixerNumber() = 0;

protected:
    virtual ~IVirtualMixer() = default;
};

// Mixer key of an object inside one virtual mixer; 255 is none.
class IVirtualMixerVirtualChild
{
public:
    virtual quint8 GetMixerKey() = 0;
    virtual bool SetMixerKey(quint8 key) = 0;
    virtual IVirtualMixer* GetVirtualMixer() = 0;

protected:
    virtual ~IVirtualMixerVirtualChild() = default;
};

// {5C0E8D1A-2B47-4F63-9A1E-7D3C2B64F018}: value class of the flexible-key button references.
inline constexpr Bo_ns::TQuorClassID FlexKeyPosButtonRefsClassID{0x5C0E8D1A, 0x2B47, 0x4F63, 0x9A, 0x1E,
                                                                 0x7D, 0x3C, 0x2B, 0x64, 0xF0, 0x18};

// Control of a TFT import: its mode (1 = import), a decision per element kind (2 files,
// 6 colour palettes) and source item, and the outcomes recorded.
class TTFTImportExportControl
{
public:
    struct TOutcome
    {
        quint32 Kind;
        quint32 SourceID;
        int Decision;
        quint32 NewID;
    };
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    // The decision for the source item, the given one when none was set; false when declined.
    bool GetDecision(quint32 kind, quint32 sourceID, int& decision) const
    {
        for (const auto& set : m_decisions) {
            if (set.Kind == kind && set.SourceID == sourceID) {
                decision = set.Decision;
                return set.Decision != Declined;
            }
        }
        return true;
    }
    void SetDecision(quint32 kind, quint32 sourceID, int decision) { m_decisions.push_back({kind, sourceID, decision, 0}); }
    void SetOutcome(quint32 kind, quint32 sourceID, int decision, quint32 newID)
    {
        m_outcomes.push_back({kind, sourceID, decision, newID});
    }
    const std::vector<TOutcome>& GetOutcomes() const { return m_outcomes; }
    static constexpr int Declined = 0;

private:
    int m_mode = 0;
    std::vector<TOutcome> m_decisions;
    std::vector<TOutcome> m_outcomes;
};

} // namespace Krd_ns
