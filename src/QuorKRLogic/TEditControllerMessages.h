#pragma once
// The project's result messages in two columns: first the messages stored in the project (the
// checks' and corrections' findings, each with a "To Archive" check box), then every device's
// current hardware-fitting messages, made anew at each fill. "Move to Archive" moves the checked
// stored messages into the project's history. The controller follows the active project through
// the application's project-change messages. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IQuorResultInfo;
}

class TEditControllerMessages : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindMessages;
    static constexpr TQuorEditControllerAction kActionMoveToArchive = 100;
    // The application's messages the controller listens to.
    static constexpr uint32_t kMsgDataFixed = 0x400 + 53;
    static constexpr uint32_t kMsgProjectChangeCtrl = 0x400 + 303;
    static constexpr uint32_t kMsgProjectIdle = 1424;
    // The answer to a handled project change.
    static constexpr intptr_t kProjectChangeDone = 50;
    // The kind of a result made here from a device's fitting message.
    static constexpr int32_t kKindFitting = 16;
    static constexpr int kColumnWidths[2] = {95, 350};

    TEditControllerMessages(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerMessages() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerMessages"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void OnVisualizerChanged(IVisualizer* visualizer, int flag) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void MeasureRowHeight(Bo_ns::IQuorEditObject* object, int& height) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool IsObjectEnabled(Bo_ns::IQuorEditObject*) override { return true; }
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // The message line of a result: level tag, time, then what it is about and its text.
    QString FormatResultText(Bo_ns::IQuorResultInfo* record);
    // Moves the carried stored messages into the history; true when one was moved.
    bool MoveToArchive(TQuorEditCtrlDragObject* params);
    // The classic 24-character time text in local time, with English names.
    static QString ClassicTimeText(quint32 stamp);
    // The height of one band of a row: the text or check-mark height, whichever is larger, plus 4.
    int BandHeight() const;

private:
    static Bo_ns::IQuorResultInfo* AsResult(Bo_ns::IQuorEditObject* object);
    static bool IsMarked(Bo_ns::IQuorResultInfo* record);
    void SetDispatching(uint32_t msg, bool on, bool enable);
    QString TranslatedPropertyCaption(Krd_ns::IKRObject* object, const QString& property);
};
