// The stream-less tree passes: value initialisation and release of children,
// the analysis counts, auto-labelling, validation and repair, and enabling of
// the reference system.

#include "FilterTestObjects.h"
#include "IdentFixture.h"
#include "PropertyTestObject.h"

#include "AnalyseFilter.h"
#include "BlockFilterAutoLabel.h"
#include "BlockFilterDataFix.h"
#include "BlockFilterDataValidator.h"
#include "BlockFilterRefSystem.h"
#include "BlockMsg.h"
#include "IItemIDProviding.h"
#include "IValidateData.h"
#include "InitFilter.h"
#include "ItemIDConverter.h"
#include "ItemIDProvider.h"
#include "ItemRegister.h"
#include "ObjectIDSchema.h"
#include "QuorClassID.h"
#include "QuorEditObject.h"
#include "QuorResultInfo.h"
#include "UIDAuto.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace filtertest;

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own.
class TreePasses : public DataCoreTest
{
};

// Shared by the fake reference, the block object held in a property and the property declarations
// below, so that type and value agree.
const TQuorClassID FakeRefClassID("{3A4E1C55-0C1B-4C77-9E0D-3F61A7B2C001}");

// A reference value that can check and repair itself.
class TFakeRef : public IQuorClass, public IBlockValue, public IValidateData
{
public:
    // By default the value is valid and cannot be repaired.
    explicit TFakeRef(int validity = IValidateData::vdValid, bool fixable = false)
        : IQuorClass(&FakeRefClassID), validity(validity), fixable(fixable)
    {
    }
    // Handed out as it is by Validate and GetText; a successful Fix sets it to vdValid.
    int validity;
    bool fixable;
    // Lets a test prove that one pass asks a value exactly once.
    int validateCalls = 0;

    int Validate() override
    {
        ++validateCalls;
        return validity;
    }
    // Returns 0 and leaves the record untouched when it cannot repair, or 1 after filling the
    // record. The text contains the code it was given, so a test can see that the result of
    // Validate arrives here: vdProviderMissing shows up as -2.
    int Fix(TQuorResultInfo* record, int code) override
    {
        if (!fixable)
            return 0;
        record->SetMessage(3, QStringLiteral("Reference %1 set to none").arg(code));
        validity = IValidateData::vdValid;
        return 1;
    }
    bool GetOwnerUID(TUID&) override { return false; }

    QString GetTypeName() const override { return QStringLiteral("FakeRef"); }
    void InitValue() override {}
    void ClearValue() override {}
    QString GetText(bool) override { return QString::number(validity); }
    bool SetText(const QString&) override { return false; }
    bool IsEqual(const IBlockValue* other) const override { return other == this; }
    // Returns the buffer position unchanged: the value takes part in a walk but puts no bytes into
    // it.
    quint8* BeginIO(TBlockFilter*, bool, bool&, quint8* buffer, int) override { return buffer; }
    void EndIO(TBlockFilter*, bool, bool, bool, quint8*) override {}
    void OnFilterPass(TBlockFilter*) override {}
    // The analysis pass reports this number as the value's bytes.
    int GetFixedSize(TBlockFilter*, bool) override { return 4; }
    bool IsBigSize() const override { return false; }
};

// An editable node with a label, plain values, a stream, reference values, an
// optional child held by pointer (visited with ID 7) and a child visited with ID 0.
class TPassNode : public TBlockObject, public TQuorEditObject
{
public:
    // The edit flags are fixed at construction. Bit 0x01 makes the auto-label pass store a name
    // for the node.
    explicit TPassNode(IBlockObject* parent, quint32 id = 0, quint32 editFlags = 0)
        : TBlockObject(parent, id), m_editFlags(editFlags)
    {
    }

    TBVarString2 label{static_cast<IBlockObject*>(this), 32, QString()};
    quint32 number = 0;
    bool flag = false;
    double level = 0;
    TQuorMemoryStream bytes{64};
    // Name and value pairs; the node owns neither, so both have to live as long as it is walked.
    std::vector<std::pair<const char16_t*, TFakeRef*>> refs;
    // Both child pointers are not owned; the tests point them at local objects. They differ in the
    // ID used for the visit, and the init pass treats them differently for that reason.
    IBlockObject* optional = nullptr;
    IBlockObject* fixed = nullptr;
    int beforeDeleteCalls = 0;

