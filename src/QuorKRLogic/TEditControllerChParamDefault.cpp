/*
 * Lists channel plug-ins from a fixed template and edits the defaults that one virtual mixer holds
 * for them. FPlugins has one template plug-in per row, and filling the list swaps in the mixer's
 * own plug-in where one has the same ID. That ID is type * 256 + number and links the rows, the
 * template and the mixer's list. SetParam and ResetToDefault note the selection as IDs, clear the
 * list objects, change the mixer's plug-ins in one undo step and then rebuild the rows, because
 * the change can delete plug-ins that rows point at.
 */
#include "TEditControllerChParamDefault.h"

#include "TUndoEditScope.h"

#include "IKRObject.h"
#include "IVirtualMixer.h"

#include "DSPParamInfo.h"
#include "DSPPlugInInfo.h"
#include "DSPPlugin.h"
#include "IDSPPlugin.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "ListObject.h"

#include <algorithm>
#include <iterator>

using namespace Bo_ns;
using namespace Krd_ns;
using Quordspinfo_ns::IDSPPlugin;

namespace {

// The rows in list order: (type, first number, last number).
struct TTemplateRows
{
    quint16 Type;
    quint8 First;
    quint8 Last;
};
// The ranges must add up to kRowCount, the size the constructor gives FPlugins: 4 + 2 + 12 single
// rows + 2 + 48 = 68. A new entry needs a new count.
constexpr TTemplateRows kTemplate[] = {
    {10, 1, 4}, {21, 1, 2}, {11, 1, 1}, {12, 1, 1}, {13, 1, 1}, {14, 1, 1}, {16, 1, 1}, {17, 1, 1},
    {18, 1, 1}, {19, 1, 1}, {20, 1, 1}, {22, 1, 1}, {23, 1, 1}, {47, 1, 1}, {3, 1, 2},  {4, 1, 48},
};

constexpr quint16 kEQType = 10;
constexpr quint16 kProgramBusType = 3;
constexpr quint16 kAuxControlType = 4;
constexpr quint16 kVarFilterType = 21;

IDSPPlugin* PluginOf(IQuorEditObject* object)
{
    return dynamic_cast<IDSPPlugin*>(object);
}

} // namespace

TEditControllerChParamDefault::TEditControllerChParamDefault(IQuorEC_Container* container,
                                                             TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init),
      FPlugins(&Quordspinfo_ns::TDSPPlugin::ClassID, nullptr, 0, u"Vector", 0)
{
    FSupportedActions |= TQuorECActionSet{52, 100};
    FPlugins.Resize(kRowCount);
    // The row moves on even when a cast fails, so a plug-in's position in FPlugins stays in step
    // with the template.
    quint32 row = 0;
    for (const TTemplateRows& rows : kTemplate)
        for (quint32 number = rows.First; number <= rows.Last; ++number, ++row)
            if (auto* plugin = dynamic_cast<IDSPPlugin*>(FPlugins.GetByIndex(row)))
                plugin->Init(rows.Type, quint8(number));
}

TEditControllerChParamDefault::~TEditControllerChParamDefault()
{
    // The list objects point at the template: they go first.
    ClearObjectLists();
}

bool TEditControllerChParamDefault::InitContext(TQuorEditControllerBase*)
{
    auto* mixer = dynamic_cast<IVirtualMixer*>(GetContext());
    const bool changed = mixer != FMixer;
    FMixer = mixer;
    return changed;
}

bool TEditControllerChParamDefault::IsActionEnabled(TQuorEditControllerAction action,
                                                    TQuorEditCtrlDragObject* params)
{
    // Both are enabled whatever the selection or mixer; SetParam and ResetToDefault test for a
    // mixer and for read-only themselves.
    if (action == 52 || action == 100)
        return true;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

IBOBaseVector* TEditControllerChParamDefault::MixerPlugins()
{
    return FMixer ? dynamic_cast<IBOBaseVector*>(FMixer->GetDefaultPlugins()) : nullptr;
}

IDSPPlugin* TEditControllerChParamDefault::GetMixerPlugin(quint32 id)
{
    IBOBaseVector* plugins = MixerPlugins();
    return plugins ? dynamic_cast<IDSPPlugin*>(plugins->GetByID(id)) : nullptr;
}

void TEditControllerChParamDefault::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    if (!list || !FMixer)
        return;
    for (quint32 row = 0; row < FPlugins.Size(); ++row) {
        auto* plugin = dynamic_cast<IDSPPlugin*>(FPlugins.GetByIndex(row));
        if (!plugin)
            continue;
        const quint32 id = plugin->AsBlockObject()->GetID();
        // The row keeps its ID and position whichever plug-in fills it, so saved row indices still
        // fit after a plug-in was made or deleted.
        if (IDSPPlugin* own = GetMixerPlugin(id))
            plugin = own;
        list->Add(TListObject(plugin->AsEditObject(), qint32(id), QString()));
    }
}

