/*
 * Shows a property's text in a label and lets objects from the program's own drags be dropped on
 * it. An event filter on the label unpacks the drag object from the mime data and calls
 * OnLabelDragOver or OnLabelDragDrop, which pass it to the data-source controller. The drag object
 * carries the state between the events: entering fills its targets and fetches the controller's
 * answer, moving repeats that answer, and the drop uses the same object.
 */
#include "TQuorEdit_LabelDrop.h"

#include "TQuorDragMimeData.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "QuorPropertyManager.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include <algorithm>

namespace {

// Routes the value label's drag events to the editor; drops from outside the program carry no
// drag object and are refused.
class TLabelDragEvents final : public QObject
{
public:
    TLabelDragEvents(QObject* parent, TQuorEdit_LabelDrop* editor) : QObject(parent), m_editor(editor) {}

protected:
    // Drag events are answered here in full and return true, so the label's own handling does not
    // see them; all other events go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // One cast serves both events, because QDragEnterEvent derives from QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            TQuorEditCtrlDragObject* source = TQuorDragMimeData::DragObject(drag->mimeData());
            const bool accepted = m_editor->OnLabelDragOver(
                source, event->type() == QEvent::DragEnter ? dsDragEnter : dsDragMove);
            if (accepted)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
            // Leaving changes nothing.
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Without a drag object of the program the drop is swallowed and not accepted, and the
            // editor is not called.
            if (TQuorEditCtrlDragObject* source = TQuorDragMimeData::DragObject(drop->mimeData())) {
                m_editor->OnLabelDragDrop(source);
                drop->acceptProposedAction();
            }
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TQuorEdit_LabelDrop* m_editor;
};

} // namespace

TQuorEdit_LabelDrop::~TQuorEdit_LabelDrop() = default;

TQuorEditorBase* TQuorEdit_LabelDrop::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                     TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_LabelDrop(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_LabelDrop::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("LabelDrop"),
        QStringLiteral("Dieses Control entspricht einem Label control, welches jedoch zusätzlich Drag&Drop "
                       "unterstützt."),
        {ItemIDDataDoc()}, QStringLiteral("Zur Zeit nicht unterstützt"), {});
    return &doc;
}

void TQuorEdit_LabelDrop::DoBeginUpdate()
{
    // The label and its event filter are made once; later calls keep them.
    if (FValueLabel)
        return;
    FValueLabel = new QLabel(GetPanel());
    FValueLabel->setGeometry(150, 8, 150, 22);
    FValueLabel->setAcceptDrops(true);
    // The filter is a child of the label and is deleted with it.
    FValueLabel->installEventFilter(new TLabelDragEvents(FValueLabel, this));
}

void TQuorEdit_LabelDrop::DoUpdate()
{
    if (!FDataSource || !FValueLabel || !GetSelectedPropertyManager())
        return;
    FValueLabel->setText(FDataSource->GetSelectedPropertyText(FPropertyName, true));
    // The label grows with its text but does not fall below 150 pixels: a text of 210 gives 210,
    // one of 90 gives 150.
    FValueLabel->resize(std::max(150, FValueLabel->sizeHint().width()), FValueLabel->height());
}

void TQuorEdit_LabelDrop::DoClear()
{
    if (FValueLabel)
        FValueLabel->setText(QString());
}

void TQuorEdit_LabelDrop::DoUpdateEdLabel()
{
    // The editor's own label is only used where something else made it.
    if (FLabel)
        FLabel->setText(FCaption.isEmpty() ? QStringLiteral("No name") : FCaption);
}

bool TQuorEdit_LabelDrop::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::LabelDrop);
    return true;
}

bool TQuorEdit_LabelDrop::SetDefaultSize()
{
    if (!FValueLabel)
        return UpdateContentSize(nullptr, 0, 0);
    // Beside a caption with text the value starts at x = 150, without one at 0; the size is worked
    // out after the move.
    FValueLabel->move(FLabel && !FLabel->text().isEmpty() ? 150 : 0, FValueLabel->y());
    return UpdateContentSize(FValueLabel, 0, 0);
}

bool TQuorEdit_LabelDrop::OnLabelDragOver(TQuorEditCtrlDragObject* source, int32_t state)
{
    if (!FDataSource || !source)
        return false;
    switch (state) {
    case dsDragEnter: {
        // The same drag object can arrive with targets from a place visited before, so the list is
        // emptied and filled with the controller's present selection.
        source->ClearTargets();
        // The flag follows the controller's option 5 and is set before the list is filled.
        source->SetFlags(TQuorEditCtrlDragObject::dofTargetsOwned, FDataSource->GetOptions()->test(5));
        if (Bo_ns::TObjectsList* selected = FDataSource->GetSelectedList())
            FDataSource->CopyObjectList(*selected, source->Targets());
        // The state and the targets must be in place before DoDragOver, since the drag object is
        // all that the controller is handed.
        source->SetDragState(dsDragEnter);
        // The controller decides here, once for the whole visit of the label.
        FDataSource->DoDragOver(source);
        return source->GetAccepted();
    }
    case dsDragMove:
        // A move does not ask the controller again; it returns what the object has held since
        // entering.
        return source->GetAccepted();
    // Any other state, leaving included, is not accepted.
    default:
        return false;
    }
}

// Relies on the enter event before it, which put the targets into the drag object; they are not
// filled again here.
void TQuorEdit_LabelDrop::OnLabelDragDrop(TQuorEditCtrlDragObject* source)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_LabelDrop::OnLabelDragDrop", GetInfoText());
    if (!FDataSource || !source)
        return;
    // The base's drop takes no sibling index.
    FDataSource->DoDragDrop(source, 0, 0);
}
