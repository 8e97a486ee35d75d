/*
 * Edits a device's Lua script in a buffer of its own, apart from the text stored in the script
 * object's properties. InitContext loads the buffer, SetText changes it, and the Save action in
 * DoOnAction writes it back and has the script parsed again. FModified links these steps: it
 * enables Save and decides whether OnEditModeChanged parks the text. SendScript takes the buffer
 * directly, so it needs no save first. FScript is null while the context is no Lua script, and the
 * methods that use it check for that.
 */
#include "TEditControllerScriptLUA.h"

#include "DeviceAddr.h"
#include "TQuorCommunicationClient.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IScriptLUA.h"
#include "KRObjectVec.h"

#include "IBlockObject.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"
#include "Windows1252.h"

#include <QBuffer>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// One maker serves all controllers. As a function-local static it is built on first use, so it
// does not depend on the initialization order of other statics.
TEditControllerScriptLUA::TClientMaker& ClientMaker()
{
    static TEditControllerScriptLUA::TClientMaker maker;
    return maker;
}

} // namespace

// Affects controllers constructed from now on, since the constructor asks the maker once. An empty
// function brings back the default client.
void TEditControllerScriptLUA::SetClientMaker(TClientMaker maker)
{
    ClientMaker() = std::move(maker);
}

TEditControllerScriptLUA::TEditControllerScriptLUA(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions.set(kActionSave);
    FSupportedActions.set(kActionSend);
    // A maker that is set may still return null, so the client is checked here and again in
    // SendScript.
    FClient = ClientMaker() ? ClientMaker()() : std::make_unique<TQuorCommunicationClient>(nullptr);
    if (FClient) {
        // The dialog of the newer device generation.
        FClient->DeviceGeneration = qgKX5840;
        FClient->SetTimerInterval(20);
    }
}

// Defined here because the header only forward-declares the client, and unique_ptr needs the
// complete type to delete it.
TEditControllerScriptLUA::~TEditControllerScriptLUA()
{
    FClient.reset();
}

void TEditControllerScriptLUA::InitOptions()
{
    // The trigger list is selected after each context change, so the trigger table follows.
    FOptions.set(3);
}

QString TEditControllerScriptLUA::ScriptText(const char* name) const
{
    return FScript ? FScript->AsKRObject()->AsPropertyManager()->GetPropertyText(QString::fromLatin1(name), nullptr,
                                                                                  QString())
                   : QString();
}

void TEditControllerScriptLUA::SetScriptText(const char* name, const QString& text)
{
    if (FScript)
        FScript->AsKRObject()->AsPropertyManager()->SetPropText(QString::fromLatin1(name), text);
}

// Null without a script, or when its triggers are not a TKRObjectVec; callers check for both.
IQuorEditObject* TEditControllerScriptLUA::TriggerList() const
{
    auto* triggers = FScript ? dynamic_cast<TKRObjectVec*>(FScript->GetTriggers()) : nullptr;
    return triggers ? triggers->GetEditObject() : nullptr;
}

// The result tells only whether the script object is another one; the buffer is reloaded even for
// the same script.
bool TEditControllerScriptLUA::InitContext(TQuorEditControllerBase*)
{
    auto* script = FContext ? dynamic_cast<IScriptLUA*>(FContext) : nullptr;
    const bool changed = script != FScript;
    FScript = script;
    if (FScript) {
        // Text parked while the editor was off comes back as unsaved.
        FEditBuffer = ScriptText("ScriptTmp");
        // Must be read before the fallback below fills the buffer. With "b" in "ScriptTmp" and "a"
        // in "Script" the buffer becomes "b", modified; with "ScriptTmp" empty it becomes "a",
        // unmodified.
        FModified = !FEditBuffer.isEmpty();
        if (FEditBuffer.isEmpty())
            FEditBuffer = ScriptText("Script");
    }
    return changed;
}

bool TEditControllerScriptLUA::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    if (action == kActionSave)
        return FScript && FModified;
    if (action == kActionSend)
        return FScript && !FEditBuffer.isEmpty();
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

void TEditControllerScriptLUA::RegisterActions()
{
    RegisterAction(kActionSave, QStringLiteral("ECA_SCRIPTLUA_SAVE"), QStringLiteral("Save"),
                   [this](QObject*) { ExecuteAction(kActionSave, nullptr); }, QKeySequence(), QString());
    RegisterAction(kActionSend, QStringLiteral("ECA_SCRIPTLUA_SEND"), QStringLiteral("Send"),
                   [this](QObject*) { SendScript(); }, QKeySequence(), QString());
}

