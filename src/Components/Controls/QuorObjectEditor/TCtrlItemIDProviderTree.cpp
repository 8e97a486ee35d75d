/*
 * Feeds a three-level tree from an item register and produces the cell texts for it. InitContext
 * asks a callback for the register of the current context and signs up for change notices;
 * OnFillObjectsList then lists one level at a time, using the object wrapped in the parent entry
 * to find the next. Each entry is wrapped in a TEcListObject that carries its level, and
 * GetCellText reads that level back to choose the text. Notices arrive in DoHandleECMsg, which
 * refills the lists or sends the controller to sleep for the length of a register update.
 */
#include "TCtrlItemIDProviderTree.h"

#include "TItemRegisterNotice.h"

#include "TEcListObject.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorApp.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "BlockValue.h"
#include "MsgTarget.h"
#include "ObjectIDSchema.h"

using namespace Bo_ns;
using Quor_ctrls::TEcListObject;

TCtrlItemIDProviderTree::TCtrlItemIDProviderTree(IQuorEC_Container *container, TQuorEditCtrlBaseInit *init)
    : TQuorEditControllerBase(container, init)
{
}

TCtrlItemIDProviderTree::~TCtrlItemIDProviderTree()
{
    // The application must not dispatch to a window that goes.
    if (FRegistered)
        RegisterForNotices(false);
}

void TCtrlItemIDProviderTree::InitOptions()
{
    // The clipboard's Add reads option 5 of the source controller and hands it to SetObject as the
    // second argument, so this setting also affects how entries copied from this tree are held.
    FOptions.set(4);
    FOptions.set(5);
}

void TCtrlItemIDProviderTree::RegisterForNotices(bool on)
{
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget *window = app ? app->GetHandle() : nullptr;
    // Without an application window nothing is sent and FRegistered keeps its value, so the flag
    // tells what was last requested from a real window.
    if (!window)
        return;
    Quorapp::TQuorMsgDispatchRequest request;
    // The request lives on the stack and is passed by address, so it is valid only until this
    // method returns.
    request.Window = GetHandle();
    request.MessageID = QUOR_WM_ITEM_REGISTER_CHANGED;
    request.On = on ? 1 : 0;
    request.Enable = 0;
    window->send(Quorapp::WM_QUOR_DISPATCH, quintptr(&request), 0);
    FRegistered = on;
}

bool TCtrlItemIDProviderTree::InitContext(TQuorEditControllerBase *)
{
    // Only a changed context leads to a new query. A first call with a null context also ends
    // here, because FLastContext starts as null.
    if (GetContext() == FLastContext)
        return false;
    FLastContext = GetContext();
    if (FState & esRegisterUpdating)
        return true;
    // Cleared first, so that a missing callback, or one that leaves its argument alone, results in
    // no register and in signing off from the notices.
    FItemRegister = nullptr;
    if (FOnGetItemRegister)
        FOnGetItemRegister(FLastContext, FItemRegister);
    RegisterForNotices(FItemRegister != nullptr);
    return true;
}

void TCtrlItemIDProviderTree::OnFillObjectsList(TObjectsList *list, TListObject *parent, int16_t level)
{
    if (!FItemRegister || !list)
        return;
    // The parent's edit object is the TEcListObject made in the loop below when the level above
    // was filled. If the cast or the type test fails, the level stays empty.
    auto *node = parent ? dynamic_cast<TEcListObject *>(parent->GetEditObject()) : nullptr;
    TObjectsList found;
    switch (level) {
    case 0:
        found = TObjectsList(this, QStringLiteral("IDDefs"));
        FItemRegister->GetSchemaList(found, true);
        break;
    case 1: {
        found = TObjectsList(this, QStringLiteral("IDProvs"));
        auto *def = node && node->IsType(typeid(IQuorItemIDDef)) ? node->GetObject<IQuorItemIDDef>() : nullptr;
        if (def)
            FItemRegister->GetProviderEntries(def->GetSchema(), found);
        break;
    }
    case 2: {
        found = TObjectsList(this, QStringLiteral("IDProvProps"));
        auto *provider =
            node && node->IsType(typeid(IItemIDProvider)) ? node->GetObject<IItemIDProvider>() : nullptr;
        // The provider's own property manager comes first; its owner is tried only when there is
        // none and counts only if it is a property manager itself.
        IQuorPropertyManager *owner = provider ? provider->GetOwnerPropertyManager() : nullptr;
        if (!owner && provider)
            owner = dynamic_cast<IQuorPropertyManager *>(provider->GetOwner());
        if (owner)
            owner->ListProperties(found, true, QString());
        break;
    }
    default:
        return;
    }
    for (const TListObject &entry : found) {
        TEcListObject wrapped(entry);
        // The level is stored in the wrapper's value, which is what GetCellText switches on. A new
        // level needs a case in both methods.
        wrapped.SetValue(level);
        TListObject item(0, entry.Caption(), 0);
        item.SetObject(static_cast<IQuorEditObject *>(&wrapped), true);
        list->Add(item);
    }
}

QString TCtrlItemIDProviderTree::GetCellText(IQuorEditObject *object, int column)
{
    auto *node = dynamic_cast<TEcListObject *>(object);
    if (!node)
        return QString();
    switch (node->GetValue()) {
    case 0: {
        if (column != 0 || !node->IsType(typeid(IQuorItemIDDef)))
            return QString();
        const IQuorItemIDDef *def = node->GetObject<IQuorItemIDDef>();
        return def && def->GetSchema() ? def->GetSchema()->Name : QString();
    }
    case 1: {
        if (!node->IsType(typeid(IItemIDProvider)))
            return QString();
        IItemIDProvider *provider = node->GetObject<IItemIDProvider>();
        if (!provider)
            return QString();
        if (column == 0)
            return provider->GetText(nullptr);
        if (column != 1)
            return QString();
        // Two upper-case hexadecimal digits per byte of the ID.
        IBlockValue *value = provider->AsValue();
        // A provider without a value counts as four bytes, and a size below one is raised to one.
        // With size 2 and ID 26 the text is "1A", padded to four digits as "0x001A"; an ID with
        // more digits than the width is not cut.
        const int size = value ? value->GetFixedSize(nullptr, false) : 4;
        return QStringLiteral("0x") +
               QString::number(provider->GetID(), 16).toUpper().rightJustified(2 * std::max(size, 1), u'0');
    }
    case 2: {
        if (column == 0)
            return node->Caption();
        if (column != 1 || !node->IsType(typeid(IQuorProperty)))
            return QString();
        QString text;
        if (IQuorProperty *property = node->GetObject<IQuorProperty>())
            property->FormatValue(text, nullptr);
        return text;
    }
    default:
        return QString();
    }
}

intptr_t TCtrlItemIDProviderTree::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    if (msg != QUOR_WM_ITEM_REGISTER_CHANGED)
        return TQuorEditControllerBase::DoHandleECMsg(msg, wParam, lParam);
    const auto *notice = reinterpret_cast<const TItemRegisterNotice *>(wParam);
    // A null notice is treated as event 0 and ignored. Every notice is answered with 0 and does
    // not reach the base class.
    switch (notice ? notice->Event : 0) {
    case 2:
        UpdateObjectsList();
        break;
    case 3:
        ChangeStateBits(esRegisterUpdating, true);
        Hibernate();
        break;
    case 4:
        // The bit goes before WakeUp, so that an InitContext reached from there may ask for a
        // register again.
        ChangeStateBits(esRegisterUpdating, false);
        WakeUp(nullptr);
        break;
    default:
        break;
    }
    return 0;
}
