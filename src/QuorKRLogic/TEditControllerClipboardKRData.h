#pragma once
// The list of the project's ID clipboard: its logic, audio and pot references in that order.
// References, or objects that provide logic addresses or signals, dropped on the list are
// collected (each value once); single entries or all of them are removed. The list follows the
// project's structural notifications while it is being edited. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "Clipboard.h"

#include "QuorEditObject.h"

#include <memory>
#include <vector>

class TEditControllerClipboardKRData : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindClipboardKRData;
    static constexpr TQuorEditControllerAction kActionClear = 100;
    // The project's notifications (code in wParam, object in lParam).
    static constexpr uint32_t kMsgProjectNotification = 1076;

    TEditControllerClipboardKRData(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerClipboardKRData() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerClipboardKRData"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Clipboard KRData"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void RegisterActions() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    // Adds the reference, or the logic and audio IDs the object provides, unless an equal value is
    // held; with rebuild the lists are filled again afterwards.
    void AddToClipboard(Bo_ns::IQuorEditObject* object, bool rebuild);
    // Whether a drag of this one object is taken.
    static bool IsAcceptable(Bo_ns::IQuorEditObject* object);
    Krd_ns::IClipboard* GetIDClipboard() const { return FClipboard; }

private:
    // The number of references held; 0 without a clipboard.
    uint32_t TotalCount() const;
    bool RemoveEntries(TQuorEditCtrlDragObject* params);
    bool RemoveAll();

    Krd_ns::IClipboard* FClipboard = nullptr;
    Krd_ns::IClipboard::TLogicIDs* FLogicIDs = nullptr;
    Krd_ns::IClipboard::TAudioIDs* FAudioIDs = nullptr;
    Krd_ns::IClipboard::TPotIDs* FPotIDs = nullptr;
    // The references as the list shows them: read from the vectors at every fill. The previous
    // fill's stay until the next one, so that entries the framework still compares stay valid.
    std::vector<std::unique_ptr<Bo_ns::TQuorEditObject>> FShown;
    std::vector<std::unique_ptr<Bo_ns::TQuorEditObject>> FShownBefore;
};
