// Interfaces of part definitions: resources and their keys, parameters, the
// rule binding, resolved types, connection tests through the data set's
// relations, the mapping onto a sub-unit's interface, and the stored form.
#include "HWStreamFormats.h"
#include "HWTestUnit.h"

#include "HWFctBlock.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWPartCombi.h"
#include "HWPartInfo.h"
#include "HWRelation.h"
#include "HWResource.h"

#include "QuorClassBroker.h"
#include "QuorDataTrace.h"

#include <QDomDocument>

using namespace hwtest;

namespace {

// Parses one element text into the caller's document and hands out its root. Each call replaces
// the content of the document, so tests pass the result straight on instead of keeping it. On
// malformed text the check is recorded, the test goes on and the element is null.
QDomElement Element(QDomDocument& document, const char* xml)
{
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning an element cannot do.
    EXPECT_TRUE(document.setContent(QByteArray(xml)));
    return document.documentElement();
}

// A data set with parts; each part gets function block 0 on first use.
class HWInterfaces : public THWDBTest
{
protected:
    void SetUp() override
    {
        THWDBTest::SetUp();
        root = std::make_unique<THWInfoRoot>(nullptr);
    }
    // Runs in the reverse order of SetUp, so the data set is gone before the base fixture is taken
    // down.
    void TearDown() override
    {
        root.reset();
        THWDBTest::TearDown();
    }

    // Uses one number both as the part's ID and as its TypeID. The TypeID is what a sub-unit
    // names: a combi with TypeID 20 stands for the part added here with 20.
    THWPartInfo* AddPart(qint32 typeID, const QString& name)
    {
        auto* part = dynamic_cast<THWPartInfo*>(root->Parts().InsertNew(BO_END_POS));
        part->SetID(quint32(typeID), sidNormal);
        part->SetTypeID(typeID);
        part->SetName(name);
        return part;
    }
    // Finds the block or appends it, so repeated calls with one ID put their interfaces side by
    // side in the same block. Another ID makes a further block in the same part.
    static THWFctBlock* Block(THWPartInfo* part, quint32 id)
    {
        if (THWFctBlock* block = part->FindFctBlock(id))
            return block;
        auto* block = dynamic_cast<THWFctBlock*>(part->FctBlocks().InsertNew(BO_END_POS));
        block->SetID(id, sidNormal);
        return block;
    }
    // The port number becomes the interface's ID, the number by which MapPort and the peers of a
    // test unit refer to it. Setting the type is also what lets the interface find its rule.
    static THWInterface* AddInterface(THWFctBlock* block, quint32 port, const QString& type)
    {
        auto* made = dynamic_cast<THWInterface*>(block->Interfaces().InsertNew(BO_END_POS));
        made->SetID(port, sidNormal);
        made->SetIFType(type);
        return made;
    }

    std::unique_ptr<THWInfoRoot> root;
};

} // namespace

TEST_F(HWInterfaces, ClassIsRegisteredWithItsPinnedIDAndStartsWithoutPort)
{
    EXPECT_EQ(ClassIDText(&THWInterface::ClassID), QStringLiteral("{88D90FA8-E89F-4421-AD22-70199FCEA30E}"));
    TQuorClassInfo* info = nullptr;
    // The broker returns a new object for the caller to own; info is only an output the call needs
    // and is not looked at.
    std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&THWInterface::ClassID, nullptr, info));
    auto* made = dynamic_cast<THWInterface*>(object.get());
    ASSERT_TRUE(made);
    // Until SetID is called the ID reads 0x7FFFFFFA, the same number a resource without a value
    // shows below.
    EXPECT_EQ(made->GetID(), 0x7FFFFFFAu);
    // The cast to the base comes first because, with several bases, the address of the base part
    // may differ from that of the object.
    EXPECT_EQ(made->AsHWInfo(), static_cast<IHWInfo*>(made));
    made->SetPropText(QStringLiteral("Name"), QStringLiteral("Slot A"));
    EXPECT_EQ(made->GetLabel(), QStringLiteral("Slot A"));
}

