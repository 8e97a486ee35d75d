/*
 * Builds one push button on the editor's control and turns its click into a window message.
 * DoBeginUpdate creates the button once. From then on OnButtonClick works from the editor's
 * options alone, read afresh at each click, and sends the result through the window handle of the
 * data source. Nothing is read from or written to a property on the way.
 */
#include "TQuorEdit_Button.h"

#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "TQuorEditControllerBase.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "PropertyDescShared.h"

TQuorEdit_Button::~TQuorEdit_Button() = default;

TQuorEditorBase* TQuorEdit_Button::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                  TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_Button(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Button::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("Button"),
        QStringLiteral("Entspricht einem Button-Control um die mit \"data\" angegebenen ItemID zu editieren."),
        {ItemIDDataDoc()}, QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("MSGID"),
          QStringLiteral("Sendet die angegebene MessageID an die allgemeine Botschaftsverarbeitung der Anwendung."),
          {}}});
    return &doc;
}

void TQuorEdit_Button::DoBeginUpdate()
{
    double scale = 1.0;
    // Without an application object the scale stays 1.0. At 1.25 the button becomes 93 x 31,
    // because the casts cut 93.75 and 31.25 down.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        scale = app->GetScaleFactor();
    // Repeated calls keep the existing button, so the click is connected once and sends one
    // message.
    if (FPushButton)
        return;
    FPushButton = new QPushButton(GetControl());
    FPushButton->setGeometry(FPushButton->x(), 3, int(75 * scale), int(25 * scale));
    FPushButton->setText(FCaption);
    FPushButton->show();
    QObject::connect(FPushButton.data(), &QPushButton::clicked, [this] { OnButtonClick(); });
}

bool TQuorEdit_Button::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::Button);
    return true;
}

void TQuorEdit_Button::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("WPARAM"), Bo_ns::ttypUInt32());
        DeclareOption(QStringLiteral("LPARAM"), Bo_ns::ttypUInt32());
    }
}

bool TQuorEdit_Button::SetDefaultSize()
{
    return UpdateContentSize(FPushButton, 0, 0);
}

void TQuorEdit_Button::OnButtonClick()
{
    if (!FDataSource || !FDataSource->GetHandle())
        return;
    Quor_ctrls::TControlOptions* options = GetOptions();
    if (!options)
        return;
    // Each number is looked up only if its option is present, otherwise 0 is sent in its place.
    // LPARAM is widened from an unsigned value, so where intptr_t has 64 bits 0xFFFFFFFF arrives
    // as 4294967295 and not as -1.
    const uint32_t message = HasOption(QStringLiteral("MSGID")) ? options->GetPropUInt32(QStringLiteral("MSGID")) : 0;
    const uint32_t wParam = HasOption(QStringLiteral("WPARAM")) ? options->GetPropUInt32(QStringLiteral("WPARAM")) : 0;
    const uint32_t lParam = HasOption(QStringLiteral("LPARAM")) ? options->GetPropUInt32(QStringLiteral("LPARAM")) : 0;
    FDataSource->GetHandle()->send(message, wParam, intptr_t(lParam));
}
