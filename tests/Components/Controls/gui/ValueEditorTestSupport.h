#pragma once
// The value editors' tests: an item register that answers a test's own items, and a fixture that
// shows an editor of a kind over the seed project's fonts with a definition of its own.
#include "EditorTestSupport.h"

#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "QuorClassBroker.h"

#include <memory>
#include <vector>

namespace edtest {

// An item register that answers its own providers for every schema and context.
class TListRegister final : public Bo_ns::IItemRegister
{
public:
    void GetProviderList(Bo_ns::IBlockObject*, Bo_ns::IQuorItemIDDef*, Bo_ns::TObjectsList& list) override
    {
        Fill(list);
    }
    void UnregisterProvider(uint32_t, Bo_ns::IItemIDProvider*) override {}
    void RegisterProvider(uint32_t, Bo_ns::IItemIDProvider*) override {}
    Bo_ns::IItemIDProvider* FindProvider(const Bo_ns::TObjectIDSchema*, Bo_ns::IItemIDRefBase*, uint32_t id) override
    {
        for (auto& provider : providers)
            if (provider->GetID() == id)
                return provider.get();
        return nullptr;
    }
    Bo_ns::IItemIDProvider* FindProviderByType(const QString&, uint32_t) override { return nullptr; }
    Bo_ns::TRegisteredValueSet* GetReferenceSet(const Bo_ns::TObjectIDSchema*) override { return nullptr; }
    void GetSchemaList(Bo_ns::TObjectsList&, bool) override {}
    uint32_t GetProviderEntries(const Bo_ns::TObjectIDSchema*, Bo_ns::TObjectsList& list) override
    {
        Fill(list);
        return uint32_t(list.Size());
    }
    void SetChangeHandler(Bo_ns::IItemRegisterChangeHandler*) override {}
    void NotifyProviderChanged(Bo_ns::IItemIDProvider*) override {}
    void SetNoIDCheck(bool) override {}
    bool IsNoIDCheck() const override { return false; }
    void OnItemEvent(Bo_ns::IQuorClass*, int) override {}
    uint32_t GetReferences(Bo_ns::IItemIDProvider*, Bo_ns::TRegisteredValueSet&) override { return 0; }
    Bo_ns::IItemIDProvider* GetCachedProvider(Bo_ns::IItemIDRefBase*) override { return nullptr; }

    void Add(uint32_t id, const QString& caption)
    {
        providers.push_back(std::make_unique<Bo_ns::TItemIDProvider>(id, nullptr, nullptr));
        captions.push_back(caption);
    }
    void Fill(Bo_ns::TObjectsList& list)
    {
        for (size_t i = 0; i < providers.size(); ++i)
            list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(providers[i].get()),
                                        qint32(providers[i]->GetID()), captions[i], 0));
    }
    std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> providers;
    QStringList captions;
};

class ValueEditorTest : public EditorTest
{
protected:
    Bo_ns::IQuorItemIDDef* Definition(const char* name)
    {
        return dynamic_cast<Bo_ns::IQuorItemIDDef*>(
            Bo_ns::GetQuorClassBroker()->GetDataTypeDef(QString::fromLatin1(name)));
    }
};

} // namespace edtest