QString TEditControllerChParamDefault::GetCellText(IQuorEditObject* object, int column)
{
    IDSPPlugin* plugin = PluginOf(object);
    if (!plugin)
        return QString();
    // ID 2562, for example, splits into type 10 and number 2, the second EQ band.
    const quint32 id = plugin->AsBlockObject()->GetID();
    const quint16 type = quint16(id >> 8);
    const quint32 number = id & 0xFF;
    switch (column) {
    case 0: {
        const Quordspinfo_ns::TDSPPlugInInfo* info = Quordspinfo_ns::GetDSPPlugInInfo(type);
        if (!info)
            return QStringLiteral("(unknown Plugin)");
        const QString name = QString::fromUtf16(info->Name);
        if (number == kNoNumber)
            return name;
        if (type == kProgramBusType) {
            // The first row covers buses 1 to 32, the second the 16 buses above.
            const quint32 last = number == 1 ? (number - 1) * 32 + 32 : (number - 1) * 32 + 16;
            // For number 2 the first bus is 2 * 32 - 31 = 33 and the last is 1 * 32 + 16 = 48.
            return QStringLiteral("Program Buses %1 - %2").arg(qint64(number) * 32 - 31).arg(last);
        }
        // These types have several rows in the template, and the number is what tells those rows
        // apart.
        if (type == kAuxControlType || type == kEQType || type == kVarFilterType)
            return name + QString::number(number);
        return name;
    }
    case 1: {
        IDSPPlugin* own = GetMixerPlugin(id);
        return own ? own->GetParamsText() : QStringLiteral("(not provided, using device defaults)");
    }
    default:
        return QString();
    }
}

