/*
 * Tracks whether the text of an edit field was changed and turns a finished change into a Rename
 * on a controller. A field binding made by the installed maker reports focus, key and text events
 * to the On methods; these set the modified flag, and Apply or Cancel ends the edit. The maker has
 * to be installed before a control is attached, otherwise the control is stored without a binding.
 */
#include "TECLabelEditGUIProvider.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "CharFilter.h"

namespace {

TECLabelEditFieldMaker &FieldMaker()
{
    // A local static is built on first use, so a maker can be installed even while other static
    // objects are still being initialised.
    static TECLabelEditFieldMaker maker;
    return maker;
}

// Key codes of the field's key-down events.
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyDelete = 46;

} // namespace

void SetLabelEditFieldMaker(TECLabelEditFieldMaker maker)
{
    FieldMaker() = std::move(maker);
}

TECLabelEditGUIProvider::TECLabelEditGUIProvider(TQuorEditControllerBase *controller) : FController(controller) {}

TECLabelEditGUIProvider::~TECLabelEditGUIProvider()
{
    SetEditControl(nullptr);
}

QObject *TECLabelEditGUIProvider::SetEditControl(QObject *control)
{
    // Attaching the same control again keeps the binding, the modified flag and the entered text.
    if (control && control == FEdit)
        return FField ? FEdit : nullptr;
    // The old field goes back to its own handling alone; its colour stays as it is.
    FField.reset();
    FModified = false;
    FEdit = control;
    if (control && FieldMaker())
        FField = FieldMaker()(control, this);
    return FField ? control : nullptr;
}

void TECLabelEditGUIProvider::SetCharFilter(const Bo_ns::ICharFilter *filter)
{
    EditControllerTrace::Print(EditControllerTrace::kMsgGUIDebug, u"Installed Char Input Filter '%s' for EC(%s)",
                               filter ? filter->GetName() : QString(),
                               FController ? FController->GetName() : QStringLiteral("UNKNOWN"));
    // The pointer is kept but never deleted here, so the filter has to outlive its use by this
    // provider.
    FCharFilter = filter;
}

bool TECLabelEditGUIProvider::SetModified(bool modified)
{
    if (modified == FModified)
        return false;
    FModified = modified;
    if (FField)
        FField->SetModifiedColor(modified);
    return true;
}

void TECLabelEditGUIProvider::Apply()
{
    if (!FModified)
        return;
    // Cleared before the rename, so that a second Apply reached during it, for instance through a
    // loss of focus, returns at once.
    SetModified(false);
    if (!FField)
        return;
    TQuorEditControllerBase *target = FUseECSelect && FController ? FController->GetContextController() : FController;
    if (!FController || !target)
        return;
    TQuorEditCtrlDragObject *params = FController->CreateActionParams(8, nullptr, true, true);
    QString text = FField->GetText();
    // The whole text is checked again because pasted text and other edits reported by OnTextEdited
    // do not pass the character test in OnKeyPress.
    if (FCharFilter && !FCharFilter->IsValidText(text, Bo_ns::cfuTyping))
        FCharFilter->FixText(text, QChar(u'_'));
    if (FOnRenameParams) {
        FOnRenameParams(FController, FEdit, params);
    } else {
        // Without a handler nobody fills in the parameters, so they are reset and Rename gets
        // null.
        if (params)
            params->Reset();
        params = nullptr;
    }
    target->Rename(text, params);
}

void TECLabelEditGUIProvider::Cancel()
{
    if (!FField)
        return;
    // The text is put back first: if the field reports that as an edit, the flag is still cleared
    // afterwards.
    FField->SetText(FEnterText);
    SetModified(false);
}

void TECLabelEditGUIProvider::OnEnter()
{
    if (FField)
        FEnterText = FField->GetText();
}

void TECLabelEditGUIProvider::OnExit()
{
    Apply();
    FEnterText.clear();
}

void TECLabelEditGUIProvider::OnKeyDown(int key)
{
    switch (key) {
    case kKeyReturn: Apply(); break;
    case kKeyEscape: Cancel(); break;
    case kKeyDelete: SetModified(true); break;
    default: break;
    }
}

bool TECLabelEditGUIProvider::OnKeyPress(QChar ch, bool ctrl)
{
    const char16_t code = ch.unicode();
    if (code == 8) {
        SetModified(true);
        return true;
    }
    // Return is let through without marking a change, since OnKeyDown has already applied the text
    // for it.
    if (code == 13)
        return true;
    if (!FCharFilter || FCharFilter->IsValidChar(ch, Bo_ns::cfuTyping)) {
        SetModified(true);
        return true;
    }
    // A refused character is dropped, unless Ctrl is held: then it is the field's command, and
    // only paste (Ctrl+V) and cut (Ctrl+X) change the text.
    if (!ctrl)
        return false;
    // V and X are the 22nd and 24th letters, which gives these control codes. Ctrl+C arrives as 3
    // and, when the filter refuses it, passes without marking a change.
    if (code == 22 || code == 24)
        SetModified(true);
    return true;
}
