#pragma once
// One key (button) of a key carrier. Its XML class is always the class of its
// key function ("KEYFUNCTION." and the function's name), so the function's
// parameters are the properties that class defines; changing the function
// switches the class. The key computes its logic address from its carrier and
// its number, checks which functions its carrier allows through the
// key-function tree, and keeps its colour, label and logic lists in step: the
// logic list holds one entry per colour, then one per label. Main thread only.
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "IKey.h"
#include "IQuorConfigurableControl.h"
#include "KRXMLObject.h"
#include "ILogicIDProviding.h"
#include "LogicProviderID.h"

#include <memory>
#include <vector>

namespace Bo_ns {
class IBOBaseVector;
}

namespace Krd_ns {

class TKey : public TKRXMLObject,
             public Quor_ctrls::IQuorConfigurableControl,
             public IKey,
             public IVirtualMixerVirtualChild,
             public ILogicIDProviding
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    // List kinds: the XML groups of the function classes.
    enum : quint32
    {
        lkColors = 3,
        lkLabels = 5,
        lkLogics = 7,
    };
    static constexpr quint32 MaxColors = 5;
    static constexpr quint32 MaxLabels = 10;
    // Keys of older data versions carry the fader-start functions at 0x08xx.
    static constexpr quint32 FaderFunctionsVersion = 0x07630000;
    // Function names the editors test keys for.
    static const char* const InitialClassName; // "KeyFunction.NoFct"

    explicit TKey(Bo_ns::IBlockObject* parent);
    ~TKey() override;
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    // The panel key type's name, empty for types without one.
    static QString PanelKeyTypeName(quint32 type);

    // TKRObject: a key that moves to another project moves to that project's key list.
    bool SetParent(Bo_ns::IBlockObject* parent) override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override;
    // The label is the value "Label" where the function's class has one.
    Bo_ns::TBVarString2* GetLabelValue() override;
    QString GetLabel() const override;
    QString GetDefaultLabel() const override;
    bool SetLabel(const QString& text) override;
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    QString GetFullLabel(bool withOwners);
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    void BeforeDelete() override;
    void OnIDChanging(quint32 oldID, quint32& newID) override;
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    QString GetTypePropertyName() override { return QStringLiteral("FunctionID"); }
    // The XML-defined part's handler texts: the key's control actions.
    bool ExecuteXMLHandler(Bo_ns::IQuorProperty* property, int event, const QString& text,
                           const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue) override;
    // Rebuilds the class from "FunctionID" whenever the XML-defined part asks.
    void RefreshXMLClass() override;

    // The class of the current "FunctionID".
    virtual void UpdateFunctionClass();
    virtual bool HandleControlAction(Bo_ns::IQuorProperty* property, int kind, const QString& text);
    // The first steps of a new function: colours, script and option bits.
    void InitKey();
    // An audio value of the key becomes the left (channel 0) or right (1) source of a pair.
    void InitAudioSource(Bo_ns::IQuorProperty* property, quint8 channel);
    // The subscription "GlobalSubscrID" of the resource "GlobalResID": taken back to the project's
    // reserved subscriber, and looked up within the resource now chosen.
    void ResetGlobalSubscription();
    void UpdateGlobalSubscriptionScope();
    // The offset of the key's logic address: number - 1 on a control carrier, else none.
    void ApplyKeyLogicOffset(quint32 number);
    TLogicProviderID* GetKeyLogicProvider() const { return m_logicProvider.get(); }
    // The function's class after an upgrade of old data: 0x08xx becomes 0x98xx.
    void UpgradeOldFaderFunction();
    // A soft button read from data of before the buttons moved into their controls: the address
    // its view gave it.
    void UpgradeOldSoftButtonAddress();
    // The control that takes the place of an old soft button takes its address over: the key keeps
    // address 0, which names nothing, so that the key goes without the references to that address.
    void HandOverLogicAddress();

