/*
 * Shows a picture from the program's resources with the label beside it. IsNameInList stores the
 * resource name and so must run before DoBeginUpdate, which loads the picture once into a QLabel.
 * DoUpdate then derives the positions and the panel's height from the size of that picture.
 */
#include "TQuorEdit_InfoIcon.h"

#include "QuorResourceImage.h"
#include "TQuorEdit_InfoText.h"
#include "TQuorPanel.h"

#include <QBitmap>
#include <QPixmap>

TQuorEdit_InfoIcon::~TQuorEdit_InfoIcon() = default;

TQuorEditorBase* TQuorEdit_InfoIcon::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                    TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_InfoIcon(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_InfoIcon::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("Icon"),
        QStringLiteral("Ist ein Icon dessen Bildinhalt über den Resourcennamen geladen werden kann."),
        {{QStringLiteral("String"),
          QStringLiteral("Typ [String] (\\ref StringTypes). Dieser String entspricht dem \"resource name\" für "
                         "TBitmap::LoadFromResourceName function. Diese Resource sollte über einen eindeutigen "
                         "Namen und der Resource.rc in die Anwendung integriert werden."),
          {}}},
        QStringLiteral("Zur Zeit nicht unterstützt"), {});
    return &doc;
}

// Takes the name as the resource to load and does not look it up in the list; only an empty name
// is refused.
bool TQuorEdit_InfoIcon::IsNameInList(const QString& name, const Bo_ns::TObjectsList&)
{
    FResourceName = name;
    return !name.isEmpty();
}

void TQuorEdit_InfoIcon::DoBeginUpdate()
{
    // The picture is loaded with the control, so a name stored after this point does not change
    // it.
    if (FIconImage)
        return;
    GetLabel();
    FIconImage = new QLabel(GetPanel());
    FIconImage->setAttribute(Qt::WA_TranslucentBackground);
    // A name the program has no picture of gives no image (the lookup traces it): the editor
    // shows its label alone rather than failing.
    const QImage image = Quor_ctrls::QuorResourceImage(FResourceName);
    if (!image.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image);
        // Magenta is the bitmaps' transparent colour.
        pixmap.setMask(pixmap.createMaskFromColor(QColor(0xFF, 0x00, 0xFF)));
        FIconImage->setPixmap(pixmap);
    }
    FIconImage->show();
}

// Centres the label on the picture's middle. A 32 x 32 picture and a label 16 high give the label
// x 47 and y 16 + 10 - 8 = 18, and a panel height of 10 + 32 + 10 = 52. Without a picture both
// sizes are 0, so the label moves to x 15 and the panel becomes 20 high.
void TQuorEdit_InfoIcon::DoUpdate()
{
    if (!FIconImage)
        return;
    const QPixmap pixmap = FIconImage->pixmap();
    const int width = pixmap.isNull() ? 0 : pixmap.width();
    const int height = pixmap.isNull() ? 0 : pixmap.height();
    FIconImage->setGeometry(10, 10, width, height);
    QLabel* label = GetLabel();
    label->move(width + 15, height / 2 + FIconImage->y() - label->height() / 2);
    if (FPanel)
        FPanel->resize(FPanel->width(), FIconImage->y() + FIconImage->height() + 10);
}

// Leaves the picture in place, since it comes from the resource name and not from the selected
// objects.
void TQuorEdit_InfoIcon::DoClear()
{
    if (FLabel)
        FLabel->clear();
}

QString TQuorEdit_InfoIcon::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + EditorPanelStateText(FLayoutState & lsControlsCreated, FPanel);
}

bool TQuorEdit_InfoIcon::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::Icon);
    return true;
}

bool TQuorEdit_InfoIcon::SetDefaultSize()
{
    return UpdateContentSize(FIconImage, 0, 0);
}
