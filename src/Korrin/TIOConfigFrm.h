#pragma once
// The editor frame of one device's audio and logic IO configuration: the unit tree, the signals of
// the selected unit and the option frame that fits the selected entry. It holds no project data;
// its controllers and option frames do all reading and editing. Main thread only.
#include "TBaseFrame.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TQuorEditCtrlIOUnitSignals.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class QToolButton;
class TIOOptionsFrm;
class TPortOptionsFrm;
class TUnitOptionsFrm;
class TVTFilterableStringTree;

namespace Krd_ns {
class IBaseDevice;
class TBUnitItemIdent;
} // namespace Krd_ns

class TIOConfigFrm : public TBaseFrame
{
    Q_OBJECT
public:
    // The filter bits of the tool bar's buttons.
    enum : quint32 {
        kFilterAudio = 0x1,
        kFilterLogic = 0x22,
        kFilterPorts = 0x400,
        kFilterAlways = 0x4000,
        kFilterUsed = 0x8000,
        kFilterInput = 0x40000000,
        kFilterOutput = 0x80000000,
    };
    // Options panel kinds: the option frame the selected entry wants.
    enum : int { opNone = 0, opUnit = 2, opPort = 3, opSignals = 4 };
    // To the main window: a link text "link id, option".
    static constexpr uint32_t kMsgLinkText = 0x400 + 109;
    static constexpr const char* kNoOptionsText = "There is no item selected or there are no options";

    explicit TIOConfigFrm(QWidget* owner = nullptr);
    // The layout name keeps the column widths and splitters of every use apart.
    TIOConfigFrm(QWidget* owner, const QString& layoutName);
    ~TIOConfigFrm() override;

    // Shows one unit, or one interface of it when the identifier has an interface number.
    void ShowUnit(Krd_ns::IBaseDevice* device, const Krd_ns::TBUnitItemIdent& ident);
    void EnterWizardMode();
    virtual void ShowAllSignals();

    void SetViewMode(int mode);
    int GetViewMode() const { return m_viewMode; }
    void SetSignalFilter(quint32 flags);
    quint32 GetSignalFilter() const { return m_signalFilter; }
    int GetOptionsPanelKind() const { return m_optionsKind; }
    // The wanted option frame of the browse controller's selection.
    void UpdateOptionsPanel();
    void SelectOptionsPanel(int kind);

    QString GetLayoutName() override { return m_layoutName; }
    void AddFrameFlags(std::set<int>& flags) override;
    // Shown in a pop-up, its "&Close" button (the OK result) can be pressed.
    void GetPopupResults(std::set<int>& results) override;
    void OnEnableFrame() override;
    void OnDisableFrame() override;

    // Form handlers.
    void sbFInClick();
    void AddActnExecute();
    void PopupAddPopup();
    void PopupMenu1Popup();
    void LblOptionDialogClick();

    TQuorEditCtrlIOUnitBrowse* GetBrowseController() { return m_browse.get(); }
    TQuorEditCtrlIOUnitSignals* GetSignalsController() { return m_signals.get(); }
    TIOOptionsFrm* IOOptionsFrame() const { return m_ioOptions; }
    TUnitOptionsFrm* UnitOptionsFrame() const { return m_unitOptions; }
    TPortOptionsFrm* PortOptionsFrame() const { return m_portOptions; }
    const Krd_ns::TBUnitItemIdent& GetCurrentIdent() const { return *m_ident; }
    Krd_ns::IBaseDevice* GetShowUnitDevice() const { return m_showDevice; }

    QToolBar* ToolBar1;
    QToolButton* sbFIn;
    QToolButton* sbFOut;
    QToolButton* sbFAudio;
    QToolButton* sbFLogic;
    QToolButton* sbFAllPorts;
    QToolButton* sbFUsedOnly;
    QSplitter* Splitter;
    QWidget* Panel3;
    QGroupBox* GroupBox1;
    TVTFilterableStringTree* VST_CTRL_UNITB;
    QWidget* PanelButtons;
    QPushButton* btnAdd;
    QPushButton* Button1;
    QLabel* LblOptionDialog;
    QWidget* Panel4;
    QGroupBox* GroupBox2;
    TVTFilterableStringTree* VST_CTRL_SIGNALS;
    QWidget* PanelItemOptions;
    QLabel* lblNoOptions;
    QMenu* PopupMenu1;
    QAction* mnuAdd;
    QAction* mnuChange;
    QAction* mnuDelete;
    QMenu* PopupAdd;
    QAction* AddActn;
    std::vector<QIcon> StateImgList;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A click on the link label.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Initialise();
    void BuildLayout();
    void SetFilterButtons(quint32 flags);
    void UpdateCaption();
    void ClearQueries();
    void SetTreeSelectionQueries(bool preferred);
    void SetShowUnitQueries();
    void ReEnableOptionFrames(bool withPort);
    void SetLeftWidth(int width);
    void ApplyPanelWidths();
    void OnBrowseActionState(TQuorEditCtrlDragObject* params, int32_t state, TQuorEditControllerAction action);
    void OnSignalsActionState(TQuorEditControllerBase* master, TQuorEditCtrlDragObject* params, int32_t state,
                              TQuorEditControllerAction action);
    bool EnableAddItem(const Bo_ns::TListObject& entry, int& image);
    bool EnableChangeItem(const Bo_ns::TListObject& entry, int& image);
    int StateImage(const Bo_ns::TListObject& entry) const;
    void AddItemClick(QAction* item);
    void ChangeItemClick(QAction* item);
    void UpdateLinkLabel();
    // A program setting; 0 without settings.
    static qint32 Setting(const char* name);

    int m_leftWidth = 185;
    int m_viewMode = -1;
    quint32 m_signalFilter = 0;
    int m_optionsKind = -1;
    TIOOptionsFrm* m_ioOptions = nullptr;
    TUnitOptionsFrm* m_unitOptions = nullptr;
    TPortOptionsFrm* m_portOptions = nullptr;
    TQuorEditCtrlInitIOUnitBrowse m_browseInit;
    std::unique_ptr<TQuorEditCtrlIOUnitBrowse> m_browse;
    TQuorEditCtrlInitIOUnitBase m_signalsInit;
    std::unique_ptr<TQuorEditCtrlIOUnitSignals> m_signals;
    std::unique_ptr<Krd_ns::TBUnitItemIdent> m_ident;
    Krd_ns::IBaseDevice* m_showDevice = nullptr;
    QString m_layoutName;
    QMenu* m_addMenu = nullptr;
    QMenu* m_changeMenu = nullptr;
    QAction* m_filterActions[6] = {};
};