    // IKey
    IKRObject* AsKRO() override { return this; }
    const IKRObject* AsKRO() const override { return this; }
    ILogicIDProviding* AsLogicIDProviding() override { return this; }
    bool IsFunction(const QString& name) override;
    quint16 GetFunctionID() override;
    bool IsFunctionAllowed(quint16 functionID) override;
    QString GetKeyName() override { return GetName(); }
    quint32 GetPanelKeyType() override;
    QString GetPanelKeyTypeName() override { return PanelKeyTypeName(GetPanelKeyType()); }
    IKeyCarrier* GetKeyCarrier() override;
    quint8 GetColor(quint32 index) override;
    bool SetColor(quint32 index, quint8& colorIndex, quint8& flash) override;
    quint64 GetAuthGroups() override;
    quint32 GetColorCount() override { return ListCount(lkColors); }
    bool SetKeyLogic(quint32 index, quint32 logic) override;
    bool HasDisplay() override;
    bool IsTFTSoftButton() override { return GetPanelKeyType() == 8; }
    bool GetKeyLogic(quint32 index, quint32& logic) override;
    quint32 GetLabelCount() override { return ListCount(lkLabels); }
    bool SetFunction(quint16 functionID) override;
    bool AddColor() override;
    bool DeleteColor(quint32 index) override;
    bool AddLabel() override;
    bool DeleteLabel(quint32 index) override;
    bool MoveColor(quint32 index, qint8 step) override;
    bool MoveLabel(quint32 index, qint8 step) override;
    void SetLabelIfEmpty(const QString& text) override;
    QString GetFunctionText() override;
    bool AttachFunctionList() override;
    void DetachFunctionList() override;
    quint32 GetFunctionListCount() override;
    quint32 GetKeyFunction() override { return GetFunctionID(); }
    bool IsOnFader() override;
    quint32 GetHWKeyType() override;
    quint32 GetKeyType() override { return GetPanelKeyType(); }
    QString GetKeyTypeName() override { return GetPanelKeyTypeName(); }

    // IQuorConfigurableControl: the binding to the key-function list of the hardware key; the
    // list provider (a configuration-control action of the hardware database) hands the
    // allowed functions over as its items.
    void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator) override;
    void ReleaseConfigurator() override;
    void RequestInit() override;
    void InitItems(Bo_ns::TObjectsList* source) override;
    QObject* GetControlPtr() override { return nullptr; }
    void SetActionLinkName(const QString& name) override { m_linkName = name; }
    QString GetActionLinkName() override { return m_linkName; }
    void SetActionProperty(const QString& value) override { m_linkValue = value; }
    QString GetActionProperty() override { return m_linkValue; }
    qint32 GetValue() override { return 0; }
    void SetValue(qint32) override {}

    // IVirtualMixerVirtualChild: a key follows its carrier's mixer.
    quint8 GetMixerKey() override;
    bool SetMixerKey(quint8) override { return false; }
    IVirtualMixer* GetVirtualMixer() override;

    // Only a key of a TFT control offers its logic source.
    bool ProvidesLogicIDs();
    // The key's source while it offers it, else null.
    TLogicProviderID* GetLogicProviderID();
    // ILogicIDProviding: the one source while the key offers it.
    quint32 GetLogicProviderCount(bool) override { return ProvidesLogicIDs() ? 1 : 0; }
    TLogicProviderID* GetLogicProvider(quint32 index, bool rangesOnly) override
    {
        return rangesOnly || index == 0 ? GetLogicProviderID() : nullptr;
    }

    // The list's element name of the index ("KeyColor0"); empty when the class has no such list.
    QString ListElementName(quint32 kind, quint32 index);
    quint32 ListCount(quint32 kind);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKey"); }

private:
    bool IsVirtualKey();
    // The values of the hardware key of this number on the part of the carrying unit; none for
    // keys of other carriers.
    Bo_ns::IQuorPropertyManager* HardwareKeyDefinition();
    qint32 CarrierType();
    // Colour element i: its index and flash; false when there is none.
    bool ReadColor(quint32 index, quint8& colorIndex, quint8& flash);
    bool WriteColor(quint32 index, quint8 colorIndex, quint8 flash);
    bool ReadLogic(quint32 index, Bo_ns::TQuorPropertyData& value);
    bool WriteLogic(quint32 index, const Bo_ns::TQuorPropertyData& value);
    bool ReadLabel(quint32 index, QString& text);
    bool WriteLabel(quint32 index, const QString& text);
    bool AddElement(quint32 kind);
    // Drops the last element of the list.
    bool RemoveLastElement(quint32 kind);
    bool GetStatic(const QString& name, QString& text);
    void RegisterFixedProperties();
    // The project-wide key list: entered on construction, left on destruction.
    void EnterProjectKeys();
    void LeaveProjectKeys();
    // After a block copy: every reference the properties hold belongs to this key and is registered.
    void RegisterReferencesAgain();

    std::unique_ptr<TLogicProviderID> m_logicProvider;
    // The list provider while bound, if it still lives (the database may be read again meanwhile).
    Hwinfo_ns::IHWConfigControlAction* ListProvider() const;

    QString m_linkName;
    QString m_linkValue;
    Hwinfo_ns::IHWConfigControlAction* m_listProvider = nullptr;
    Bo_ns::TBlockObjectHandle m_listProviderObject;
    std::vector<quint16> m_allowedFunctions;
    quint16 m_oldFunction = 0; // set while an upgrade of old data is pending
    bool m_updatingClass = false;
    // The list this key entered, and the list as a block object to tell whether it still lives.
    Bo_ns::IBOBaseVector* m_projectKeys = nullptr;
    Bo_ns::IBlockObject* m_projectKeysObject = nullptr;
};

} // namespace Krd_ns
