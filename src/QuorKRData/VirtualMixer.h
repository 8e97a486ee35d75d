#pragma once
// One virtual mixer of a device: its mixer-wide options, the lists stored in it
// (timers, PGM routing rules, combined logics, automix groups, snapshot logics,
// default plug-ins, snapshot options, user restrictions), its views of the
// device lists whose elements carry its ID as mixer key, and the operations that
// create, delete and number those elements. Its ID is its sibling ID in the
// device's mixer list. Main thread only.
#include "AudioID.h"
#include "ILogicIDProviding.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "KRXMLObject.h"
#include "LogicID.h"

#include "BVVector.h"
#include "BVarString2.h"
#include "DSPPluginVec.h"
#include "IItemIDProviding.h"

#include <memory>
#include <set>
#include <vector>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TAudio;
class TKeyCarrierCollector;
class TLogicProviderID;
class TNetDevice;

class TVirtualMixer : public TKRXMLObject,
                      public IVirtualMixer,
                      public Bo_ns::IItemIDProviding,
                      public ILogicIDProviding
{
public:
    // {41B7F251-9CE9-4AC7-ACFC-9041E48B66AA}
    static const Bo_ns::TQuorClassID ClassID;
    // Schema 77 "Mixer".
    static const Bo_ns::TObjectIDSchema& Schema();

    // Sibling IDs of the children.
    enum EChild : quint32 {
        TimersID = 2,
        SnapshotOptionsID = 14,
        DefaultPluginsID = 15,
        SnapshotLogicsID = 16,
        PGMRulesID = 17,
        UserRestrictionsID = 18,
        CombinedLogicsID = 19,
        ConsoleViewID = 21,
        FaderChViewID = 22,
        FaderViewID = 23,
        BusViewID = 24,
        N1ViewID = 25,
        AutomixGroupsID = 26,
    };
    static constexpr quint32 MixerFunctionCount = 18;
    static constexpr quint16 MixerFunctionAddresses = 30;
    static constexpr quint32 MixerFunctionLogicType = 10;
    static constexpr quint16 InitialFaderWord = 0x0400;
    static constexpr quint32 AnyUserGroup = 15;
    static constexpr quint32 FirstDefaultUnit = 0xFF01;
    static constexpr quint32 LastDefaultUnit = 0xFFFF;
    static constexpr quint32 FixedVersionAutomixGroups = 0x08000041;
    static constexpr quint32 FixedVersionPalette = 0x08006500;
    // The message IDs of the insertable N-1 count.
    static constexpr quint32 MsgNoLogicAddresses = 0x2102002A;
    static constexpr quint32 MsgNoPotAddresses = 0x6102004C;
    static constexpr quint32 MsgNoCleanFeedDSP = 0x21020028;
    static constexpr quint32 MsgNoBusDSP = 0x21020029;

    explicit TVirtualMixer(Bo_ns::IBlockObject* parent);
    ~TVirtualMixer() override;

    // Project object.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // The update to another hardware-database data set: the label as the progress detail, the
    // defaults of the data set, then the children; always true.
    bool UpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    void InitNew() override;
    void BeforeDelete() override;
    QString GetTypeName() const override { return QStringLiteral("Mixer"); }
    bool SetLabel(const QString& text) override;
    QString GetDisplayName() override { return GetLabel(); }
    using TKRObject::GetDisplayName;
    // The name a value of the mixer shows under: the talk sources name their function, every
    // other value the mixer's label.
    QString GetDisplayName(const void* subObject) override;
    QString GetQualifiedLabel(bool withDevice);
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    quint32 CountObjects() override;
    // The mixer's tree: see GetTreeChild.
    quint32 GetTreeFlags();
    Bo_ns::IBlockObject* GetTreeChild(int kind);
    void InitDefaults();
    void InitDefaultPalette();
    void InitDimDefaults();
    void InitSnapshotLoadability();

    // IVirtualMixer
    quint8 GetMixerNumber() override { return quint8(GetID()); }
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    void RecalcPhysicalFaders(IIOUnit* excluded) override;
    IKRRedirector* GetConsoles() override { return m_consoleView.get(); }
    IKRRedirector* GetFaders() override { return m_faderView.get(); }
    IKRRedirector* GetFaderChannels() override { return m_faderChView.get(); }
    IKRRedirector* GetBuses() override { return m_busView.get(); }
    IKRRedirector* GetN1Buses() override { return m_n1View.get(); }
    // The collector over the device's virtual key carriers that counts only this mixer's.
    Bo_ns::IBlockObject* GetKeyCarriers() override;
    TKeyCarrierCollector* GetKeyCarrierCollector() const { return m_keyCarriers.get(); }
    quint32 CountAssignedLayers() override;
    Bo_ns::IBlockObject* InsertN1Bus(quint32 format, IFaderCh* source) override;
    TKRObjectVec* GetPGMRules() override { return m_pgmRules.get(); }
    TKRObjectVec* GetCombinedLogics() override { return m_combinedLogics.get(); }
    Bo_ns::IBlockObject* GetDefaultPlugins() override { return &m_defaultPlugins; }
    TKRObjectVec* GetSnapshotLogics() override { return m_snapshotLogics.get(); }
    TKRObjectVec* GetTimers() override { return m_timers.get(); }
    TKRObjectVec* GetAutomixGroups() override { return m_automixGroups.get(); }
    bool AssignMountedUnits(IIOUnit* unit, void* collected) override;
    void AddPendingUnit(IIOUnit* unit) override;
    void ProcessPendingUnits() override;
    IIOUnit* GetDefaultUnit(quint32 typeID) override;
    IFader* InsertFaders(quint32 count) override;
    quint32 DeleteFaders(IIOUnit* unit) override;
    void ReleaseDefaultUnit(IIOUnit* unit) override;
    IFader* GetFaderOfLayerSlot(quint32 n, quint32& slot) override;
    IFaderCh* AddFaderChannel(quint32 position) override;
    bool DeleteFaderChannel(quint32 id) override;
    Bo_ns::IBlockObject* AddConsole() override;
    void RemoveConsole(quint32 index) override;
    qint32 GetInsertableN1Count(quint32& message, qint32 requested, bool byChannel, IFaderCh* excluded) override;
    quint32 ListLayers(Bo_ns::TObjectsList* list) override;
    void ListBuses(Bo_ns::TObjectsList* list) override;
    Bo_ns::IBlockObject* InsertBus() override;
    bool DeleteBus(quint32 id, quint32 type) override;
    bool SetRestriction(quint32 feature, quint32 group, bool set) override;
    bool IsRestricted(quint32 feature, quint32 group) override;
    quint32 CountMultiChannelFaderChannels() override;
    quint32 CountSurroundBuses() override;
    quint32 LayerIndexOf(ILayer* layer) override;
    bool SnapshotGroupFollowsLabel() override;
    quint32 GetFaderCount() override;
    quint16 GetMixerFunctionBase() override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // ILogicIDProviding: the base provider, or the 18 mixer functions.
    quint32 GetLogicProviderCount(bool base) override { return base ? 1 : MixerFunctionCount; }
    ILogicProviderID* GetLogicProvider(quint32 index, bool base) override;

    Bo_ns::TBVVector<quint16>* GetUserRestrictions() { return &m_userRestrictions; }
    Bo_ns::TBVVector<quint32>* GetSnapshotOptions() { return &m_snapshotOptions; }
    quint16 GetFaderWord() const { return m_faderWord; }
    QString GetSnapshotGroup() { return m_snapshotGroup.GetText(); }
    std::set<IIOUnit*>& GetPendingUnits() { return m_pendingUnits; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TVirtualMixer"); }
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;

private:
    void DeclareProperties();
    TAudio* Audio();
    Bo_ns::TBOBaseVector* DeviceVector(quint32 audioVector);
    void SaveUndo(Bo_ns::IBlockObject* object, const QString& action, const QString& item = QString(),
                  const QString& text = QString());
    quint32 FeatureConst(const char* name);
    // Sets or clears the group's bit in the "AuthGroup" of the objects; true when any changed.
    static bool SetAuthGroupBit(const std::vector<IKRObject*>& objects, quint32 group, bool set);
    std::vector<IKRObject*> MixerSnapshots();
    IKRObject* ChannelSnapshotType();

    Quordspinfo_ns::TDSPPluginVec m_defaultPlugins;
    std::unique_ptr<TKRObjectVec> m_timers;
    std::unique_ptr<TKRObjectVec> m_pgmRules;
    std::unique_ptr<TKRObjectVec> m_combinedLogics;
    std::unique_ptr<TKRObjectVec> m_automixGroups;
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_consoleView;
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_faderChView;
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_faderView;
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_busView;
    std::unique_ptr<TKRRedirector<Bo_ns::IBOBaseVector>> m_n1View;
    std::unique_ptr<TKeyCarrierCollector> m_keyCarriers;
    quint8 m_options = 0;
    quint8 m_options2 = 0;
    quint16 m_faderWord = InitialFaderWord;
    quint32 m_timerWord = 0;
    // Element 0 of the snapshot options, kept here and written into the vector when streamed.
    quint32 m_snapshotOption0 = 0;
    Bo_ns::TBVVector<quint32> m_snapshotOptions;
    Bo_ns::TBVVector<quint16> m_userRestrictions;
    std::unique_ptr<TKRObjectVec> m_snapshotLogics;
    std::set<IIOUnit*> m_pendingUnits;
    bool m_makingDefaultUnit = false;
    std::unique_ptr<TLogicProviderID> m_functionsProvider;
    std::vector<std::unique_ptr<TLogicProviderID>> m_functions;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    quint8 m_talkAttenuation = 0;
    TAudioID m_talkSource1;
    TAudioID m_talkSource2;
    TLogicID m_extendChOn;
    TLogicID m_authLogic1;
    TLogicID m_authLogic2;
    Bo_ns::TBVarString2 m_snapshotGroup;
};

} // namespace Krd_ns
