/*
 * Gives the project editors their shared access to the selected object, the application window,
 * the options and the control layout. Reads go from the data source's selected object to its
 * property manager and then to the property. Writes take another path, through the data source's
 * SetProperty, and don't touch the object directly. Most helpers turn a missing link in these
 * chains into null, false or 0, so callers test the result instead of each step.
 */
#include "TQuorProjectEditorBase.h"

#include "TEditorEventFilter.h"
#include "TLinkCtrlNotify.h"
#include "TQuorEditControllerBase.h"
#include "TControlOptions.h"

#include "IKRObject.h"

#include "IQuorApp.h"
#include "QuorClass.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"
#include "MsgTarget.h"
#include "PropertyText.h"

#include "IBaseDevice.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

TQuorProjectEditorBase::~TQuorProjectEditorBase() = default;

Krd_ns::IKRObject* TQuorProjectEditorBase::GetSelectedKRObject()
{
    // Null stands for no data source, no provider, no selection, or a selected object that is not
    // an IKRObject.
    if (!FDataSource || !GetProvider())
        return nullptr;
    return dynamic_cast<Krd_ns::IKRObject*>(FDataSource->GetSelectedObject());
}

Bo_ns::IQuorPropertyManager* TQuorProjectEditorBase::GetBoundOwner(const QString& property)
{
    Krd_ns::IKRObject* object = GetSelectedKRObject();
    Bo_ns::IQuorPropertyManager* manager = object ? object->AsPropertyManager() : nullptr;
    // The manager is returned only if it has the property, so one null test covers both a missing
    // object and an unknown property.
    return manager && manager->HasProperty(property, true) ? manager : nullptr;
}

Bo_ns::IQuorClass* TQuorProjectEditorBase::ReadBoundObject(const QString& property)
{
    Bo_ns::IQuorPropertyManager* manager = GetBoundOwner(property);
    return manager ? manager->GetPropObject(property) : nullptr;
}

bool TQuorProjectEditorBase::WriteBoundValue(const QString& property, Bo_ns::IQuorClass* value, QObject* control)
{
    // Null is refused and writes nothing, so this call can't clear a reference. The int and text
    // forms below do pass on 0 and an empty string.
    if (!FDataSource || !value)
        return false;
    return FDataSource->SetProperty<Bo_ns::IQuorClass*>(value, property, control, QString());
}

bool TQuorProjectEditorBase::WriteBoundValue(const QString& property, int value, QObject* control)
{
    return FDataSource && FDataSource->SetProperty<int>(value, property, control, QString());
}

bool TQuorProjectEditorBase::WriteBoundValue(const QString& property, const QString& value, QObject* control)
{
    return FDataSource && FDataSource->SetProperty<QString>(value, property, control, QString());
}

intptr_t TQuorProjectEditorBase::SendToAppWindow(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget* window = app ? app->GetHandle() : nullptr;
    // 0 also comes back when there is no application or window, so a caller can't tell that from a
    // receiver that answered 0.
    return window ? window->send(msg, wParam, lParam) : 0;
}

void TQuorProjectEditorBase::SendLinkControlGone(QObject* control, intptr_t kind)
{
    // The record lives on the stack and the message carries its address, so the receiver may use
    // it only during the call and must not keep the pointer.
    TLinkCtrlNotify notify;
    notify.Control = control;
    SendToAppWindow(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notify), kind);
}

QString TQuorProjectEditorBase::OptionsText()
{
    return FDefinition ? GetPropertyText(FDefinition, QStringLiteral("Options"), true) : QString();
}

bool TQuorProjectEditorBase::OptionsTextNames(const QString& option)
{
    const QString text = OptionsText();
    if (text.isEmpty())
        return false;
    // A name is named when it stands as a whole word, with or without the parser's "$".
    const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9_])%1($|[^A-Za-z0-9_])")
                                      .arg(QRegularExpression::escape(option)),
                                  QRegularExpression::CaseInsensitiveOption);
    // For ShowStereo, "$showstereo" matches, since "$" is no word character and case is ignored.
    // "ShowStereo2" and "No_ShowStereo" don't, because digits and underscores count as part of a
    // word.
    return word.match(text).hasMatch();
}

