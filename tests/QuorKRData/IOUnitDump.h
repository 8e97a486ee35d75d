/*
 * Turns a unit into indented text by reading its getters, so that states taken before and after a
 * change can be compared as plain strings. DumpUnit gathers the unit's own lines first, with
 * DumpChannel supplying one line per channel, then calls itself for the units numbered in the
 * sub-unit and component lists. Those numbers, like the remote ends of cables, are resolved
 * through the unit's device. Lists are written in their stored order, so the same entries in
 * another order give a different text.
 */
#pragma once
// A unit as text: what a type or mode change may keep, re-initialise or drop
// (type, mode, label, the properties that follow the part, interface names,
// cables with their peers, sub-units and components with their own state,
// logic ports, keys, displays, channels with their settings, audio IDs, routed
// sources and stream subscriptions, and property words). Two dumps are equal
// exactly when a change left all of it alone.
#include "AES67StreamConfig.h"
#include "AudioID.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "OutputRouting.h"
#include "IOChannel.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"

#include "IBaseDevice.h"

#include <QStringList>

namespace krtest {

// One channel: its number, label, option and level words, the audio IDs of its sub-channels and,
// where they exist, the sources routed to its sub-channels and its stream subscriptions.
inline QString DumpChannel(Krd_ns::IKRObject* object)
{
    using namespace Krd_ns;
    // The cast gives null both for a null object and for one of another class, so either ends up
    // as the placeholder text below.
    auto* channel = dynamic_cast<TIOChannel*>(object);
    if (!channel)
        return QStringLiteral("channel (no IO channel)");
    QStringList ids;
    QStringList routed;
    QStringList streams;
    const quint32 count = channel->GetSubChannelCount();
    for (quint32 k = 0; k < count; ++k) {
        ids << QString::number(channel->GetAudioID(k).GetValue(), 16);
        // A sub-channel without routing adds nothing here, so the entry carries its index k to
        // stay attributable. Sub-channel 1 with source 0x1a0 and mute logics 0 gives "1:1a0/0":
        // source in hex, mute logics in decimal.
        if (IOutputRouting* routing = channel->GetOutputRouting(k, -1))
            routed << QStringLiteral("%1:%2/%3")
                          .arg(k)
                          .arg(routing->GetSource().GetValue(), 0, 16)
                          .arg(routing->GetMuteLogics());
        if (IAES67StreamConfig* config = channel->GetStreamConfig(k, -1))
            streams << QStringLiteral("%1:'%2'").arg(k).arg(
                config->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("Source"), nullptr,
                                                                      QString()));
    }
    QString line = QStringLiteral("channel %1 '%2' data %3 data2 %4 ids [%5]")
                       .arg(channel->GetID(), 0, 16)
                       .arg(channel->GetLabelValue()->GetText())
                       .arg(channel->GetOptionWord(), 0, 16)
                       .arg(channel->GetLevelWord(), 0, 16)
                       .arg(ids.join(u','));
    // Added only when something was found, so a channel without routing has no "routed" part at
    // all rather than an empty pair of brackets.
    if (!routed.isEmpty())
        line += QStringLiteral(" routed [%1]").arg(routed.join(u','));
    if (!streams.isEmpty())
        line += QStringLiteral(" streams [%1]").arg(streams.join(u','));
    return line;
}