    void BeforeDelete() override
    {
        ++beforeDeleteCalls;
        TBlockObject::BeforeDelete();
    }
    // Falls back to a name made from the ID while the label is empty, such as Node 5 for ID 5.
    // This shown name is what the auto-label pass writes into the label.
    QString GetName() const override
    {
        const QString text = label.CopyText();
        return text.isEmpty() ? QStringLiteral("Node %1").arg(GetID()) : text;
    }
    bool SetName(const QString& name) override { return label.SetText(name); }
    void ReleaseEditObject(IQuorEditObject*) override {}
    quint32 GetEditObjectFlags() const override { return m_editFlags; }

    // The passes reach the members through these calls, so a member missing here would be skipped
    // by all of them. The state of the last call is the result.
    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOValue(u"Label", &label);
        f->DoIOUInt32(u"Number", number);
        f->DoIOBool(u"Flag", flag);
        f->DoIODouble(u"Level", level);
        f->DoIOStream(u"Bytes", &bytes);
        // Each reference is visited under its own name, which later appears as the property name
        // in a repair record.
        for (auto& [name, ref] : refs)
            f->DoIOValue(name, ref);
        f->DoIONamedBO(u"Optional", optional, 7);
        return f->DoIONamedBO(u"Fixed", fixed, 0);
    }

private:
    quint32 m_editFlags;
};

} // namespace

// ---- init pass -----------------------------------------------------------------

TEST_F(TreePasses, InitValuesZeroesValuesForgetsOptionalChildrenAndKeepsStreams)
{
    TPassNode node(nullptr, 1);
    TPassNode optional(nullptr, 7), fixed(nullptr, 0);
    node.label.SetText(QStringLiteral("Mic 1"));
    node.number = 42;
    node.flag = true;
    node.level = -3.5;
    node.bytes.write("abc");
    node.optional = &optional;
    node.fixed = &fixed;
    fixed.number = 9;

    // Starts the init pass over this node; the checks below go through one kind of member after
    // the other.
    node.InitValues();
    EXPECT_EQ(node.label.GetText(), QString());
    EXPECT_EQ(node.number, 0u);
    EXPECT_FALSE(node.flag);
    EXPECT_EQ(node.level, 0.0);
    EXPECT_EQ(node.bytes.ToByteArray(), QByteArray("abc"));
    // The child visited with ID 7 is forgotten: its pointer becomes null, and no BeforeDelete
    // reaches the object.
    EXPECT_EQ(node.optional, nullptr);
    // The child visited with ID 0 stays attached, and the pass does not go into it, so its number
    // is still 9.
    EXPECT_EQ(node.fixed, &fixed);
    EXPECT_EQ(fixed.number, 9u);
    EXPECT_EQ(optional.beforeDeleteCalls, 0);
}

namespace {
// A number whose setter notifies, as the registered values of the data classes do.
class TNoticedNumber : public THexNum<unsigned int>
{
public:
    // Counts before it stores, so even setting an unchanged value would show up as a notice.
    bool SetValue(unsigned int value) override
    {
        ++notices;
        return THexNum<unsigned int>::SetValue(value);
    }
    int notices = 0;
};

// Holds one value of each sort the next test needs: a text with an index and a number with a
// noticing setter.
class TValueNode : public TBlockObject
{
public:
    TValueNode() : TBlockObject(nullptr, 1) {}
    qint16 DoIOObject(TBlockFilter* f) override
    {
        f->DoIOValue(u"Name", &name);
        return f->DoIOValue(u"Number", &number);
    }
    TIBString<unsigned int, 16> name;
    TNoticedNumber number;
};
} // namespace

// The init pass resets each value to its empty state directly: an indexed string loses its index
// with its text, and a value's setter runs no notice.
TEST_F(TreePasses, InitValuesResetsValuesWithoutTheirSetters)
{
    TValueNode node;
    node.name = TIBString<unsigned int, 16>(7, QStringLiteral("Mix"));
    node.number.SetValue(5);
    // The SetValue(5) above was counted as well, so the counter has to start again from zero
    // before the pass.
    node.number.notices = 0;
    node.InitValues();
    EXPECT_EQ(node.name.GetIndex(), 0u);
    // An empty indexed string still prints its index: eight hex digits for 0, a space, and then
    // the empty text.
    EXPECT_EQ(node.name.GetText(), QStringLiteral("0x00000000 "));
    EXPECT_EQ(node.number.GetValue(), 0u);
    // The number became 0 without a single call of SetValue.
    EXPECT_EQ(node.number.notices, 0);
}

