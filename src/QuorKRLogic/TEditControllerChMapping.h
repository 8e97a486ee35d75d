#pragma once
// The mixer snapshot channels of a device: number, name and, one column per virtual mixer, the
// fader channel each maps to, all edited in the tree's cells: the name in a line edit, a mapping
// in a drop-down list that leaves out the fader channels other snapshot channels already take
// in that mixer. The device keeps the channels, so none are added or removed here. Main thread
// only.
#include "IVSTInplaceEdit.h"
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Krd_ns {
class IMixerSnapshotChannel;
} // namespace Krd_ns

class TEditControllerChMapping : public TEditControllerKRBOBase, public IVSTInplaceEdit
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChMapping;
    // The longest name a snapshot channel takes.
    static constexpr int kMaxNameLength = 16;
    // The first column that shows a mixer's mapping: column c is mixer c - 2.
    static constexpr int kFirstMixerColumn = 2;

    using TEditControllerKRBOBase::TEditControllerKRBOBase;

    QString GetClassName() const override { return QStringLiteral("TEditControllerChMapping"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Channel Mapping"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    // IVSTInplaceEdit
    void CreateInplaceEditor(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                             QWidget*& editLink) override;
    void InplaceEditing(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                        bool& allowed) override;
    void InplaceEditChanged(TVTFilterableStringTree* tree, Bo_ns::IQuorEditObject* object, int column,
                            QWidget* editor) override;

    // Maps every selected channel to the fader channel (0: none) in the mixer of the index, one
    // undo step; a channel whose mapping has no entry for the mixer stays as it is. True when a
    // channel changed.
    bool SetMapping(uint32_t mixer, quint16 faderChannel);

    Bo_ns::IBOBaseVector* GetChannels() const { return FChannels; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }

private:
    static Krd_ns::IMixerSnapshotChannel* AsChannel(Bo_ns::IQuorEditObject* object);
    // Whether a channel of the device other than the one given maps the mixer to the fader channel.
    bool MappedElsewhere(Krd_ns::IMixerSnapshotChannel* except, uint32_t mixer, quint16 faderChannel);

    Bo_ns::IBOBaseVector* FChannels = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
};
