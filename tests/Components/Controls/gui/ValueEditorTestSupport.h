/*
 * Gives value editor tests their data: item lists they choose, expected documentation texts, and
 * properties added to the seed fonts at run time. TListRegister keeps providers and captions side
 * by side, and its list calls and its lookup by ID read that same store. ValueEditorTest builds a
 * type, wraps it in a property description and creates the property on the chosen fonts, while the
 * fixture keeps the type objects alive. ExpectDocTree stands apart from both: it finds a factory
 * by its kind and compares the documentation tree node by node, in order.
 */
#pragma once
// The value editors' tests: an item register that answers a test's own items, and a fixture that
// shows an editor of a kind over the seed project's fonts with a definition of its own.
#include "EditorTestSupport.h"

#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ItemIDProvider.h"
#include "ItemIDRefBase.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "TQuorEditorFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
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
        // A linear search in which the first match wins: if two providers were added with the same
        // ID, Fill would list both but this lookup would reach the earlier one. The pointer handed
        // out stays owned by the register.
        for (auto& provider : providers)
            if (provider->GetID() == id)
                return provider.get();
        return nullptr;
    }
    Bo_ns::IItemIDProvider* FindProviderByType(const QString&, uint32_t) override { return nullptr; }
    Bo_ns::TRegisteredValues* GetReferenceSet(const Bo_ns::TObjectIDSchema*) override { return nullptr; }
    void GetSchemaList(Bo_ns::TObjectsList&, bool) override {}
    uint32_t GetProviderEntries(const Bo_ns::TObjectIDSchema*, Bo_ns::TObjectsList& list) override
    {
        Fill(list);
        // The count is the size of the whole list, so entries the caller already had in it are
        // counted along with those Fill appends.
        return uint32_t(list.Size());
    }
    void SetChangeHandler(Bo_ns::IItemRegisterChangeHandler*) override {}
    void NotifyProviderChanged(Bo_ns::IItemIDProvider*) override {}
    void SetNoIDCheck(bool) override {}
    bool IsNoIDCheck() const override { return false; }
    void OnItemEvent(Bo_ns::IQuorClass*, int) override {}
    void OnReferenceEvent(Bo_ns::IItemIDRefBase*, int) override {}
    uint32_t GetReferences(Bo_ns::IItemIDProvider*, Bo_ns::TRegisteredValueSet&) override { return 0; }
    Bo_ns::IItemIDProvider* GetCachedProvider(Bo_ns::IItemIDRefBase*) override { return nullptr; }

    // Both containers must grow together, because Fill pairs them by position. After Add(7, "A")
    // and Add(9, "B"), Fill yields the entry 7 with "A" and then 9 with "B".
    void Add(uint32_t id, const QString& caption)
    {
        providers.push_back(std::make_unique<Bo_ns::TItemIDProvider>(id, nullptr, nullptr));
        captions.push_back(caption);
    }
    void Fill(Bo_ns::TObjectsList& list)
    {
        // The loop is bounded by the providers alone, so a provider pushed without a caption would
        // read past the end of the captions. The list is not cleared first; entries are appended.
        for (size_t i = 0; i < providers.size(); ++i)
            list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(providers[i].get()),
                                        qint32(providers[i]->GetID()), captions[i], 0));
    }
    // Owns the providers. Lists and lookups carry raw pointers into it, so the register has to
    // outlive whatever was filled from it.
    std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> providers;
    QStringList captions;
};

// A node of an expected documentation tree: name and text.
using TDocLine = std::pair<const char*, const char*>;

inline TDocLine ItemIDDocLine()
{
    return {"ItemID", "Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID "
                      "abgebildet werden."};
}

// The data nodes of the kinds that take item-ID references and whole numbers.
inline std::vector<TDocLine> NumericDocLines()
{
    // The order matters: ExpectDocTree compares these lines with the children of "data" by
    // position, so the item-ID entry has to stay first.
    return {ItemIDDocLine(),
            {"byte", "Property vom typ [BYTE] (@ref StaticTypes)"},
            {"char", "Property vom typ [CHAR] (@ref StaticTypes)"},
            {"word", "Property vom typ [WORD] (@ref StaticTypes)"},
            {"short", "Property vom typ [SHORT] (@ref StaticTypes)"},
            {"uint", "Property vom typ [UINT] (@ref StaticTypes)"},
            {"int", "Property vom typ [INT] (@ref StaticTypes)"}};
}

