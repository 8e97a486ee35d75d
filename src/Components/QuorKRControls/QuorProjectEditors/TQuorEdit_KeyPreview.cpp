/*
 * Shows the selected key by handing its carrier, index and label text to a child draw control.
 * DoBeginUpdate creates that control once, DoUpdate refills it from the data source's selected
 * object, and DoClear detaches it from the carrier but keeps the widget for the next update.
 */
#include "TQuorEdit_KeyPreview.h"

#include "ProjectEditorTypes.h"
#include "TQuorKeyDrawCtrl.h"

#include "TQuorEditControllerBase.h"
#include "TQuorPanel.h"

#include "IKRObject.h"
#include "IKey.h"
#include "IKeyCarrier.h"

#include "IBlockObject.h"
#include "QuorPropertyManager.h"

TQuorEdit_KeyPreview::~TQuorEdit_KeyPreview()
{
    // The control is a child of the panel; if the panel has already destroyed it, the QPointer is
    // null and the delete does nothing.
    delete FPreview.data();
}

TQuorEditorBase* TQuorEdit_KeyPreview::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                      TQuorEditControllerBase* dataSource,
                                                      const QString& propertyName)
{
    return new TQuorEdit_KeyPreview(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_KeyPreview::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeUnsupportedEditorClassDoc(
        QStringLiteral("KeyPreview"),
        QStringLiteral("Control um eine Taste inklusive Beschriftung zu visualisiseren."));
    return &doc;
}

bool TQuorEdit_KeyPreview::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(ProjectEditorKinds::KeyPreview);
    return true;
}

void TQuorEdit_KeyPreview::DoBeginUpdate()
{
    if (FPreview)
        return;
    FPreview = new Krd_ns::TQuorKeyDrawCtrl(nullptr);
    FPreview->SetKeyBorderColor(0); // black, as a platform colour
    FPreview->resize(kPreviewSize, kPreviewSize);
    FPreview->move(FPreview->x(), 0);
    FPreview->setParent(GetPanel());
    // Needed after setParent, which leaves a widget hidden in its new parent.
    FPreview->show();
}

bool TQuorEdit_KeyPreview::SetDefaultSize()
{
    return UpdateContentSize(FPreview, 0, kExtraHeight);
}

void TQuorEdit_KeyPreview::DoUpdate()
{
    if (!FDataSource || !FPreview)
        return;
    // A selected object that is no key gives null here and is treated like no selection: no
    // carrier, index 0.
    auto* key = dynamic_cast<Krd_ns::IKey*>(FDataSource->GetSelectedObject());
    Krd_ns::IKRObject* object = key ? key->AsKRO() : nullptr;
    FPreview->SetKeyCarrier(key ? key->GetKeyCarrier() : nullptr);
    FPreview->SetKeyIndex(object ? quint32(object->AsBO()->GetID()) : 0);
    // Three outcomes: without a key this text stays, a key without a property manager shows an
    // empty cap, otherwise the "Label" property's text is shown.
    QString text = QString::fromLatin1(kNoKeyText);
    if (key) {
        Bo_ns::TQuorPropertyManager* properties = object ? object->AsPropertyManager() : nullptr;
        text =
            properties ? properties->GetPropertyText(QStringLiteral("Label"), nullptr, QString()) : QString();
    }
    FPreview->SetKeyText(text);
    if (FPanel)
        FPanel->update();
}

void TQuorEdit_KeyPreview::DoClear()
{
    if (!FPreview)
        return;
    FPreview->SetKeyCarrier(nullptr);
    FPreview->SetKeyIndex(0);
}