TEST_F(TreePasses, BeforeDeleteChildrenTellsEachVisitedChildOnceAndChangesNoValue)
{
    TPassNode node(nullptr, 1);
    TPassNode optional(nullptr, 7), fixed(nullptr, 0);
    node.number = 42;
    node.optional = &optional;
    node.fixed = &fixed;
    // Both children are told here, whether visited with ID 7 or with ID 0, and the pointers stay
    // as they were, unlike in the init pass.
    node.BeforeDeleteChildren();
    EXPECT_EQ(optional.beforeDeleteCalls, 1);
    EXPECT_EQ(fixed.beforeDeleteCalls, 1);
    EXPECT_EQ(node.number, 42u);
    EXPECT_EQ(node.optional, &optional);

    // Empty references are skipped.
    TPassNode lone(nullptr, 2);
    lone.BeforeDeleteChildren();
    // The call concerns the children alone: the node it is made on does not get a BeforeDelete
    // itself.
    EXPECT_EQ(lone.beforeDeleteCalls, 0);
}

TEST_F(TreePasses, InitPassOverAContainerEndsItsListAtOnce)
{
    TBOVector<TTestLeaf, 0, 0> leaves(nullptr, 2, u"Leaf", 0);
    leaves.InsertNew(BO_END_POS);
    TInitFilter filter(TInitFilter::ifmInitValues);
    // The vector holds one leaf at this point. Reading it from a filter that supplies no elements
    // leaves it empty.
    filter.Read(u"", &leaves);
    EXPECT_EQ(leaves.Size(), 0u);
}