inline QString DumpUnit(Krd_ns::TIOUnit* unit, const QString& indent = QString())
{
    using namespace Krd_ns;
    if (!unit)
        return indent + QStringLiteral("(no unit)\n");
    // The indent doubles as the depth counter. It grows by two spaces per level, so from an empty
    // indent nine levels (0 to 16 spaces) are written and the next, at 18, ends here. This also
    // stops units that contain each other in a circle; a longer starting indent leaves fewer
    // levels.
    if (indent.size() > 16)
        return indent + QStringLiteral("(nested too deep)\n");
    QStringList lines;
    lines << QStringLiteral("unit %1 type %2 mode %3 label '%4'")
                 .arg(unit->GetID())
                 .arg(unit->GetTypeIDValue())
                 .arg(unit->GetModeBitsValue())
                 .arg(unit->GetLabelValue()->GetText());
    QStringList values;
    for (const char* name : {"MixerID", "PFader", "FEBInternal", "LocationID", "TFTGroup", "ComponentID",
                             "PackageID", "ChildId", "DefaultUnitId", "AccessGroup"})
        values
            << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(unit->GetPropUInt32(QLatin1String(name)));
    // Narrowed to a signed byte before printing, so the level shows with its sign: a property
    // value of 250 appears as -6.
    values << QStringLiteral("MaxLevelIn=%1").arg(qint8(unit->GetPropInt32(QStringLiteral("MaxLevelIn"))));
    values << QStringLiteral("MaxLevelOut=%1").arg(qint8(unit->GetPropInt32(QStringLiteral("MaxLevelOut"))));
    values << QStringLiteral("KeyAddresses=%1").arg(unit->GetOwnKeysProvider()->GetCount());
    lines << values.join(u' ');
    for (quint32 i = 0; i < unit->GetInterfaceNames()->Size(); ++i) {
        // The port number comes from the entry, not from its position i in the list.
        const quint32 port = (*unit->GetInterfaceNames())[i].GetIndex();
        lines << QStringLiteral("interface %1 '%2'").arg(port).arg(unit->GetInterfaceLabel(port));
    }
    IBaseDevice* device = unit->GetDevice();
    TKRObjectVec* connects = unit->GetConnects();
    for (quint32 i = 0; i < connects->Size(); ++i) {
        auto* c = dynamic_cast<TIOUnitPortConnect*>(connects->GetKRObject(i));
        if (!c)
            continue;
        // The peer's label is part of the line, so renaming the far unit changes this dump too.
        // Without a device, or with no such unit in it, the label reads "?".
        auto* peer = device ? dynamic_cast<TIOUnit*>(device->GetUnit(c->GetRemoteUnit())) : nullptr;
        // A connection with ID 3 to port 5 of unit 3, labelled B, gives "port 3 -> 3.5 'B' mapped
        // 3". The mapped port differs from the ID when a sub-unit holds the cable for its owner,
        // as with port 7 mapped to 2.
        lines << QStringLiteral("port %1 -> %2.%3 '%4' mapped %5%6")
                     .arg(c->GetID())
                     .arg(c->GetRemoteUnit())
                     .arg(c->GetRemotePort())
                     .arg(peer ? peer->GetLabelValue()->GetText() : QStringLiteral("?"))
                     .arg(c->GetMappedPort())
                     .arg(c->IsAutoConnected() ? QStringLiteral(" auto") : QString());
    }
    // The stored state of the ports: a GPI's logic type follows its element and is not stored.
    for (auto [ports, name] : {std::pair{unit->GetGPIs(), "gpi"}, std::pair{unit->GetGPOs(), "gpo"}})
        for (quint32 i = 0; i < ports->Size(); ++i) {
            auto* port = dynamic_cast<TKRObject*>(ports->GetKRObject(i));
            lines << QStringLiteral("%1 %2 '%3'")
                         .arg(QLatin1String(name))
                         .arg(port->GetID(), 0, 16)
                         .arg(port->GetLabelValue()->GetText());
        }
    QStringList ids;
    for (quint32 i = 0; i < unit->GetKeys()->Size(); ++i)
        ids << QString::number(unit->GetKeys()->GetKRObject(i)->AsBO()->GetID());
    lines << QStringLiteral("keys [%1]").arg(ids.join(u','));
    // The same list serves keys, displays and property words, so it must be emptied before each
    // reuse or earlier numbers would show up again.
    ids.clear();
    for (quint32 i = 0; i < unit->GetDisplays()->Size(); ++i)
        ids << QString::number(unit->GetDisplays()->GetKRObject(i)->AsBO()->GetID());
    lines << QStringLiteral("displays [%1]").arg(ids.join(u','));
    lines << QStringLiteral("channels %1").arg(unit->GetChannels()->Size());
    for (quint32 i = 0; i < unit->GetChannels()->Size(); ++i)
        lines << DumpChannel(unit->GetChannels()->GetKRObject(i));
    ids.clear();
    for (quint32 i = 0; i < unit->GetPropertyDataList()->Size(); ++i)
        ids << QString::number((*unit->GetPropertyDataList())[i], 16);
    lines << QStringLiteral("words [%1]").arg(ids.join(u','));
    QString text;
    // Only this unit's own lines get the indent here. The nested dumps are appended afterwards
    // because they already carry their deeper one.
    for (const QString& line : lines)
        text += indent + line + u'\n';
    for (auto [list, name] :
         {std::pair{unit->GetSubUnits(), "sub-unit"}, std::pair{unit->GetComponents(), "component"}})
        for (quint32 i = 0; i < list->Size(); ++i) {
            const quint32 number = (*list)[i];
            auto* child = device ? dynamic_cast<TIOUnit*>(device->GetUnit(number)) : nullptr;
            text += indent + QStringLiteral("%1 %2:\n").arg(QLatin1String(name)).arg(number);
            // The heading above is written even if the number resolves to no unit, so a dangling
            // entry still shows. A unit listing itself gets the heading but no nested dump.
            if (child && child != unit)
                text += DumpUnit(child, indent + QStringLiteral("  "));
        }
    return text;
}

} // namespace krtest
