#pragma once
// The controller behind the text editor of a device's Lua script: an edit
// buffer of the text, whether it still is the stored script, unsaved text
// parked in "ScriptTmp" while the editor is off, Save into the project, and
// Send to the device as the file "/tmp/lua/script.lua" through a
// communication client of its own. Filling its list runs the script's check,
// and its one entry is the script's trigger list, which a trigger table
// following its selection shows. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "IQuorEC_Text.h"

#include <functional>
#include <memory>

class TQuorCommunicationClient;
namespace Krd_ns {
class IScriptLUA;
}

class TEditControllerScriptLUA : public TEditControllerKRBOBase, public IQuorEC_Text
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindScriptLUA;
    static constexpr TQuorEditControllerAction kActionSave = 100;
    static constexpr TQuorEditControllerAction kActionSend = 101;
    // Shows a send failure's text unchanged.
    static constexpr uint32_t kMsgText = 0xA0020032;
    static constexpr const char* kDeviceFileName = "/tmp/lua/script.lua";
    // The view's controls by tag: the script text and the check's error text.
    static constexpr int kTextScript = 0;
    static constexpr int kTextError = 1;

    // Makes the controller's own client; tests give one on a scripted server.
    using TClientMaker = std::function<std::unique_ptr<TQuorCommunicationClient>()>;
    static void SetClientMaker(TClientMaker maker);

    TEditControllerScriptLUA(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerScriptLUA() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerScriptLUA"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override { return QStringLiteral("Quor Script"); }
    QString GetElementName() override { return QStringLiteral("ScriptLUA"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    void OnEditModeChanged(int32_t& mode, int32_t& old) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    void* GetInterface(const QUuid& id) override;

    // IQuorEC_Text
    QString GetText(int kind) override;
    bool SetText(const QString& text, int kind) override;

    // Sends the edit buffer, saved or not, to the script's device.
    void SendScript();

    Krd_ns::IScriptLUA* GetScript() const { return FScript; }
    bool IsModified() const { return FModified; }
    TQuorCommunicationClient* GetClient() const { return FClient.get(); }

private:
    QString ScriptText(const char* name) const;
    void SetScriptText(const char* name, const QString& text);
    Bo_ns::IQuorEditObject* TriggerList() const;

    Krd_ns::IScriptLUA* FScript = nullptr;
    bool FModified = false;
    QString FEditBuffer;
    std::unique_ptr<TQuorCommunicationClient> FClient;
};
