#pragma once
// The guided set-up's data object of one device (XML class "WizardCfgObject"):
// the wizard's choices as named properties, the unit table of the units the
// guided set-up manages (non-owning: the device's containers own the units),
// the wizard keys it binds into the device's logic and the lookups of the
// wizard labels in the hardware database. The applier fills the unit table;
// the operations that change units live beside the applier's code.
// Main thread only.
#include "IWizardData.h"
#include "IOUnitRef.h"
#include "KRXMLObject.h"

#include "ListObject.h"
#include "QuorPropertyData.h"

#include <set>
#include <vector>

namespace Bo_ns {
class IQuorProperty;
}

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Krd_ns {

class IBaseDevice;
class IEncoder;
class IOutputFct;
class ISelSourceList;
class IWizardConfigHelper;

// One 19-inch frame and the units mounted in it.
struct T19InchFrmInfo
{
    TIOUnitRef frame;
    std::vector<TIOUnitRef> units;
};

// The 19-inch frames of the guided set-up and how many units one frame holds.
class T19IFrmInfos : public std::vector<T19InchFrmInfo>
{
public:
    static constexpr quint32 DefaultUnitsPerFrame = 2;

    quint32 GetUnitsPerFrame() const { return m_unitsPerFrame; }
    void SetUnitsPerFrame(quint32 count) { m_unitsPerFrame = count; }

private:
    quint32 m_unitsPerFrame = DefaultUnitsPerFrame;
};

class TWizardData : public TKRXMLObject, public IWizardData
{
public:
    // {6B0E2F5A-3C71-4D8E-9A47-1F2C8B5D6E03}
    static constexpr Bo_ns::TQuorClassID ClassID{0x6B0E2F5A, 0x3C71, 0x4D8E, 0x9A, 0x47,
                                                 0x1F, 0x2C, 0x8B, 0x5D, 0x6E, 0x03};
    static const QString& XMLClassName();

    // Set-up flags: the console flag (bits 0-1) and the PGM mode (bits 2-3).
    static constexpr quint8 SetupConsoleMask = 0x03;
    static constexpr quint8 SetupPGMShift = 2;
    static constexpr quint8 SetupPGMMask = 0x0C;
    // Options word bit 0: "PCTftViewON_AutoMoveIOMode".
    static constexpr quint32 OptionAutoMoveIOMode = 0x01;

    explicit TWizardData(Bo_ns::IBlockObject* parent);
    // A copy under the other's parent; it stays busy until the applier initialises it.
    explicit TWizardData(const TWizardData& other);
    TWizardData& operator=(const TWizardData&) = delete;
    ~TWizardData() override;

    QString GetTypeName() const override { return QStringLiteral("Wizard Data"); }

    // IWizardData
    void ResetUnitTable() override;
    IKRObject* AsKRObject() override { return this; }
    IKRObject* GetKRObject() override { return this; }
    ITFTView* GetMainTFTView() override;
    ITFTControl* GetMainTFTControl() override;
    // The first PPM meter (control kind 4) of the main TFT view; null when there is none.
    virtual ITFTControl* GetPPMControl();
    const TLogicID& GetLogicIDByKey(const QString& key) override;
    const TAudioID& GetAudioIDByKey(const QString& key) override;
    bool SetAudioIDByKey(const QString& key, const TAudioID& id) override;
    bool SetLogicIDByKey(const QString& key, const TLogicID& id) override;
    bool IsKeyBound(const QString& key) override;
    bool BindKey(const QString& key, bool on) override;
    bool LinkSelectorSourcePair(ISumBus* bus, int on) override;
    bool SetPropertyToID(IKRObject* object, const QString& name, const TAudioID& id) override;
    bool SetPropertyInt(IKRObject* object, const QString& name, qint32 value) override;
    bool SetPropertyObject(IKRObject* object, const QString& name, Bo_ns::IBlockObject* value) override;
    bool SetSelectorListSource(quint32 audioID, quint32 listNumber, bool add) override;
    bool IsWizardPartType(quint32 partType) override;
    quint32 GetModeOfCoreType(quint32 partType) override;
    bool IsDeskWizardMode(quint32 mode) override;
    quint32 GetDefaultTFTType() override;
    quint32 GetMaxMultiIOBoxes(quint32 mode) override;
    quint32 GetMultiIOBoxCount() override;
    quint32 GetMaxFaderModules(quint32 mode) override;
    bool IsLastFaderPortUsedByBox() override;
    bool IsCore2935() override;
    bool HasNoTFTPortBox() override;
    bool IsCore2935Or2944() override;
    bool IsFaderModule(IIOUnit* unit) override;
    quint32 GetBoxPortID(quint32 n, bool internal, quint32 mode) override;
    // Sets "TFTPort_MultiIOMod_Type" to 0; answers 0.
    virtual quint32 ClearTFTPortBoxType();
    // The console port of fader module n in the current mode; 0 without a hardware database.
    virtual quint32 GetFaderModulePortID(quint32 n);
    IIOUnit* GetMultiIOBox(quint32 n) override;
    quint32 GetBoxNumberOfProperty(const QString& name) override;
    quint32 GetFirstFreeBoxNumber() override;
    bool IsHiddenAudio(quint32 audioID) override;
    bool IsHiddenLogic(quint32 logicID) override;
    // True only for a property named "__color_idx" while not busy and in wizard mode.
    virtual bool IsColorIndexProperty(Bo_ns::IQuorProperty* property);
    // how 1: the colour indexes of the on-air and off-air colours go to their text elements.
    virtual void OnColorIndexChanged(Bo_ns::IQuorProperty* property, int how);
    // The colours held here hand their index changes to these: a changed on-air or off-air
    // colour reaches its text element.
    bool IsChangeWatched(Bo_ns::IQuorProperty* property) override { return IsColorIndexProperty(property); }
    void OnPropertyChanged(Bo_ns::IQuorProperty* property, int phase) override;

    // Sets (on) or clears the mask's bits when none (on) or some (off) of them are set.
    bool SetStateFlag(quint32 mask, bool on);
    quint32 GetStateFlags() const { return m_stateFlags; }
    // The 1-based box number of the unit; 0 when it is no box.
    quint32 GetBoxNumberOfUnit(IIOUnit* unit);
    // The property holding box n's part type in the mode (0: current).
    QString GetBoxPropertyName(quint32 n, quint32 mode);
    // A term's logic value: a condition's raw "Condition", else the device's ID in bits 24-31
    // and the term's number.
    quint32 ResolveTermLogicID(const Bo_ns::TListObject& term);
    // The referenced item's ID of an item-ID value, else the value's integer.
    quint32 GetIDOfValue(const Bo_ns::TQuorPropertyData& value);
    void ResolveWizardObjects();
    // The main TFT view looked up afresh, the resolved objects left alone: the reference
    // definers ask for it while the properties are made, before the unit table is reset.
    ITFTView* FindMainTFTView();
    // The terms of "WIZARD_MAINVIEWS": the IDs of the device's main TFT views, in order.
    const Bo_ns::TObjectsList& GetMainViews();
    IEncoder* GetCueSplitEncoder();
    ITFTControl* GetOnAirTextElement();
    ITFTControl* GetOffAirTextElement();
    IOutputFct* GetOnAirSwitchLeft();
    IOutputFct* GetOnAirSwitchRight();
    void UpdateHiddenSets();
    using TKRObject::CopyFrom;
    void CopyFrom(const TWizardData& other);

    // The device through the parent chain and the hardware database; null when missing.
    IBaseDevice* GetWizardDevice();
    Hwinfo_ns::IHWInfoDB* GetWizardHWInfoDB();
    IWizardConfigHelper* GetConfigHelper();
    quint8 GetWizardMode() const { return m_wizardMode; }
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    quint8 GetSetupFlags() const { return m_setupFlags; }
    void SetSetupFlags(quint8 flags) { m_setupFlags = flags; }
    quint8 GetPGMMode() const { return quint8((m_setupFlags & SetupPGMMask) >> SetupPGMShift); }
    quint32 GetOptions() const { return m_options; }
    void SetOptions(quint32 options) { m_options = options; }
    // Whether the units the table was filled from went: an undo writes the device's unit list back
    // as objects of their own, and the table would still point at those it dropped. The core stands
    // for them all, as they are built anew together.
    bool HasStaleUnitTable() const { return m_core.IsGone(); }

    // Label lookups of the wizard structure: "WIZARDTYPE." + "WizMode<mode>_" + label + the ending
    // ("_Port", "_ID", "_MAXNUMBER"); mode 0 is the current mode. 0 (empty list) when the
    // database or the define is missing.
    quint32 GetLabelPort(const QString& label, quint32 mode = 0);
    quint32 GetLabelID(const QString& label, quint32 mode = 0);
    quint32 GetLabelMax(const QString& label, quint32 mode = 0);
    // The define named by "WizMode<mode>_" + label itself (a part type).
    qint32 GetLabelDefine(const QString& label, quint32 mode = 0);
    // The key terms of "WizMode<mode>_" + label; the number of terms.
    int ListLabelTerms(const QString& label, Bo_ns::TObjectsList* list, quint32 mode = 0);
    // The unit connected to the core at the label's port; null when there is none.
    IIOUnit* GetCoreUnitAtLabel(const QString& label);

    // Discovery (with the applier's global initialisation).
    quint32 DetermineWizardMode();
    bool FindFaderModules();
    quint32 FindMultiIOBoxes(quint32 mode, IIOUnit* core);

    // Core, IO boxes and frames.
    bool ChangeCoreType(quint32 newType);
    bool ChangeWizardMode(quint32 newMode);
    // askMode: 0 ask, 1 switch the core, 2 refuse.
    bool UpdateMultiIOBox(quint32 n, quint32 partType, quint32 askMode);
    bool AddMultiIOBox(quint32 partType, quint32 n);
    bool RemoveMultiIOBox(quint32 n);
    bool MoveMultiIOBox(quint32 from, quint32 to, quint32 corePort, quint32 mode);
    bool ReconnectCorePorts();
    bool ConnectUnitToCorePort(IIOUnit* unit, const QString& label);
    bool ReconnectBoxesToFrames();
    quint32 CollectInterlinkPorts();
    // A live unit whose part type is the device's "$PARTTYPE.INTERLINK_ETH".
    bool IsInterlinkBox(IIOUnit* unit);
    int ChangeMZType(quint32 newType);

    // Options.
    bool ChangeGigabitOption(bool on);
    bool ChangeMADIOption(bool on);
    bool ChangeDanteOption(bool on);
    bool ChangeAES67Option(bool on);
    bool ChangeUSBOption(bool on);
    bool ChangeEmberOption(bool on);
    bool ChangePCTFTView(bool usePCView);

    // The unit table (non-owning), read and written by the applier and read by the set-up
    // page's properties at any time, after an undo too: each entry answers its unit only while
    // that very unit lives, and null once it is gone.
    TIOUnitRef m_core;
    TIOUnitRef m_dspModule;
    TIOUnitRef m_tftUnit;
    TIOUnitRef m_centralModule;
    TIOUnitRef m_danteUnit;
    TIOUnitRef m_deskUnit;
    std::vector<TIOUnitRef> m_faderModules;
    // Entry n-1 is box n; entries may be null.
    std::vector<TIOUnitRef> m_multiIOBoxes;
    std::vector<TIOUnitRef> m_consoleUnits;
    std::vector<TIOUnitRef> m_powerModules;
    T19IFrmInfos m_frames;
    TIOUnitRef m_madiModule;
    TIOUnitRef m_gigabitModule;
    TIOUnitRef m_danteModule;
    TIOUnitRef m_aes67Module;
    TIOUnitRef m_usbModule;
    TIOUnitRef m_internalIOModule;
    // Core ports that carry an interlink box.
    std::set<quint32> m_interlinkPorts;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TWizardData"); }

private:
    // The 49 properties of the fixed group.
    void DefineProperties();
    // Adds the device's "WizType" to the fixed group once.
    void AddDeviceWizType();
    QString ModePrefix(quint32 mode) const;
    // The object of the device a term's name addresses by path.
    Bo_ns::IBlockObject* ResolveTermObject(const Bo_ns::TListObject& term);
    int ListKey(const QString& key, Bo_ns::TObjectsList* list);
    // The device's TFT view whose ID is the first of the main views, else its first view.
    ITFTView* MainViewOf(const Bo_ns::TObjectsList& mainViews);
    quint32 GetIDOfProperty(const QString& name);

    // Property handlers.
    // The selector source list of the on-air switch with both its audio IDs; null when the guard
    // or a piece is missing.
    ISelSourceList* OnAirSwitchList(quint32 list, TAudioID& left, TAudioID& right);
    bool GetSelectorListFlag(quint32 list, Bo_ns::TQuorPropertyData& value);
    bool SetSelectorListFlag(quint32 list, const Bo_ns::TQuorPropertyData& value);
    void OnAirTextChanged(bool onAir);
    void ConsoleTypeChanged();
    bool DSPControllerTypeBefore(Bo_ns::TQuorPropertyData& value);
    void DSPControllerTypeAfter();
    void RemoveBusesOfCore2962();
    void LinkDetectorOfCore2963();
    bool GetOption(int parameter, Bo_ns::TQuorPropertyData& value);
    bool SetOption(int parameter, const Bo_ns::TQuorPropertyData& value);
    bool BoxTypeBefore(const QString& name, Bo_ns::TQuorPropertyData& value);
    bool GetBoxAvailable(int parameter, Bo_ns::TQuorPropertyData& value);
    bool GetBoxLabel(int parameter, Bo_ns::TQuorPropertyData& value);
    bool GetDeviceName(Bo_ns::TQuorPropertyData& value);
    bool SetDeviceName(const Bo_ns::TQuorPropertyData& value);
    bool GetSync44kHz(Bo_ns::TQuorPropertyData& value);
    bool SetSync44kHz(const Bo_ns::TQuorPropertyData& value);
    bool GetSendLogicControl(Bo_ns::TQuorPropertyData& value);
    bool SetSendLogicControl(const Bo_ns::TQuorPropertyData& value);
    bool GetCueSplitValue(Bo_ns::TQuorPropertyData& value);
    bool SetCueSplitValue(const Bo_ns::TQuorPropertyData& value);
    bool SetPGMMode(const Bo_ns::TQuorPropertyData& value);
    void PPMSettingChanged(const QString& name);
    void TalkSettingChanged(const QString& name);
    bool GetCentralModuleMode(Bo_ns::TQuorPropertyData& value);
    bool SetCentralModuleMode(const Bo_ns::TQuorPropertyData& value);
    IIOUnit* FindCentralModule();

    quint8 m_wizardMode = 0;
    quint8 m_setupFlags = 0;
    quint32 m_options = OptionAutoMoveIOMode;
    Bo_ns::TObjectsList m_mainViews;
    Bo_ns::TObjectsList m_coreTypeModes;
    bool m_busy = false;
    bool m_objectsResolved = false;
    IEncoder* m_cueSplitEncoder = nullptr;
    ITFTControl* m_onAirText = nullptr;
    ITFTControl* m_offAirText = nullptr;
    IOutputFct* m_onAirSwitchLeft = nullptr;
    IOutputFct* m_onAirSwitchRight = nullptr;
    std::set<quint32> m_hiddenAudio;
    std::set<quint32> m_hiddenLogic;
    quint32 m_stateFlags = 0;
};

} // namespace Krd_ns
