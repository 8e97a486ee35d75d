/*
 * Displays the TFT view that the bound property refers to and writes nothing back. DoBeginUpdate
 * makes the preview control once, DoUpdate looks the view up afresh and hands it to the control,
 * and DoClear detaches it. The editor holds the control through a QPointer, which turns null if
 * the panel destroys it first.
 */
#include "TQuorEdit_TFTPreview.h"

#include "ProjectEditorTypes.h"
#include "TTFTConfigCtrl.h"

#include "TQuorEditControllerBase.h"
#include "TQuorPanel.h"

#include "ITFTView.h"

#include "IQuorPropertyManager.h"

TQuorEdit_TFTPreview::~TQuorEdit_TFTPreview()
{
    // Deleting a null pointer does nothing, so this also holds when the control has already gone
    // with its panel.
    delete FPreview.data();
}

TQuorEditorBase* TQuorEdit_TFTPreview::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                      TQuorEditControllerBase* dataSource,
                                                      const QString& propertyName)
{
    return new TQuorEdit_TFTPreview(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_TFTPreview::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeUnsupportedEditorClassDoc(
        QStringLiteral("TFTPreview"), QStringLiteral("Control um einen TFT View zu visualisiseren."));
    return &doc;
}

bool TQuorEdit_TFTPreview::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::TFTPreview);
    return true;
}

void TQuorEdit_TFTPreview::DoBeginUpdate()
{
    if (FPreview)
        return;
    FPreview = new TTFTConfigCtrl(nullptr);
    FPreview->resize(kPreviewWidth, kPreviewHeight);
    FPreview->move(FPreview->x(), 0);
    FPreview->setParent(GetPanel());
    // setParent leaves a widget hidden, so show has to come after it.
    FPreview->show();
}

bool TQuorEdit_TFTPreview::SetDefaultSize()
{
    return UpdateContentSize(FPreview, 0, kExtraHeight);
}

void TQuorEdit_TFTPreview::DoUpdate()
{
    if (!FDataSource || !FPreview)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Krd_ns::ITFTView* view = nullptr;
    if (manager && manager->HasProperty(FPropertyName, true))
        view = dynamic_cast<Krd_ns::ITFTView*>(manager->GetPropObject(FPropertyName, true));
    // A missing property or an object that is no TFT view passes null here, so the view of the
    // previous selection doesn't stay on display.
    FPreview->SetView(view);
    if (FPanel)
        FPanel->update();
}

void TQuorEdit_TFTPreview::DoClear()
{
    if (FPreview)
        FPreview->SetView(nullptr);
}
