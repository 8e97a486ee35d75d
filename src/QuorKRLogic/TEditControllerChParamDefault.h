#pragma once
// The default DSP parameters a virtual mixer gives its fader channels: a fixed list of the 68
// channel plug-ins, each row showing the mixer's own default plug-in of that kind or that the
// device defaults apply. A parameter editor sets one parameter of the selected rows, or takes
// them back to the device defaults; a plug-in that only repeats the defaults is not kept.
// Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include "DSPPluginVec.h"
#include "IQuorDSPPluginEditor.h"

#include <vector>

namespace Krd_ns {
class IVirtualMixer;
}

class TEditControllerChParamDefault : public TEditControllerKRBOBase,
                                      public Quordspinfo_ns::IQuorDSPPluginEditor
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChParamDefault;
    static constexpr uint32_t kRowCount = 68;
    // A plug-in ID's number that stands for none.
    static constexpr uint32_t kNoNumber = 255;

    TEditControllerChParamDefault(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerChParamDefault() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerChParamDefault"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override {}
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // IQuorDSPPluginEditor
    qint32 GetBusCount() override;
    bool SetParam(qint32 index, qint32 value) override;
    bool ResetToDefault() override;

    // Sets one parameter of one mixer plug-in; key = plug-in ID * 256 + parameter index. Makes the
    // plug-in when the mixer has none, and drops it again when all its words are the defaults.
    virtual bool SetPluginParameter(quint32 key, qint32 value);

    Krd_ns::IVirtualMixer* GetMixer() const { return FMixer; }
    // The mixer's own default plug-in with the ID; none when the device defaults apply.
    Quordspinfo_ns::IDSPPlugin* GetMixerPlugin(quint32 id);

private:
    Bo_ns::IBOBaseVector* MixerPlugins();
    // The IDs of the selected rows, ascending.
    std::vector<quint32> SelectedIDs();
    // Rebuilds the rows and selects the rows again; the list objects point at plug-ins that went.
    void Rebuild(const TQuorECIndexSet& indices);
    static bool HoldsOnlyDefaults(Quordspinfo_ns::IDSPPlugin* plugin);

    Quordspinfo_ns::TDSPPluginVec FPlugins;
    Krd_ns::IVirtualMixer* FMixer = nullptr;
};