qint32 TEditControllerChParamDefault::GetBusCount()
{
    if (!FMixer || !FMixer->AsKRO())
        return 0;
    return qint32(FMixer->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_BUSES"), nullptr, 0));
}

std::vector<quint32> TEditControllerChParamDefault::SelectedIDs()
{
    // IDs are collected rather than pointers, because the plug-ins behind the rows may be deleted
    // while the IDs are still in use. The sort has to precede unique, which drops only
    // neighbouring repeats.
    std::vector<quint32> ids;
    for (const TListObject& entry : *GetSelectedList())
        if (IDSPPlugin* plugin = PluginOf(entry.GetEditObject()))
            ids.push_back(plugin->AsBlockObject()->GetID());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void TEditControllerChParamDefault::Rebuild(const TQuorECIndexSet& indices)
{
    UpdateObjectsList();
    SelectByIndices(indices, true, false);
}

bool TEditControllerChParamDefault::SetParam(qint32 index, qint32 value)
{
    if (!FMixer || IsReadOnly())
        return false;
    // Indices and IDs are read first, as the clearing below takes the selection away. The list
    // objects must go before the edit, since SetPluginParameter can delete the plug-ins they point
    // at.
    TQuorECIndexSet indices;
    GetSelectionIndices(indices);
    const std::vector<quint32> ids = SelectedIDs();
    bool changed = false;
    TECGUILockScope lock(this);
    ClearObjectLists();
    ClearSelection(true);
    // The undo step lives inside the try block, so it has ended before the rows are rebuilt, after
    // an exception as well.
    try {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Set FaderCh Default Parameter"));
        // ID 2562 with index 3 gives the key 2562 * 256 + 3 = 655875. The index has only the low 8
        // bits of the key.
        for (quint32 id : ids)
            changed |= SetPluginParameter(id * 256 + (quint32(index) & 0xFF), value);
    } catch (...) {
        Rebuild(indices);
        throw;
    }
    Rebuild(indices);
    return changed;
}

bool TEditControllerChParamDefault::ResetToDefault()
{
    if (!FMixer || IsReadOnly())
        return false;
    // The order is that of SetParam, and for the same reason: the loop below deletes plug-ins that
    // the rows show.
    TQuorECIndexSet indices;
    GetSelectionIndices(indices);
    const std::vector<quint32> ids = SelectedIDs();
    bool changed = false;
    TECGUILockScope lock(this);
    ClearObjectLists();
    ClearSelection(true);
    try {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Reset Ch Param to FW Default"));
        IBOBaseVector* plugins = MixerPlugins();
        for (quint32 id : ids) {
            // A row without a plug-in of the mixer's own is already at the device defaults and is
            // passed over. If that is so for all selected rows, the result is false.
            IBlockObject* plugin = plugins ? plugins->GetByID(id) : nullptr;
            if (!plugin)
                continue;
            // The list is saved rather than the plug-in, because a deletion changes what the list
            // holds.
            if (IUndoManager* undo = GetUndoManager())
                undo->SaveObject(plugins->GetBlockObject(), QStringLiteral("Reset"),
                                 QStringLiteral("Ch Parameter"), QString());
            plugins->Delete(plugin);
            changed = true;
        }
    } catch (...) {
        Rebuild(indices);
        throw;
    }
    Rebuild(indices);
    return changed;
}

bool TEditControllerChParamDefault::HoldsOnlyDefaults(IDSPPlugin* plugin)
{
    // Every word counts: a plug-in whose first word is back at the default may still hold
    // settings in the others.
    const Quordspinfo_ns::TDSPPlugInInfo* info = plugin->GetPlugInInfo();
    // Without a description there are no defaults to compare with, so the plug-in counts as
    // holding settings and is kept.
    if (!info)
        return false;
    for (quint32 word = 0; word < info->ParamWords; ++word)
        if (plugin->GetParamLong(word) != Quordspinfo_ns::GetDefaultParamWord(*info, word))
            return false;
    return true;
}

// Makes no read-only test, opens no undo step and rebuilds no rows; SetParam does all three around
// the call. List objects that point at the plug-ins concerned must be gone beforehand, since a
// plug-in can be deleted here.
bool TEditControllerChParamDefault::SetPluginParameter(quint32 key, qint32 value)
{
    IBOBaseVector* plugins = MixerPlugins();
    if (!plugins)
        return false;
    // Key 655872 splits into type 10, number 2 and parameter 0. As this is parameter 0 of an EQ
    // band, the loop runs from 1 to 4 instead of handling band 2 alone.
    const quint16 type = quint16((key >> 16) & 0xFF);
    const quint32 number = (key >> 8) & 0xFF;
    const int parameter = int(key & 0xFF);
    // Parameter 0 of an EQ band switches the whole EQ: all four bands follow.
    const quint32 first = type == kEQType && parameter == 0 ? 1 : number;
    const quint32 last = type == kEQType && parameter == 0 ? 4 : number;
    IUndoManager* undo = GetUndoManager();
    bool changed = false;
    for (quint32 n = first; n <= last; ++n) {
        const quint32 id = quint32(type) * 256 + n;
        auto* plugin = dynamic_cast<IDSPPlugin*>(plugins->GetByID(id));
        if (!plugin) {
            // Saved before the insert, so that undo returns to a list without the new plug-in.
            if (undo)
                undo->SaveObject(plugins->GetBlockObject(), QStringLiteral("Set"),
                                 QStringLiteral("Ch Parameter"), QString());
            plugin = dynamic_cast<IDSPPlugin*>(plugins->InsertNew(BO_END_POS));
            // A failed insert gives up this number only; the loop goes on with the next.
            if (!plugin)
                continue;
            plugin->Init(type, quint8(n));
            changed = true;
        }
        QString text;
        Quordspinfo_ns::TDSPParamInfo info;
        // The text serves the undo entry alone and stays empty when the plug-in has no information
        // on the parameter.
        if (plugin->GetParamInfo(parameter, info))
            text = Quordspinfo_ns::FormatDSPParamValue(info, value, true, true);
        if (undo)
            undo->SaveObject(plugin->AsBlockObject(), QStringLiteral("Set"), QStringLiteral("Ch Parameter"),
                             text);
        changed |= plugin->SetParm(parameter, value, false);
        // This has to remain the last step for the plug-in, as its pointer must not be used once
        // it is deleted.
        if (HoldsOnlyDefaults(plugin)) {
            // The plug-in only repeats the device defaults: the device needs none of its own.
            if (undo)
                undo->SaveObject(plugins->GetBlockObject(), QStringLiteral("Reset"),
                                 QStringLiteral("Ch Parameter"), QString());
            plugins->Delete(plugin->AsBlockObject());
            changed = true;
        }
    }
    return changed;
}
