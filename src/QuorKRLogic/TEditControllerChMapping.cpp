/*
 * Shows and edits which fader channel each mixer snapshot channel of a device maps to, with one
 * tree column per virtual mixer. The context is the device's snapshot channel list; InitContext
 * keeps that list and its parent device, and the cell texts and editors work from them.
 * CreateInplaceEditor builds the widget for a cell, and InplaceEditChanged takes its value,
 * setting a name directly and passing a mapping on to SetMapping. A mapping holds fader channel
 * IDs by mixer index, with 0 for none.
 */
#include "TEditControllerChMapping.h"
#include "TUndoEditScope.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IMixerSnapshotChannel.h"
#include "IVirtualMixer.h"
#include "KRRedirector.h"

#include "BOBaseVector.h"
#include "BVVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"

#include "TVTFilterableStringTree.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Bo_ns;
using namespace Krd_ns;

bool TEditControllerChMapping::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    // The base class writes into a local pointer, so the caller's context is left as it was unless
    // a device with a snapshot channel list is found.
    IBlockObject* found = nullptr;
    if (!TEditControllerKRBOBase::GetDefaultContext(found, remote) || !found)
        return false;
    auto* device = dynamic_cast<IBaseDevice*>(found);
    IBOBaseVector* channels = device ? device->GetMixerSnapshotChannelList() : nullptr;
    if (!channels)
        return false;
    context = channels->GetBlockObject();
    return true;
}

bool TEditControllerChMapping::InitContext(TQuorEditControllerBase*)
{
    // The device is found as the parent of the list, so a context that is no list leaves both
    // fields null. The result is true when either pointer differs from the one held before.
    auto* channels = dynamic_cast<IBOBaseVector*>(GetContext());
    auto* device = dynamic_cast<IBaseDevice*>(channels ? channels->GetBlockObject()->GetParent() : nullptr);
    const bool changed = channels != FChannels || device != FDevice;
    FChannels = channels;
    FDevice = device;
    return changed;
}

IMixerSnapshotChannel* TEditControllerChMapping::AsChannel(IQuorEditObject* object)
{
    return dynamic_cast<IMixerSnapshotChannel*>(object);
}

QString TEditControllerChMapping::GetCellText(IQuorEditObject* object, int column)
{
    IMixerSnapshotChannel* channel = AsChannel(object);
    if (!channel)
        return QString();
    if (column == 0)
        return QString::number(IndexOfObject(object) + 1);
    if (column == 1 || column == -1)
        return channel->AsKRO()->AsEditObject()->GetName();
    if (column < kFirstMixerColumn)
        return QString();
    // Column 3, for example, reads entry 1. A mapping can be shorter than the row of columns, so
    // its size is tested first; a cell beyond it stays blank, unlike an entry of 0, which shows
    // (none).
    TBVVector<quint16>* mapping = channel->GetChannelIDs();
    const uint32_t mixer = uint32_t(column - kFirstMixerColumn);
    if (!mapping || mixer >= mapping->Size())
        return QString();
    const quint16 id = (*mapping)[mixer];
    if (id == 0)
        return QStringLiteral("(none)");
    // The ID is looked up among the fader channels of the whole device, not just those of the
    // column's mixer.
    IBOBaseVector* faderChannels = FDevice ? FDevice->GetFaderChList() : nullptr;
    auto* faderChannel = faderChannels ? dynamic_cast<IQuorEditObject*>(faderChannels->GetByID(id)) : nullptr;
    return faderChannel ? faderChannel->GetName() : QStringLiteral("(unknown)");
}

bool TEditControllerChMapping::MappedElsewhere(IMixerSnapshotChannel* except, uint32_t mixer, quint16 faderChannel)
{
    // Skipping the excepted channel keeps its own current fader channel on offer in its drop-down
    // list.
    for (uint32_t i = 0; FChannels && i < FChannels->Size(); ++i) {
        auto* other = dynamic_cast<IMixerSnapshotChannel*>(FChannels->GetByIndex(i));
        TBVVector<quint16>* mapping = other && other != except ? other->GetChannelIDs() : nullptr;
        if (mapping && mixer < mapping->Size() && (*mapping)[mixer] == faderChannel)
            return true;
    }
    return false;
}

