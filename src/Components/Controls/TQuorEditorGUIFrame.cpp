/*
 * Builds the property editors for the selected objects and keeps them in step with the selection.
 * Update is the main path: it builds the tree under FRootED if FBuilt is false, collects the
 * properties the selection has in common, and lets the tree show itself for them or shows the info
 * editor instead. FLayoutKey and FPropertySetKey tell whether the tree and the offered properties
 * can be kept. FUpdating and FInUpdateBounds turn away nested calls while a layout is under way.
 * Independently of that, a timer highlights the shown editors while Ctrl is held.
 */
#include "TQuorEditorGUIFrame.h"

#include "TQuorEdit_EDGroup.h"
#include "TQuorEditorBase.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorFactory.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "IQuorEditorContainerProvider.h"
#include "TQuorEditControllerBase.h"

#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "QuorPropertyManager.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <set>

using namespace Bo_ns;
using namespace EditorDefinitions;

namespace {

// One source shared by all frames; while it is empty, CurrentTick uses the steady clock.
std::function<uint32_t()>& TickSource()
{
    static std::function<uint32_t()> source;
    return source;
}

// A null controller, a null list and an empty list all count as no selection.
bool HasSelection(TQuorEditControllerBase* controller)
{
    TObjectsList* selected = controller ? controller->GetSelectedList() : nullptr;
    return selected && selected->Size() > 0;
}

} // namespace

void TQuorEditorGUIFrame::SetTickSource(std::function<uint32_t()> source)
{
    TickSource() = std::move(source);
}

uint32_t TQuorEditorGUIFrame::CurrentTick()
{
    if (TickSource())
        return TickSource()();
    using namespace std::chrono;
    // The cast keeps the low 32 bits of the milliseconds, so the tick starts over after about 49.7
    // days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The timer runs from construction on, whether the frame is activated or not. The lambda holds a
// bare this, which works because the frame owns the timer and the connection ends with it.
TQuorEditorGUIFrame::TQuorEditorGUIFrame(TQuorEditorContainer* container, const QString& frameType)
    : FFrameType(frameType), FContainer(container), FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(kTimerInterval);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { OnTimer(); });
    FTimer->start();
}

// The timer stops first so that no tick reaches a half-cleared frame. The tree goes before the
// panels; a panel destroyed along the way has turned its QPointer null, and deleting null does
// nothing.
TQuorEditorGUIFrame::~TQuorEditorGUIFrame()
{
    FTimer->stop();
    Clear();
    for (const QPointer<QWidget>& panel : FGroupPanels)
        delete panel.data();
    FGroupPanels.clear();
}

IQuorEditorContainerProvider* TQuorEditorGUIFrame::GetContainerProvider()
{
    return FContainer ? FContainer->GetProvider() : nullptr;
}

QWidget* TQuorEditorGUIFrame::GetContainerParentControl()
{
    return FContainer ? FContainer->GetParentControl() : nullptr;
}

QWidget* TQuorEditorGUIFrame::FrameControl()
{
    return FContainer ? FContainer->GetFrameControl() : nullptr;
}

TQuorEditControllerBase* TQuorEditorGUIFrame::GetDataSource()
{
    return FContainer ? FContainer->GetDataSource() : nullptr;
}

void TQuorEditorGUIFrame::AddShownEditor(uint32_t uniqueID, TQuorEditorBase* editor)
{
    // A later editor with the same ID replaces the earlier one.
    FShownEditors[uniqueID] = editor;
}

// The editor is compared as well as the ID. If A and then B were added under ID 5, removing A
// leaves B in place.
void TQuorEditorGUIFrame::RemoveShownEditor(uint32_t uniqueID, TQuorEditorBase* editor)
{
    const auto found = FShownEditors.find(uniqueID);
    if (found != FShownEditors.end() && found->second == editor)
        FShownEditors.erase(found);
}

// Just remembers the ID and tells whether it changed; RestoreFocus moves the focus.
bool TQuorEditorGUIFrame::SetFocusedID(uint32_t id)
{
    if (FFocusedID == id)
        return false;
    FFocusedID = id;
    return true;
}