TEST_F(HWInterfaces, ResourcesAreKeyedByTheirUpperCasedName)
{
    THWInterface port(nullptr);
    QDomDocument document;
    // Covers several conversions at once: the leading $ is dropped and RESOURCE. is put in front,
    // the attribute names match in any case, the condition is upper-cased, and the units keep
    // their letters.
    THWResource* dsp = port.AddResource(
        Element(document, "<RESOURCE Name='$dsp' condition='mode=1' Value='2*8' Units='ch'/>"));
    ASSERT_TRUE(dsp);
    // CRC-32 over the UTF-16LE bytes of "RESOURCE.DSP", computed apart.
    EXPECT_EQ(dsp->GetID(), 0xC4D2B3F1u);
    // The key function upper-cases before it hashes, so a mixed spelling of the full name gives
    // the number of RESOURCE.DSP.
    EXPECT_EQ(THWInterface::ResourceKey(QStringLiteral("Resource.Dsp")), 0xC4D2B3F1u);
    EXPECT_EQ(dsp->GetLabel(), QStringLiteral("RESOURCE.DSP"));
    EXPECT_EQ(dsp->GetPropertyText(QStringLiteral("Condition"), nullptr, QString()), QStringLiteral("MODE=1"));
    // The value is a small expression: 2*8 is stored as the number 16.
    EXPECT_EQ(dsp->GetPropInt32(QStringLiteral("Value")), 16);
    EXPECT_EQ(dsp->GetPropertyText(QStringLiteral("Units"), nullptr, QString()), QStringLiteral("ch"));

    // A missing value and a lone slash both read as 0x7FFFFFFA, while a lone asterisk has its own
    // number, 0x7FFFFFFE. The asterisk multiplies only between numbers, as in 2*8 above.
    struct
    {
        const char* xml;
        qint32 value;
    } values[] = {{"<RESOURCE Name='A'/>", 0x7FFFFFFA}, {"<RESOURCE Name='B' Value='*'/>", 0x7FFFFFFE},
                  {"<RESOURCE Name='C' Value='/'/>", 0x7FFFFFFA}};
    for (const auto& row : values) {
        THWResource* made = port.AddResource(Element(document, row.xml));
        ASSERT_TRUE(made) << row.xml;
        EXPECT_EQ(made->GetPropInt32(QStringLiteral("Value")), row.value) << row.xml;
    }

    EXPECT_FALSE(port.HasResource(nullptr));
    // Lookup ignores case but needs the full name. AddResource puts the prefix in front and
    // HasResource does not, so B is unknown although resource.b is there.
    EXPECT_TRUE(port.HasResource(u"resource.dsp"));
    EXPECT_TRUE(port.HasResource(u"resource.b"));
    EXPECT_FALSE(port.HasResource(u"B"));
    EXPECT_TRUE(port.HasResourceID(0xC4D2B3F1u));
    // The key occurs once: the three resources added after it have keys of their own.
    EXPECT_EQ(port.GetResources()->GetBOBaseVector()->Count(0xC4D2B3F1u, false), 1);
}

TEST_F(HWInterfaces, ASecondResourceWithTheSameKeyIsReportedAndNotAdded)
{
    QStringList traces;
    // The sink refers to the local list, so it is taken out again once both additions are done.
    // The prefix test keeps out messages that share the ID but come from elsewhere.
    internal::SetTraceSink([&](quint32 id, const QString& text) {
        // Unknown resource names are warned about under the same ID.
        if (id == 0x2003 && text.startsWith(QStringLiteral("THWInterface::")))
            traces << text;
    });
    THWInterface port(nullptr);
    QDomDocument document;
    ASSERT_TRUE(port.AddResource(Element(document, "<RESOURCE Name='POWER' Condition='x' Value='3'/>")));
    // Both spellings become RESOURCE.POWER and so share one key. The call returns null, and the
    // first resource keeps its value 3 instead of taking 4.
    EXPECT_FALSE(port.AddResource(Element(document, "<RESOURCE Name='power' Value='4'/>")));
    internal::SetTraceSink(nullptr);
    EXPECT_EQ(port.GetResources()->GetBOBaseVector()->Size(), 1u);
    auto* kept = dynamic_cast<THWResource*>(port.GetResources()->GetBOBaseVector()->GetByIndex(0));
    EXPECT_EQ(kept->GetPropInt32(QStringLiteral("Value")), 3);
    ASSERT_EQ(traces.size(), 1);
    // Names both sides, the one kept first. Its condition was given as x and appears upper-cased;
    // the refused one had no condition attribute, so its brackets are empty. The key is printed in
    // decimal.
    EXPECT_EQ(traces[0], QStringLiteral("THWInterface::AddResource - found an other interface-resource(RESOURCE.POWER) "
                                        "condition(X), value(3), with the same id(%1)\nDo not add new "
                                        "interface-resource(RESOURCE.POWER) condition(), value(4)")
                             .arg(THWInterface::ResourceKey(QStringLiteral("RESOURCE.POWER"))));
}