void TEditControllerChMapping::CreateInplaceEditor(TVTFilterableStringTree* tree, IQuorEditObject* object, int column,
                                                   QWidget*& editLink)
{
    // Null remains the answer for a cell without an editor, such as a column below the first mixer
    // other than the name, or a mixer index the device does not have.
    editLink = nullptr;
    IMixerSnapshotChannel* channel = AsChannel(object);
    if (!tree || !channel)
        return;
    QWidget* parent = tree->viewport();
    if (column == 1) {
        auto* edit = new QLineEdit(parent);
        edit->hide();
        edit->setMaxLength(kMaxNameLength);
        edit->setText(channel->AsKRO()->AsEditObject()->GetName());
        editLink = edit;
        return;
    }
    if (column < kFirstMixerColumn || !FDevice)
        return;
    const uint32_t index = uint32_t(column - kFirstMixerColumn);
    const std::vector<IVirtualMixer*> mixers = FDevice->GetVirtualMixers();
    if (index >= mixers.size())
        return;
    IKRRedirector* faderChannels = mixers[index]->GetFaderChannels();
    TBVVector<quint16>* mapping = channel->GetChannelIDs();
    const quint16 current = mapping && index < mapping->Size() ? (*mapping)[index] : 0;
    auto* list = new QComboBox(parent);
    list->hide();
    list->setEditable(false);
    list->addItem(QStringLiteral("(none)"), 0);
    // This choice stands unless the current ID turns up among the items added below. Each item
    // carries its ID as data, which InplaceEditChanged reads back.
    list->setCurrentIndex(0);
    for (quint32 i = 0; faderChannels && i < faderChannels->GetCount(); ++i) {
        IQuorEditObject* faderChannel = faderChannels->GetItem(i);
        auto* block = dynamic_cast<IBlockObject*>(faderChannel);
        if (!block)
            continue;
        // Mappings hold 16-bit IDs, so the block ID is brought to that width before it is
        // compared. If channel A maps this mixer to 5, the list for channel B leaves 5 out, while
        // A's own list has it and selects it.
        const quint16 id = quint16(block->GetID());
        if (MappedElsewhere(channel, index, id))
            continue;
        list->addItem(faderChannel->GetName(), int(id));
        if (id == current)
            list->setCurrentIndex(list->count() - 1);
    }
    editLink = list;
}

void TEditControllerChMapping::InplaceEditing(TVTFilterableStringTree*, IQuorEditObject*, int column, bool& allowed)
{
    allowed = column != 0;
}

void TEditControllerChMapping::InplaceEditChanged(TVTFilterableStringTree*, IQuorEditObject* object, int column,
                                                  QWidget* editor)
{
    TECGUILockScope lock(this);
    // A rename reaches the edited channel alone, whereas a mapping goes to every selected channel.
    if (column == 1) {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        IMixerSnapshotChannel* channel = AsChannel(object);
        if (!edit || !channel || IsReadOnly())
            return;
        TUndoEditScope step(GetUndoManager(), QStringLiteral("Rename MX Snapshot Channel Mapping"));
        channel->AsKRO()->AsEditObject()->SetName(edit->text().left(kMaxNameLength));
        return;
    }
    auto* list = qobject_cast<QComboBox*>(editor);
    if (column >= kFirstMixerColumn && list && list->currentIndex() >= 0)
        SetMapping(uint32_t(column - kFirstMixerColumn), quint16(list->currentData().toUInt()));
}

bool TEditControllerChMapping::SetMapping(uint32_t mixer, quint16 faderChannel)
{
    if (IsReadOnly())
        return false;
    bool changed = false;
    {
        // The undo step ends with this block, before the list is refreshed. A channel that already
        // has the wanted ID is passed over and not saved.
        TUndoEditScope step(GetUndoManager(), QStringLiteral("Set MX Snapshot Channel Mapping"));
        for (const TListObject& entry : *GetSelectedList()) {
            IMixerSnapshotChannel* channel = AsChannel(entry.GetEditObject());
            TBVVector<quint16>* mapping = channel ? channel->GetChannelIDs() : nullptr;
            // A mixer the mapping has no entry for is no mixer of this channel.
            if (!mapping || mixer >= mapping->Size() || (*mapping)[mixer] == faderChannel)
                continue;
            // The save comes before the write, so that undo can bring back the old ID.
            if (IUndoManager* undo = GetUndoManager())
                undo->SaveObject(channel->AsKRO()->AsBO(), QStringLiteral("Set"),
                                 QStringLiteral("MX Snapshot Channel Mapping"), QString());
            (*mapping)[mixer] = faderChannel;
            changed = true;
        }
    }
    if (changed)
        UpdateObjectsList();
    return changed;
}