// When no shown editor has the remembered ID, the ID is kept, so a later call can succeed once
// that editor is shown.
bool TQuorEditorGUIFrame::RestoreFocus()
{
    const auto found = FShownEditors.find(FFocusedID);
    if (found == FShownEditors.end())
        return false;
    found->second->SetFocus();
    return true;
}

// The result is the position in FGroups, which BuildClassEditors uses to find parents again.
// RemoveGroup shifts the groups behind the removed one: after removing index 1, the former index 2
// is 1.
int32_t TQuorEditorGUIFrame::AddGroup(TQuorEditorBase* group)
{
    FGroups.push_back(group);
    return int32_t(FGroups.size()) - 1;
}

void TQuorEditorGUIFrame::RemoveGroup(TQuorEditorBase* group)
{
    const auto found = std::find(FGroups.begin(), FGroups.end(), group);
    if (found != FGroups.end())
        FGroups.erase(found);
}

// Held through a QPointer, so a panel destroyed elsewhere leaves a null entry and not a dangling
// one. The destructor deletes the panels still listed.
void TQuorEditorGUIFrame::AddGroupPanel(QWidget* panel)
{
    FGroupPanels.emplace_back(panel);
}

// Takes the panel off the list without deleting it, so the destructor leaves it to the caller.
// Entries that have become null are dropped in the same pass.
void TQuorEditorGUIFrame::TakeGroupPanel(QWidget* panel)
{
    FGroupPanels.erase(std::remove_if(FGroupPanels.begin(), FGroupPanels.end(),
                                      [panel](const QPointer<QWidget>& p) { return p.isNull() || p == panel; }),
                       FGroupPanels.end());
}

void TQuorEditorGUIFrame::HideEditors()
{
    HideInfo();
    if (FRootED) {
        // Read before the root is hidden, and with true so that the positions are kept even if the
        // frame is not activated.
        SaveScrollBarPositions(true);
        FRootED->SetShown(false);
    }
}

// Activation marks the tree as unbuilt, so the next Update checks the definitions again;
// BuildEditors still keeps the tree if the layout key is the same. Deactivation hides the tree
// without deleting it.
void TQuorEditorGUIFrame::OnActivatedChanged()
{
    if (Activated)
        FBuilt = false;
    else if (FRootED)
        FRootED->SetShown(false);
}

// FCtrlSince is 0 while Ctrl is up, otherwise the tick from which highlighting may start. If Ctrl
// is first seen at tick 1000, the deadline is 1000 + kTimerInterval, so a short press highlights
// nothing. Release sets it back to 0.
void TQuorEditorGUIFrame::OnTimer()
{
    const bool ctrl = TQuorEditorBase::IsCtrlKeyHeld();
    const uint32_t now = CurrentTick();
    if (FCtrlSince == 0 && ctrl) {
        FCtrlSince = now + kTimerInterval;
        return;
    }
    if (now >= FCtrlSince && ctrl) {
        // Repeated on later ticks while Ctrl stays down, so editors shown in the meantime are
        // highlighted too.
        SetHighlighted(true);
        return;
    }
    if (!ctrl) {
        FCtrlSince = 0;
        SetHighlighted(false);
    }
}

bool TQuorEditorGUIFrame::SetHighlighted(bool on)
{
    // A copy: highlighting may show or hide nothing, but an editor must not vanish under the loop.
    const auto shown = FShownEditors;
    for (const auto& [id, editor] : shown)
        editor->SetHighlighted(on);
    return true;
}

// A new name only marks the tree as unbuilt; the editors change with the next Update of an
// activated frame.
bool TQuorEditorGUIFrame::SetFrameType(const QString& name)
{
    if (name == FFrameType)
        return false;
    FFrameType = name;
    FBuilt = false;
    return true;
}

bool TQuorEditorGUIFrame::SetActivated(bool value, bool update)
{
    if (Activated == value)
        return false;
    // Set before OnActivatedChanged, which reads the new value to choose between rebuilding and
    // hiding.
    Activated = value;
    OnActivatedChanged();
    if (update)
        Update(false);
    return true;
}