TEST_F(HWInterfaces, ParamsAnswerZeroPastTheirEnd)
{
    THWInterface port(nullptr);
    EXPECT_EQ(port.GetParamCount(), 0u);
    EXPECT_EQ(port.GetParam(0), 0u);
    port.AddParam(7);
    port.AddParam(9);
    EXPECT_EQ(port.GetParamCount(), 2u);
    EXPECT_EQ(port.GetParam(1), 9u);
    EXPECT_EQ(port.GetParam(2), 0u);
    // The largest index is tried as well, because adding one to it would wrap to 0 and could pass
    // a careless range check.
    EXPECT_EQ(port.GetParam(0xFFFFFFFF), 0u);
}

TEST_F(HWInterfaces, ResolvedTypeAsksTheRuleOnlyWithAContext)
{
    THWInterface port(nullptr);
    port.SetID(5, sidNormal);
    port.SetIFType(QStringLiteral("TFTUNIPORT"));
    TTestPortUnit unit;
    // Peers are entered under the interface's ID, here 5. With TFTMOUNT8 connected there, the rule
    // turns TFTUNIPORT into TFTUNIPORT8.
    unit.peers[5] = QStringLiteral("TFTMOUNT8");
    // Without a unit nothing can be asked about connections, so the type is returned as it was
    // set, even though a rule is bound.
    EXPECT_EQ(port.GetResolvedType(nullptr, nullptr), QStringLiteral("TFTUNIPORT"));
    EXPECT_EQ(port.GetResolvedType(&unit, nullptr), QStringLiteral("TFTUNIPORT8"));

    // A type in other letters finds no rule and stays itself.
    THWInterface plain(nullptr);
    // The same port number as above, so the peer is found for both and only the spelling of the
    // type differs.
    plain.SetID(5, sidNormal);
    plain.SetIFType(QStringLiteral("TftUniPort"));
    EXPECT_FALSE(plain.GetRule());
    EXPECT_EQ(plain.GetResolvedType(&unit, nullptr), QStringLiteral("TftUniPort"));

    // The unit maps the interface onto another one: that one is resolved.
    unit.mapTo = &port;
    EXPECT_EQ(plain.GetResolvedType(&unit, nullptr), QStringLiteral("TFTUNIPORT8"));

    // A bare part definition reports nothing connected anywhere.
    THWPartInfo part(nullptr);
    EXPECT_EQ(port.GetResolvedType(&part, nullptr), QStringLiteral("TFTUNIPORT"));
}

TEST_F(HWInterfaces, ConnectionsFollowTheDataSetsRelations)
{
    THWPartInfo* part = AddPart(10, QStringLiteral("Stagebox"));
    THWInterface* x = AddInterface(Block(part, 0), 1, QStringLiteral("TYPEX"));
    THWInterface* y = AddInterface(Block(part, 0), 2, QStringLiteral("TYPEY"));
    THWInterface* z = AddInterface(Block(part, 0), 3, QStringLiteral("TYPEZ"));
    // Only the relation keyed Y lists X.
    root->Relations().AddKeyValue(QStringLiteral("TYPEY"), QStringLiteral("TYPEX"));
    // Both directions succeed with a single relation, because CanConnect accepts a pair when
    // either side's type lists the other. Z is in no relation and is refused.
    EXPECT_TRUE(x->CanConnect(y, nullptr, nullptr));
    EXPECT_TRUE(y->CanConnect(x, nullptr, nullptr));
    EXPECT_FALSE(x->CanConnect(z, nullptr, nullptr));
    EXPECT_FALSE(x->CanConnect(nullptr, nullptr, nullptr));
    // In contrast to CanConnect this asks one way only: the relation of the object's own type must
    // list the given one. Y lists X, in any case of letters, but X has no relation that lists Y.
    EXPECT_TRUE(y->IsCompatibleType(QStringLiteral("typex"), nullptr));
    EXPECT_FALSE(x->IsCompatibleType(QStringLiteral("TYPEY"), nullptr));

    // Each side is resolved against its own unit: a console port whose P1
    // is taken presents its second variant.
    THWInterface* console = AddInterface(Block(part, 0), 5, QStringLiteral("CONSOLE61BWPORT"));
    // The parameters are port numbers: the first is 4 and the second, P1, is 6. A peer at port 6
    // therefore decides the variant.
    console->AddParam(4);
    console->AddParam(6);
    // Only the second variant is related to TYPEZ. With port 6 free the console does not resolve
    // to CONSOLE61BWPORT1 and the connection fails; once peers holds an entry for 6 it does, and
    // the relation matches.
    root->Relations().AddKeyValue(QStringLiteral("CONSOLE61BWPORT1"), QStringLiteral("TYPEZ"));
    TTestPortUnit own;
    TTestPortUnit other;
    EXPECT_FALSE(console->CanConnect(z, &own, &other));
    own.peers[6] = QStringLiteral("ANY");
    EXPECT_TRUE(console->CanConnect(z, &own, &other));
    // The units change places together with the interfaces: the first unit belongs to the object
    // called, the second to the one passed in.
    EXPECT_TRUE(z->CanConnect(console, &other, &own));
    // Without its own unit the interface answers as its bare part.
    EXPECT_FALSE(console->CanConnect(z, nullptr, &other));
}

