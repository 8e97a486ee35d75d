#pragma once
// The fitting report of one device: how its DSP fitting spread the processings over the DSPs,
// drawn as bars per DSP module and DSP and listed as a tree of DSPs with their capacity, what is
// left, the processings on them and those that found no place; the tree can be saved as CSV.
// The frame only reads the device's fitting processor. Main thread only.
#include "TBaseFrame.h"
#include "TFitGraphItem.h"
#include "TVSTTreeModel.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QToolBar;
class TVTFilterableStringTree;
struct TFittingTreeFrmData;

namespace Krd_ns {
class IBaseDevice;
class IFittingProcessor;
} // namespace Krd_ns

class TFittingTreeFrm : public TBaseFrame, private IVSTNodeSource
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1014;
    static constexpr int kClientHeight = 604;
    static constexpr int kListWidth = 174;
    static constexpr int kColumnCount = 10;
    static constexpr int kFirstColumnWidth = 550;
    // The graph: font height, bar area's left edge and what the bar area leaves on the right.
    static constexpr int kFontHeight = 12;
    static constexpr int kBarLeft = 150;
    static constexpr int kBarRightMargin = 70;
    // The height of a graph without modules.
    static constexpr int kEmptyGraphHeight = 20;
    static constexpr int kCountersDrawn = 5;

    explicit TFittingTreeFrm(QWidget* owner = nullptr);
    ~TFittingTreeFrm() override;

    // Takes the device's fitting processor (none without a device) and refreshes.
    void ShowDeviceFitting(Krd_ns::IBaseDevice* device);
    // Fits again and rebuilds tree, processing list and graph.
    void RefreshActnExecute();
    // Asks for a file and saves the tree there as CSV.
    void ExportCSVExecute();
    // Draws the graph again, with the selected lines' bars in the selection colours.
    void ProcListBoxClick();
    // Redraws for the new width when there is something to show on the graph page.
    void FormResize();

    void OnDisableFrame() override {}
    void OnEnableFrame() override {}

    Krd_ns::IFittingProcessor* GetFittingProcessor() const { return FFittingProcessor; }
    // The ten captions of the tree's columns for a device kind.
    static QStringList ColumnCaptions(int deviceKind);
    // The CSV text of the tree as it is now (every node made first).
    QString CSVText();
    // The drawing commands of the last graph, in drawing order.
    const std::vector<TFitGraphItem>& GraphItems() const { return FGraphItems; }
    const TFittingTreeFrmData& Data() const { return *FData; }
    // The shade the bar's pixel row r of h takes: a brightness change in percent.
    static int ShadePercent(int row, int height);
    // The pixel span of a bar on a counter's scale: start and need against the capacity over the
    // width from left; false (no bar) when the capacity is 0.
    static bool BarSpan(double start, double need, double capacity, int left, int width, int& x1, int& x2);

    // Asks the user for the CSV file; false when cancelled. Tests replace it.
    std::function<bool(QString& fileName)> SaveDialogRunner;

    QToolBar* ToolBar1 = nullptr;
    QAction* RefreshActn = nullptr;
    QAction* ExportCSV = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QListWidget* ProcListBox = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Img = nullptr;
    QWidget* TabSheet2 = nullptr;
    TVTFilterableStringTree* VSTFit = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tree's events.
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    void FreeNode(TVSTNode* node) override;
    QString VSTFitGetText(TVSTNode* node, int column);

    void RebuildProcessList();
    // The graph row of a module's DSP (or of the module's header), cached for one drawing.
    int GraphRow(int module, int dsp, bool header);
    void BuildGraph(int width);
    void PaintGraph(int width, int height);
    bool SaveCSV(const QString& fileName, QString& error);
    int DeviceKind() const;

    std::unique_ptr<TFittingTreeFrmData> FData;
    Krd_ns::IFittingProcessor* FFittingProcessor = nullptr;
    std::vector<TFitGraphItem> FGraphItems;
    int FGraphHeight = kEmptyGraphHeight;
    // The list's selection changes while it is filled are none of the user's.
    bool FRebuildingList = false;
};
