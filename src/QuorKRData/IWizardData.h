#pragma once
// The guided set-up's data as the set-up pages, the object filters and the
// audio side ask it: the unit table's boxes and fader modules, the wizard
// keys bound into the device's logic, and which sources the mode hides.
// Main thread only.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
}

namespace Krd_ns {

class IIOUnit;
class IKRObject;
class ISumBus;
class ITFTControl;
class ITFTView;
class TAudioID;
class TLogicID;

class IWizardData
{
public:
    // Forgets every unit and cached object; the mode becomes 0.
    virtual void ResetUnitTable() = 0;
    virtual IKRObject* AsKRObject() = 0;
    virtual IKRObject* GetKRObject() = 0;
    // The device's TFT view of the first main-view term (its first view when none has that ID);
    // null without main views.
    virtual ITFTView* GetMainTFTView() = 0;
    virtual ITFTControl* GetMainTFTControl() = 0;
    // Key binding: the key's terms address output-function conditions and logic functions of the
    // device. Getters give the shared empty ID when the key addresses nothing.
    virtual const TLogicID& GetLogicIDByKey(const QString& key) = 0;
    virtual const TAudioID& GetAudioIDByKey(const QString& key) = 0;
    virtual bool SetAudioIDByKey(const QString& key, const TAudioID& id) = 0;
    virtual bool SetLogicIDByKey(const QString& key, const TLogicID& id) = 0;
    virtual bool IsKeyBound(const QString& key) = 0;
    virtual bool BindKey(const QString& key, bool on) = 0;
    // on 1 links the bus's right channel into the selector source of its left one, 0 unlinks.
    virtual bool LinkSelectorSourcePair(ISumBus* bus, int on) = 0;
    virtual bool SetPropertyToID(IKRObject* object, const QString& name, const TAudioID& id) = 0;
    virtual bool SetPropertyInt(IKRObject* object, const QString& name, qint32 value) = 0;
    virtual bool SetPropertyObject(IKRObject* object, const QString& name, Bo_ns::IBlockObject* value) = 0;
    // Adds the audio ID to (or removes it from) the selector source list of the number.
    virtual bool SetSelectorListSource(quint32 audioID, quint32 listNumber, bool add) = 0;
    virtual bool IsWizardPartType(quint32 partType) = 0;
    // The wizard mode the core part type stands for; 0 when not listed.
    virtual quint32 GetModeOfCoreType(quint32 partType) = 0;
    // Modes with a desk unit: 1, 2, 4 and 5.
    virtual bool IsDeskWizardMode(quint32 mode) = 0;
    virtual quint32 GetDefaultTFTType() = 0;
    // Mode 0 means the current wizard mode.
    virtual quint32 GetMaxMultiIOBoxes(quint32 mode) = 0;
    virtual quint32 GetMultiIOBoxCount() = 0;
    virtual quint32 GetMaxFaderModules(quint32 mode) = 0;
    virtual bool IsLastFaderPortUsedByBox() = 0;
    virtual bool IsCore2935() = 0;
    virtual bool HasNoTFTPortBox() = 0;
    virtual bool IsCore2935Or2944() = 0;
    virtual bool IsFaderModule(IIOUnit* unit) = 0;
    // The core port of box n (internal IO module n when internal); 0 when not defined.
    virtual quint32 GetBoxPortID(quint32 n, bool internal, quint32 mode) = 0;
    // Box n, from 1; null when there is none.
    virtual IIOUnit* GetMultiIOBox(quint32 n) = 0;
    virtual quint32 GetBoxNumberOfProperty(const QString& name) = 0;
    // The smallest box number whose core port is defined and free; 0 when none is.
    virtual quint32 GetFirstFreeBoxNumber() = 0;
    virtual bool IsHiddenAudio(quint32 audioID) = 0;
    virtual bool IsHiddenLogic(quint32 logicID) = 0;

protected:
    virtual ~IWizardData() = default;
};

} // namespace Krd_ns
