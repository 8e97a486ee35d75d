#pragma once
// The wizard's "System Settings" page: sample rate and sync source of the device, the programme
// key mode of the faders, the status indicators of the main TFT view, the peak meter options, the
// sending of logic control information and the input channel categories. Each control has its
// own handler; most write a property of the guided set-up data through the wizard controller.
// Guided set-up modes 3 and 7 show only the synchronisation and the categories. Main thread only.
#include "TKRWizardBase.h"
#include "TQuorECContainerKR5BF.h"
#include "TVSTTreeModel.h"
#include "TWizKRSysSettingsFrmData.h"

#include "TEditControllerCategory.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMimeData;
class QPainter;
class QRadioButton;
class QSpinBox;
namespace Quor_ctrls {
class TQuorComboBox;
}
class TVTFilterableStringTree;

namespace Krd_ns {
class IColorPalette;
class ITFTView;
class TColorCode;
} // namespace Krd_ns

class TWizKRSysSettingsFrm : public TKRWizardBase, private IVSTNodeSource
{
    Q_OBJECT
public:
    // The columns of the status list and of the scale colour row.
    enum : int { colElement, colText, colColor, colCondition };
    static constexpr int kColorColumns = 5;
    static constexpr int kOtherColorColumn = 5;
    static constexpr int kLabelLength = 16;

    explicit TWizKRSysSettingsFrm(QWidget* owner = nullptr);
    ~TWizKRSysSettingsFrm() override;

    void OnDisableFrame() override;
    void OnEnableFrame() override;

    void rb44kHzClick();
    void rb48kHzClick();
    void cbSyncSourceSelect();
    void rbPGMOnOffClick(QRadioButton* sender);
    void cbSendLogicClick();
    void ScaleTypeBoxChange();
    void RedBarOverValueEditChange();
    void ZeroOffsetValueEditChange();
    void StateLogicLinkIDChange();
    void Button1Click();
    void VSTTFTStatesChange();
    void ControlColorsMouseDown(int column);
    void ScaleColorsCB_Edited(int item);

    // The tags of the scale colour columns, in column order.
    static const int kColorTags[kColorColumns];
    // The scale types' texts and values, in list order.
    static const char* const kScaleTypes[];
    static const int kScaleTypeCount;

    const TWizKRSysSettingsFrmData& PageData() const { return *m_data; }
    Krd_ns::ITFTView* GetTFTView() const { return m_view; }
    TEditControllerCategory* GetCategoryController() { return &m_categories; }
    TQuorEditorContainer* GetCategoryEditor() const { return m_categoryEditor.get(); }
    // The status row's record; none past the rows.
    TWizKRSysSettingsFrmData::TTFTStateNodeData* StateRow(int row);

    QGroupBox* ExtOptionsPanel;
    QRadioButton* rb44kHz;
    QRadioButton* rb48kHz;
    Quor_ctrls::TQuorComboBox* cbSyncSource;
    QGroupBox* Panel1;
    QRadioButton* rbPGMOnOff;
    QRadioButton* rbPGMOffAir;
    QGroupBox* Panel2;
    TVTFilterableStringTree* VSTTFTStates;
    TQuorLogicLink* StateLogicLink;
    QPushButton* Button1;
    QGroupBox* Panel3;
    TVTFilterableStringTree* ControlColors;
    QComboBox* ScaleTypeBox;
    QLineEdit* RedBarOverValueEdit;
    QSpinBox* RedBarOverUpDown;
    QLineEdit* ZeroOffsetValueEdit;
    QSpinBox* ZeroOffsetUpDown;
    QWidget* Panel4;
    QCheckBox* cbSendLogic;
    QGroupBox* Panel7;
    TVTFilterableStringTree* VSTCategories;
    QWidget* Panel9;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // IVSTNodeSource, for the status list and the scale colour row (one row without a record).
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    void FreeNode(TVSTNode* node) override;
    bool IsColorRow(const TVSTNode* node) const;
    QVariant ColorRowData(int column, int role);

    void BuildLayout();
    void BuildStates();
    void BuildPeakMeter();
    void UpdatePage();
    void FillSyncSources();
    void ReadViewAndPalette();
    void FillStates();
    void ShowStoredLevel(QLineEdit* edit, QSpinBox* upDown, const QString& property);
    void LevelEditChange(QLineEdit* edit, QSpinBox* upDown, const QString& property);
    bool CanWrite() const;
    Krd_ns::TColorCode* ColorCode(int index) const;
    QWidget* CreateStateEditor(const QModelIndex& index, QWidget* parent);
    void StateEdited(const QModelIndex& index);
    void DrawStateCell(QPainter& painter, const QModelIndex& index, const QRect& rect);
    void DrawColorCell(QPainter& painter, const QModelIndex& index, const QRect& rect);
    int SelectedState() const;
    // The single logic ID a drag carries onto a row's condition cell, when that row may take it.
    Krd_ns::ILogicID* DroppedCondition(const QMimeData* data, const QPoint& pos, int& row);
    void VSTTFTStatesDragDrop(const QMimeData* data, const QPoint& pos);
    bool RunStateAction(int action, int row, const std::function<void(TQuorEditCtrlDragObject*)>& fill);

    QWidget* m_content = nullptr;
    std::unique_ptr<TWizKRSysSettingsFrmData> m_data;
    Krd_ns::IBaseDevice* m_pageDevice = nullptr;
    Krd_ns::ITFTView* m_view = nullptr;
    Krd_ns::IColorPalette* m_palette = nullptr;
    TQuorEditCtrlBaseInit m_categoryInit;
    TEditControllerCategory m_categories;
    std::unique_ptr<TQuorEditorContainer> m_categoryEditor;
    // The other colours of the scale colour row (value, text) and the pictures' indexes.
    Bo_ns::TObjectsList m_otherColors;
    int m_dropDownImage = -1;
    int m_markImage = -1;
    bool m_pageUpdating = false;
    bool m_digitKey = true;
    // What a status row's edit holds when it ends: the text or the chosen colour's value.
    QString m_editedText;
    int m_editedColor = -1;
    std::unique_ptr<Krd_ns::TLogicID> m_shownCondition;
};