TEST_F(HWInterfaces, PartAndFullNameComeFromTheTree)
{
    THWPartInfo* part = AddPart(10, QStringLiteral("Stagebox"));
    THWInterface* port = AddInterface(Block(part, 0), 1, QStringLiteral("T"));
    port->SetPropText(QStringLiteral("Name"), QStringLiteral("Link"));
    // The part is reached through the owners, from the interface to its block and on to the part.
    // The loose interface below has no owner and gets null.
    EXPECT_EQ(port->GetPartInfo(), part);
    // Read inside a function block: no full name.
    EXPECT_EQ(port->GetFullName(), QString());
    THWInterface loose(nullptr);
    EXPECT_FALSE(loose.GetPartInfo());
    EXPECT_EQ(loose.GetFullName(), QString());
}

TEST_F(HWInterfaces, MappingFindsTheSubUnitsInterfaceOnceAndKeepsTheAnswer)
{
    THWPartInfo* host = AddPart(10, QStringLiteral("Host"));
    THWPartInfo* card = AddPart(20, QStringLiteral("Card"));
    // The target lies in block 3 of the card while the mapping interfaces lie in block 2 of the
    // host. MapPort names just the port, so the search is not tied to a block of the same number.
    THWInterface* target = AddInterface(Block(card, 3), 7, QStringLiteral("MADI"));
    THWFctBlock* hostBlock = Block(host, 2);
    // The id is what MapUnit refers to, the type is the TypeID of the part definition behind the
    // sub-unit. MapUnit 1 thus leads to combi 1, then to part 20, then to its port 7.
    auto addCombi = [](THWFctBlock* block, quint32 id, quint32 type) {
        auto* combi = dynamic_cast<THWPartCombi*>(block->SubParts().InsertNew(BO_END_POS));
        combi->SetID(id, sidNormal);
        combi->SetPropUInt32(QStringLiteral("TypeID"), type);
    };
    addCombi(hostBlock, 1, 20);
    // A sub-unit found in function block 0 when the own block lacks it.
    addCombi(Block(host, 0), 2, 20);

    // A zero in either field means not mapped, and the interface answers with itself. The last two
    // rows name a port the card lacks and a sub-unit neither block has; both give null, not the
    // interface itself.
    struct
    {
        quint32 unit, port;
        IHWInterface* expected; // null: no target
        bool self;
    } rows[] = {
        {0, 7, nullptr, true}, {1, 0, nullptr, true}, {1, 7, target, false},
        {2, 7, target, false}, {1, 8, nullptr, false}, {9, 7, nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.unit << "." << row.port);
        // A fresh interface for each row, since an answer once found is kept. The IDs run from 100
        // to 105 by the row's place in the table.
        THWInterface* port = AddInterface(hostBlock, 100 + quint32(&row - rows), QStringLiteral("T"));
        port->SetPropUInt32(QStringLiteral("MapUnit"), row.unit);
        port->SetPropUInt32(QStringLiteral("MapPort"), row.port);
        EXPECT_EQ(port->GetMappedInterface(), row.self ? static_cast<IHWInterface*>(port) : row.expected);
    }
    // A missing sub-unit stays missing after it is added.
    THWInterface* late = AddInterface(hostBlock, 200, QStringLiteral("T"));
    late->SetPropUInt32(QStringLiteral("MapUnit"), 5);
    late->SetPropUInt32(QStringLiteral("MapPort"), 7);
    EXPECT_FALSE(late->GetMappedInterface());
    addCombi(hostBlock, 5, 20);
    // The same settings would now lead to port 7 of the card, yet the first answer, null, is
    // returned again. Sub-units must be in place before the first lookup.
    EXPECT_FALSE(late->GetMappedInterface());
}