TEST_F(TreePasses, KindsAndNames)
{
    struct Case
    {
        std::unique_ptr<TBlockFilter> filter;
        quint32 kind;
        const char* name;
    };
    // The three passes for labels, validation and repair share kind 9 and one name, so neither
    // tells them apart. The name is compared letter for letter, as it is spelled here.
    Case cases[] = {
        {std::make_unique<TInitFilter>(3), 5, "InitFilter"},
        {std::make_unique<TAnalyseFilter>(2), 8, "TAnalyseFilter"},
        {std::make_unique<TBlockFilterAutoLabel>(2), 9, "FataValidationFilter"},
        {std::make_unique<TBlockFilterDataValidator>(2), 9, "FataValidationFilter"},
        {std::make_unique<TBlockFilterDataFix>(2), 9, "FataValidationFilter"},
        {std::make_unique<TBlockFilterRefSystem>(0x10, 1), 10, "RefSystemEnabler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter->GetFilterKind(), c.kind);
        EXPECT_EQ(c.filter->GetFilterName(), QString::fromLatin1(c.name));
        // None of these passes has a stream behind it, so code that runs under them must cope with
        // a null stream.
        EXPECT_EQ(c.filter->GetStream(), nullptr);
    }
    EXPECT_EQ(TAnalyseFilter(2).GetFlags(), 0x410);
    EXPECT_EQ(TBlockFilterRefSystem(0x10, 1).GetMode(), 2u);
}

// ---- analysis pass -------------------------------------------------------------

namespace {

// Three plain children, an empty vector visited with ID 0, one with an ID, a
// vector of two leaves, an empty reference and a value group.
struct TAnaRoot : TBlockObject
{
    TAnaRoot() : TBlockObject(nullptr, 1) {}
    TTestLeaf a{this, 1}, b{this, 2}, c{this, 3};
    // The two empty vectors differ in the ID passed for the visit, 0 or 5, and that decides which
    // counter they land in.
    TBOVector<TTestLeaf, 0, 0> emptyShown{this, 4, u"Leaf", 0};
    TBOVector<TTestLeaf, 0, 0> emptySkipped{this, 5, u"Leaf", 0};
    TBOVector<TTestLeaf, 0, 0> two{this, 6, u"Leaf", 0};
    TBString<8> code;
    TQuorMemoryStream blob{64};
    qint16 DoIOObject(TBlockFilter* f) override
    {
        // DoIONamedBO takes the pointer by reference and may change it. A local copy is passed
        // because the address of a member cannot be.
        IBlockObject* p;
        for (IBlockObject* child : {static_cast<IBlockObject*>(&a), static_cast<IBlockObject*>(&b),
                                    static_cast<IBlockObject*>(&c)}) {
            p = child;
            f->DoIONamedBO(u"Leaf", p, 0);
        }
        p = &emptyShown;
        f->DoIONamedBO(u"EmptyShown", p, 0);
        p = &emptySkipped;
        f->DoIONamedBO(u"EmptySkipped", p, 5);
        p = &two;
        f->DoIONamedBO(u"Two", p, 6);
        // A null child, to be counted as an empty reference.
        p = nullptr;
        f->DoIONamedBO(u"None", p, 9);
        // The block gets a filter pointer of its own, which has to be used until EndIOBlock, while
        // f stays as it was for the final state.
        TBlockFilter* values = f;
        BeginIOBlock(values, u"Values", 1, 0, 0, false);
        values->DoIOValue(u"Code", &code);
        values->DoIOStream(u"Blob", &blob);
        EndIOBlock(values);
        return f->GetIOState();
    }
};

} // namespace

TEST_F(TreePasses, AnalysisCountsObjectsContainersValuesAndStreams)
{
    TAnaRoot root;
    root.two.InsertNew(BO_END_POS);
    root.two.InsertNew(BO_END_POS);
    root.code = QStringLiteral("HWI");
    root.blob.write("12345");

    TAnalyseFilter filter(2);
    EXPECT_EQ(filter.Write(u"Project", &root), iosOk);
    TResultAnaFilter r;
    filter.GetResult(r);
    // The three plain children and the two leaves in the vector; the root is not counted.
    EXPECT_EQ(r.ObjectCount, 5u);
    EXPECT_EQ(r.FilledContainerCount, 1u);
    // This is the empty vector visited with ID 0. The one visited with ID 5 counts as skipped.
    EXPECT_EQ(r.EmptyContainerCount, 1u);
    EXPECT_EQ(r.SkippedContainerCount, 1u);
    EXPECT_EQ(TAnalyseFilter::GetTotalObjects(r), 7u);
    EXPECT_EQ(r.EmptyRefCount, 1u);
    EXPECT_EQ(r.BlockCount, 1u);
    // Five leaves of one 8-bit, 16-bit, 32-bit, 64-bit, double and bool each.
    EXPECT_EQ(r.Value8Count, 10u);
    // Bytes and bools share one counter, hence ten above against five here: two for each leaf.
    EXPECT_EQ(r.Value16Count, 5u);
    EXPECT_EQ(r.Value32Count, 5u);
    EXPECT_EQ(r.Value64Count, 5u);
    EXPECT_EQ(r.DoubleCount, 5u);
    EXPECT_EQ(r.TextValueCount, 1u);
    // One byte for each of the three characters in the code; the stream below holds the five
    // characters written to it.
    EXPECT_EQ(r.TextValueBytes, 3u);
    EXPECT_EQ(r.StreamCount, 1u);
    EXPECT_EQ(r.StreamBytes, 5u);

    // A second walk starts from zero.
    root.two.Clear();
    EXPECT_EQ(filter.Write(u"Project", &root), iosOk);
    filter.GetResult(r);
    EXPECT_EQ(r.ObjectCount, 3u);
    EXPECT_EQ(r.FilledContainerCount, 0u);
    // The cleared vector was visited with ID 6, so it moves from the filled ones to the skipped
    // ones and joins the vector with ID 5.
    EXPECT_EQ(r.SkippedContainerCount, 2u);
    EXPECT_EQ(r.Value32Count, 3u);
}

TEST_F(TreePasses, AnalysisCountsPropertiesAndOtherValues)
{
    struct TWithProperties : proptest::TTestObject
    {
        // Belongs to no special value type, so the analysis has to put it under the other values.
        TFakeRef ref;
        qint16 DoIOObject(TBlockFilter* f) override
        {
            f->DoIOValue(u"Ref", &ref);
            return f->DoIOProperties(this);
        }
    } object;
    object.DeclareStandardSet();
    TAnalyseFilter filter(2);
    filter.Write(u"Project", &object);
    TResultAnaFilter r;
    filter.GetResult(r);
    // Compared with the object's own count, so the test still holds when the standard set changes.
    // The next line rules out that both are zero.
    EXPECT_EQ(r.PropertyCount, quint32(object.GetPropertyCount()));
    EXPECT_GT(r.PropertyCount, 0u);
    EXPECT_EQ(r.OtherValueCount, 1u);
    EXPECT_EQ(r.OtherValueBytes, 4u);
    // The object walked is the root itself, and neither its reference nor its properties count as
    // objects.
    EXPECT_EQ(r.ObjectCount, 0u);
}

// ---- auto-label pass -----------------------------------------------------------

TEST_F(TreePasses, AutoLabelStoresShownNamesOfObjectsThatAskForIt)
{
    // The tree is root, with asks and keeps below it, then declines below keeps and inner below
    // declines. All but declines have bit 0x01 set.
    TPassNode root(nullptr, 1, 0x01);
    TPassNode asks(nullptr, 5, 0x01), keeps(nullptr, 6, 0x01), declines(nullptr, 7, 0x00);
    TPassNode inner(nullptr, 8, 0x01);
    keeps.label.SetText(QStringLiteral("Own"));
    root.optional = &asks;
    root.fixed = &keeps;
    keeps.fixed = &declines;
    declines.fixed = &inner;
    asks.number = 77;

    TBlockFilterAutoLabel pass(2);
    EXPECT_EQ(pass.Write(u"Project", &root), iosOk);
    EXPECT_EQ(root.label.GetText(), QStringLiteral("Node 1"));
    EXPECT_EQ(asks.label.GetText(), QStringLiteral("Node 5"));
    // A label that is already filled is not overwritten with the shown name.
    EXPECT_EQ(keeps.label.GetText(), QStringLiteral("Own"));
    // GetName would give Node 7 here, but without the bit that name is not stored.
    EXPECT_EQ(declines.label.GetText(), QString());
    EXPECT_EQ(inner.label.GetText(), QStringLiteral("Node 8")); // below a declining object
    EXPECT_EQ(asks.number, 77u);
}

TEST_F(TreePasses, AutoLabelVisitsObjectsHeldInProperties)
{
    // An object-valued property whose object is a block object.
    struct TBlockHeld : TPassNode, IQuorClass
    {
        // Has two faces: the property holds it as an IQuorClass, while the pass has to find the
        // block object in it to reach the label.
        TBlockHeld() : TPassNode(nullptr, 4, 0x01), IQuorClass(&FakeRefClassID) {}
    } blockHeld;
    struct TOwner : proptest::TTestObject
    {
        explicit TOwner(IQuorClass* object)
        {
            TQuorPropertyInfoTypesEx set[] = {
                {QStringLiteral("Held"), ttyp(&FakeRefClassID, TQuorVarParam()), tstor(object), taccDirect(),
                 tpresDefault()},
            };
            // The second argument is the number of entries in the set and has to follow the array.
            CreateProperties(set, 1, FIXED_PROP_GROUP);
        }
        // Visits the properties and nothing else, so the pass can reach the held object by no
        // other way.
        qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOProperties(this); }
    } owner(static_cast<IQuorClass*>(&blockHeld));

    TBlockFilterAutoLabel pass(2);
    pass.Write(u"Project", &owner);
    EXPECT_EQ(blockHeld.label.GetText(), QStringLiteral("Node 4"));
}

