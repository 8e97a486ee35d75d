#pragma once
// The picture-select editor, kind "PictureSelect": a drop-down list of the items an item-ID
// property can take, each drawn with a preview of its picture (a project file item holding an
// image file) and, optionally, its name. Choosing an entry writes the reference to that item to
// every selected object through Change Property. Three buttons choose the entries' background
// (white, grey, black). Every entry decodes its picture each time it is drawn. Main thread only.
#include "Colortools.h"
#include "TQuorEditorBase.h"

#include <QComboBox>
#include <QPushButton>

#include <array>

class QPainter;

class TQuorEdit_PictureSelect : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_PictureSelect() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;

    // Draws the entry of the index into the rectangle of the painter's device.
    void OnDrawItem(QPainter& painter, int index, const QRect& rect, bool selected);
    void OnComboSelect();
    void OnColorButtonClick(Quorpaint_ns::TColor color);
    // Where a picture of the size goes in an entry's rectangle already shrunk by the margin.
    QRect PreviewRect(const QRect& shrunk, const QSize& picture) const;

    QComboBox* GetCombo() const { return FCombo; }
    // White, grey, black.
    const std::array<QPushButton*, 3>& GetColorButtons() const { return FColorButtons; }
    int GetItemHeight() const { return FItemHeight; }
    int32_t GetTextHeight() const { return FTextHeight; }
    uint32_t GetPreviewWidth() const { return FPreviewWidth; }
    uint32_t GetPreviewHeight() const { return FPreviewHeight; }
    int32_t GetItemMargin() const { return FItemMargin; }
    int32_t GetLabelSize() const { return FLabelSize; }
    bool IsShowText() const { return FShowText; }
    bool IsShowColorButtons() const { return FShowColorButtons; }
    Quorpaint_ns::TColor GetImgBGColor() const { return FImgBGColor; }
    // The entries' text colour: black on a light background, else white.
    QColor GetTextColor() const { return FTextColor; }

private:
    QPointer<QComboBox> FCombo;
    std::array<QPushButton*, 3> FColorButtons{};
    uint32_t FPreviewWidth = 16;
    uint32_t FPreviewHeight = 16;
    int32_t FItemMargin = 2;
    int32_t FLabelSize = -1;
    bool FShowText = true;
    bool FShowColorButtons = false;
    int32_t FTextHeight = 0;
    int FItemHeight = 0;
    Quorpaint_ns::TColor FImgBGColor = Quorpaint_ns::clWindow;
    QColor FTextColor = Qt::black;
};
