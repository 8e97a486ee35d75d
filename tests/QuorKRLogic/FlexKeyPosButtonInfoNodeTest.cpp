// The flex key position button node: made by class ID through the class broker, its caption from
// the property and the item its reference resolves to, sameness by property, Assign and Clone,
// and the once-only registration.
#include "TFlexKeyPosButtonInfoNode.h"

#include "TreeFixture.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemID.h"
#include "ItemIDConverter.h"
#include "ItemIDProvider.h"
#include "ItemRegister.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorEditObject.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Bo_ns;

namespace {

// The definition that ties the references to the buttons' schema.
class TButtonIDDef : public IQuorItemIDDef
{
public:
    explicit TButtonIDDef(const TObjectIDSchema* schema) : m_schema(schema) {}
    const TObjectIDSchema* GetSchema() const override { return m_schema; }
    TObjectIDFilter* GetFilter() const override { return TNoFilter::Instance(); }
    int32_t GetFlags() const override { return 0; }
    TBaseQuorDataTypeDef* AsTypeDef() override { return nullptr; }

private:
    const TObjectIDSchema* m_schema;
};

// A button the references point at: a data object with a name.
class TNamedButton : public TBlockObject, public TQuorEditObject
{
public:
    TNamedButton(IBlockObject* parent, quint32 id, QString name)
        : TBlockObject(parent, id), m_name(std::move(name))
    {
    }
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
    QString GetName() const override { return m_name; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject*) override {}

private:
    QString m_name;
};

// A holder's node for one of its properties: the class gives the property that Assign hands on.
class THolderNode : public TFlexKeyPosButtonInfoNode
{
public:
    THolderNode(TQuorClassInfo*& info, IQuorProperty* property) : TFlexKeyPosButtonInfoNode(info)
    {
        FProperty = property;
        UpdateCaption();
    }
};

// A view's flex key positions: "FlexKey1" and "FlexKey2" refer to buttons, "Caption" is plain text.
class TKeyPositions : public TBlockObject, public TQuorPropertyManager
{
public:
    TKeyPositions(IBlockObject* parent, IItemRegister* reg, IQuorItemIDDef* def)
        : TBlockObject(parent, 1), TQuorPropertyManager(nullptr), first(this, reg, nullptr, def),
          second(this, reg, nullptr, def), caption(static_cast<IBlockObject*>(this), 32, QString())
    {
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("FlexKey1"), ttyp(&TItemID::ClassID, TQuorVarParam()),
             tstor(static_cast<IQuorClass*>(&first)), taccDirect(), tpresDefault()},
            {QStringLiteral("FlexKey2"), ttyp(&TItemID::ClassID, TQuorVarParam()),
             tstor(static_cast<IQuorClass*>(&second)), taccDirect(), tpresDefault()},
            {QStringLiteral("Caption"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
             tstor(static_cast<IQuorClass*>(&caption)), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    }
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
    TItemID first;
    TItemID second;
    TBVarString2 caption;
};

class FlexKeyPosButtonInfoNodeTest : public ::testing::Test
{
protected:
    FlexKeyPosButtonInfoNodeTest()
        : schema(QStringLiteral("TFT Button"), 11, 1, 250, 0, QStringLiteral("(None)"), 255, iatKeep, nullptr,
                 TItemIDConverter::Word()),
          def(&schema)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(RegisterFlexKeyPosButtonInfoNode());
        root = std::make_unique<identtest::TNode>(nullptr, 1);
        button = std::make_unique<TNamedButton>(root.get(), 3, QStringLiteral("Layer keys"));
        provider = std::make_unique<TItemIDProvider>(button.get(), nullptr, &reg, &schema, nullptr);
        provider->Activate();
        positions = std::make_unique<TKeyPositions>(root.get(), &reg, &def);
        positions->first.SetID(3);
        positions->second.SetID(7); // no button has ID 7
    }
    void TearDown() override
    {
        positions.reset();
        provider.reset();
        button.reset();
        root.reset();
    }

    // A node made by class ID, as the program makes them.
    std::unique_ptr<TFlexKeyPosButtonInfoNode> MakeNode()
    {
        TQuorClassInfo* info = nullptr;
        IQuorClass* made =
            GetQuorClassBroker()->CreateObject(TFlexKeyPosButtonInfoNode::ClassID(), nullptr, info);
        return std::unique_ptr<TFlexKeyPosButtonInfoNode>(dynamic_cast<TFlexKeyPosButtonInfoNode*>(made));
    }
    // A node that stands for the property, taken over from the holder's node.
    std::unique_ptr<TFlexKeyPosButtonInfoNode> NodeFor(const QString& property)
    {
        TQuorClassInfo* info = nullptr;
        THolderNode source(info, positions->FindProperty(property, false));
        auto node = MakeNode();
        if (node) {
            EXPECT_FALSE(node->Assign(&source));
        }
        return node;
    }

    TObjectIDSchema schema;
    TButtonIDDef def;
    TItemRegister reg;
    std::unique_ptr<identtest::TNode> root;
    std::unique_ptr<TNamedButton> button;
    std::unique_ptr<TItemIDProvider> provider;
    std::unique_ptr<TKeyPositions> positions;
};

} // namespace

