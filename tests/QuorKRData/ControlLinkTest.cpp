// Combined logics and control links: the item ID of a combined logic, the
// stored layout of a link with its conditions, the condition's address text
// and display name, and the copy of one link onto another.
#include "CombinedLogic.h"
#include "ControlLink.h"
#include "ControlLinkCondition.h"
#include "KRObjectVec.h"

#include "ProjectFixture.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "QuorMemoryStream.h"

namespace {

using namespace krtest;

// Gives each test a new project. Links and vectors that take it as parent are locals of the test
// body, so they are gone before TearDown releases the project.
class ControlLinks : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
    }
    void TearDown() override
    {
        // The project goes first, while what the base fixture set up still stands.
        project.reset();
        ProjectTest::TearDown();
    }

    // Gives null when the new object is no TControlLinkCondition; no property is set then. Callers
    // that ignore the result see the loss in the address list.
    static TControlLinkCondition* AddCondition(TControlLink& link, quint32 address, quint16 module)
    {
        auto* condition = dynamic_cast<TControlLinkCondition*>(link.GetConditions()->InsertNewKRObject(quint32(-1)));
        if (condition) {
            condition->SetPropUInt32(QStringLiteral("RemoteAddress"), address);
            condition->SetPropUInt16(QStringLiteral("RemoteModuleID"), module);
        }
        return condition;
    }
    // Reads the addresses in list order, so a comparison checks the order of the conditions as
    // well as their number.
    static std::vector<quint32> Addresses(TControlLink& link)
    {
        std::vector<quint32> addresses;
        for (quint32 i = 0; i < link.GetConditions()->Size(); ++i)
            addresses.push_back(link.GetConditions()->GetKRObject(i)->AsPropertyManager()->GetPropUInt32(
                QStringLiteral("RemoteAddress")));
        return addresses;
    }

    std::unique_ptr<TKRProject> project;
};

TEST_F(ControlLinks, CombinedLogicGivesItsIDBackWhenDeleted)
{
    TKRObjectVec logics(&TCombinedLogic::ClassID, project.get(), 19, u"COMBINEDLOGIC", 0);
    auto* first = dynamic_cast<TCombinedLogic*>(logics.InsertNewKRObject(quint32(-1)));
    auto* second = dynamic_cast<TCombinedLogic*>(logics.InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("CL"));
    EXPECT_EQ(first->GetItemIDProvider()->GetSchema()->Name, QStringLiteral("Combined Logic"));
    // Taken before the deletion, since first is not to be used after it.
    const quint32 firstID = first->GetID();
    EXPECT_NE(firstID, second->GetID());
    logics.Delete(first->AsBO());
    auto* third = dynamic_cast<TCombinedLogic*>(logics.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->GetID(), second->GetID());
    EXPECT_EQ(third->GetMixerKey(), 255); // no virtual mixer above the vector
    EXPECT_FALSE(third->SetMixerKey(1));
}

TEST_F(ControlLinks, ConditionShowsItsAddressAfterTheLinksName)
{
    TControlLink link(project.get());
    link.SetLabel(QStringLiteral("Studio"));
    TControlLinkCondition* condition = AddCondition(link, 0x0A000005, 7);
    ASSERT_NE(condition, nullptr);
    // The highest byte stands first: 0x0A000005 is 0A, 00, 00, 05 and reads 10.0.0.5.
    EXPECT_EQ(condition->GetDisplayName(), link.GetDisplayName() + QStringLiteral(".10.0.0.5"));
    EXPECT_EQ(condition->GetPropertyText(QStringLiteral("RemoteAddress"), nullptr, QString()),
              QStringLiteral("10.0.0.5"));
    EXPECT_EQ(link.GetTypeName(), QStringLiteral("CTL"));
    // Entered as an address text.
    condition->SetPropText(QStringLiteral("RemoteAddress"), QStringLiteral("192.168.1.20"));
    // 192, 168, 1 and 20 are C0, A8, 01 and 14, so entering a text follows the same byte order as
    // showing one.
    EXPECT_EQ(condition->GetPropUInt32(QStringLiteral("RemoteAddress")), 0xC0A80114u);
}

