#pragma once
// Shows who owns which item IDs, as a three-level tree: the item-ID definitions an item register
// knows, under each the providers registered in its ID schema with their IDs, and under each
// provider the properties of the object that owns the ID. Fills its lists from the register
// instead of from a vector, and follows the register's change notices through the application.
#include "TQuorEditControllerBase.h"

#include <functional>

namespace Bo_ns {
class IItemRegister;
}

// The application's notice that the item register changed (WM_USER + 50); WPARAM points to a
// TItemRegisterNotice whose kind is 2 rebuilt, 3 an update begins, 4 it ended.
inline constexpr uint32_t QUOR_WM_ITEM_REGISTER_CHANGED = 0x400 + 50;

class TCtrlItemIDProviderTree : public TQuorEditControllerBase
{
public:
    static constexpr uint32_t kControllerTypeID = 0x1120002;
    // Set between an update's begin and end notice: no new register is asked for meanwhile.
    static constexpr uint32_t esRegisterUpdating = esReserved40;

    // (context, register out).
    using TGetItemRegisterEvent = std::function<void(Bo_ns::IBlockObject *context, Bo_ns::IItemRegister *&reg)>;

    TCtrlItemIDProviderTree(IQuorEC_Container *container, TQuorEditCtrlBaseInit *init);
    ~TCtrlItemIDProviderTree() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlItemIDProviderTree"); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase *remote) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject *object, int column) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;

    void SetOnGetItemRegister(TGetItemRegisterEvent event) { FOnGetItemRegister = std::move(event); }
    Bo_ns::IItemRegister *GetItemRegister() const { return FItemRegister; }

private:
    void RegisterForNotices(bool on);

    Bo_ns::IBlockObject *FLastContext = nullptr;
    Bo_ns::IItemRegister *FItemRegister = nullptr;
    TGetItemRegisterEvent FOnGetItemRegister;
    bool FRegistered = false;
};