// ---- validation and repair -----------------------------------------------------

TEST_F(TreePasses, ValidTreeGivesStateZeroAndNoRecords)
{
    TPassNode root(nullptr, 1), child(nullptr, 2);
    TFakeRef good;
    child.refs.push_back({u"Source", &good});
    root.fixed = &child;
    root.label.SetText(QStringLiteral("Text"));

    TBlockFilterDataValidator validator(2);
    EXPECT_EQ(validator.Write(u"Project", &root), iosOk);
    EXPECT_EQ(validator.GetMessages()->Size(), 0u);
    // The validator asks each reference once. The count is read before the repair pass runs, which
    // could add calls of its own.
    EXPECT_EQ(good.validateCalls, 1);

    TBlockFilterDataFix fix(2);
    EXPECT_EQ(fix.Write(u"Project", &root), iosOk);
    // Nothing was wrong, so the repair leaves no record.
    EXPECT_EQ(fix.GetResults()->GetObjectVector()->Size(), 0u);
}

TEST_F(TreePasses, InvalidReferencesAreReportedAndRepaired)
{
    // One repairable reference sits at the root, one that cannot be repaired in the child next to
    // a valid one, so both levels and all three outcomes are covered.
    TPassNode root(nullptr, 1), child(nullptr, 2);
    TFakeRef bad1(IValidateData::vdProviderMissing, true);
    TFakeRef bad2(IValidateData::vdProviderNotAccepted, false);
    TFakeRef good;
    root.refs.push_back({u"Target", &bad1});
    child.refs.push_back({u"Source", &bad2});
    child.refs.push_back({u"Other", &good});
    root.fixed = &child;

    TBlockFilterDataValidator validator(2);
    // The failed state is the result of the whole walk, yet it does not stop the walk: the
    // reference in the child is reported as well.
    EXPECT_EQ(validator.Write(u"Project", &root), iosValidationFailed);
    TBlockMsgs* messages = validator.GetMessages();
    ASSERT_EQ(messages->Size(), 2u);
    for (quint32 i = 0; i < 2; ++i) {
        EXPECT_EQ((*messages)[i]->GetMsgText(),
                  QStringLiteral("Data validation reports at least one incorrect item!"));
        EXPECT_EQ((*messages)[i]->GetIOState(), iosValidationFailed);
    }
    // The validator fills messages and leaves the results empty; records come from the repair
    // pass. It also changes nothing, since the repair below still finds the first reference
    // invalid.
    EXPECT_EQ(validator.GetResults()->GetObjectVector()->Size(), 0u);

    // Only the reference that can change gives a record, named by its value.
    TBlockFilterDataFix fix(2);
    // The state is iosOk although the second reference stays invalid, so it does not tell whether
    // everything could be repaired.
    EXPECT_EQ(fix.Write(u"Project", &root), iosOk);
    IBOBaseVector* records = fix.GetResults()->GetObjectVector();
    ASSERT_EQ(records->Size(), 1u);
    auto* record = dynamic_cast<IQuorResultInfo*>(records->GetByIndex(0));
    ASSERT_NE(record, nullptr);
    // The name under which the node passed the reference to the filter.
    EXPECT_EQ(record->GetPropertyName(), QStringLiteral("Target"));
    // The -2 is the code from Validate, handed on to Fix and put into its message.
    EXPECT_EQ(record->GetMessage(nullptr), QStringLiteral("Reference -2 set to none"));
    // The severity is the first argument of SetMessage in the fake reference.
    EXPECT_EQ(record->GetSeverity(), 3);
    EXPECT_EQ(bad1.validity, IValidateData::vdValid);
    EXPECT_EQ(bad2.validity, IValidateData::vdProviderNotAccepted);
}