TEST_F(FlexKeyPosButtonInfoNodeTest, ANodeMadeByClassIDHasNoProperty)
{
    auto node = MakeNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetName(), QStringLiteral("<NO Prop.Data>"));
    EXPECT_EQ(ClassIDText(node->GetClassInfo()->GetClassID()),
              QStringLiteral("{EFCFB00B-0898-416E-B1B4-1C739906CE06}"));
    EXPECT_EQ(node->GetClassInfo()->GetParamCount(), 0);
    EXPECT_STREQ(GetQuorClassBroker()->GetClassName(TFlexKeyPosButtonInfoNode::ClassID()),
                 "\"\"::TFlexKeyPosButtonInfoNode");
    EXPECT_EQ(node->GetProperty(), nullptr);
    EXPECT_EQ(node->GetEditData(), nullptr);
    EXPECT_TRUE(node->CanClone());
    // Renaming is refused.
    EXPECT_FALSE(node->SetName(QStringLiteral("other")));
    EXPECT_EQ(node->GetName(), QStringLiteral("<NO Prop.Data>"));
}

TEST_F(FlexKeyPosButtonInfoNodeTest, TheCaptionNamesThePropertyAndTheItem)
{
    const struct
    {
        const char* property;
        const char* caption;
    } cases[] = {
        {"FlexKey1", "Node FlexKey1(Layer keys)"},
        {"FlexKey2", "Node FlexKey2(<NO IDProvider>)"},
        {"Caption", "Node Caption(<NO IDRef.Data>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        auto node = NodeFor(QString::fromLatin1(c.property));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetName(), QString::fromLatin1(c.caption));
        EXPECT_EQ(node->GetProperty(), positions->FindProperty(QString::fromLatin1(c.property), false));
        // Assign leaves the node of its own class.
        EXPECT_EQ(ClassIDText(node->GetClassInfo()->GetClassID()),
                  QStringLiteral("{EFCFB00B-0898-416E-B1B4-1C739906CE06}"));
    }
}

TEST_F(FlexKeyPosButtonInfoNodeTest, ACloneStandsForTheSameProperty)
{
    auto node = NodeFor(QStringLiteral("FlexKey1"));
    ASSERT_NE(node, nullptr);
    std::unique_ptr<IQuorClass> clone(node->Clone());
    auto* copy = dynamic_cast<TFlexKeyPosButtonInfoNode*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, node.get());
    EXPECT_EQ(copy->GetName(), QStringLiteral("Node FlexKey1(Layer keys)"));
    EXPECT_TRUE(copy->IsSame(node.get()));
    EXPECT_TRUE(node->IsSame(copy));
    // Its own record, not the original's.
    EXPECT_NE(copy->GetClassInfo(), node->GetClassInfo());
}

TEST_F(FlexKeyPosButtonInfoNodeTest, NodesAreTheSameWhenTheyStandForOneProperty)
{
    auto first = NodeFor(QStringLiteral("FlexKey1"));
    auto again = NodeFor(QStringLiteral("FlexKey1"));
    auto other = NodeFor(QStringLiteral("FlexKey2"));
    auto none = MakeNode();
    auto alsoNone = MakeNode();
    EXPECT_TRUE(first->IsSame(again.get()));
    EXPECT_FALSE(first->IsSame(other.get()));
    EXPECT_FALSE(first->IsSame(none.get()));
    EXPECT_TRUE(none->IsSame(alsoNone.get()));
    // An edit object of another class is the same only when it is this very object.
    EXPECT_FALSE(first->IsSame(button.get()));
    EXPECT_FALSE(first->IsSame(nullptr));
    EXPECT_TRUE(first->IsSame(first.get()));
}

TEST_F(FlexKeyPosButtonInfoNodeTest, AssigningFromAnotherClassChangesNothing)
{
    auto node = NodeFor(QStringLiteral("FlexKey1"));
    ASSERT_NE(node, nullptr);
    TBVarString2 text(nullptr, 16, QStringLiteral("x"));
    EXPECT_FALSE(node->Assign(&text));
    EXPECT_EQ(node->GetName(), QStringLiteral("Node FlexKey1(Layer keys)"));
    // From a node without property the property goes as well.
    auto none = MakeNode();
    EXPECT_FALSE(node->Assign(none.get()));
    EXPECT_EQ(node->GetProperty(), nullptr);
    EXPECT_EQ(node->GetName(), QStringLiteral("<NO Prop.Data>"));
}

TEST_F(FlexKeyPosButtonInfoNodeTest, RegisteringAgainKeepsTheOneRegistration)
{
    TQuorClassBroker* broker = GetQuorClassBroker();
    ASSERT_TRUE(broker->IsRegistered(TFlexKeyPosButtonInfoNode::ClassID()));
    // A second registration of the ID would raise: the later calls leave it alone.
    EXPECT_NO_THROW(EXPECT_TRUE(RegisterFlexKeyPosButtonInfoNode()));
    EXPECT_NO_THROW(EXPECT_TRUE(RegisterFlexKeyPosButtonInfoNode()));
    EXPECT_TRUE(broker->IsRegistered(TFlexKeyPosButtonInfoNode::ClassID()));
    EXPECT_NE(MakeNode(), nullptr);
}
