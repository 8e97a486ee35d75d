#pragma once
// The picture-view editor, kind "PictureView": shows the picture held by the bound property (a
// block stream holding an image file) with a line naming its size and colour depth. A picture
// larger than 150 x 100 is shrunk into that keeping its proportions, one of at most 24 x 24 is
// centred. Three buttons choose the background behind it (white, grey, black). It writes
// nothing. Main thread only.
#include "Colortools.h"
#include "TQuorEditorBase.h"
#include "TQuorImage.h"

#include <QFrame>
#include <QPushButton>

#include <array>

class TQuorEdit_PictureView : public TQuorEditorBase
{
public:
    // The largest picture shown at its own size, and the image panel's least size.
    static constexpr int kMaxWidth = 150;
    static constexpr int kMaxHeight = 100;
    static constexpr int kPanelHeight = 50;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_PictureView() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    // The name of a bitmap pixel-format code 0 to 8; "Unknown" for any other.
    static QString PixelFormatName(int code);
    // The pixel-format code of a decoded picture: 1 monochrome, 3 eight bits, 4 and 5 fifteen and
    // sixteen, 6 twenty-four, 7 thirty-two, 8 any other layout; 0 for no picture.
    static int PixelFormatCode(const QImage& picture);

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    void OnColorButtonClick(Quorpaint_ns::TColor color);

    TQuorImage* GetImage() const { return FImage; }
    QLabel* GetInfoLabel() const { return FInfoLabel; }
    QFrame* GetImagePanel() const { return FImagePanel; }
    // White, grey, black.
    const std::array<QPushButton*, 3>& GetColorButtons() const { return FColorButtons; }

private:
    QPointer<TQuorImage> FImage;
    QPointer<QLabel> FInfoLabel;
    QPointer<QFrame> FImagePanel;
    std::array<QPushButton*, 3> FColorButtons{};
};