TEST_F(TreePasses, ReferencesInPropertiesAreCheckedUnderThePropertyName)
{
    // The same fault twice, repairable once: the validator must report both, the repair must
    // record one.
    TFakeRef bad(IValidateData::vdProviderMissing, true);
    TFakeRef alsoBad(IValidateData::vdProviderMissing, false);
    struct TOwner : proptest::TTestObject
    {
        // The order of the arguments is the order of the properties: the first becomes Route, the
        // second Backup.
        TOwner(IQuorClass* a, IQuorClass* b)
        {
            TQuorPropertyInfoTypesEx set[] = {
                {QStringLiteral("Route"), ttyp(&FakeRefClassID, TQuorVarParam()), tstor(a), taccDirect(),
                 tpresDefault()},
                {QStringLiteral("Backup"), ttyp(&FakeRefClassID, TQuorVarParam()), tstor(b), taccDirect(),
                 tpresDefault()},
            };
            CreateProperties(set, 2, FIXED_PROP_GROUP);
        }
        qint16 DoIOObject(TBlockFilter* f) override { return f->DoIOProperties(this); }
    } owner(&bad, &alsoBad);

    TBlockFilterDataValidator validator(2);
    EXPECT_EQ(validator.Write(u"Project", &owner), iosValidationFailed);
    EXPECT_EQ(validator.GetMessages()->Size(), 2u); // the walk goes on after the first

    TBlockFilterDataFix fix(2);
    fix.Write(u"Project", &owner);
    IBOBaseVector* records = fix.GetResults()->GetObjectVector();
    ASSERT_EQ(records->Size(), 1u);
    // The record carries the name of the property, as the value has no member name of its own
    // here.
    EXPECT_EQ(dynamic_cast<IQuorResultInfo*>(records->GetByIndex(0))->GetPropertyName(),
              QStringLiteral("Route"));
}

