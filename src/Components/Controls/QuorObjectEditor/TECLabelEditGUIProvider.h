#pragma once
// Turns an edit field of a frame into the place where the selection of a controller gets a new
// label: typing shows the field changed, Enter or leaving the field renames the selection
// through the controller's Rename action (8), Escape restores the text the field had when it got
// the focus. The field keeps its own handling: the provider only listens beside it while attached.
#include "IECLabelEditField.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
namespace Bo_ns {
class ICharFilter;
}

class TECLabelEditGUIProvider
{
public:
    // Lets a frame add parameters to the rename: (controller, edit control, parameters).
    using TRenameParamsEvent =
        std::function<void(TQuorEditControllerBase *controller, QObject *edit, TQuorEditCtrlDragObject *params)>;

    explicit TECLabelEditGUIProvider(TQuorEditControllerBase *controller);
    ~TECLabelEditGUIProvider();
    TECLabelEditGUIProvider(const TECLabelEditGUIProvider &) = delete;
    TECLabelEditGUIProvider &operator=(const TECLabelEditGUIProvider &) = delete;

    // Attaches a control (none detaches); answers it when it is an edit field, else none.
    QObject *SetEditControl(QObject *control);
    QObject *GetEditControl() const { return FEdit; }
    void SetCharFilter(const Bo_ns::ICharFilter *filter);
    const Bo_ns::ICharFilter *GetCharFilter() const { return FCharFilter; }
    bool IsModified() const { return FModified; }
    // True when the state changed.
    bool SetModified(bool modified);
    void Apply();
    void Cancel();
    void SetOnRenameParams(TRenameParamsEvent event) { FOnRenameParams = std::move(event); }
    void SetUseECSelect(bool on) { FUseECSelect = on; }

    // The field's events, called by the field binding.
    void OnEnter();
    void OnExit();
    void OnKeyDown(int key);
    // A typed character (Ctrl+letter as its control code); false: the character is discarded.
    bool OnKeyPress(QChar ch, bool ctrl);
    // The text changed by other means than typing (a paste from the field's menu, an undo).
    void OnTextEdited() { SetModified(true); }

private:
    TQuorEditControllerBase *FController;
    QObject *FEdit = nullptr;
    std::unique_ptr<IECLabelEditField> FField;
    bool FModified = false;
    const Bo_ns::ICharFilter *FCharFilter = nullptr;
    TRenameParamsEvent FOnRenameParams;
    bool FUseECSelect = false;
    QString FEnterText;
};
