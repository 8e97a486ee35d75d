#pragma once
// Stand-in for the console elements (subsystem 10) until they are built: the
// TFT data the project core uses. Built into QuorKRData.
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

// Import context of TFT and device imports: the mode (1 = import, adding
// allowed; any other value only analyses), a decision per object kind and
// source ID, and the outcome of each object. Kinds: 1 colour, 5 font, 6
// palette; decisions: 0 skip, 2 add new, 3 take the equal one (same hash),
// 4 take the one with the same ID.
class ITFTImportContext
{
public:
    enum : quint32 { KindColor = 1, KindFont = 5, KindPalette = 6 };
    enum : int { DecisionSkip = 0, DecisionNew = 2, DecisionSameHash = 3, DecisionSameID = 4 };

    virtual int GetMode() = 0;
    virtual void ProposeDecision(quint32 kind, quint32 sourceID, int decision) = 0;
    // In: the proposed decision; out: the one to follow. False skips the object.
    virtual bool GetDecision(quint32 kind, quint32 sourceID, int& decision) = 0;
    virtual void ReportResult(quint32 kind, quint32 sourceID, int decision, IKRObject* target) = 0;

protected:
    virtual ~ITFTImportContext() = default;
};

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
        QString Name;
    };
    // Element kinds of a TFT import.
    static constexpr quint32 KindFiles = 2;
    static constexpr quint32 KindColorPalettes = 6;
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
    void SetDecision(quint32 kind, quint32 sourceID, int decision) { m_decisions.push_back({kind, sourceID, decision, 0, {}}); }
    void SetOutcome(quint32 kind, quint32 sourceID, int decision, quint32 newID, const QString& name = QString())
    {
        m_outcomes.push_back({kind, sourceID, decision, newID, name});
    }
    // The new ID of the element of the kind that was imported under the name; 0 when none was.
    quint32 FindImported(quint32 kind, const QString& name) const
    {
        for (const auto& outcome : m_outcomes) {
            if (outcome.Kind == kind && outcome.Name == name && outcome.Decision != Declined && outcome.NewID)
                return outcome.NewID;
        }
        return 0;
    }
    const std::vector<TOutcome>& GetOutcomes() const { return m_outcomes; }
    static constexpr int Declined = 0;

private:
    int m_mode = 0;
    std::vector<TOutcome> m_decisions;
    std::vector<TOutcome> m_outcomes;
};

// TFT export data of one device: its views, colours, fonts and pictures, collected for an
// export or taken over by another device's export data and imported there. Until the TFT
// views exist a device has none, so there is nothing to collect and every analysis and
// import succeeds; the project core makes its export data through Create, which tests
// point at their own.
class TTFTExportData
{
public:
    explicit TTFTExportData(IBaseDevice* device) : m_device(device) {}
    virtual ~TTFTExportData() = default;
    TTFTExportData(const TTFTExportData&) = delete;
    TTFTExportData& operator=(const TTFTExportData&) = delete;

    IBaseDevice* GetDevice() const { return m_device; }
    // Collects the device's views, colours, fonts and pictures; false when that fails.
    virtual bool Collect() { return true; }
    // Takes over what the other export data collected.
    virtual void CopyFrom(TTFTExportData& other) { (void)other; }
    // Prepares an import into the device: mode 0, 1 or 2, as the caller chooses.
    virtual void PrepareImport(int mode, TTFTImportExportControl& control)
    {
        (void)control;
        m_importMode = mode;
    }
    int GetImportMode() const { return m_importMode; }
    // 0, or the code of what stands in the way of the import.
    virtual int Analyse(TTFTImportExportControl& control)
    {
        (void)control;
        return 0;
    }
    // 0 when the import succeeded.
    virtual int Import(TTFTImportExportControl& control)
    {
        (void)control;
        return 0;
    }

    using TFactory = std::function<std::unique_ptr<TTFTExportData>(IBaseDevice* device)>;
    static std::unique_ptr<TTFTExportData> Create(IBaseDevice* device)
    {
        const TFactory& factory = Factory();
        return factory ? factory(device) : std::make_unique<TTFTExportData>(device);
    }
    // Null gives the plain export data back.
    static void SetFactory(TFactory factory) { Factory() = std::move(factory); }

private:
    static TFactory& Factory()
    {
        static TFactory factory;
        return factory;
    }
    IBaseDevice* m_device;
    int m_importMode = -1;
};

// The user message of a TFT import's result code.
inline quint32 TFTImportResultMessage(int code)
{
    switch (code) {
    case 0: return 0x8102001E;
    case 2: return 0xA1020036;
    case 3: return 0xA102003A;
    case 4: return 0xA102003B;
    case 5: return 0xA1020037;
    case 6: return 0xA1020038;
    case 7: return 0xA1020039;
    case 9: return 0xA1020049;
    default: return 0xA102002C;
    }
}

} // namespace Krd_ns
