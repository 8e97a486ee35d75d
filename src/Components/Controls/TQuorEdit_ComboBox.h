#pragma once
// The combo-box editor, kind "ComboBox": a label and a drop-down list of the items an item-ID
// reference property can take, with the current value selected. Choosing an entry writes that
// item to every selected object through Change Property. As soon as one entry's item names a
// loadable bitmap ("RESOURCE_BITMAP" of its owner), every entry is drawn with a 16 x 16 image
// (a plain square for those without) and its text beside it. Main thread only.
#include "TQuorEditorBase.h"

#include <QComboBox>
#include <QImage>

#include <memory>
#include <vector>

class QPainter;

class TQuorEdit_ComboBox : public TQuorEditorBase
{
public:
    static constexpr int kImageSize = 16;
    // The bitmaps' transparent colour.
    static constexpr QRgb kTransparentColor = 0xFFFF00FF;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_ComboBox() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    // The user chose an entry.
    void OnComboChange();
    // Draws the entry into the rectangle: the background in the box's colour, its image at the
    // top-left corner and its text 3 pixels after the image.
    void OnDrawItem(QPainter& painter, int index, const QRect& rect);
    void LoadItemImages();

    QComboBox* GetComboBox() const { return FComboBox; }
    // Null until the first LoadItemImages; entry i has image i.
    const std::vector<QImage>* GetImages() const { return FImages.get(); }
    // Whether the entries are drawn with their images (a bitmap loaded for at least one).
    bool IsOwnerDrawn() const;

private:
    QPointer<QComboBox> FComboBox;
    std::unique_ptr<std::vector<QImage>> FImages;
    std::unique_ptr<QObject> FLabelClicks;
};
