#pragma once
// What the condition lists of output functions and super output functions share: the logic,
// audio and pot references a drag carries or an element holds by name, the texts of their
// cells, free-standing copies of a carried reference to assign, and the notices to the source
// windows when a list goes away. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QString>

#include <memory>

class TQuorEditCtrlDragObject;
namespace Bo_ns {
class IQuorClass;
}
namespace Krd_ns {
class IKRObject;
class TAudioID;
class TLogicID;
class TPotID;
} // namespace Krd_ns

class TKRSourceCells
{
public:
    static constexpr uint32_t kMsgOpenLogicSource = 0x400 + 104;
    static constexpr uint32_t kMsgAimLogicSource = 0x400 + 103;
    static constexpr uint32_t kMsgOpenAudioSource = 0x400 + 114;
    static constexpr uint32_t kMsgAimAudioSource = 0x400 + 113;
    static constexpr uint32_t kMsgOpenPotSource = 0x400 + 116;
    static constexpr uint32_t kMsgControllerGone = 0x400 + 117;
    static constexpr qint8 kLevelOff = -101;

    // The one reference of the kind that a drag carries; none for any other load.
    static Krd_ns::TLogicID* CarriedLogic(TQuorEditCtrlDragObject* params);
    static Krd_ns::TAudioID* CarriedAudio(TQuorEditCtrlDragObject* params);
    static Krd_ns::TPotID* CarriedPot(TQuorEditCtrlDragObject* params);
    // Whether the parameters hold a value of the name.
    static bool HasParam(TQuorEditCtrlDragObject* params, const QString& name);

    // The element's reference property of the name and kind; none when it is missing.
    static Krd_ns::TLogicID* LogicOf(Krd_ns::IKRObject* element, const QString& name);
    static Krd_ns::TAudioID* AudioOf(Krd_ns::IKRObject* element, const QString& name);
    static Krd_ns::TPotID* PotOf(Krd_ns::IKRObject* element, const QString& name);
    // The property of the name in the kind the drag carries: audio first, then logic, then pot.
    static Bo_ns::IQuorClass* PropertyOfCarriedKind(Krd_ns::IKRObject* element, const QString& name,
                                                    TQuorEditCtrlDragObject* params);

    // "(Default)" for the default row; else the logic source's description, prefixed with its
    // device when that is not the element's own device.
    static QString ConditionText(Krd_ns::IKRObject* element, const QString& name, bool defaultRow);
    static QString SourceText(Krd_ns::IKRObject* element, const QString& name);
    // The letter phi when the audio reference has inverted phase.
    static QString PhaseText(Krd_ns::IKRObject* element, const QString& name);
    // "Off" for the level -101, else "%d dB"; " + " and the pot when one is set.
    static QString LevelText(Krd_ns::IKRObject* element, const QString& level, const QString& pot);

    // Whether the element is the default of its list: its sibling ID is 0.
    static bool IsDefault(Krd_ns::IKRObject* element);

    // Tells the audio, logic and pot source windows (in that order) that the controller goes.
    static void NotifyGone(TQuorEditControllerBase* controller);

    // A free-standing copy of the reference a drag carries, of whichever kind it is.
    class TCarriedCopy
    {
    public:
        explicit TCarriedCopy(TQuorEditCtrlDragObject* params);
        ~TCarriedCopy();
        // The copy as a property value: the audio copy when there is one, else logic, else pot.
        Bo_ns::IQuorClass* Value() const;
        // The copy's text for the undo step.
        QString Text() const;
        bool IsLogic() const { return FLogic != nullptr && !FAudio; }

    private:
        std::unique_ptr<Krd_ns::TLogicID> FLogic;
        std::unique_ptr<Krd_ns::TAudioID> FAudio;
        std::unique_ptr<Krd_ns::TPotID> FPot;
    };
};