// Without a selection the frame counts as built, unless BuildsOnlyWithSelection says otherwise;
// then FBuilt falls back to false and a later Update tries again.
bool TQuorEditorGUIFrame::EnsureBuilt()
{
    if (!FBuilt) {
        FBuilt = true;
        if (HasSelection(GetDataSource()))
            FBuilt = BuildEditors();
        else if (BuildsOnlyWithSelection())
            FBuilt = false;
    }
    return FBuilt;
}

// A nested call returns false at once. Otherwise the result is true for a built frame, also when
// nothing is selected, except that DoUpdate's answer replaces it when there are properties to
// offer.
bool TQuorEditorGUIFrame::Update(bool activate)
{
    if (FUpdating)
        return false;
    Quorinfo_ns::TQuorFI fi(u"TQuorEditorGUIFrame::Update", EditControllerTrace::Engine());
    FUpdating = true;
    bool result = false;
    // Runs before the activation below, so a frame that is just being activated keeps the
    // positions stored earlier instead of reading the bars now.
    SaveScrollBarPositions(Activated);
    // Passes false for update, because this call goes on to do the updating itself.
    if (activate && !Activated)
        SetActivated(true, false);
    if (!FBuilt && Activated)
        EnsureBuilt();
    if (FBuilt) {
        HideInfo();
        result = true;
        TQuorEditControllerBase* dataSource = GetDataSource();
        if (HasSelection(dataSource) && Activated) {
            QWidget* frameControl = FrameControl();
            if (frameControl) {
                frameControl->setEnabled(true);
                frameControl->setVisible(true);
            }
            TObjectsList props(nullptr, QStringLiteral("_IS_Props"));
            // The key stands for the set of common properties. With 0, neither the editors nor the
            // offered list are touched.
            const uint32_t key = GetCommonProperties(*dataSource->GetSelectedList(), props);
            if (key != 0) {
                const bool changed = key != FPropertySetKey;
                // With a new set the old editors are hidden before the offered list is replaced.
                // With the same key the list stays and DoUpdate refreshes the tree without that
                // hiding.
                if (changed) {
                    HideEditors();
                    FPropertySetKey = key;
                    FOfferedProperties.Clear();
                    for (const TListObject& entry : props)
                        FOfferedProperties.Add(entry);
                }
                if (FOfferedProperties.Size() > 0)
                    result = DoUpdate();
                else
                    ShowInfo(QStringLiteral("LabelNoProps"));
                if (changed && frameControl)
                    frameControl->setVisible(true);
            }
        } else {
            HideEditors();
        }
    }
    if (Activated)
        RestoreScrollBarPositions(true);
    // FUpdating is still set here, so a focus change that leads back to Update or UpdateBounds is
    // turned away.
    RestoreFocus();
    FUpdating = false;
    return result;
}

bool TQuorEditorGUIFrame::DoUpdate()
{
    Quorinfo_ns::TQuorFI fi(u"TQuorEditorGUIFrame::DoUpdate", EditControllerTrace::Engine());
    bool shown = false;
    // The root decides from the offered properties whether it can be shown. Without a root, or if
    // it declines, the info editor takes its place and the result is false.
    if (FRootED)
        shown = FRootED->ActivateIfAllowed(FOfferedProperties);
    if (shown) {
        QWidget* parent = FRootED->GetParentControl();
        // Lives to the end of this block, so its destructor runs after EndUpdate and the scope
        // spans the whole layout.
        TEditorAlignScope align(parent);
        FRootED->ResetLayout();
        FRootED->Update();
        // The height is asked for after the root's Update and handed on before the scroll bars are
        // restored. A scroll bar limits a value to its range: a saved 300 would become 120 while
        // the maximum is still 120.
        if (parent && FContainer)
            FContainer->SetClientHeight(GetHeight());
        RestoreScrollBarPositions(true);
        FRootED->EndUpdate();
    } else {
        ShowInfo(QStringLiteral("LabelNoPropsEd"));
    }
    return shown;
}

// A missing or hidden root gives 0, whatever size it had when last shown.
int32_t TQuorEditorGUIFrame::GetHeight()
{
    return FRootED && FRootED->IsShown() ? FRootED->GetHeight() : 0;
}

