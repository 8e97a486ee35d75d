/*
 * Shows a display's lines as a table and writes edits back through an action. Each editable column
 * is tied to a link name, by which the hardware database fills a combo box, and to a property of
 * the line. CreateEditor builds the box with the current value, and EditChanged passes the chosen
 * one to ChangeSelected, which runs action 58 on the selected lines. The in-place methods only
 * forward to these. FEncoderProbe is a hidden control that lives as long as the controller and
 * carries questions to the database.
 */
#include "TEditControllerDisplayLine.h"

#include "TQuorComboBox.h"
#include "TQuorIntCtrl.h"
#include "TVTFilterableStringTree.h"

#include "DisplayLine.h"
#include "Display.h"
#include "IKRObject.h"

#include "IHWInfoDB.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QAbstractScrollArea>

using namespace Bo_ns;
using Krd_ns::IDisplayLine;
using Quor_ctrls::TQuorComboBox;
using Quor_ctrls::TQuorIntCtrl;

const QString TEditControllerDisplayLine::kModesLink = QStringLiteral("DLM_LIST_MODES");
const QString TEditControllerDisplayLine::kEncodersLink = QStringLiteral("DLM_LIST_ENCODERS");
const QString TEditControllerDisplayLine::kLayersLink = QStringLiteral("DLM_LIST_LAYERS");
const QString TEditControllerDisplayLine::kUsesEncoderLink = QStringLiteral("DLM_USES_ENCODER");

namespace {

const QString kLineMode = QStringLiteral("LineMode");
const QString kLineParm = QStringLiteral("LineParm");
const QString kLineLayer = QStringLiteral("LineLayer");

IQuorPropertyManager* PropertiesOf(IDisplayLine* line)
{
    // A null line and a line without an object both give null, so callers need a single test.
    return line && line->AsKRO() ? line->AsKRO()->AsPropertyManager() : nullptr;
}

// The modes whose parameter names an encoder of the strip.
bool ModeHasParameter(quint32 mode)
{
    // This fixed set decides only whether column 2 can be edited; its text goes by UsesEncoder.
    // With mode 4 the cell refuses editing, with mode 5 it accepts.
    return mode == 5 || mode == 6 || mode == 7;
}

} // namespace

// The probe has no parent widget, so the unique pointer is its only owner. It is hidden because it
// serves for its value, not for display.
TEditControllerDisplayLine::TEditControllerDisplayLine(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init), FEncoderProbe(std::make_unique<TQuorIntCtrl>())
{
    FEncoderProbe->hide();
    FEncoderProbe->SetActionLinkName(kUsesEncoderLink);
}

TEditControllerDisplayLine::~TEditControllerDisplayLine() = default;

IDisplayLine* TEditControllerDisplayLine::AsLine(IQuorEditObject* object)
{
    return object ? dynamic_cast<IDisplayLine*>(object) : nullptr;
}

QString TEditControllerDisplayLine::LinkNameOf(int column)
{
    switch (column) {
    case 1: return kModesLink;
    case 2: return kEncodersLink;
    case 3: return kLayersLink;
    default: return QString();
    }
}

// Asks the database by way of the probe: the line's mode goes in as the probe's value, the rule
// runs, and a value above zero means yes. Without database, line object or properties the answer
// is no.
bool TEditControllerDisplayLine::UsesEncoder(IDisplayLine* line)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    auto* target = line ? dynamic_cast<IQuorClass*>(line->AsKRO()->AsBO()) : nullptr;
    IQuorPropertyManager* properties = PropertiesOf(line);
    if (!db || !target || !properties)
        return false;
    // The database's rule reads the mode from the probe and answers in it.
    FEncoderProbe->SetValue(properties->GetPropUInt8(kLineMode));
    if (!db->LinkConfigControl(FEncoderProbe.get(), target))
        return false;
    // The request has to come after linking, as it is the link that ties the probe to the rule,
    // and before the value is read back.
    FEncoderProbe->RequestInit();
    const bool uses = FEncoderProbe->GetValue() > 0;
    // The probe is asked line by line: no link stays behind to a line that may go.
    FEncoderProbe->ReleaseConfigurator();
    return uses;
}

QString TEditControllerDisplayLine::GetCellText(IQuorEditObject* object, int column)
{
    IDisplayLine* line = AsLine(object);
    IQuorPropertyManager* properties = PropertiesOf(line);
    if (!properties)
        return QString();
    switch (column) {
    // Rows count from 0 and are shown from 1, so the first line reads 1.
    case 0: return QString::number(IndexOfObject(object) + 1);
    case 1: return properties->GetPropertyText(kLineMode, nullptr, QString());
    // A line whose mode uses no encoder gets an empty cell, although the property may still hold a
    // number.
    case 2: return UsesEncoder(line) ? properties->GetPropertyText(kLineParm, nullptr, QString()) : QString();
    case 3: return properties->GetPropertyText(kLineLayer, nullptr, QString());
    default: return QString();
    }
}