// The kind's documentation tree, built once: the root, "data" with the types, "options" with its
// text and options, and the four nodes that refer elsewhere.
inline void ExpectDocTree(const QUuid& kind, const char* typeName, TDocLine root, const std::vector<TDocLine>& data,
                          const char* optionsText, const std::vector<TDocLine>& options)
{
    const TFactoryInfo& info = FindFactoryInfo(kind);
    EXPECT_EQ(info.TypeName, QString::fromLatin1(typeName));
    // A fatal assertion leaves this helper but not the test that called it. Here it keeps a null
    // function pointer from being called two lines further on.
    ASSERT_NE(info.Documentation, nullptr);
    const TQuorClassDocInfo* tree = info.Documentation();
    // Asking a second time must give the same address, which shows that the tree is kept and not
    // rebuilt for each call.
    EXPECT_EQ(tree, info.Documentation());
    EXPECT_EQ(tree->Name, QString::fromUtf8(root.first));
    EXPECT_EQ(tree->Text, QString::fromUtf8(root.second));
    // The fixed indexes below reach up to 2 + 3 = 5, so exactly six children are required before
    // any of them is read.
    ASSERT_EQ(tree->Children.size(), 6u);
    // The size assertion returns from this lambda only. If the "data" nodes differ in number, the
    // "options" nodes are still compared afterwards.
    const auto expectNodes = [](const std::vector<TQuorClassDocInfo>& nodes, const std::vector<TDocLine>& expected) {
        ASSERT_EQ(nodes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(nodes[i].Name, QString::fromUtf8(expected[i].first));
            EXPECT_EQ(nodes[i].Text, QString::fromUtf8(expected[i].second));
            EXPECT_TRUE(nodes[i].Children.empty());
        }
    };
    EXPECT_EQ(tree->Children[0].Name, "data");
    EXPECT_EQ(tree->Children[0].Text, QString::fromUtf8("Folgende Typen werden unterstützt"));
    expectNodes(tree->Children[0].Children, data);
    EXPECT_EQ(tree->Children[1].Name, "options");
    EXPECT_EQ(tree->Children[1].Text, QString::fromUtf8(optionsText));
    expectNodes(tree->Children[1].Children, options);
    // These follow "data" and "options", so "enabled" is expected at index 2 and "margins" at
    // index 5.
    const char* const rest[] = {"enabled", "visible", "align", "margins"};
    for (size_t i = 0; i < std::size(rest); ++i) {
        EXPECT_EQ(tree->Children[2 + i].Name, QString::fromLatin1(rest[i]));
        EXPECT_EQ(tree->Children[2 + i].Text, "Siehe ...");
        EXPECT_TRUE(tree->Children[2 + i].Children.empty());
    }
}

class ValueEditorTest : public EditorTest
{
protected:
    // The font's bold flag, an item-ID reference.
    Bo_ns::TItemIDRefBase* Bold(uint32_t font)
    {
        return dynamic_cast<Bo_ns::TItemIDRefBase*>(Font(font)->GetPropObject(QStringLiteral("fontbold"), true));
    }
    // A property of the kind and limits on the first fonts, each starting at the value.
    template <typename T>
    void AddProperty(const char* name, uint16_t kind, T minimum, T maximum, std::initializer_list<uint32_t> fonts,
                     int value = 0)
    {
        using namespace Bo_ns;
        // The type is stored first because the description below takes its raw address. Holding it
        // through a unique_ptr keeps that address valid when the vector grows with later
        // properties.
        types.push_back(std::make_unique<ttyp>(kind, T(0), minimum, maximum));
        TQuorPropertyInfoTypesEx description(QString::fromLatin1(name), types.back().get(), tstorLocalStored(),
                                             taccDirect(), tpresDefault());
        for (uint32_t i : fonts) {
            ASSERT_NE(Font(i)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
            // The value can be set only once the property exists. It arrives as an int and is
            // converted to T, so with an 8-bit unsigned T a value of 300 would become 44.
            Font(i)->SetPropertyValue(QString::fromLatin1(name), TQuorPropertyData(T(value)));
        }
    }
    Bo_ns::IQuorItemIDDef* Definition(const char* name)
    {
        return dynamic_cast<Bo_ns::IQuorItemIDDef*>(
            Bo_ns::GetQuorClassBroker()->GetDataTypeDef(QString::fromLatin1(name)));
    }
    // A reference to a font (its IDs run far enough) named so on the fonts.
    void AddFontReference(const char* name, std::initializer_list<uint32_t> fonts)
    {
        using namespace Bo_ns;
        // The type names the font's own block object as its context, so a fresh description is
        // built for each font and cannot be shared as in AddProperty. No value is set here; tests
        // reach the reference through Reference().
        for (uint32_t i : fonts) {
            TQuorPropertyInfoTypesEx description(QString::fromLatin1(name),
                                                 ttyp(QStringLiteral("KR5_FONT"), dynamic_cast<IBlockObject*>(Font(i)),
                                                      TQuorVarParam()),
                                                 *tstorLocalStored(), *taccDirect(), tpresDefault());
            ASSERT_NE(Font(i)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
        }
    }
    Bo_ns::TItemIDRefBase* Reference(uint32_t font, const char* name)
    {
        return dynamic_cast<Bo_ns::TItemIDRefBase*>(Font(font)->GetPropObject(QString::fromLatin1(name), true));
    }

    // Owns the types whose addresses AddProperty puts into property descriptions. They live until
    // the fixture object is destroyed, which is after TearDown has run.
    std::vector<std::unique_ptr<Bo_ns::ttyp>> types;
};

} // namespace edtest