int32_t TQuorEditorGUIFrame::GetWidth()
{
    return FRootED && FRootED->IsShown() ? FRootED->GetWidth() : 0;
}

// Saves only if the root sits directly in the frame control and there is a scroll area; otherwise
// the last stored positions remain.
void TQuorEditorGUIFrame::SaveScrollBarPositions(bool activated)
{
    QScrollArea* area = FContainer ? FContainer->GetScrollArea() : nullptr;
    if (!activated || !area || !FRootED || FRootED->GetParentControl() != FrameControl())
        return;
    FHorzScrollPos = area->horizontalScrollBar()->value();
    FVertScrollPos = area->verticalScrollBar()->value();
}

// Works under the same conditions as saving. A stored 0 leaves that bar where it is.
void TQuorEditorGUIFrame::RestoreScrollBarPositions(bool activated)
{
    QScrollArea* area = FContainer ? FContainer->GetScrollArea() : nullptr;
    if (!activated || !area || !FRootED || FRootED->GetParentControl() != FrameControl())
        return;
    if (FHorzScrollPos != 0)
        area->horizontalScrollBar()->setValue(FHorzScrollPos);
    if (FVertScrollPos != 0)
        area->verticalScrollBar()->setValue(FVertScrollPos);
}

// The info editor belongs to the container and picks its message through the property name, here
// "LabelNoProps" or "LabelNoPropsEd". Without an info editor nothing is shown.
void TQuorEditorGUIFrame::ShowInfo(const QString& propertyName)
{
    TQuorEditorBase* info = FContainer ? FContainer->GetInfoEditor() : nullptr;
    if (!info)
        return;
    info->SetPropertyName(propertyName);
    info->SetShown(true);
}

void TQuorEditorGUIFrame::HideInfo()
{
    if (TQuorEditorBase* info = FContainer ? FContainer->GetInfoEditor() : nullptr)
        info->SetShown(false);
}

// The tree is hidden before it is deleted. With FRootED null, the next BuildEditors that finds a
// selection makes a new tree even if the layout key is unchanged.
void TQuorEditorGUIFrame::Clear()
{
    FBuilt = false;
    FOfferedProperties.Clear();
    if (FRootED) {
        FRootED->SetShown(false);
        delete FRootED;
    }
    FRootED = nullptr;
}

bool TQuorEditorGUIFrame::BuildEditors()
{
    TQuorEditControllerBase* dataSource = GetDataSource();
    if (!HasSelection(dataSource)) {
        FLayoutKey = 0;
        FEditorInfos.clear();
        return true;
    }
    // A set, so ten selected objects of one class lead to one pass, and the classes are handled in
    // sorted order. Objects without IQuorXMLDefined add no name.
    std::set<QString> classNames;
    for (const TListObject& entry : *dataSource->GetSelectedList())
        if (auto* defined = dynamic_cast<IQuorXMLDefined*>(dataSource->GetBlockObject(&entry)))
            classNames.insert(defined->GetXMLClassName(false));
    IQuorEditorContainerProvider* provider = GetContainerProvider();
    IQuorXMLDefinitionProvider* definitions = provider ? provider->GetXMLDefinitionProvider() : nullptr;
    TEdISInfoMap common;
    // Fills common with the definitions the classes share and answers a key for the layout, which
    // decides below whether the existing tree can stay.
    const uint32_t candidate = CommonDefinitions(definitions, classNames, FFrameType, common);
    if (candidate != FLayoutKey || !FRootED) {
        FLayoutKey = candidate;
        FEditorInfos.clear();
        if (FRootED) {
            FRootED->SetShown(false);
            delete FRootED;
            FRootED = nullptr;
        }
        TQuorEditorBase* info = FContainer ? FContainer->GetInfoEditor() : nullptr;
        FRootED = CreateGroup(nullptr, TQuorEdit_EDGroup::gkRoot, nullptr, -1, FrameControl(),
                              QString::fromLatin1(kRootCaption));
        FRootED->AddChild(info);
        // Both maps, like common, are shared by the passes over the classes, so a later class can
        // recognise what an earlier one has built and reuse its groups.
        std::map<int32_t, int32_t> groupMap;
        std::map<uint32_t, int32_t> instances;
        for (const QString& name : classNames)
            BuildClassEditors(FRootED, name, FFrameType, groupMap, &common, &instances);
    }
    if (FLayoutKey == 0)
        FEditorInfos.clear();
    return true;
}

