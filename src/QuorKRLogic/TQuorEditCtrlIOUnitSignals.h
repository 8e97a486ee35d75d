#pragma once
// The signal list of a device's IO configuration: every audio channel and logic port of the unit,
// port or interface the units browser selected, with hardware label, label, format, source and
// mute state; labels and the stereo format are edited in place, sources are dropped on the rows.
// Built by its frame on the signal tree, never by the controller factory. Main thread only.
#include "IVSTInplaceEdit.h"
#include "TQuorEditCtrlOUnitBase.h"

#include <QIcon>

#include <memory>
#include <vector>

namespace Krd_ns {
class IIOLogic;
class IKRChannel;
class TFaderCh;
class TIOChannel;
} // namespace Krd_ns

inline constexpr uint32_t kCtrlKindIOUnitSignals = 0x01120061;

class TQuorEditCtrlIOUnitSignals : public TQuorEditCtrlOUnitBase, public IVSTInplaceEdit
{
public:
    enum : TQuorEditControllerAction {
        kActSetOutputAudioSource = 175,
        kActSetOutputLogicSource = 176,
        kActChangeChannelStereo = 177,
        kActSetMuteLogics = 178,
        kActSetStreamSubscription = 179,
        kActShowSignalSource = 180,
    };
    enum : int { colTag, colOriginalLabel, colLabel, colStereo, colInfo, colSource, colMute, colCount };
    static constexpr uint32_t kMsgShowLogicSource = 0x400 + 104;
    static constexpr uint32_t kMsgAimAudioSource = 0x400 + 113;
    static constexpr uint32_t kMsgShowAudioSource = 0x400 + 114;
    // Posted to the list itself: edit the first selected row's cell in the column of lParam.
    static constexpr uint32_t kMsgEditSelectedCell = 0x400 + 312;
    // The mute logic that action 178 switches and whether it is switched on (non-zero).
    static constexpr const char* kParamMuteLogicIndex = "MuteLogicIndex";
    static constexpr const char* kParamMuteLogicOn = "MuteLogicOn";
    static constexpr uint32_t kTreeColor = 0x00C3DFE6;
    static constexpr int kLabelMaxLength = 16;
    static constexpr quint32 kStreamInputIOType = 36;
    static constexpr int kFlankImageBase = 1;

    // One listed signal: its identifier, the signal, its cached cell texts and style.
    class TSignalRow : public Krd_ns::TBUnitItemIdent
    {
    public:
        enum : int { rkNone, rkDevice, rkUnit, rkPort, rkSignal };
        using Krd_ns::TBUnitItemIdent::TBUnitItemIdent;
        int RowKind = rkNone;
        Krd_ns::IKRObject* Signal = nullptr;
        quint16 SiblingID = 0;
        QString Texts[6];
        QString LinkText;
        // The fader channel the signal feeds, found again with the texts; none when there is none.
        Krd_ns::TFaderCh* FaderChannel = nullptr;
        int Style = 1;
        bool CacheValid = false;
        QString GetName() const override { return Texts[1]; }
        // The rows of one port share the packed identifier: their signal tells them apart.
        bool IsSameIdent(const Bo_ns::IQuorEditObject* other) const override;
        // A copy (a selection of deep copies holds them) stays a row of the same signal.
        Bo_ns::IQuorClass* Clone() override;
    };

    TQuorEditCtrlIOUnitSignals(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TQuorEditCtrlIOUnitSignals() override;

    QString GetClassName() const override { return QStringLiteral("TQuorEditCtrlIOUnitSignals"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindIOUnitSignals; }
    QString GetElementName() override { return QStringLiteral("IOUnit Signal"); }

    void SetSignalFilter(quint32 filter);
    quint32 GetSignalFilter() const { return FSignalFilter; }
    // The row of an edit object, or none.
    static TSignalRow* AsRow(Bo_ns::IQuorEditObject* object);

    // IVSTInplaceEdit
    void CreateInplaceEditor(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                             QWidget*& editLink) override;
    void InplaceEditing(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                        bool& allowed) override;
    void InplaceEditChanged(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                            QWidget* editor) override;

    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    void* GetImageList() override { return &FImages; }
    int GetCellColors(Bo_ns::IQuorEditObject* object, int column, TQuorCellColors& colors) override;
    int GetCellStyle(Bo_ns::IQuorEditObject* object, int column, uint32_t flatIndex, int& style) override;
    void DoUpdateObject(Bo_ns::IQuorEditObject* object) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void OnDragDrop(TQuorEditCtrlDragObject* params) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    // A row stands for its signal, never for the unit of its identifier.
    Krd_ns::IKRObject* GetKRObject(const Bo_ns::TListObject* entry) override;
    Krd_ns::IKRObject* AsKRObject(Bo_ns::IQuorEditObject* object) override;
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction action) override;
    bool SetObjectName(Bo_ns::IQuorEditObject* object, const QString& name, TQuorEditCtrlDragObject* params) override;
    int32_t SetObjectProperty(Bo_ns::IQuorEditObject* object, Bo_ns::IQuorPropertyManager* manager,
                              const QString& name, const Bo_ns::TQuorPropertyData& data) override;
    void OnSelectionEvent(Bo_ns::IQuorEditObject* object, int value) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    // Whether the channel's stereo format may be switched in place.
    bool CanEditStereo(Krd_ns::TIOChannel* channel);

protected:
    void BuildSignalColumns();
    void FillRowTexts(TSignalRow* row);
    bool SetOutputAudioSource(TQuorEditCtrlDragObject* params);
    bool SetOutputLogicSource(TQuorEditCtrlDragObject* params);
    bool ChangeChannelStereo(TQuorEditCtrlDragObject* params);
    bool SetMuteLogics(TQuorEditCtrlDragObject* params);
    bool SetStreamSubscription(TQuorEditCtrlDragObject* params);
    bool ShowSignalSource(TQuorEditCtrlDragObject* params);

private:
    // The targets of a source drop: the selection, or the drop's own targets.
    std::vector<Bo_ns::IQuorEditObject*> SourceTargets(TQuorEditCtrlDragObject* params, bool preferSelection);
    void LoadImages();
    // Marks the listed row of the object (itself or a copy of it) for new texts.
    void UpdateListedRow(Bo_ns::IQuorEditObject* object);
    // The program setting "AutoSelectNext"; 0 without a settings object.
    static int AutoSelectNext();
    void EditSelectedCell(int column);
    // The fader channel list adds or deletes fader channels, which rows refer to: the lists are
    // dropped while it runs and rebuilt when it is done.
    void OnFaderChannelsAction(int32_t state);
    // Refreshes the changed rows of a source assignment and keeps the selection.
    void RefreshChangedRows(const TQuorECIndexSet& changed);

    quint32 FSignalFilter = 0;
    std::vector<QIcon> FImages;
    int FLinkIconIndex = -1;
    std::unique_ptr<Bo_ns::TObjectsList> FTmpObjs;
    // GUI locks held for running fader channel actions, and the selection from before them.
    int FFaderActionLocks = 0;
    TQuorECIndexSet FFaderSelection;
};
