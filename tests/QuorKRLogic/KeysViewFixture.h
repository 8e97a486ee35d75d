#pragma once
// The keys list as a key editor shows it: a keys controller on its own view, linked to another
// controller (the remote) whose selection gives the keys. Usable beside any other controller's
// view, for instance a console's modules next to the keys of the selected module. Also a small
// remote that stands for a console's modules list: its context is one unit, it lists the key
// identifiers of another unit (the selected module) and answers the key-carrier request with it.
#include "KeyCarrierRequest.h"
#include "TEditControllerKRBOBase.h"
#include "TEditControllerKeys.h"

#include "TVTFilterableStringTree.h"
#include "TVSTTreeModel.h"

#include "BUnitItemIdent.h"
#include "IKRObject.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "IOUnit.h"
#include "ListObject.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QStringList>

#include <memory>
#include <vector>

namespace krlogictest {

class TKeysView
{
public:
    TKeysView()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        view.setFont(font);
        view.resize(480, 200);
        view.Model()->SetColumns({QStringLiteral("Key"), QStringLiteral("Function"), QStringLiteral("Colors")});
    }
    ~TKeysView() { keys.reset(); }

    // A keys controller on the view in edit mode, its keys given by the remote's selection.
    TEditControllerKeys* Link(IQuorEC_Container* container, TQuorEditControllerBase* remote)
    {
        keys.reset();
        TQuorEditCtrlBaseInit init;
        init.Control = &view;
        keys = std::make_unique<TEditControllerKeys>(container, &init);
        keys->Initialize();
        keys->SetEditMode(cmEdit);
        keys->SetContextController(remote);
        keys->UpdateContext(remote);
        keys->AttachUndoManager();
        return keys.get();
    }

    int RowCount()
    {
        QAbstractItemModel* model = view.model();
        return model ? model->rowCount() : 0;
    }
    QString Cell(int row, int column)
    {
        QAbstractItemModel* model = view.model();
        return model ? model->index(row, column).data().toString() : QString();
    }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < RowCount(); ++row)
            texts << Cell(row, column);
        return texts;
    }
    // The listed key at the row; null when the row holds none.
    Krd_ns::IKey* KeyAt(int row)
    {
        return keys ? dynamic_cast<Krd_ns::IKey*>(keys->GetObject(nullptr, uint32_t(row))) : nullptr;
    }

    TVTFilterableStringTree view;
    std::unique_ptr<TEditControllerKeys> keys;
};

// Stands for the controller whose selection gives the keys (a unit painter, a console's modules
// list): rows the key identifiers of one unit, several of them selectable, and that unit as the
// answer to the key-carrier request. Its context is what the test sets: the unit itself, or a
// console's unit that has no keys of its own.
class TFakeKeyRemote : public TEditControllerKRBOBase
{
public:
    TFakeKeyRemote(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init, uint32_t kind)
        : TEditControllerKRBOBase(container, init), FKind(kind)
    {
        SupportedActions().insert(52);
    }
    uint32_t GetControllerTypeID() override { return FKind; }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return action == 52 || TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
    // Exactly the rows selected, then the keys list told as a selection change tells it.
    void SelectRows(std::initializer_list<uint32_t> rows, TQuorEditControllerBase* keys)
    {
        ClearSelection(true);
        for (uint32_t row : rows)
            SelectByIndex(row);
        if (keys)
            keys->UpdateContext(this);
    }
    QString GetClassName() const override { return QStringLiteral("TFakeKeyRemote"); }

    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, int16_t level) override
    {
        if (level != 0 || !module)
            return;
        const auto unit = quint16(module->GetID());
        const auto device = quint8(module->GetDevice() ? module->GetDevice()->AsKRO()->AsBO()->GetID() : 0);
        for (quint16 number : keyNumbers) {
            Krd_ns::TBUnitItemIdent ident(unit, number, Krd_ns::TBUnitItemIdent::itKeyInterface,
                                          module->AsEditObject(), device);
            Bo_ns::TListObject entry;
            entry.SetObject<Bo_ns::IQuorEditObject>(&ident, true);
            entry.SetValue(number);
            list->Add(entry);
        }
    }
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override
    {
        if (msg != QUOR_WM_EC_GET_KEY_CARRIER)
            return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
        ++requests;
        auto* request = reinterpret_cast<TKeyCarrierRequest*>(wParam);
        if (!request || !module)
            return 0;
        request->carrier = module;
        return 1;
    }

    // The unit whose keys the rows name; none answers the request with 0.
    Krd_ns::TIOUnit* module = nullptr;
    std::vector<quint16> keyNumbers;
    int requests = 0;

private:
    uint32_t FKind;
};

} // namespace krlogictest