TEST_F(HWInterfaces, KeyValuesAreReadFromRelationElements)
{
    THWInterface port(nullptr);
    QDomDocument document;
    // Terms are split at commas, trimmed, freed of leading $ signs and put behind the namespace in
    // upper case. The gap between two commas still gives a term, NS., while the comma at the end
    // adds none.
    port.AddKeyValue(Element(document, "<RELATION key='opts' namespace='ns' terms=' a , $$b,,c,'/>"));
    // An empty list of terms leaves no relation behind, which is why three elements give a size of
    // 2.
    port.AddKeyValue(Element(document, "<RELATION key='EMPTY' terms=''/>"));
    // Attribute names are accepted in capitals too, and the tab behind x is trimmed like a blank.
    port.AddKeyValue(Element(document, "<RELATION KEY='plain' TERMS='x&#9;'/>"));
    // Relations are found by the same hash of the upper-cased name as resources, so OPTS finds the
    // key written as opts.
    THWRelation* options = port.KeyValues().GetRelation(THWInterface::ResourceKey(QStringLiteral("OPTS")));
    ASSERT_TRUE(options);
    QStringList terms;
    for (quint32 i = 0; i < options->TermCount(); ++i)
        terms << options->Term(i);
    EXPECT_EQ(terms, (QStringList{"NS.A", "NS.B", "NS.", "NS.C"}));
    EXPECT_EQ(port.KeyValues().Size(), 2u);
    EXPECT_TRUE(port.KeyValues().HasTerm(QStringLiteral("plain"), QStringLiteral("x")));
}

TEST_F(HWInterfaces, RoundTripsInEachFormatAndBindsItsRuleAfterLoading)
{
    for (const TStreamFormat& format : WideIDStreamFormats) {
        SCOPED_TRACE(testing::Message() << format);
        THWInterface port(nullptr);
        port.SetPropText(QStringLiteral("Name"), QStringLiteral("TFT"));
        port.SetIFType(QStringLiteral("TFTUNIPORT"));
        // The numbers sit at the edges of their ranges: 0xFFFF here, the top bit set in Group, all
        // bits set in a parameter and a negative resource value. A field stored too narrow or with
        // the wrong sign would show up.
        port.SetPropUInt32(QStringLiteral("MapUnit"), 0xFFFF);
        port.SetPropUInt32(QStringLiteral("MapPort"), 3);
        port.SetPropUInt32(QStringLiteral("Group"), 0x80000001);
        port.AddParam(4);
        port.AddParam(0xFFFFFFFF);
        QDomDocument document;
        port.AddResource(Element(document, "<RESOURCE Name='DSP' Value='-5'/>"));
        port.AddKeyValue(Element(document, "<RELATION key='K' terms='T1,T2'/>"));

        THWInterface copy(nullptr);
        RoundTrip(&port, &copy, format);
        EXPECT_EQ(copy.GetLabel(), QStringLiteral("TFT"));
        EXPECT_EQ(copy.GetIFType(), QStringLiteral("TFTUNIPORT"));
        // The copy never had its type set by hand, so the rule must have been bound from the type
        // that was read.
        EXPECT_TRUE(copy.GetRule());
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("MapUnit")), 0xFFFFu);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("MapPort")), 3u);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("Group")), 0x80000001u);
        // A values-only stream carries the properties checked above but not the parameters,
        // resources or key values, so these stay empty in the copy.
        if (format.flags & bffValuesOnly) {
            EXPECT_EQ(copy.GetParamCount(), 0u);
            EXPECT_FALSE(copy.HasResource(u"RESOURCE.DSP"));
            EXPECT_EQ(copy.KeyValues().Size(), 0u);
            continue;
        }
        EXPECT_EQ(copy.GetParamCount(), 2u);
        EXPECT_EQ(copy.GetParam(1), 0xFFFFFFFFu);
        // Fatal on failure, because the next step takes the first resource out of the list.
        ASSERT_TRUE(copy.HasResource(u"resource.dsp"));
        auto* resource = dynamic_cast<THWResource*>(copy.GetResources()->GetBOBaseVector()->GetByIndex(0));
        EXPECT_EQ(resource->GetPropInt32(QStringLiteral("Value")), -5);
        EXPECT_TRUE(copy.KeyValues().HasTerm(QStringLiteral("K"), QStringLiteral("T2")));
    }
}
