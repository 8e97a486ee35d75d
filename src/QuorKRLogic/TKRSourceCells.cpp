/*
 * Finds logic, audio and pot references in a drag or in an element's named property and turns them
 * into cell texts. Both paths end in a dynamic_cast, so a load or property of another kind comes
 * out as null, not as an error. The text methods build on these lookups and return an empty string
 * where an element or its reference is missing. TCarriedCopy keeps its own copies, so that a value
 * to assign does not depend on the drag's object.
 */
#include "TKRSourceCells.h"

#include "TLinkCtrlNotify.h"

#include "TQuorEditCtrlDragObject.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "LogicID.h"
#include "PotID.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "QuorPropertyManager.h"

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Exactly one object has to be carried: a drag of two rows gives null, just as an empty one does.
IQuorEditObject* CarriedObject(TQuorEditCtrlDragObject* params)
{
    if (!params || params->Objects().Size() != 1)
        return nullptr;
    return params->Objects()[0].GetEditObject();
}

IQuorClass* PropertyObject(IKRObject* element, const QString& name)
{
    TQuorPropertyManager* properties = element ? element->AsPropertyManager() : nullptr;
    // The name is tested first, so GetPropObject is asked only for a property the element has.
    if (!properties || name.isEmpty() || !properties->HasProperty(name, true))
        return nullptr;
    return properties->GetPropObject(name);
}

} // namespace

TLogicID* TKRSourceCells::CarriedLogic(TQuorEditCtrlDragObject* params)
{
    return dynamic_cast<TLogicID*>(CarriedObject(params));
}

TAudioID* TKRSourceCells::CarriedAudio(TQuorEditCtrlDragObject* params)
{
    return dynamic_cast<TAudioID*>(CarriedObject(params));
}

TPotID* TKRSourceCells::CarriedPot(TQuorEditCtrlDragObject* params)
{
    return dynamic_cast<TPotID*>(CarriedObject(params));
}

bool TKRSourceCells::HasParam(TQuorEditCtrlDragObject* params, const QString& name)
{
    return params && params->HasParams() && params->GetParams()->HasProperty(name, true);
}

TLogicID* TKRSourceCells::LogicOf(IKRObject* element, const QString& name)
{
    return dynamic_cast<TLogicID*>(PropertyObject(element, name));
}

TAudioID* TKRSourceCells::AudioOf(IKRObject* element, const QString& name)
{
    return dynamic_cast<TAudioID*>(PropertyObject(element, name));
}

TPotID* TKRSourceCells::PotOf(IKRObject* element, const QString& name)
{
    return dynamic_cast<TPotID*>(PropertyObject(element, name));
}

IQuorClass* TKRSourceCells::PropertyOfCarriedKind(IKRObject* element, const QString& name,
                                                  TQuorEditCtrlDragObject* params)
{
    // The drag picks the kind and the element has to match it: a carried audio reference with a
    // logic property under the name gives null, and the other kinds are not tried.
    if (CarriedAudio(params))
        return AudioOf(element, name);
    if (CarriedLogic(params))
        return LogicOf(element, name);
    if (CarriedPot(params))
        return PotOf(element, name);
    return nullptr;
}

bool TKRSourceCells::IsDefault(IKRObject* element)
{
    // A null element counts as not default, so a caller that needs an element has to test for one
    // itself.
    return element && element->AsBO()->GetID() == 0;
}

QString TKRSourceCells::ConditionText(IKRObject* element, const QString& name, bool defaultRow)
{
    if (!element)
        return QString();
    if (defaultRow)
        return QStringLiteral("(Default)");
    TLogicID* logic = LogicOf(element, name);
    if (!logic)
        return QString();
    return logic->GetDescription(logic->GetDevice() != element->GetDevice(), false);
}

QString TKRSourceCells::SourceText(IKRObject* element, const QString& name)
{
    TAudioID* audio = AudioOf(element, name);
    return audio ? audio->GetDisplayName(false, true, false, false) : QString();
}

QString TKRSourceCells::PhaseText(IKRObject* element, const QString& name)
{
    TAudioID* audio = AudioOf(element, name);
    return audio && audio->GetPhase() ? QString(QChar(0x03C6)) : QString();
}

QString TKRSourceCells::LevelText(IKRObject* element, const QString& level, const QString& pot)
{
    TQuorPropertyManager* properties = element ? element->AsPropertyManager() : nullptr;
    if (!properties || !properties->HasProperty(level, true))
        return QString();
    // The signed level is passed on as an unsigned byte with the same bits: -101 becomes 256 - 101
    // = 155.
    const auto value = quint8(properties->GetPropInt8(level));
    // The namespace has to be spelled out, because inside this class the plain name finds the
    // three-argument member and the lookup stops there.
    if (TPotID* reference = PotOf(element, pot))
        return Krd_ns::LevelText(value, *reference);
    return Krd_ns::LevelText(value, TPotID(0u));
}

void TKRSourceCells::NotifyGone(TQuorEditControllerBase* controller)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget* window = app ? app->GetHandle() : nullptr;
    if (!window)
        return;
    // One record on the stack serves all three messages, so its address is good only until this
    // method returns and a receiver must not keep it.
    TLinkCtrlNotify record{static_cast<IQuorEditController*>(controller), nullptr};
    for (intptr_t which :
         {TLinkCtrlNotify::kLinkAudio, TLinkCtrlNotify::kLinkLogic, TLinkCtrlNotify::kLinkPot})
        window->send(kMsgControllerGone, quintptr(&record), which);
}

TKRSourceCells::TCarriedCopy::TCarriedCopy(TQuorEditCtrlDragObject* params)
{
    // A drag that carries no single reference leaves all three pointers null; Value then returns
    // null and Text an empty string.
    if (TLogicID* logic = CarriedLogic(params))
        FLogic = std::make_unique<TLogicID>(*logic);
    if (TAudioID* audio = CarriedAudio(params))
        FAudio = std::make_unique<TAudioID>(audio->Detached());
    if (TPotID* pot = CarriedPot(params))
        FPot = std::make_unique<TPotID>(*pot);
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares them.
TKRSourceCells::TCarriedCopy::~TCarriedCopy() = default;

IQuorClass* TKRSourceCells::TCarriedCopy::Value() const
{
    if (FAudio)
        return FAudio.get();
    if (FLogic)
        return FLogic.get();
    return FPot.get();
}

QString TKRSourceCells::TCarriedCopy::Text() const
{
    if (FAudio)
        return FAudio->GetDisplayName(false, true, false, false);
    if (FLogic)
        return FLogic->GetDescription(false, false);
    return FPot ? FPot->GetDescription(1, false) : QString();
}
