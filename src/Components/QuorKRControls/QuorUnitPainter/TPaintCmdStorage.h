#pragma once
// The paint commands of what a unit painter shows: one owning list, the tool commands of one pass
// and the indexes that find commands by the identifier a click, blink or selection comes with.
// Called under the painter's lock; nothing here locks by itself.
#include "TPaintCmd.h"
#include "TPaintCmdsGroup.h"

#include <deque>
#include <map>

namespace Krd_ns {

class IQuorUnitPainterCmdsClient;

class TPaintCmdStorage
{
public:
    using TIndex = std::map<quint32, TPaintCmdsGroup>;

    TPaintCmdStorage();
    ~TPaintCmdStorage();
    TPaintCmdStorage(const TPaintCmdStorage&) = delete;
    TPaintCmdStorage& operator=(const TPaintCmdStorage&) = delete;

    // A copy of the template joins the groups of the given key and of its parent's word; with
    // indexAll also the element, owner and port indexes. Answers the stored command.
    TPaintCmd* AddCmd(quint32 key, const TPaintCmd& command, bool indexAll);
    TPaintCmd* AddToolCmd(const TPaintCmd& command);
    TPaintCmdsGroup* AddUnitGroup(quint32 identWord, Bo_ns::IBlockObject* unit);
    TPaintCmdsGroup* FindUnitGroup(quint32 key);
    TPaintCmdsGroup* FindPortGroup(quint32 key);
    TPaintCmdsGroup* GetPortGroup(quint32 key);
    TPaintCmdsGroup* FindElementGroup(quint32 key);
    // The first command of the port group with that mask and idents; the null command when none.
    TPaintCmd* FindCmd(quint32 portKey, quint32 typeMask, const TUnitItemIdent& elemIdent,
                       const TUnitItemIdent& ownerIdent);
    void ClearToolCmds();
    // Unlinks every command from the client first, then drops everything.
    void Clear();

    // "DumpPaintCmdsMap - BEGIN ..." with one "unit.item:count; " entry per group, as one
    // message of level 0x406; also answered.
    static QString DumpPaintCmdsMap(const TIndex& index);

    std::deque<TPaintCmd> Cmds;
    std::deque<TPaintCmd> ToolCmds;
    TIndex ByGiven;
    TIndex ByUnit;
    TIndex ByPort;
    TIndex ByElement;
    TIndex ByOwner;
    TPaintCmdsGroup ToolGroup;
    TPaintCmdsGroup Group16;
    TPaintCmdsGroup FormatGroup;
    TPaintCmdsGroup CompatibleGroup;
    TPaintCmdsGroup BlinkGroup;
    IQuorUnitPainterCmdsClient* Client = nullptr;

private:
    static TPaintCmdsGroup& Join(TIndex& index, quint32 key, int kind);
};

} // namespace Krd_ns