// Walks the class's definitions in list order and hangs groups and editors into the tree. A group
// has to come before its children in the list, since a Parent value not yet in local puts the
// child directly under root. With common and instances null, nothing is filtered out.
void TQuorEditorGUIFrame::BuildClassEditors(TQuorEditorBase* root, const QString& className, const QString& frameType,
                                            std::map<int32_t, int32_t>& groupMap, TEdISInfoMap* common,
                                            std::map<uint32_t, int32_t>* instances)
{
    IQuorEditorContainerProvider* provider = GetContainerProvider();
    TObjectsList list(nullptr, QStringLiteral("_ED_GuiDefs"));
    if (!ListDefinitions(provider ? provider->GetXMLDefinitionProvider() : nullptr, className, frameType, list))
        return;
    // Leads from this class's entry values to indices in FGroups, while groupMap keeps those of
    // the groups made in any class.
    std::map<int32_t, int32_t> local;
    for (const TListObject& entry : list) {
        IQuorPropertyManager* definition = DefinitionOf(entry);
        if (!definition)
            continue;
        const QString control = Text(definition, QStringLiteral("Control"));
        const QString caption = Text(definition, QStringLiteral("Label"));
        const int32_t parentValue = int32_t(Number(definition, QStringLiteral("Parent")));
        const bool group = IsGroupControl(control);
        TQuorEditorBase* parent = root;
        const auto localGroup = local.find(parentValue);
        if (localGroup != local.end() && localGroup->second >= 0 && size_t(localGroup->second) < FGroups.size())
            parent = FGroups[size_t(localGroup->second)];
        const uint32_t edHash = Number(definition, QStringLiteral("EDHash"));
        const uint32_t child = Number(definition, QStringLiteral("ChildID"));
        const uint32_t parentEdHash = Number(parent->GetDefinition(), QStringLiteral("EDHash"));
        const uint32_t instanceKey = InstanceKey(edHash, parentEdHash, child);
        QWidget* parentControl = parent->GetControl();
        const int32_t groupNumber = parent->GetGroupTag();

        bool include = true;
        // The end iterator means nothing to erase later. Groups keep it, because they are not
        // looked up in common.
        auto remembered = common ? common->end() : TEdISInfoMap::iterator();
        if (common) {
            // An editor needs its hash in common to be built; a group is exempt. Both are left out
            // if the same instance key was already used.
            if (!group) {
                remembered = common->find(edHash);
                include = remembered != common->end();
            }
            if (include && instances)
                include = instances->find(instanceKey) == instances->end();
        }
        if (group) {
            if (include) {
                TQuorEdit_EDGroup* made = CreateGroup(
                    parent, control.compare(QLatin1String("GroupBox"), Qt::CaseInsensitive) == 0
                                ? TQuorEdit_EDGroup::gkGroupBox
                                : TQuorEdit_EDGroup::gkPanel,
                    definition, groupNumber, parentControl, caption);
                groupMap[entry.GetValue()] = made->GetGroupIndex();
                local[entry.GetValue()] = made->GetGroupIndex();
            } else if (instances) {
                // Joins a repeated group to the one already made. If class A made entry 10 with
                // index 1, groupMap[10] is 1 and instances holds 10 under the key. When class B's
                // entry 25 has that key, local[25] becomes 1, so B's children with Parent 25 land
                // in A's group.
                const auto seen = instances->find(instanceKey);
                if (seen != instances->end()) {
                    const auto earlier = groupMap.find(seen->second);
                    if (earlier != groupMap.end())
                        local[entry.GetValue()] = earlier->second;
                }
            }
        } else if (include) {
            TEdISInfo info;
            info.Definition = definition;
            info.EDHash = edHash;
            info.ClassName = className;
            // Has to come before CreateDefinedEditor, which looks the definition up in
            // FEditorInfos by its hash.
            FEditorInfos.push_back(info);
            if (TQuorEditorBase* editor = CreateDefinedEditor(edHash, parentControl)) {
                parent->AddChild(editor);
                editor->SetGroupTag(groupNumber);
                editor->SetDefinition(definition);
            }
        }
        if (include && instances)
            (*instances)[instanceKey] = entry.GetValue();
        // Uses the shared definition up. If hash 77 is common to classes A and B, A builds the
        // editor and erases it, so B no longer finds it and adds no second one.
        if (common && remembered != common->end())
            common->erase(remembered);
    }
    if (!instances) {
        // A copy, because RemoveGroup changes FGroups inside the loop. In this mode, groups that
        // cannot activate are taken out of the tree once the whole list has been handled.
        const std::deque<TQuorEditorBase*> groups = FGroups;
        for (TQuorEditorBase* g : groups)
            if (!g->CanActivate()) {
                RemoveGroup(g);
                root->RemoveChild(g);
            }
    }
}

