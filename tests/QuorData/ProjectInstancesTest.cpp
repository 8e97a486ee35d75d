// The data core's containers as the project data instantiates them: the
// value vectors of indexed strings and numbers, the short variable strings,
// the object vector of byte vectors and the redirector.

#include "BBaseContainer.h"
#include "BORedirector.h"
#include "BOVector.h"
#include "BVVector.h"
#include "BVarString.h"
#include "BlockFilterXML.h"
#include "IBString.h"
#include "QuorData.h"
#include "QuorMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Bo_ns;

namespace {

// Set-up and tear-down bracket each test body. The body's locals, such as owners and vectors, are
// destroyed before TearDown runs, so no container outlives the data core it was made in.
class ProjectInstances : public ::testing::Test
{
protected:
    void SetUp() override { InitQuorData(); }
    void TearDown() override { DeinitQuorData(); }
};

// A minimal parent for the containers under test: it has no parent itself, and its DoIOObject
// passes the filter's state through without transferring anything.
struct TOwner : TBlockObject
{
    TOwner() : TBlockObject(nullptr, 1) {}
    qint16 DoIOObject(TBlockFilter* f) override { return f->GetIOState(); }
};

} // namespace

TEST_F(ProjectInstances, IndexedStringsAreFoundByTheirIndexAtItsOwnWidth)
{
    TOwner owner;
    TBVVector<TIBString<unsigned short, 16>> names(&owner, 13, u"InterfaceNames", 0);
    names.Insert(BO_END_POS, TIBString<unsigned short, 16>(0x0012, QStringLiteral("MADI")));
    names.Insert(BO_END_POS, TIBString<unsigned short, 16>(0x0034, QStringLiteral("AES")));
    names.Insert(BO_END_POS, TIBString<unsigned short, 16>(0x0034, QStringLiteral("AES 2")));
    EXPECT_EQ(names.GetByID(0x34), names.GetValueAt(1)); // the first of two with that index
    // 0x10034 has 0x34 in its low 16 bits. Cutting the wanted index down to the element's unsigned
    // short would wrongly find element 1.
    EXPECT_EQ(names.GetByID(0x10034), nullptr);
    EXPECT_EQ(names.GetByID(0x56), nullptr);
    EXPECT_EQ(names.GetValueAt(0)->GetTypeName(), QStringLiteral("TIBFixString<word, 16>"));

    // Dropping the label of an interface: its element goes by iterator.
    auto it = names.GetIteratorByID(0x12);
    // Delete needs an iterator that points at an element, so a failed lookup ends the test here.
    ASSERT_NE(it, names.End());
    names.Delete(it);
    EXPECT_EQ(names.Size(), 2u);
    EXPECT_EQ(names.GetIteratorByID(0x12), names.End());

    TBVVector<THexNum<unsigned short>> channels(&owner, 11, u"DSPChannel", 0);
    channels.Insert(BO_END_POS, THexNum<unsigned short>(0x0102));
    EXPECT_EQ(channels.GetByID(0x0102), nullptr); // numbers have no index
}

TEST_F(ProjectInstances, NumbersOfElements)
{
    TOwner owner;
    TBVVector<TIBString<unsigned int, 32>> locations(&owner, 14, u"LocationName", 0);
    locations.Insert(BO_END_POS, TIBString<unsigned int, 32>(1, QStringLiteral("12")));
    locations.Insert(BO_END_POS, TIBString<unsigned int, 32>(2, QStringLiteral("Studio")));
    EXPECT_EQ(locations.GetIntAt(0), 12);
    // Text that holds no number reads as 0x80000000, not as 0.
    EXPECT_EQ(locations.GetUIntAt(1), 0x80000000u);

    TBVVector<THexNum<unsigned short>> channels(&owner, 11, u"DSPChannel", 0);
    channels.Insert(BO_END_POS, THexNum<unsigned short>(0xFFFF));
    // The 16-bit value is widened without a sign: 0xFFFF gives 65535, not -1.
    EXPECT_EQ(channels.GetIntAt(0), 65535);
    EXPECT_EQ(channels.GetUIntAt(0), 65535u);

    TObjectsList list;
    locations.FillList(&list);
    channels.FillList(&list);
    // Both vectors hold elements, yet neither adds one to the list.
    EXPECT_EQ(list.Size(), 0);

    // A value of another type is refused.
    THexNum<unsigned short> number(3);
    // The refusal shows as a null result and must leave the two strings above untouched.
    EXPECT_EQ(locations.InsertValue(BO_END_POS, &number), nullptr);
    EXPECT_EQ(locations.Size(), 2u);
    EXPECT_FALSE(locations.DeleteValue(&number));
}

