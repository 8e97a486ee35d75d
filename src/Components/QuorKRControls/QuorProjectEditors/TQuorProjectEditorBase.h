#pragma once
// What the program's own property editors share: reading the bound value of the selected
// project object, writing a new one through the data source's Change Property step, the
// messages that aim and show the source forms, and the pieces of their documentation records.
// Main thread only.
#include "TEditorEventFilter.h"
#include "TQuorEditorBase.h"
#include "TQuorPanel.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace Bo_ns {
class IQuorClass;
class IQuorPropertyManager;
} // namespace Bo_ns
namespace Krd_ns {
class IBaseDevice;
class IKRObject;
} // namespace Krd_ns

class TQuorProjectEditorBase : public TQuorEditorBase
{
public:
    // Messages to the application window (wParam the link control, lParam the bound value).
    static constexpr uint32_t kMsgLogicLinkFocus = 0x400 + 103;
    static constexpr uint32_t kMsgLogicLinkSelect = 0x400 + 104;
    static constexpr uint32_t kMsgAudioLinkFocus = 0x400 + 113;
    static constexpr uint32_t kMsgAudioLinkSelect = 0x400 + 114;
    static constexpr uint32_t kMsgPotLinkFocus = 0x400 + 115;
    static constexpr uint32_t kMsgPotLinkSelect = 0x400 + 116;

    // Layout of the family, in pixels.
    static constexpr int kLabelLeft = 15;
    static constexpr int kLabelTop = 8;
    static constexpr int kLabelWidth = 100;
    static constexpr int kLinkLeft = 150;
    static constexpr int kLinkTop = 5;
    static constexpr int kLinkWidth = 150;
    static constexpr int kButtonTop = 3;
    static constexpr int kButtonHeight = 25;
    static constexpr int kGap = 10;
    static constexpr int kExtraHeight = 4;
    static constexpr int kListWidth = 400;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorProjectEditorBase() override;

    // The selected object of the data source as a project object; none without a data source, a
    // frame whose container has a provider, or a project object selected.
    Krd_ns::IKRObject* GetSelectedKRObject();
    // The property manager of that object when it has the property; none otherwise.
    Bo_ns::IQuorPropertyManager* GetBoundOwner(const QString& property);
    // The object the property holds, cast to the value class; none when any step fails.
    template <class T> T* ReadBoundValue(const QString& property)
    {
        return dynamic_cast<T*>(ReadBoundObject(property));
    }
    // Change Property on the data source with an empty value text; true when it took the value.
    bool WriteBoundValue(const QString& property, Bo_ns::IQuorClass* value, QObject* control);
    // The same for a plain value (a colour item's "__color_idx" and "flash", a label text).
    bool WriteBoundValue(const QString& property, int value, QObject* control);
    bool WriteBoundValue(const QString& property, const QString& value, QObject* control);

    // Sends to the process application's window, synchronously.
    static intptr_t SendToAppWindow(uint32_t msg, quintptr wParam, intptr_t lParam);
    // The link control goes away: the source form of that kind (1 audio, 2 logic, 3 pot) forgets
    // it when it is its target.
    static void SendLinkControlGone(QObject* control, intptr_t kind);

    // The definition's "Options" text; empty without a definition.
    QString OptionsText();
    // Whether the definition's "Options" text names the option at all (any letter case).
    bool OptionsTextNames(const QString& option);
    // An option's value after the options text; 0 when it is not declared.
    int32_t OptionInt(const QString& option);

    // Documentation pieces: the "data" text of list kinds and a "PickProperty" entry.
    static QString ListDataDocText();
    static TQuorClassDocInfo PickPropertyDoc();
    // The root of a link kind's record: its value types, and its options (none: not supported).
    static TQuorClassDocInfo MakeLinkClassDoc(const QString& kind, const QString& description,
                                              std::vector<TQuorClassDocInfo> dataTypes, bool list,
                                              std::vector<TQuorClassDocInfo> options);

    // Whether a reference to the device is shown with its device: it is set and is not the
    // device of the edited object.
    static bool IsOtherDevice(Krd_ns::IBaseDevice* referenced, bool assigned, Krd_ns::IKRObject* edited);

protected:
    Bo_ns::IQuorClass* ReadBoundObject(const QString& property);
    // The label of a link editor at the top, 100 wide; a click on it runs the pick mode.
    QLabel* PlaceLinkLabel(int top);
    // A link field's place: left 150, the top, 150 wide.
    static void PlaceLinkField(QWidget* link, int top);
    // The "Select..." button right of the link field, 25 high.
    QPushButton* MakeSelectButton(QWidget* link, int top, std::function<void()> onClick);

private:
    std::unique_ptr<TEditorEventFilter> FLabelClicks;
};
