#pragma once
// The project statistics window: 27 counters for every device with DSP fitting, one column per
// virtual mixer, copied to the clipboard as semicolon-separated text. It borrows the project it
// shows. Main thread only.
#include "TVSTTreeModel.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QPushButton;
class TVTFilterableStringTree;

namespace Krd_ns {
class IBaseDevice;
class IKRProject;
} // namespace Krd_ns

class TTickStatsFrm : public QWidget, private IVSTNodeSource
{
    Q_OBJECT

public:
    static constexpr int kRowCount = 27;
    static constexpr int kLabelWidth = 150;
    static constexpr int kColumnWidth = 80;
    // The row labels, in row order.
    static const char* const kRowLabels[kRowCount];

    explicit TTickStatsFrm(QWidget* owner = nullptr);
    ~TTickStatsFrm() override;

    // With a project the table is built again for it; without one nothing else changes.
    void SetProject(Krd_ns::IKRProject* project);
    Krd_ns::IKRProject* GetProject() const { return m_project; }

    void Button1Click();
    void Button2Click();
    // The text the clipboard button copies.
    QString ClipboardText() const;

    TVTFilterableStringTree* List = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

private:
    void InitNode(TVSTNode*, bool) override {}
    int InitChildren(TVSTNode*) override { return 0; }
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;

    void InsertDevice(Krd_ns::IBaseDevice* device);
    void ShowTable();

    Krd_ns::IKRProject* m_project = nullptr;
    QStringList m_captions;               // column 0 (the labels' column) first
    std::vector<QStringList> m_cells;     // per row: the cells of columns 1 and on
};