TEST_F(ProjectInstances, ShortVariableStringsKeepAtMostTheirLength)
{
    TBVarString<16> resource;
    resource = QStringLiteral("A twenty char text!!");
    // The 20 characters are cut after the 16th, without an error.
    EXPECT_EQ(resource.GetText(), QStringLiteral("A twenty char te"));
    TBVarString<1> label;
    label = QStringLiteral("XY");
    EXPECT_EQ(label.GetText(), QStringLiteral("X"));
    EXPECT_EQ(label.GetTypeName(), QStringLiteral("TBVarString<1>"));
}

TEST_F(ProjectInstances, ObjectVectorOfByteVectors)
{
    TOwner owner;
    TBOVector<TBVVector<unsigned char>, 0, 0> entries(&owner, 3, u"Entries", 0);
    IBlockObject* made = entries.NewElement();
    ASSERT_NE(made, nullptr);
    auto* bytes = dynamic_cast<TBVVector<unsigned char>*>(made);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->GetID(), 0u);
    EXPECT_EQ(QString::fromUtf16(bytes->GetElemName()), QStringLiteral("BVVector"));
    EXPECT_EQ(bytes->GetParent(), &entries);
    // The test destroys the element itself, while entries, its parent, is still alive.
    DestroyBlockObject(made);
    try {
        // The call has to throw; reaching the next line means that it returned.
        entries.GetClassID();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Should NOT be used with template-vectors!")));
    }
}

TEST_F(ProjectInstances, RedirectorLeavesItsTargetWhenItGoes)
{
    struct ITarget
    {
        virtual ~ITarget() = default;
        int calls = 0;
    };
    ITarget target;
    TOwner owner;
    {
        // The inner block ends the redirector's life before that of owner and target, so what it
        // leaves behind in the owner can be checked.
        TBORedirector<ITarget> redirector(&owner, 0, &target);
        EXPECT_EQ(redirector.GetTarget(), &target);
        // Three answers count as having no class: no class info, no ID in it, or a null ID. Their
        // order matters, because each check guards the pointer the next one uses.
        EXPECT_TRUE(redirector.GetClassInfo() == nullptr ||
                    redirector.GetClassInfo()->GetClassID() == nullptr ||
                    redirector.GetClassInfo()->GetClassID()->isNull());
        ASSERT_NE(owner.GetChildren(), nullptr);
        EXPECT_EQ(owner.GetChildren()->count(&redirector), 1u);
    }
    // The owner may drop its set of children or keep an empty one; either way the redirector has
    // taken itself out.
    EXPECT_TRUE(!owner.GetChildren() || owner.GetChildren()->empty());
    EXPECT_EQ(target.calls, 0);
}

TEST_F(ProjectInstances, ByteVectorsTravelThroughTheXMLFormat)
{
    struct TMatrix : TBlockObject
    {
        TMatrix() : TBlockObject(nullptr, 1) {}
        TBOVector<TBVVector<unsigned char>, 0, 0> entries{this, 3, u"Entries", 0};
        qint16 DoIOObject(TBlockFilter* f) override
        {
            // The same function serves writing and reading; the filter decides which way the
            // entries travel.
            IBlockObject* p = &entries;
            return f->DoIONamedBO(u"&Entries", p, 3);
        }
    } matrix;
    // Row 0 gets the byte 0xA0, row 1 gets 0xB0 and 0xB1 (0xA0 + 1 * 16 + i). Unequal lengths and
    // distinct bytes show whether rows or bytes were mixed up on the way.
    for (int row = 0; row < 2; ++row) {
        auto* bytes = static_cast<TBVVector<unsigned char>*>(matrix.entries.InsertNew(BO_END_POS));
        ASSERT_NE(bytes, nullptr);
        for (int i = 0; i <= row; ++i)
            bytes->Insert(BO_END_POS, quint8(0xA0 + row * 16 + i));
    }
    TQuorMemoryStream stream;
    {
        // The writer is gone before the reader is made on the same stream, and both get the same
        // flags and block name.
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_EQ(writer.Write(u"TBM", &matrix), iosOk);
    }
    TMatrix back;
    TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
    ASSERT_EQ(reader.Read(u"TBM", &back), iosOk);
    ASSERT_EQ(back.entries.Size(), 2u);
    ASSERT_EQ(back.entries[1]->Size(), 2u);
    EXPECT_EQ((*back.entries[1])[1], 0xB1);
    EXPECT_EQ((*back.entries[0])[0], 0xA0);
}
