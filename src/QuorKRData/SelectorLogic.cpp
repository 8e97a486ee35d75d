/*
 * Sets up a logic that refers to a selector and to a left and a right audio source, and points a
 * new one at the first selector of its device. Left, Right and SelectorID have no members here but
 * lie in local property storage, so preselecting and copying reach them by name. The label is an
 * object of its own and is copied directly. The sources are carried over only between logics of
 * the same device.
 */
#include "SelectorLogic.h"

#include "Audio.h"
#include "IBaseDevice.h"
#include "IKRProject.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"
#include "ValuePresentation.h"

#include "BlockFilter.h"
#include "IItemIDProviding.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TSelectorLogic::TSelectorLogic(IBlockObject* parent) : TSingleSourceLogic(parent, Kind)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"SL");
    IBlockObject* self = AsBO();
    IKRProject* project = GetProject();
    // Stays null without a project; the audio types below are then built with a null registry
    // pointer.
    void* registry = project ? static_cast<void*>(project->GetRegisteredValues(2)) : nullptr;
    // Builds the type for one side. The two sides differ only in relation name and channel: 0 for
    // Left, 1 for Right.
    auto audio = [self, registry](quint32 channel, const char* relation) {
        return ttyp(QStringLiteral("KR5_AUDIOID"), self,
                    TQuorVarParam(TQuorPropertyData(registry), TQuorPropertyData(QString::fromLatin1(relation)),
                                  TQuorPropertyData(channel)));
    };
    auto* audioText = const_cast<tpres*>(GetPresentation(TPresentation::PresAudioID));
    // LogicProviderID is the one property here not using taccDirect(): its second access mode is
    // taNone. Its storage is the object returned by Provider().
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("LogicProviderID"), ttyp(&TLogicProviderID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(Provider())), tacc(tacc::taDirect, tacc::taNone), tpresDefault()},
        {QStringLiteral("Left"), audio(0, "Left Source"), *tstorLocalStored(), taccDirect(), audioText},
        {QStringLiteral("Right"), audio(1, "Right Source"), *tstorLocalStored(), taccDirect(), audioText},
        {QStringLiteral("SelectorID"), ttyp(QStringLiteral("KR5_SELECTORS_ALL"), self, nullptr), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, std::size(set), FIXED_PROP_GROUP);
}

qint16 TSelectorLogic::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

void TSelectorLogic::InitNew()
{
    TSingleSourceLogic::InitNew();
    IBaseDevice* device = GetDevice();
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TKRObjectVec* selectors = audio ? audio->GetVector(TAudio::Selectors) : nullptr;
    // Each link may be missing: no device, an audio object that is no TAudio, no selector vector,
    // or an empty one. In all these cases first is null and SelectorID is left as the base class
    // set it up.
    IBlockObject* first = selectors && selectors->Size() > 0 ? selectors->GetByIndex(0) : nullptr;
    if (!first)
        return;
    // The selector's item ID; a selector without a provider of its own is numbered by its place.
    auto* providing = dynamic_cast<IItemIDProviding*>(first);
    IItemIDProvider* provider = providing ? providing->GetItemIDProvider() : nullptr;
    // If the first selector's provider reports 7, SelectorID becomes 7, whatever position the
    // selector has in its vector.
    SetPropUInt32(QStringLiteral("SelectorID"), provider ? provider->GetID() : first->GetID());
}

void TSelectorLogic::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TSelectorLogic*>(other);
    if (!source || source == this)
        return;
    // A value the source cannot deliver is skipped, so this logic keeps its own value for that
    // name.
    auto copy = [this, source](const char* name) {
        TQuorPropertyData value;
        if (source->GetPropertyValue(QString::fromLatin1(name), value))
            SetPropertyValue(QString::fromLatin1(name), value);
    };
    // The first test matters when neither logic has a device: two null pointers are equal, but
    // must not count as the same device. Between different devices Left and Right keep their
    // present values.
    if (GetDevice() && GetDevice() == source->GetDevice()) {
        copy("Left");
        copy("Right");
    }
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    // Unlike the two sources, the selector number and the label are taken over whether or not the
    // devices match.
    copy("SelectorID");
}

bool TSelectorLogic::GetSearchProperties(TObjectsList& list)
{
    for (const char* name : {"Label", "Left", "Right", "SelectorID", "Label"})
        list.Add(TListObject(QString::fromLatin1(name)));
    return true;
}

} // namespace Krd_ns
