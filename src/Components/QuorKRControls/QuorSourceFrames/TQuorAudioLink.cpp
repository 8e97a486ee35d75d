/*
 * Keeps a bound value, an audio reference or a stream name, apart from the source chosen for it,
 * and shows whichever counts at the moment. The two SetAudioID overloads switch the field between
 * read-only and editable and drop the pending choice. A drop runs through DragOver and DragDrop
 * into AssignAudioID, which stores a copy, tells the owner and refreshes the text. Typing runs
 * through the key handlers into MarkModified, and CommitText then hands the text over or puts the
 * stored name back.
 */
#include "TQuorAudioLink.h"

#include "Colortools.h"
#include "TQuorEdit_Label.h"

#include "AudioID.h"
#include "KRClasses.h"
#include "StreamNameID.h"

#include "CharFilter.h"

using Krd_ns::TAudioID;
using Krd_ns::TStreamNameID;

TQuorAudioLink::TQuorAudioLink(QWidget* parent)
    : TQuorLinkEdit(parent), m_audioID(Krd_ns::EmptyAudioID()), m_pendingID(m_audioID)
{
    OnDragOver = [this](TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept) {
        DragOver(source, pos, accept);
    };
    OnDragDrop = [this](TQuorEditCtrlDragObject* source, const QPoint& pos) { DragDrop(source, pos); };
    // This signal also comes for text set by the program. OnEditChange therefore looks at
    // m_modified, and the code that rebinds or reverts clears that flag before it calls
    // UpdateDisplay; otherwise a refreshed name would be painted as a pending edit.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_streamName)
            OnEditChange();
    });
}

TQuorAudioLink::~TQuorAudioLink() = default;

void TQuorAudioLink::SetAudioID(TAudioID* id)
{
    m_audioID = id ? id : Krd_ns::EmptyAudioID();
    m_streamName = nullptr;
    m_pendingID = nullptr;
    // The owner sets the options again after binding.
    m_showStereo = false;
    m_showDevice = false;
    m_validator = nullptr;
    m_modified = false;
    // Must come before UpdateDisplay, which chooses the form of the name by isReadOnly.
    setReadOnly(true);
    SetEditBackground(this, Quorpaint_ns::clBtnFace);
    UpdateDisplay();
}

void TQuorAudioLink::SetAudioID(TStreamNameID* name)
{
    if (!name) {
        SetAudioID(static_cast<TAudioID*>(nullptr));
        return;
    }
    m_audioID = Krd_ns::EmptyAudioID();
    m_streamName = name;
    m_pendingID = nullptr;
    m_validator = name->GetCharFilter();
    m_modified = false;
    setReadOnly(false);
    SetEditBackground(this, Quorpaint_ns::clWindow);
    UpdateDisplay();
}

void TQuorAudioLink::AssignAudioID(TAudioID* id, bool force)
{
    if (!id)
        id = Krd_ns::EmptyAudioID();
    // The comparison is with the bound value, not with the pending one: assigning the bound source
    // again without force leaves an earlier pending choice in place. A drop passes force and so
    // gets through even when it repeats the bound source.
    const quint32 bound = m_streamName ? m_streamName->GetValue() : m_audioID->GetValue();
    if (force || bound != id->GetValue()) {
        // What was dropped or assigned may go before the owner is done with it (a drag's own
        // copy, a frame's node): the field keeps a free-standing copy of its own.
        if (id != m_pendingCopy.get())
            m_pendingCopy = std::make_unique<TAudioID>(id->Detached());
        m_pendingID = m_pendingCopy.get();
        // The owner is called before the text is refreshed. If it binds the field anew in its
        // handler, the pending ID is gone by then and UpdateDisplay shows the new binding.
        if (force && OnIDChange)
            OnIDChange(this);
        UpdateDisplay();
        if (OnTextChange)
            OnTextChange(this);
    }
    TargetFrame();
}

void TQuorAudioLink::SetShowStereo(bool on)
{
    m_showStereo = on;
    UpdateDisplay();
}

void TQuorAudioLink::SetShowDevice(bool on)
{
    m_showDevice = on;
    UpdateDisplay();
}

void TQuorAudioLink::UpdateDisplay()
{
    // A pending source takes precedence over the bound value, so a stream name's own text shows
    // only while nothing is pending.
    if (!m_pendingID && m_streamName) {
        setText(m_streamName->GetText());
        return;
    }
    TAudioID* shown = m_pendingID ? m_pendingID : m_audioID;
    if (shown->IsUnassigned() || !shown->GetProvidingObject())
        shown->RefreshProvider(nullptr, 0);
    if (!isReadOnly())
        ShowText(shown->IsUnassigned() ? QString() : shown->GetDisplayName(false, true, m_showDevice, false));
    else if (m_showStereo && shown->IsAssigned())
        ShowText(shown->GetFullDisplayName(false, m_showDevice, false));
    else
        ShowText(shown->GetDisplayName(false, true, m_showDevice, false));
}

void TQuorAudioLink::DragOver(TQuorEditCtrlDragObject* source, const QPoint&, bool& accept)
{
    auto* candidate = dynamic_cast<TAudioID*>(CarriedObject(source));
    // The bound value decides what may be dropped; an earlier pending choice has no say.
    accept = candidate &&
             (m_streamName ? m_streamName->IsAccepted(*candidate) : m_audioID->IsAccepted(*candidate));
}

void TQuorAudioLink::DragDrop(TQuorEditCtrlDragObject* source, const QPoint&)
{
    if (auto* candidate = dynamic_cast<TAudioID*>(CarriedObject(source)))
        AssignAudioID(candidate, true);
}

bool TQuorAudioLink::event(QEvent* event)
{
    if (m_streamName && RouteEditFieldEvent(this, this, event))
        return true;
    return TQuorLinkEdit::event(event);
}

bool TQuorAudioLink::OnEditKeyPress(QObject* sender, QChar key, bool ctrl)
{
    // The dot separates the parts of a stream name: it is taken without asking the filter.
    if (key.unicode() == 46) {
        MarkModified();
        return true;
    }
    return EditFieldKeyPress(
        {sender, key, ctrl}, this, m_validator, m_modified, [this] { MarkModified(); },
        [this](const QString&) { CommitText(); });
}

void TQuorAudioLink::OnEditKeyDown(QObject*, int key)
{
    if (key == 46)
        MarkModified();
}

void TQuorAudioLink::OnEditEnter()
{
    m_modified = false;
    SetEditBackground(this, Quorpaint_ns::clWindow);
}

void TQuorAudioLink::OnEditExit(QObject*)
{
    if (m_modified)
        CommitText();
}

void TQuorAudioLink::OnEditChange()
{
    if (m_modified)
        SetEditBackground(this, EditPendingColor);
}

void TQuorAudioLink::MarkModified()
{
    m_modified = true;
    SetEditBackground(this, EditPendingColor);
}

void TQuorAudioLink::CommitText()
{
    // Checked character by character a text can still hold what the filter refuses (a paste
    // brings any): such a text is not handed on, and the stored name shows again.
    if (m_validator && !m_validator->IsValidText(text(), Bo_ns::cfuTyping)) {
        m_modified = false;
        SetEditBackground(this, Quorpaint_ns::clWindow);
        UpdateDisplay();
        return;
    }
    // The field still counts as modified while the owner reads the text. If the handler changes
    // the text, OnEditChange paints the pending colour again, so the normal colour and the flag
    // are set after the call.
    if (OnTextChange)
        OnTextChange(this);
    SetEditBackground(this, Quorpaint_ns::clWindow);
    m_modified = false;
}