TEST_F(ControlLinks, AddressTextsAndTheirParsing)
{
    const struct
    {
        const char* text;
        bool ok;
        quint32 address;
    } cases[] = {
        {"10.0.0.5", true, 0x0A000005},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {" 192.168.1.20 ", true, 0xC0A80114},
        {"256.0.0.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"a.b.c.d", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        quint32 address = 0;
        EXPECT_EQ(TControlLinkCondition::ParseAddress(QString::fromLatin1(c.text), address), c.ok);
        // After a failure the content of address is left open.
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            // Blanks around the text are accepted but not given back, hence the trimmed
            // comparison.
            EXPECT_EQ(TControlLinkCondition::AddressText(address), QString::fromLatin1(c.text).trimmed());
        }
    }
}

TEST_F(ControlLinks, AssigningALinkAppendsItsConditionsToTheOwnOnes)
{
    TControlLink source(project.get());
    source.SetLabel(QStringLiteral("Remote"));
    source.SetPropUInt16(QStringLiteral("LocalModuleID"), 42);
    AddCondition(source, 0x0A000001, 1);
    AddCondition(source, 0x0A000002, 2);
    TControlLink target(project.get());
    // A condition unlike the source's shows whether the assignment replaces, prepends or appends.
    AddCondition(target, 0x0B000001, 9);

    target.AssignFrom(&source);
    EXPECT_EQ(Addresses(target), (std::vector<quint32>{0x0B000001, 0x0A000001, 0x0A000002}));
    EXPECT_EQ(target.GetLabel(), QStringLiteral("Remote"));
    EXPECT_EQ(target.GetPropUInt16(QStringLiteral("LocalModuleID")), 42);
    const auto moduleOf = [&](quint32 i) {
        return target.GetConditions()->GetKRObject(i)->AsPropertyManager()->GetPropUInt16(
            QStringLiteral("RemoteModuleID"));
    };
    EXPECT_EQ(moduleOf(0), 9);
    // Index 2 is the source's second condition; its module 2 shows that a copied condition carries
    // more than its address.
    EXPECT_EQ(moduleOf(2), 2);
    // The source keeps its own two; an object of another class, or the link itself, changes nothing.
    EXPECT_EQ(Addresses(source).size(), 2u);
    TCombinedLogic other(nullptr);
    target.AssignFrom(&other);
    // Appending a link to itself would turn three conditions into six.
    target.AssignFrom(&target);
    EXPECT_EQ(Addresses(target).size(), 3u);
}

TEST_F(ControlLinks, StoresValuesThenConditionsUnlessValuesOnly)
{
    TControlLink link(project.get());
    // 300 is 0x012C and needs both bytes; cut to one byte it would read back as 44.
    link.SetPropUInt16(QStringLiteral("LocalModuleID"), 300);
    AddCondition(link, 0x0A000005, 7);
    TQuorMemoryStream stream(4096);
    ASSERT_TRUE(link.WriteToStream(&stream, &ProjectFileVersion()));
    stream.seek(0);
    TControlLink copy(project.get());
    ASSERT_TRUE(copy.ReadFromStream(&stream, &ProjectFileVersion()));
    EXPECT_EQ(copy.GetPropUInt16(QStringLiteral("LocalModuleID")), 300);
    EXPECT_EQ(Addresses(copy), (std::vector<quint32>{0x0A000005}));

    TQuorMemoryStream values(4096);
    {
        // The filter lives in its own block and is gone before the stream is rewound, so nothing
        // it does at its end can move the position again.
        TBinaryFilter32 filter(&values, bffNoStreamHeader | bffValuesOnly, &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"BO", &link), iosError);
    }
    values.seek(0);
    TControlLink only(project.get());
    // The same reader takes the shorter form: the value arrives, and the conditions left out of
    // the stream leave the list empty.
    ASSERT_TRUE(only.ReadFromStream(&values, &ProjectFileVersion()));
    EXPECT_EQ(only.GetPropUInt16(QStringLiteral("LocalModuleID")), 300);
    EXPECT_TRUE(Addresses(only).empty());
}

} // namespace
