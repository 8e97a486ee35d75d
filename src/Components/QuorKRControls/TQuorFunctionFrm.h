#pragma once
// The key-function picker: the tree of the key functions a key may take, which follows the key
// edit controller, with "Select" to give the chosen function to the keys being edited and the
// choice between the central and the channel list for carriers that offer both. It shows its
// host form while a key with a choice of functions is edited. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QWidget>

#include <memory>

class IQuorEC_Container;
class IQuorEditControllerFactory;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TCtrlKeyFunctionTree;
class TVTFilterableStringTree;
namespace Krd_ns {
class IKey;
}

class TQuorFunctionFrm : public QWidget
{
public:
    // The radio group's items.
    enum : int
    {
        kItemCentralList = 0,
        kItemChannelList = 1
    };

    explicit TQuorFunctionFrm(QWidget* parent = nullptr);
    ~TQuorFunctionFrm() override;

    TCtrlKeyFunctionTree* GetController() const { return FController.get(); }
    IQuorEC_Container* GetContainer() const { return FContainer; }

    // The clicks of the buttons. A double click in the tree reaches the controller through its
    // view's visualizer, which assigns the same way.
    void SelectClick();
    void CancelClick();
    // The user picked an item of the radio group.
    void rgExternalCarrierModeClick();

    TVTFilterableStringTree* VST = nullptr;
    QWidget* PanelButtons = nullptr;
    QPushButton* ReloadFunctions = nullptr;
    QPushButton* Select = nullptr;
    QPushButton* Cancel = nullptr;
    QWidget* pnExternalCarrierMode = nullptr;
    QGroupBox* rgExternalCarrierMode = nullptr;
    QRadioButton* rbCentralList = nullptr;
    QRadioButton* rbChannelList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // After the controller's context changed or it followed a key edit.
    void OnContextChanged(TQuorEditControllerBase* controller);
    void OnSelectionChanged(TQuorEditControllerBase* controller);
    // The radio group as the controller's kinds say.
    void UpdateCarrierMode();
    // The key's device takes key-function lists.
    static bool UsesFunctionLists(Krd_ns::IKey* key);
    // A frame that is shown while its tree is off asks the tree to draw what is pending.
    void RefreshWhenOff();

    IQuorEditControllerFactory* FFactory = nullptr;
    IQuorEC_Container* FContainer = nullptr;
    TQuorEditCtrlBaseInit FInit;
    std::unique_ptr<TCtrlKeyFunctionTree> FController;
    QButtonGroup* FCarrierModes = nullptr;
    bool FBusy = false;
};