void TEditControllerDisplayLine::IsCellEditable(QWidget*, IQuorEditObject* object, int column, bool& allowed)
{
    switch (column) {
    case 0: allowed = false; break;
    case 1: case 3: allowed = true; break;
    case 2: {
        IQuorPropertyManager* properties = PropertiesOf(AsLine(object));
        allowed = properties && ModeHasParameter(properties->GetPropUInt8(kLineMode));
        break;
    }
    // For an unknown column the caller's own value of allowed stays as it was.
    default: break;
    }
}

void TEditControllerDisplayLine::CreateEditor(QWidget* owner, IQuorEditObject* object, int column, QWidget*& editLink)
{
    // Cleared first, so that each early return below tells the caller there is no editor.
    editLink = nullptr;
    IDisplayLine* line = AsLine(object);
    const QString link = LinkNameOf(column);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!line || link.isEmpty() || !db)
        return;
    auto* list = new TQuorComboBox(owner);
    list->hide();
    list->setEditable(false);
    list->SetActionLinkName(link);
    Krd_ns::IDisplay* display = line->GetDisplay();
    // The items are worked out for the display when the line has one, otherwise for the line
    // itself.
    auto* context = dynamic_cast<IQuorClass*>(display ? display->AsKRO()->AsBO() : line->AsKRO()->AsBO());
    if (db->LinkConfigControl(list, context))
        list->RequestInit();
    // The list is the editor's own: the action that filled it lets go of it.
    list->ReleaseConfigurator();
    // An empty link name has already ruled out other columns, so the last branch stands for column
    // 3 alone.
    const QString property = column == 1 ? kLineMode : column == 2 ? kLineParm : kLineLayer;
    // Set after the list was filled, so that the value can be matched with an item.
    list->SetValue(qint32(PropertiesOf(line)->GetPropUInt32(property, false)));
    editLink = list;
}

void TEditControllerDisplayLine::EditChanged(QWidget*, IQuorEditObject* object, int column, QWidget* editor)
{
    auto* list = dynamic_cast<TQuorComboBox*>(editor);
    // An index below zero means that no item is chosen; the property then keeps its value.
    if (!AsLine(object) || !list || list->currentIndex() < 0)
        return;
    // The value goes to the selected lines: the edited one is among them.
    if (!IsObjectSelected(object)) {
        ClearSelection(false);
        Select(object, true);
    }
    // The lock lasts to the end of the method and so also covers the refresh inside
    // ChangeSelected.
    TECGUILockScope lock(this);
    const qint32 value = list->GetValue();
    const QString text = list->currentText();
    // Each property is passed on in its own type. A mode goes through unsigned char, so values
    // from 0 to 255 arrive unchanged.
    switch (column) {
    case 1: ChangeSelected<unsigned char>((unsigned char)value, kLineMode, text); break;
    case 2: ChangeSelected<unsigned short>((unsigned short)value, kLineParm, text); break;
    case 3: ChangeSelected<unsigned int>((unsigned int)value, kLineLayer, text); break;
    default: break;
    }
}

template <typename T>
bool TEditControllerDisplayLine::ChangeSelected(T value, const QString& name, const QString& text)
{
    if (IsReadOnly())
        return false;
    // Action 58 receives the lines as objects, and the property's name, value and display text as
    // named parameters.
    TQuorEditCtrlDragObject* params = CreateActionParams(58, nullptr, false, false);
    if (!params)
        return false;
    // While the GUI is locked the selection lives in the held list, which a fresh parameter
    // object does not copy.
    for (const TListObject& entry : *GetSelectedList())
        params->AddObject(entry.GetEditObject(), &entry);
    SetActionParam<QString>(params, QStringLiteral("PropertyName"), name);
    SetActionParam<T>(params, QStringLiteral("PropertyValue"), value);
    SetActionParam<QString>(params, QStringLiteral("PropertyValueStr"), text);
    // Two things must hold: the action ran, and it reported 1 in ResProperty. The report is read
    // before the parameters are reset.
    const bool changed =
        ExecuteAction(58, params) && GetActionParam<int>(params, QStringLiteral("ResProperty")) == 1;
    params->Reset();
    if (changed)
        UpdateObjectsList();
    return changed;
}

void TEditControllerDisplayLine::CreateInplaceEditor(TVTFilterableStringTree* tree, IQuorEditObject* object,
                                                     int column, QWidget*& editLink)
{
    editLink = nullptr;
    // The viewport is the area in which a scroll area draws its cells, so an editor placed on it
    // shares their coordinates.
    if (tree)
        CreateEditor(tree->viewport(), object, column, editLink);
}

void TEditControllerDisplayLine::InplaceEditing(TVTFilterableStringTree* tree, IQuorEditObject* object, int column,
                                                bool& allowed)
{
    IsCellEditable(tree ? tree->viewport() : nullptr, object, column, allowed);
}

void TEditControllerDisplayLine::InplaceEditChanged(TVTFilterableStringTree*, IQuorEditObject* object, int column,
                                                    QWidget* editor)
{
    // EditChanged ignores its first argument and works with the last, hence the editor in both
    // places.
    EditChanged(editor, object, column, editor);
}