// Only the step from edit to off parks the text. "Script" keeps the last saved text, and
// InitContext prefers the parked one.
void TEditControllerScriptLUA::OnEditModeChanged(int32_t& mode, int32_t& old)
{
    if (old == cmEdit && mode == cmOff && FScript && FModified)
        SetScriptText("ScriptTmp", FEditBuffer);
}

void TEditControllerScriptLUA::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t level)
{
    if (level != 0 || !FScript || !list)
        return;
    // The check runs before the list is asked for, so the entry added reflects the script's
    // current triggers.
    FScript->ParseScript();
    if (IQuorEditObject* triggers = TriggerList())
        list->Add(TListObject(triggers));
}

bool TEditControllerScriptLUA::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject*,
                                          bool& handled, bool&)
{
    if (action != kActionSave || !FScript) {
        handled = false;
        return false;
    }
    IQuorEditObject* triggers = TriggerList();
    // The list is deselected while the script is rewritten and parsed, then selected again, so a
    // table that follows the selection takes up the new triggers.
    if (triggers)
        Deselect(triggers, true);
    SetScriptText("Script", FEditBuffer);
    // Left in place, the parked text would win over the saved script at the next InitContext and
    // show as unsaved.
    SetScriptText("ScriptTmp", QString());
    // A failed check does not stop the save: its text shows as the error.
    FScript->ParseScript();
    if (triggers)
        Select(triggers, true);
    FModified = false;
    handled = true;
    return true;
}

void TEditControllerScriptLUA::DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                                                     TQuorEditControllerAction action, int32_t state,
                                                     TQuorEditCtrlDragObject* params)
{
    // A source assigned in the trigger table rewrote the script's table.
    if (action == 58 && state == eatActionSucceded)
        UpdateGUI(true);
    TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
}

void* TEditControllerScriptLUA::GetInterface(const QUuid& id)
{
    // The cast matters: with two base classes the IQuorEC_Text part has its own address, and a
    // void pointer cannot be adjusted by the caller.
    if (id == IQuorEC_Text::InterfaceID())
        return static_cast<IQuorEC_Text*>(this);
    return TEditControllerKRBOBase::GetInterface(id);
}

QString TEditControllerScriptLUA::GetText(int kind)
{
    switch (kind) {
    case kTextScript: return FScript && FEditBuffer.isEmpty() ? ScriptText("Script") : FEditBuffer;
    case kTextError: return FScript ? ScriptText("ErrorMsg") : QStringLiteral("0");
    default: return QString();
    }
}

// Returns the modified state, not success. The flag only rises here: with "a" stored, typing "ab"
// sets it, and going back to "a" leaves it set until a save or a reload.
bool TEditControllerScriptLUA::SetText(const QString& text, int kind)
{
    if (!FScript)
        return false;
    // Only the script's own view edits the buffer: the error view reports its text too when it
    // is filled, and that must never become the script.
    if (kind != kTextScript)
        return FModified;
    if (text != ScriptText("Script"))
        FModified = true;
    FEditBuffer = text;
    return FModified;
}

void TEditControllerScriptLUA::SendScript()
{
    if (!FScript || !FClient)
        return;
    IKRObject* object = FScript->AsKRObject();
    IBaseDevice* device = object->GetDevice();
    IKRProject* project = object->GetProject();
    Kestralib_ns::TDeviceAddr address;
    address.ConnectionKind = Kestralib_ns::qckBroadcast;
    address.ProjectID = project ? project->GetProjectIDCode() : 0;
    address.DeviceID = device ? device->AsKRO()->AsBO()->GetID() : 0;
    // This result ends the send without a message and before a connection is opened.
    if (FClient->SelectDeviceAddress(address, true) == 2)
        return;

    QString message;
    if (!FClient->OpenConnection(address)) {
        message = QStringLiteral("Could not open connection!");
    } else {
        QBuffer stream;
        if (!stream.open(QIODevice::ReadWrite)) {
            message = QStringLiteral("Could not prepare script for transfer!");
        } else {
            // The device's file is 8-bit text without a terminator.
            stream.write(platform::Windows1252::fromUnicode(FEditBuffer));
            // Writing leaves the position at the end, so after 120 bytes a reader would start at
            // 120 and find nothing.
            stream.seek(0);
            if (FClient->SendFile(stream, QByteArray(kDeviceFileName)) != 0)
                message = QStringLiteral("Could not transfer script!");
        }
        // Runs for each outcome after a successful open, including a failed buffer or transfer,
        // and before the message is shown, so no connection stays open behind it.
        FClient->CloseConnection();
    }
    if (!message.isEmpty())
        Quorinfo_ns::QuorInfo().ShowMsg(kMsgText, message, QStringLiteral("O"));
}
