/*
 * Keeps copies of paint commands in deques and files pointers to them in maps keyed by identifier
 * words. AddCmd copies, prepares and indexes a command, then links it with the client; Clear
 * unlinks, drops the pointers and destroys the commands last. The deques matter: appending never
 * moves existing elements, so the pointers held by groups and callers stay valid until the
 * commands are cleared.
 */
#include "TPaintCmdStorage.h"

#include "IQuorUnitPainterCmdsClient.h"
#include "ThreadTrace.h"

namespace Krd_ns {

TPaintCmdStorage::TPaintCmdStorage()
{
    ToolGroup.Kind = TPaintCmdsGroup::gkTool;
    Group16.Kind = TPaintCmdsGroup::gkFixed16;
    FormatGroup.Kind = TPaintCmdsGroup::gkFormat;
    CompatibleGroup.Kind = TPaintCmdsGroup::gkCompatible;
    BlinkGroup.Kind = TPaintCmdsGroup::gkBlink;
}

TPaintCmdStorage::~TPaintCmdStorage()
{
    Clear();
}

TPaintCmdsGroup& TPaintCmdStorage::Join(TIndex& index, quint32 key, int kind)
{
    // A group that exists keeps its kind; the kind argument counts only for a new one.
    auto found = index.find(key);
    if (found != index.end())
        return found->second;
    TPaintCmdsGroup group;
    group.Kind = kind;
    group.Ident = TUnitItemIdent(key);
    // Read before the insertion, so the first group of an index gets 0 and the third gets 2.
    group.Sequence = int(index.size());
    return index.emplace(key, std::move(group)).first->second;
}

TPaintCmd* TPaintCmdStorage::AddCmd(quint32 key, const TPaintCmd& command, bool indexAll)
{
    TPaintCmd* stored = &Cmds.emplace_back(command);
    stored->InitPaintData();
    TPaintCmdsGroup& given = Join(ByGiven, key, TPaintCmdsGroup::gkOnDemand);
    given.Cmds.push_back(stored);
    // There is no zero check here, unlike for element and owner below, so commands without a
    // parent word gather under key 0.
    Join(ByUnit, stored->ParentIdent.GetUnitItem(), TPaintCmdsGroup::gkOnDemand).Cmds.push_back(stored);
    const quint32 port = stored->PortIdent.GetUnitItem();
    if (key != port)
        given.PortIdents.insert(port);
    // Element and owner words only decide, by being non-zero, whether the command joins; the key
    // in all three indexes is the port word. FindCmd searches the port index, so it does not find
    // a command that was added without indexAll.
    if (indexAll) {
        if (stored->ElemIdent.GetUnitItem() != 0)
            Join(ByElement, port, TPaintCmdsGroup::gkOnDemand).Cmds.push_back(stored);
        if (stored->OwnerIdent.GetUnitItem() != 0)
            Join(ByOwner, port, TPaintCmdsGroup::gkOnDemand).Cmds.push_back(stored);
        GetPortGroup(port)->Cmds.push_back(stored);
    }
    if (Client)
        stored->LinkedNodeIndex = Client->LinkNode(stored);
    return stored;
}

TPaintCmd* TPaintCmdStorage::AddToolCmd(const TPaintCmd& command)
{
    // Tool commands get no preparation, index entry or client link, which is why ClearToolCmds can
    // drop them without unlinking.
    TPaintCmd* stored = &ToolCmds.emplace_back(command);
    ToolGroup.Cmds.push_back(stored);
    return stored;
}

TPaintCmdsGroup* TPaintCmdStorage::AddUnitGroup(quint32 identWord, Bo_ns::IBlockObject* unit)
{
    // AddCmd may already have made this group on demand; it then becomes a unit group and keeps
    // its commands. The size is read before Join, so with three groups present the sequence is 3,
    // whether or not this group is among them.
    const int sequence = int(ByUnit.size());
    TPaintCmdsGroup& group = Join(ByUnit, identWord, TPaintCmdsGroup::gkUnit);
    group.Kind = TPaintCmdsGroup::gkUnit;
    group.Ident = TUnitItemIdent(identWord);
    group.Unit = unit;
    group.Sequence = sequence;
    return &group;
}

TPaintCmdsGroup* TPaintCmdStorage::FindUnitGroup(quint32 key)
{
    auto found = ByUnit.find(key);
    return found == ByUnit.end() ? nullptr : &found->second;
}

TPaintCmdsGroup* TPaintCmdStorage::FindPortGroup(quint32 key)
{
    auto found = ByPort.find(key);
    return found == ByPort.end() ? nullptr : &found->second;
}

TPaintCmdsGroup* TPaintCmdStorage::GetPortGroup(quint32 key)
{
    return &Join(ByPort, key, TPaintCmdsGroup::gkPort);
}

TPaintCmdsGroup* TPaintCmdStorage::FindElementGroup(quint32 key)
{
    auto found = ByElement.find(key);
    if (found == ByElement.end())
        return nullptr;
    // Join made the group as gkOnDemand; it gets the element kind when it is looked up.
    found->second.Ident = TUnitItemIdent(key);
    found->second.Kind = TPaintCmdsGroup::gkElement;
    return &found->second;
}

TPaintCmd* TPaintCmdStorage::FindCmd(quint32 portKey, quint32 typeMask, const TUnitItemIdent& elemIdent,
                                     const TUnitItemIdent& ownerIdent)
{
    // FindPortGroup, unlike GetPortGroup, leaves no empty group behind on a miss. Callers compare
    // the result with NullCmd, not with nullptr.
    if (TPaintCmdsGroup* group = FindPortGroup(portKey))
        for (TPaintCmd* command : group->Cmds)
            if (command->TypeMask == typeMask && command->ElemIdent == elemIdent &&
                command->OwnerIdent == ownerIdent)
                return command;
    return TPaintCmd::NullCmd();
}

void TPaintCmdStorage::ClearToolCmds()
{
    ToolGroup.Cmds.clear();
    ToolCmds.clear();
}

void TPaintCmdStorage::Clear()
{
    // Runs while the commands are still alive, because the client receives a pointer to each.
    if (Client)
        for (TPaintCmd& command : Cmds)
            Client->UnlinkNode(command.LinkedNodeIndex, &command);
    ByGiven.clear();
    ByUnit.clear();
    ByPort.clear();
    ByElement.clear();
    ByOwner.clear();
    // These groups are members, not map entries, so only their command lists are emptied and their
    // kinds stay.
    for (TPaintCmdsGroup* group : {&ToolGroup, &Group16, &FormatGroup, &CompatibleGroup, &BlinkGroup})
        group->Cmds.clear();
    ToolCmds.clear();
    Cmds.clear();
}

QString TPaintCmdStorage::DumpPaintCmdsMap(const TIndex& index)
{
    QString text = QStringLiteral("DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n");
    int entry = 0;
    for (const auto& [key, group] : index) {
        // The count starts at 0, so the first row holds 19 entries and later full rows hold 20.
        if ((entry + 1) % 20 == 0) // before every 20th entry
            text += u'\n';
        // The high half of the key is the unit and the low half the item: 0x00030005 with two
        // commands prints as "3.5:2; ".
        text +=
            QString::asprintf("%hu.%hu:%u; ", quint16(key >> 16), quint16(key), unsigned(group.Cmds.size()));
        ++entry;
    }
    text += QStringLiteral("\nDumpPaintCmdsMap - END");
    ControlsTrace::Print(0x406, u"%s", text);
    return text;
}

} // namespace Krd_ns
