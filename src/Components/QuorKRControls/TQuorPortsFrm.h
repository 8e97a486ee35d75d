#pragma once
// The link-source picker: the device-link ports tree with "Select" and "Cancel" and the choice of
// the link's direction. "Select" is offered only for a MADI or interlink port that is not linked
// both ways; confirming accepts the hosting dialog. The frame makes its container and its
// controller through the application's editor-container provider and gives them back when it
// goes. Main thread only.
#include <QWidget>

#include <memory>

class IQuorEC_Container;
class IQuorEditControllerFactory;
class QFrame;
class QPushButton;
class TEditControllerDeviceLinkPortsTree;
class TQuorRadioGroup;
class TVTFilterableStringTree;
struct TQuorEditCtrlBaseInit;

class TQuorPortsFrm : public QWidget
{
public:
    // The mode in which the link's direction may be chosen.
    static constexpr quint32 kModeLinkDirection = 4;
    static constexpr int kMinWidth = 242;
    static constexpr int kMinHeight = 300;
    static constexpr int kButtonPanelHeight = 33;

    // The frame's record: the init record on the tree, the mode and the controller.
    struct TQuorPortsFrmData
    {
        std::unique_ptr<TQuorEditCtrlBaseInit> InitRecord;
        quint32 Mode = 0;
        TEditControllerDeviceLinkPortsTree* Controller = nullptr;
    };

    explicit TQuorPortsFrm(QWidget* owner = nullptr);
    ~TQuorPortsFrm() override;

    // None when the application offers no controller factory.
    TEditControllerDeviceLinkPortsTree* GetController() const { return FData->Controller; }
    quint32 GetMode() const { return FData->Mode; }
    // Takes effect at the next selection change.
    void SetMode(quint32 mode) { FData->Mode = mode; }

    // Accept the hosting dialog when a port is selected; nothing otherwise.
    void SelectClick();
    void VSTDblClick();
    // Rejects and hides the hosting form.
    void CancelClick();
    // The tree lets go of the project before it is closed: the form outlives every project, and
    // its controller would otherwise keep the closed one as its context. The next showing takes
    // the active project again.
    void ReleaseProject();

    TVTFilterableStringTree* VST = nullptr;
    QFrame* PanelButtons = nullptr;
    QPushButton* Select = nullptr;
    QPushButton* Cancel = nullptr;
    QFrame* PanelOptions = nullptr;
    TQuorRadioGroup* LinkDirection = nullptr;

protected:
    // The tree takes the project active at each showing.
    void showEvent(QShowEvent* event) override;

private:
    void OnSelectionChanged();
    bool ConfirmSelection();

    std::unique_ptr<TQuorPortsFrmData> FData;
    IQuorEditControllerFactory* FFactory = nullptr;
    IQuorEC_Container* FContainer = nullptr;
};
