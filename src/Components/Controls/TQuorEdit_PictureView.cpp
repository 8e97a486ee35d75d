/*
 * Decodes the image held in the bound property's block stream and shows it on a coloured panel
 * under a line of text about it. DoBeginUpdate creates the controls once, and DoUpdate reads the
 * stream, sets how the image is fitted and resizes the panel. The panel's height thus follows the
 * picture, and SetDefaultSize passes that panel on for the editor's size. The colour buttons
 * change the panel's palette and leave the picture alone.
 */
#include "TQuorEdit_PictureView.h"

#include "QuorColorConverter.h"
#include "QuorProjectPicture.h"
#include "TQuorPanel.h"

#include "TQuorEditControllerBase.h"

#include "BlockStream.h"
#include "QuorPropertyManager.h"

#include <algorithm>

namespace {

// The colour shows because the panel has autoFillBackground switched on in DoBeginUpdate; a plain
// frame would not paint its Window colour.
void SetPanelColor(QFrame* panel, Quorpaint_ns::TColor color)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Quorpaint_ns::ToQColor(color));
    panel->setPalette(palette);
}

} // namespace

TQuorEdit_PictureView::~TQuorEdit_PictureView() = default;

TQuorEditorBase* TQuorEdit_PictureView::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                       TQuorEditControllerBase* dataSource,
                                                       const QString& propertyName)
{
    return new TQuorEdit_PictureView(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_PictureView::GetClassDoc()
{
    static const TQuorClassDocInfo doc =
        MakeEditorClassDoc(QStringLiteral("PictureView"), QStringLiteral("(TODO)"), NumericDataDoc(),
                           QStringLiteral("Unterstüte Options"),
                           {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}}});
    return &doc;
}

// The code is the index into the table, so the order of the names must agree with PixelFormatCode.
// Format_RGB16 gives code 5 and so "16 bit Depth"; -1 and 9 fall outside and give "Unknown".
QString TQuorEdit_PictureView::PixelFormatName(int code)
{
    static const char16_t* const names[] = {u"(Device dependent)", u"Monochrome",   u"4 bit Depth",
                                            u"8 bit Depth",        u"15 bit Depth", u"16 bit Depth",
                                            u"24 bit Depth",       u"32 bit Depth", u"(custom pixel format)"};
    return code >= 0 && code < int(std::size(names)) ? QString::fromUtf16(names[code]) : QStringLiteral("Unknown");
}

// Formats are grouped by depth, whatever their channel order or alpha handling. Code 2 is not
// returned for any format; a layout without a case, such as Format_Grayscale16, ends at 8.
int TQuorEdit_PictureView::PixelFormatCode(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Invalid:
        return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 3;
    case QImage::Format_RGB555:
        return 4;
    case QImage::Format_RGB16:
        return 5;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return 6;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return 7;
    default:
        return 8;
    }
}

void TQuorEdit_PictureView::DoBeginUpdate()
{
    // FImage is created after the info label and the panel, so once it is set those two have been
    // made as well. DoUpdate relies on this and tests FImage alone.
    if (FImage)
        return;
    FInfoLabel = new QLabel(GetPanel());
    FInfoLabel->move(150, 5);
    FInfoLabel->show();
    FImagePanel = new QFrame(GetPanel());
    // The info line sits at y = 5, so the panel starts at 40.
    FImagePanel->setGeometry(150, FInfoLabel->y() + 35, kMaxWidth, kPanelHeight);
    FImagePanel->setAutoFillBackground(true);
    SetPanelColor(FImagePanel, Quorpaint_ns::clGray);
    FImagePanel->show();
    FImage = new TQuorImage(FImagePanel);
    FImage->SetTransparent(true);
    FImage->setGeometry(FImagePanel->rect());
    FImage->show();
    FColorButtons = Quor_ctrls::CreateBackgroundButtons(GetPanel(), FImagePanel->y(),
                                                        [this](Quorpaint_ns::TColor color) { OnColorButtonClick(color); });
}

void TQuorEdit_PictureView::OnColorButtonClick(Quorpaint_ns::TColor color)
{
    if (FImagePanel)
        SetPanelColor(FImagePanel, color);
}

// A property without a stream leaves the display untouched, while a stream that does not decode
// empties both picture and info line.
void TQuorEdit_PictureView::DoUpdate()
{
    if (!FDataSource || !FImage)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    auto* stream = dynamic_cast<Bo_ns::TBlockStream*>(manager->GetPropObject(FPropertyName, true));
    // Not a picture: the last one stays.
    if (!stream)
        return;
    const QImage picture = Quor_ctrls::DecodeProjectPicture(stream);
    if (picture.isNull()) {
        // A file that does not decode gets no preview.
        FImage->SetPicture(QImage());
        FInfoLabel->clear();
        return;
    }
    // The limited size serves the layout; the stretch test and the info text use the picture's
    // real size. A picture of 300 x 200 is stretched on a panel of 150 x 100, one of 100 x 80 is
    // neither stretched nor centred on a panel of 150 x 80, and one of 20 x 20 is centred on the
    // least panel of 150 x 50.
    const int width = std::min(picture.width(), kMaxWidth);
    const int height = std::min(picture.height(), kMaxHeight);
    FImage->SetTransparent(picture.hasAlphaChannel());
    FImage->SetProportional(true);
    FImage->SetCenter(width <= 24 && height <= 24);
    FImage->SetStretch(picture.width() > kMaxWidth || picture.height() > kMaxHeight);
    FImage->SetPicture(picture);
    // The panel behind the picture grows to hold it; the image fills the panel.
    FImagePanel->resize(std::max(kMaxWidth, width), std::max(kPanelHeight, height));
    FImage->setGeometry(FImagePanel->rect());
    FInfoLabel->setText(QStringLiteral("%1 x %2 Pixels, %3")
                            .arg(picture.width())
                            .arg(picture.height())
                            .arg(PixelFormatName(PixelFormatCode(picture))));
    // No layout manages this label, so it has to be fitted to the new text by hand or a longer
    // text would be cut off.
    FInfoLabel->adjustSize();
}

void TQuorEdit_PictureView::DoClear()
{
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
}

bool TQuorEdit_PictureView::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::PictureView);
    return true;
}

bool TQuorEdit_PictureView::SetDefaultSize()
{
    // DoUpdate resizes this panel, so the result can change with the picture shown.
    return UpdateContentSize(FImagePanel, 0, 0);
}
