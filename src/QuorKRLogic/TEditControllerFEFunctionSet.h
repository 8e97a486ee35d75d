#pragma once
// The controller behind the table of encoder functions of one key whose function is an encoder
// function set (or a fader encoder function set): one row per encoder bus, showing the key's own
// entry for the bus or a neutral default entry. Functions are edited through Change Property on
// the selected row: a function on a bus without entry adds the key's entry, the don't-change value
// deletes it again. It follows the key selected in a master key list. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "ListObject.h"

#include <memory>

namespace Bo_ns {
class IQuorPropertyManager;
}
namespace Krd_ns {
class IKey;
class TKRXMLObject;
} // namespace Krd_ns

class TEditControllerFEFunctionSet : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindFEFunctionSet;
    // One row per encoder bus.
    static constexpr int kBusCount = 28;
    // A bus row's value while the key has no entry for the bus.
    static constexpr qint32 kNoEntry = 0xFFFF;
    // The XML group of the function entries in the key's class definition.
    static constexpr quint32 kEntryGroup = 4;
    // The key list's action that drops a function on keys: the table sleeps while it runs.
    static constexpr TQuorEditControllerAction kActionSetKeyFunction = 100;

    TEditControllerFEFunctionSet(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerFEFunctionSet() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerFEFunctionSet"); }
    uint32_t GetControllerTypeID() override;
    void InitOptions() override {}
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void OnVisualizerChanged(IVisualizer* visualizer, int flag) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    // An entry is part of its key: the key is saved for undo, not the entry, so that undoing an
    // edit still finds what it saved after another step has put a deleted entry back.
    int32_t SetObjectProperty(Bo_ns::IQuorEditObject* object, Bo_ns::IQuorPropertyManager* manager,
                              const QString& name, const Bo_ns::TQuorPropertyData& data) override;

    Krd_ns::IKey* GetKey() const { return FKey; }
    // The key-function values of the two kinds of key this table serves and the function value
    // that means "don't change", as the hardware database defines them.
    quint32 GetEncFctSetValue() const { return FEncFctSet; }
    quint32 GetFaderEncFctSetValue() const { return FFaderEncFctSet; }
    quint32 GetDontChangeValue() const { return FDontChange; }
    // The index in the key's entries of the bus row's entry; kNoEntry when it has none.
    qint32 GetEntryIndexOfRow(int row) const;
    // The object that holds the neutral entries of the buses without an entry of the key.
    Krd_ns::TKRXMLObject* GetDefaultObject() const { return FDefault.get(); }

private:
    // Whether the key's function is one of the two encoder function sets.
    bool IsEncoderSetKey(Krd_ns::IKey* key) const;
    // The key's block object when the group is one of the key's entries; none else.
    Bo_ns::IBlockObject* KeyOfEntry(Bo_ns::IQuorPropertyManager* group) const;
    // Reads the key's entries and gives each bus row the index of its entry.
    void LoadKey();
    // The key's new entry for the bus of the row, its property group; none when it cannot be added.
    Bo_ns::IQuorPropertyManager* AddEntry(int row);
    void DeleteEntry(int row);
    // The property group of the row: the key's entry or the default object's.
    Bo_ns::IQuorPropertyManager* RowGroup(int row) const;
    void OnChangeFunction(int32_t state, TQuorEditCtrlDragObject* params);
    // The value of an expression of the hardware database, evaluated against the active project.
    quint32 EvaluateValue(const QString& expression);

    Krd_ns::IKey* FKey = nullptr;
    quint32 FEncFctSet = 0;
    quint32 FFaderEncFctSet = 0;
    quint32 FDontChange = 0;
    // The key's function entries ("KeyFEFs") and the rows, one per bus ("DummyFEFs").
    Bo_ns::TObjectsList FKeyEntries;
    Bo_ns::TObjectsList FBusRows;
    // The neutral entries of the rows without an entry of the key; never part of the project.
    std::unique_ptr<Krd_ns::TKRXMLObject> FDefault;
};