int32_t TQuorProjectEditorBase::OptionInt(const QString& option)
{
    // An option that isn't there reads as 0, the same as one set to 0.
    return HasOption(option) ? GetOptions()->GetPropInt32(option) : 0;
}

QString TQuorProjectEditorBase::ListDataDocText()
{
    return QStringLiteral("Eine Liste (kommasepariert) mit folgenden Typen werden unterstützt");
}

TQuorClassDocInfo TQuorProjectEditorBase::PickPropertyDoc()
{
    return {QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}};
}

TQuorClassDocInfo TQuorProjectEditorBase::MakeLinkClassDoc(const QString& kind, const QString& description,
                                                            std::vector<TQuorClassDocInfo> dataTypes, bool list,
                                                            std::vector<TQuorClassDocInfo> options)
{
    // This must be worked out before the options are moved into the call below, after which the
    // vector can no longer be relied on to show whether there were any.
    const QString optionsText =
        options.empty() ? QStringLiteral("Zur Zeit nicht unterstützt") : QStringLiteral("Unterstüte Options");
    TQuorClassDocInfo root = MakeEditorClassDoc(kind, description, std::move(dataTypes), optionsText, std::move(options));
    // Relies on the first child of the built doc being the entry for "data"; a change to that
    // order would put the list text on the wrong entry.
    if (list)
        root.Children[0].Text = ListDataDocText();
    return root;
}

bool TQuorProjectEditorBase::IsOtherDevice(Krd_ns::IBaseDevice* referenced, bool assigned, Krd_ns::IKRObject* edited)
{
    // An unassigned reference never counts as foreign. An assigned one with a device does if the
    // devices differ, and also if no edited object is given to compare with.
    return assigned && referenced && (!edited || referenced != edited->GetDevice());
}

QLabel* TQuorProjectEditorBase::PlaceLinkLabel(int top)
{
    QLabel* label = GetLabel();
    label->setGeometry(kLabelLeft, top, kLabelWidth, label->height());
    // The filter is made and installed once, so calling this again only moves and shows the label.
    // The editor owns the filter.
    if (!FLabelClicks) {
        FLabelClicks = std::make_unique<TEditorEventFilter>([this](QObject* control, QEvent* event) {
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                OnControlClick(control);
            // False lets the event go on to the label, so the filter only listens.
            return false;
        });
        label->installEventFilter(FLabelClicks.get());
    }
    label->show();
    return label;
}

void TQuorProjectEditorBase::PlaceLinkField(QWidget* link, int top)
{
    link->setProperty("AlignWithMargins", true);
    // The width is fixed, but the height is what the control asks for, so fields of different
    // kinds can differ in height.
    link->setGeometry(kLinkLeft, top, kLinkWidth, link->sizeHint().height());
    link->show();
}

QPushButton* TQuorProjectEditorBase::MakeSelectButton(QWidget* link, int top, std::function<void()> onClick)
{
    auto* button = new QPushButton(QStringLiteral("Select..."), GetPanel());
    // The x position comes from the field's geometry, so PlaceLinkField has to run first. QRect's
    // right is left plus width minus 1: a field at 8 with width 200 has right 207, and the button
    // starts at 208 plus the gap.
    button->setGeometry(link->geometry().right() + 1 + kGap, top, 75, kButtonHeight);
    // The connection owns the handler and ends with the button, its context object. The link
    // editors capture themselves in the handler, so the button must not be clicked once its editor
    // is gone.
    QObject::connect(button, &QPushButton::clicked, button, [handler = std::move(onClick)] { handler(); });
    button->show();
    return button;
}
