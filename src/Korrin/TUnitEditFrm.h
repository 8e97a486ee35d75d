#pragma once
// The graphical IO unit editor of the selected device: a drop-down list of the device's IO units,
// the unit painter showing the chosen unit, and beside it the hardware-parts browser with the
// parts that can be connected to the selected unit or port. The IO unit editor controller drives
// the painter; its unit edit controller has the painter as its view and the browser as its parts
// browser, so selecting in the painter filters the browser, and a part dragged from the browser
// onto the painter, or added with "Add Part", becomes a unit of the device. Below the browser,
// the keys selected in the painter are edited on the page their key function's class defines.
// The console editor derives from it with its own controllers. Main thread only.
#include "TBaseFrame.h"
#include "TCtrlHWPartsTreeInit.h"
#include "TQuorEditCtrlInitIOUnit.h"

#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;
class TCtrlHWPartsTree;
class TEditControllerKRIOUnit;
class TQuorAsynchServiceBase;
class TQuorEditCtrlOUnitBase;
class TQuorEditorContainer;
class TVTFilterableStringTree;
namespace Krd_ns {
class IBaseDevice;
class TQuorUnitPainter;
} // namespace Krd_ns

class TUnitEditFrm : public TBaseFrame
{
    Q_OBJECT
public:
    // The list of parts the browser starts from.
    static constexpr const char* kPartsRoot = "HWTREE_ROOT_IOUNITS";
    // The unit's keys, displays and encoders are listed (and selectable in the painter).
    static constexpr uint32_t kIdentKinds = 2 | 4 | 8;

    explicit TUnitEditFrm(QWidget* owner = nullptr);
    ~TUnitEditFrm() override;

    QString GetCaption() override { return QStringLiteral("IO Unit Editor"); }

    // The device whose units are edited: the one selected in the program.
    static Krd_ns::IBaseDevice* SelectedDevice();
    // A controller made through the program's controller factory by its kind (every editor
    // window's frame makes its controllers so); none without the application.
    static TQuorEditControllerBase* MakeController(IQuorEC_Container* container, uint32_t kind,
                                                    TQuorEditCtrlBaseInit* init);

    TEditControllerKRIOUnit* UnitController() const { return m_unitController; }
    // The keys selected in the painter, and the page of the first of them below the browser.
    TQuorEditControllerBase* KeysController() const { return m_keys; }
    TQuorEditorContainer* KeyPage() const { return m_keyPage.get(); }
    TCtrlHWPartsTree* PartsBrowser() const { return m_parts; }
    // The unit that the editor shows; none before one is chosen.
    Krd_ns::TQuorUnitPainter* Painter() const { return m_painter; }
    // Adds the browser's selected part to the device, connected to the painter's selected unit or
    // port (the unit edit controller's AddPart); false when nothing was added.
    bool AddSelectedPart();

    QLabel* LabelUnit = nullptr;
    QComboBox* UnitCombo = nullptr;
    QSplitter* Splitter = nullptr;
    TVTFilterableStringTree* PartsTree = nullptr;
    QPushButton* btnAddPart = nullptr;
    QPushButton* btnDelete = nullptr;
    QWidget* KeyPanel = nullptr;

protected:
    // For the console editor: the frame without its unit list, with the unit controller made by
    // the derived class (BindUnitController).
    struct TNoUnitList
    {
    };
    TUnitEditFrm(QWidget* owner, TNoUnitList);

    // The painter, the parts browser and their buttons in the given layout row.
    void BuildEditor(QWidget* editorParent);
    // Takes the controller made on the painter as the editor's unit controller and links it to
    // the parts browser.
    void BindUnitController(TEditControllerKRIOUnit* controller);
    // The key page follows the keys selected in the painter of this controller; it goes before
    // the controller it follows.
    void BindKeyPage(TQuorEditControllerBase* painterController);
    void ReleaseKeyPage();
    TQuorAsynchServiceBase* AsyncService() const { return m_async.get(); }
    // The row of the editor's buttons, for more of them.
    QHBoxLayout* ButtonRow() const { return m_buttonRow; }
    // The unit controller goes first: before the controllers it follows.
    void ReleaseUnitController();

    void OnEnableFrame() override;
    void OnDisableFrame() override;

    TCtrlHWPartsTreeInit m_partsInit;

private:
    void UpdateButtons();
    // The painter draws from the device's database, which a shut-down unit edit controller takes
    // from it (on every undo the controllers sleep): given back whenever it lacks it.
    void SupplyPainterDatabase();

    std::unique_ptr<TQuorAsynchServiceBase> m_async;
    TQuorEditCtrlInitIOUnitBase m_unitsInit;
    TQuorEditCtrlInitIOUnit m_unitInit;
    std::unique_ptr<TQuorEditCtrlOUnitBase> m_units;
    std::unique_ptr<TQuorEditControllerBase> m_ownedUnitController;
    TEditControllerKRIOUnit* m_unitController = nullptr;
    std::unique_ptr<TQuorEditControllerBase> m_ownedParts;
    TCtrlHWPartsTree* m_parts = nullptr;
    Krd_ns::TQuorUnitPainter* m_painter = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    TQuorEditCtrlBaseInit m_keysInit;
    std::unique_ptr<TQuorEditControllerBase> m_ownedKeys;
    TQuorEditControllerBase* m_keys = nullptr;
    std::unique_ptr<TQuorEditorContainer> m_keyPage;
};