// The group number is the tag taken over from the parent, not the new group's own index, which
// callers read through GetGroupIndex. With a null parent the group is attached to nothing, as for
// the root that FRootED holds.
TQuorEdit_EDGroup* TQuorEditorGUIFrame::CreateGroup(TQuorEditorBase* parent, int32_t kind,
                                                    IQuorPropertyManager* definition, int32_t groupNumber,
                                                    QWidget* parentControl, const QString& caption)
{
    auto* group = new TQuorEdit_EDGroup(this, parentControl, GetDataSource(), kind);
    if (parent)
        parent->AddChild(group);
    group->SetGroupTag(groupNumber);
    group->SetCaption(caption);
    group->SetDefinition(definition);
    return group;
}

// Uses the first entry with this hash and returns null if there is none. A null parent control is
// replaced by the frame control.
TQuorEditorBase* TQuorEditorGUIFrame::CreateDefinedEditor(uint32_t edHash, QWidget* parentControl)
{
    const auto info = std::find_if(FEditorInfos.begin(), FEditorInfos.end(),
                                   [edHash](const TEdISInfo& i) { return i.EDHash == edHash; });
    if (info == FEditorInfos.end())
        return nullptr;
    QString caption = Text(info->Definition, QStringLiteral("Label"));
    const QString kind = Text(info->Definition, QStringLiteral("Control"));
    const QString property = Text(info->Definition, QStringLiteral("Property"));
    if (!parentControl)
        parentControl = FrameControl();
    TQuorEditorBase* editor = CreateEditor(kind, this, parentControl, GetDataSource(), property);
    if (!editor) {
        editor = CreateEditor(QStringLiteral("StringRO"), this, parentControl, nullptr, property);
        caption = QStringLiteral("EditorType-\"%1\" NOT found  for Type-\"%2\" property-\"%3\"")
                      .arg(kind, info->ClassName, property);
    }
    if (editor)
        editor->SetCaption(caption);
    return editor;
}

// Lays the existing tree out again without asking for the properties anew. During Update it
// returns at once, since DoUpdate goes through the same layout steps.
void TQuorEditorGUIFrame::UpdateBounds()
{
    if (FInUpdateBounds || FUpdating || !FRootED)
        return;
    FInUpdateBounds = true;
    {
        // The inner block ends this scope while FInUpdateBounds is still set, so a call to
        // UpdateBounds caused by its destructor is turned away.
        TEditorAlignScope align(FRootED->GetParentControl());
        SaveScrollBarPositions(Activated);
        FRootED->ResetLayout();
        FRootED->Update();
        if (FContainer && FRootED->IsShown())
            FContainer->SetClientHeight(GetHeight());
        RestoreScrollBarPositions(Activated);
        FRootED->EndUpdate();
        // A nested container passes the change outwards after its own layout is finished, so that
        // the enclosing one can place it by its new height.
        if (FContainer)
            if (TQuorEditorContainer* parentContainer = FContainer->GetParentContainer())
                parentContainer->Relayout(FContainer);
    }
    FInUpdateBounds = false;
}