// ---- reference pass ------------------------------------------------------------

namespace {

// Takes the live tree from the identity fixture, because a reference needs real objects to point
// at.
class RefPass : public identtest::IdentFixture
{
};

// A node carrying an item-ID provider for its own ID.
class TProvidingNode : public identtest::TNode, public IItemIDProviding
{
public:
    // The provider gets this node as its owner after the base class has been built with its ID.
    // Register and schema are passed as pointers, so they have to outlive the node.
    TProvidingNode(IBlockObject* parent, quint32 id, TItemRegister* reg, TObjectIDSchema* schema)
        : identtest::TNode(parent, id), provider(this, nullptr, reg, schema, nullptr)
    {
    }
    IItemIDProvider* GetItemIDProvider() override { return &provider; }
    // Children to visit, in this order; they are not owned.
    std::vector<IBlockObject*> children;
    qint16 DoIOObject(TBlockFilter* f) override
    {
        // The base goes first, so the node's own data is visited before its children.
        identtest::TNode::DoIOObject(f);
        for (IBlockObject* child : children) {
            IBlockObject* p = child;
            // Each child is visited under its real ID, and the local pointer keeps the list
            // unchanged whatever the filter does with it.
            f->DoIONamedBO(u"Child", p, child->GetID());
        }
        return f->GetIOState();
    }
    TItemIDProvider provider;
};

} // namespace

TEST_F(RefPass, ActivatesProvidersBelowTheRootAndResolvesReferences)
{
    // Runs once with enabling and once without, so the same walk also proves that the providers
    // stay inactive when the flag is 0.
    for (quint8 enable : {quint8(1), quint8(0)}) {
        SCOPED_TRACE(enable);
        TObjectIDSchema schema(QStringLiteral("Fader Channel"), 10, 1, 250, 0, QStringLiteral("(None)"), 255,
                               iatKeep, nullptr, TItemIDConverter::Word());
        // A new register for each round, so no provider from the enabled round can be found in the
        // other one. Like the schema, it is declared before the nodes and therefore destroyed
        // after them.
        TItemRegister reg;
        // The live tree the reference points into.
        identtest::TNode* a = root->Add(2);
        // The target's path is root, then 2, then 5.
        identtest::TNode* target = a->Add(5);

        // The copied tree has no parent and stands apart from the live one. Its nodes are declared
        // from the top down, so children are destroyed before their parents.
        TProvidingNode copy(nullptr, 3, &reg, &schema);
        TProvidingNode child(&copy, 4, &reg, &schema);
        TProvidingNode grandChild(&child, 6, &reg, &schema);
        // Lies in the copied tree below child but points into the live tree.
        TUIDAuto reference(target, &child, 9);
        copy.children = {&child};
        child.children = {&grandChild, &reference};
        child.Value = 11;
        // Before the pass the reference follows no object; without this check the 0 or 3 below
        // would not prove that the pass made the difference.
        ASSERT_EQ(reference.GetAutoObjs()->Size(), 0);

        TBlockFilterRefSystem pass(0x10, enable);
        EXPECT_EQ(pass.Write(u"KRObjectCopy", &copy), iosOk);
        EXPECT_EQ(reg.FindProvider(&schema, nullptr, 3), nullptr); // the root is walked, not enabled
        EXPECT_EQ(reg.FindProvider(&schema, nullptr, 4), enable ? &child.provider : nullptr);
        EXPECT_EQ(reg.FindProvider(&schema, nullptr, 6), enable ? &grandChild.provider : nullptr);
        // Three entries fit the three objects on the way to the target: the root, a and the target
        // itself.
        EXPECT_EQ(reference.GetAutoObjs()->Size(), enable ? 3 : 0);
        if (enable) {
            EXPECT_EQ(reference.GetObject(), target);
        }
        // The pass enables providers and references but leaves plain values as they were.
        EXPECT_EQ(child.Value, 11);
        // The next round adds a child with ID 2 again, so this one has to leave the root first.
        // The reference still exists at this point and goes at the end of the round.
        root->Remove(a);
    }
}
