#include "OutputRouting.h"

#include "Audio.h"
#include "IKRProject.h"
#include "IOChannel.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The project's registry of audio references, found from the root of the parent's tree.
TRegisteredValues* AudioRegistry(IBlockObject* parent)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(2) : nullptr;
}

} // namespace

TOutputRouting::TOutputRouting(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_source(AsBO(), AudioRegistry(parent), QStringLiteral("Source"))
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Source"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_source)), taccDirect(), tpresDefault()},
        // The mute logics' set, so that the editors name the mute logics; stored as the byte it is.
        {QStringLiteral("MuteLogics"), ttyp(QStringLiteral("KR5_MUTELOGICBITS"), AsBO(), nullptr),
         tstor(&m_muteLogics, 0, 8), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // The set type's default would let every mute logic mute a new output.
    m_muteLogics = 0;
}

qint16 TOutputRouting::DoIOObject(TBlockFilter* filter)
{
    filter->DoIOValue(u"Source", &m_source);
    filter->DoIOUInt8(u"MuteLogics", m_muteLogics);
    return filter->GetIOState();
}

bool TOutputRouting::SetMuteLogics(quint8 bits)
{
    return SetPropUInt8(QStringLiteral("MuteLogics"), bits) == 1;
}

QString TOutputRouting::GetDisplayName()
{
    IBlockObject* list = GetParent();
    auto* audio = list ? dynamic_cast<TAudio*>(list->GetParent()) : nullptr;
    IKRChannel* output = audio ? audio->FindIOChannelOfOutputRouting(this, 0) : nullptr;
    if (!output)
        return QStringLiteral("Unknown: ") + QStringLiteral("%1").arg(m_source.GetValue(), 8, 16, QLatin1Char('0')).toUpper();
    QString text = audio->GetDisplayName(this);
    auto* channel = dynamic_cast<TIOChannel*>(output);
    if (channel && channel->GetAudioFormat() == 1)
        text += GetID() % 2 == 0 ? QStringLiteral(" L") : QStringLiteral(" R");
    return text;
}

} // namespace Krd_ns
