#pragma once
// What the members of the project-data controller family share beyond their base: the owner
// caption, the enabling of the list actions against the element limit, the paste test by the
// clipboard's content class, the free-logic-address check and the limited Add, the standard
// action rows. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QString>
#include <QUuid>

#include <initializer_list>

namespace Bo_ns {
class IBOBaseVector;
class IBlockObject;
} // namespace Bo_ns
class TQuorAudioFrm;
class TQuorLogicFrame;
namespace Krd_ns {
class IAudio;
class IKRObject;
} // namespace Krd_ns

class TKRListShape
{
public:
    // A user message of the logic-address allocation.
    static constexpr uint32_t kMsgNoLogicAddresses = 0x21020025;

    // The owner's device type text, a blank, the device's display name in double quotes and the
    // closing words; the closing words alone without a device.
    static QString OwnerCaption(Krd_ns::IKRObject* owner, const QString& closing);
    // The element count of the container; 0 without one.
    static uint32_t CountOf(Bo_ns::IBOBaseVector* container);
    // The enabling of the list actions: Add below the limit, Copy/Cut/Remove with a selection,
    // Paste below the limit when the clipboard fits (and, with the guard, was not cut from this
    // very context), 50, 52, 53 and 54 on. False in answered for every other id.
    static bool ListActionEnabled(TQuorEditControllerBase* controller, Bo_ns::IBOBaseVector* container,
                                  uint32_t limit, TQuorEditControllerAction action, bool guardCut, bool& answered);
    // Whether the controller's clipboard holds data of exactly the class.
    static bool ClipboardHolds(TQuorEditControllerBase* controller, const QUuid& classID);
    // Whether the owner's device has one block of count consecutive free logic addresses; shows
    // the message (answered "O") when it has not.
    static bool CheckLogicAddresses(Krd_ns::IKRObject* owner, uint32_t count);
    // Runs Add when the container is below the limit; else shows the limit message (none for 0).
    static bool AddBelowLimit(TQuorEditControllerBase* controller, Bo_ns::IBOBaseVector* container,
                              uint32_t limit, uint32_t limitMessage);
    // The limit of the key read from the owner; 0 without owner.
    static uint32_t ReadLimit(Krd_ns::IKRObject* owner, const QString& key);
    // The cells of a plain list: column 0 the entry's index plus 1, column 1 its name.
    static QString NumberAndLabel(TQuorEditControllerBase* controller, Bo_ns::IQuorEditObject* object, int column);
    // The number of the owner's device (its sibling ID); 0 without device.
    static int DeviceNumber(Krd_ns::IKRObject* owner);
    // The context of a list of an audio system's elements: the vector and its owner as IAudio;
    // true when either changed.
    static bool InitAudioContext(Bo_ns::IBlockObject* context, Bo_ns::IBOBaseVector*& container,
                                 Krd_ns::IAudio*& owner);
    // The audio context with the limit of the key read from the owner; true when any changed.
    static bool InitLimitedAudioContext(Bo_ns::IBlockObject* context, Bo_ns::IBOBaseVector*& container,
                                        Krd_ns::IAudio*& owner, const QString& key, uint32_t& limit);
    // The actions of a plain list: Add, Copy, Paste, Cut, Remove, 50, 52, 53 and 54.
    static const TQuorECActionSet& ListActions();
    // The vector that holds an element: the element's block object's parent.
    static Bo_ns::IBlockObject* HoldingVector(Krd_ns::IKRObject* element);
    // A context that is one of the member's elements becomes the vector that holds it.
    template <class TElement> static void MapElementToVector(Bo_ns::IBlockObject*& context)
    {
        if (auto* element = dynamic_cast<TElement*>(context))
            context = HoldingVector(element->AsKRO());
    }
    // Aims the logic-source frame at the element's logic-ID property (none when it has no such
    // property) for the owner's device, then lets it show or hide its host form.
    static void AimLogicFrame(TQuorLogicFrame* frame, QObject* callback, Krd_ns::IKRObject* element,
                              const QString& property, Krd_ns::IKRObject* owner);

    // Aims the audio-source frame at the element's "Source" for the owner's device, then lets it
    // show or hide its host form.
    static void AimAudioFrame(TQuorAudioFrm* frame, QObject* callback, Krd_ns::IKRObject* element,
                              Krd_ns::IKRObject* owner);

    struct TActionRow
    {
        TQuorEditControllerAction id;
        const char16_t* key;
        const char16_t* caption;
    };
    // Registers the rows with the framework's handlers for their ids (Remove, Cut, Copy, Paste
    // with their shortcuts, 0 as separator); Add gets the member's own handler, the member's ids
    // the other one.
    static void RegisterRows(TQuorEditControllerBase* controller, std::initializer_list<TActionRow> rows,
                             const TQuorEditControllerBase::TActionHandler& add,
                             const TQuorEditControllerBase::TActionHandler& other = {});
    // The six standard rows: Add, Remove, separator, Cut, Copy, Paste.
    static void RegisterStandardRows(TQuorEditControllerBase* controller,
                                     const TQuorEditControllerBase::TActionHandler& add);
    // The five rows of the project-wide lists: Add, Remove, Cut, Copy, Paste (no separator).
    static void RegisterListRows(TQuorEditControllerBase* controller,
                                 const TQuorEditControllerBase::TActionHandler& add);
};
