// The unit item identifier: the plain record's word, equality and order; the
// object's packed bytes, kinds, label forms, setters, copies, clones and the
// reference it may hold.
#include "ProjectFixture.h"

#include "BUnitItemIdent.h"

#include "QuorClassBroker.h"

#include <set>

using namespace krtest;

namespace {

// An edit object with a fixed name, standing for a unit or key behind a list row.
class TNamed : public IQuorClass, public TQuorEditObject
{
public:
    explicit TNamed(const QString& name) : IQuorClass(&EmptyClassID), m_name(name) {}
    QString GetName() const override { return m_name; }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject*) override {}

private:
    QString m_name;
};

QString Addr(const void* pointer)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quintptr(pointer), int(sizeof(void*) * 2), 16, QLatin1Char('0'));
}

QString Face(const TBUnitItemIdent& ident)
{
    return Addr(static_cast<const IQuorEditObject*>(&ident));
}

} // namespace

TEST(UnitItemIdent, RecordPacksTheWordAndOrdersByDeviceUnitItem)
{
    const TUnitItemIdent fromWord(0x00030005u);
    EXPECT_EQ(fromWord.Unit, 3);
    EXPECT_EQ(fromWord.Item, 5);
    EXPECT_EQ(fromWord.Device, 0);
    EXPECT_EQ(TUnitItemIdent(quint8(7), 0x1234, 0xABCD).GetUnitItem(), 0x1234ABCDu);
    EXPECT_EQ(fromWord, TUnitItemIdent(3, 5));
    // The device byte counts.
    EXPECT_NE(TUnitItemIdent(quint8(1), 3, 5), TUnitItemIdent(quint8(2), 3, 5));

    const std::set<TUnitItemIdent> ordered{{quint8(2), 1, 1}, {quint8(1), 9, 0}, {quint8(1), 2, 7}, {quint8(1), 2, 3}};
    const std::vector<TUnitItemIdent> expected{{quint8(1), 2, 3}, {quint8(1), 2, 7}, {quint8(1), 9, 0}, {quint8(2), 1, 1}};
    EXPECT_TRUE(std::equal(ordered.begin(), ordered.end(), expected.begin(), expected.end()));

    // From the object: device, unit and number; the type is dropped.
    const TBUnitItemIdent display(3, 4, TBUnitItemIdent::itDisplayInterface, nullptr, 9);
    EXPECT_EQ(TUnitItemIdent(display), TUnitItemIdent(quint8(9), 3, 4));
}

TEST(UnitItemIdent, PackedBytesAndAccessors)
{
    // Byte 0 device, 1 reserved, 2-3 type, 4-5 unit, 6-7 number; first byte lowest.
    const TBUnitItemIdent ident(0x3456, 0xFFFE, TBUnitItemIdent::itKeyInterface, nullptr, 0x12);
    EXPECT_EQ(ident.GetIdent(), 0xFFFE345600020012ull);
    EXPECT_EQ(ident.GetLow(), 0x00020012u);
    EXPECT_EQ(ident.GetHigh(), 0xFFFE3456u);
    EXPECT_EQ(ident.GetPort(), 0xFFFE);
    EXPECT_EQ(ident.GetInterface(), -2);
    const TBUnitItemIdent halves(0x00020012u, 0xFFFE3456u);
    EXPECT_TRUE(halves.IsSameIdent(&ident));
    const TBUnitItemIdent word = TBUnitItemIdent::FromWord(0x00070009u, 4, TBUnitItemIdent::itUnitOrPort);
    EXPECT_EQ(word.GetUnit(), 7);
    EXPECT_EQ(word.GetPort(), 9);
    EXPECT_EQ(word.GetDevice(), 4);
}

TEST(UnitItemIdent, KindsAndLabelForms)
{
    struct Case
    {
        const char* name;
        quint16 unit, number, type;
        quint8 device;
        bool port, unitKind, interface;
        QString label; // %A = the identifier's address
    } const cases[] = {
        {"empty", 0, 0, 0, 0, false, false, false, "U(0) P/I(0) T(0) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"port", 3, 5, 1, 0, true, true, false, "U(3) P(5) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"unit, port 0", 3, 0, 1, 0, false, true, false, "U(3) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"key interface", 3, 2, 2, 0, false, false, true, "U(3) I(2) T(2) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"interface 0", 3, 0, 2, 0, false, false, false, "U(3) P/I(0) T(2) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"encoder, no unit", 0, 4, 8, 0, false, false, false, "U(0) P/I(4) T(8) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"with device", 300, 2, 1, 255, true, true, false, "U(300) P(2) Dev(255) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
        {"type 16", 3, 1, 16, 0, false, false, false, "U(3) P/I(1) T(16) TBUID(%A) RefCnt(0) parent(<NO Parent>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBUnitItemIdent ident(c.unit, c.number, c.type, nullptr, c.device);
        EXPECT_EQ(ident.IsPort(), c.port);
        EXPECT_EQ(ident.IsUnit(), c.unitKind);
        EXPECT_EQ(ident.IsInterface(), c.interface);
        EXPECT_EQ(ident.GetLabel(), QString(c.label).replace(QStringLiteral("%A"), Face(ident)));
        EXPECT_EQ(ident.GetName(), ident.GetLabel());
    }
}

TEST(UnitItemIdent, LabelNamesTheReferenceAndTheOwner)
{
    TNamed unit(QStringLiteral("Unit 3"));
    TBUnitItemIdent ident(3, 0, TBUnitItemIdent::itUnitOrPort, &unit);
    // Pointers are written with all their digits.
    EXPECT_EQ(Face(ident).size(), 2 + int(sizeof(void*)) * 2);
    const QString base = QStringLiteral("U(3) TBUID(%1) RefCnt(0) RefTBO/Cnt(%2/0 - Unit 3)").arg(Face(ident), Addr(static_cast<IQuorEditObject*>(&unit)));
    EXPECT_EQ(ident.GetLabel(), base + QStringLiteral(" parent(<NO Parent>)"));
    EXPECT_EQ(ident.GetRefObject(), &unit);

    // The owner notifications name the owner as parent and answer 0.
    TNamed owner(QStringLiteral("Frame"));
    EXPECT_EQ(ident.OwnerAttached(&owner), 0);
    EXPECT_EQ(ident.GetLabel(), base + QStringLiteral(" parent(Frame)"));
    EXPECT_EQ(ident.OwnerDetached(nullptr), 0);
    EXPECT_EQ(ident.GetLabel(), base + QStringLiteral(" parent(<NO Parent>)"));

    // The name adds the holder's text and the referenced object's name; it cannot be set.
    EXPECT_EQ(ident.GetName(), ident.GetLabel() + QStringLiteral("/ -> Unit 3"));
    EXPECT_FALSE(ident.SetName(QStringLiteral("x")));

    EXPECT_TRUE(ident.ReleaseRefObject());
    EXPECT_FALSE(ident.ReleaseRefObject());
    EXPECT_EQ(ident.GetRefObject(), nullptr);
    EXPECT_EQ(unit.GetName(), QStringLiteral("Unit 3")); // never owned
}

TEST(UnitItemIdent, SettersAnswerWhetherSomethingChanged)
{
    TBUnitItemIdent key(3, 5, TBUnitItemIdent::itKeyInterface);
    // The number was 5 already, but the type turns to unit or port.
    EXPECT_TRUE(key.SetPort(5));
    EXPECT_EQ(key.GetType(), TBUnitItemIdent::itUnitOrPort);
    EXPECT_TRUE(key.IsPort());
    EXPECT_EQ(key.GetLabel(), QStringLiteral("U(3) P(5) TBUID(%1) RefCnt(0) parent(<NO Parent>)").arg(Face(key)));
    EXPECT_FALSE(key.SetPort(5));
    EXPECT_TRUE(key.SetUnit(4));
    EXPECT_FALSE(key.SetUnit(4));
    EXPECT_TRUE(key.SetType(TBUnitItemIdent::itEncoderInterface));
    EXPECT_FALSE(key.SetType(TBUnitItemIdent::itEncoderInterface));
    EXPECT_TRUE(key.SetUnit(4)); // back to type 1
    EXPECT_TRUE(key.SetDevice(2));
    EXPECT_FALSE(key.SetDevice(2));
    EXPECT_EQ(key.GetLabel(), QStringLiteral("U(4) P(5) Dev(2) TBUID(%1) RefCnt(0) parent(<NO Parent>)").arg(Face(key)));

    // SetIdent takes all eight bytes and lets the reference go.
    TNamed unit(QStringLiteral("U"));
    key.SetRefObject(&unit);
    key.SetIdent(0x0009000700040001ull);
    EXPECT_EQ(key.GetDevice(), 1);
    EXPECT_EQ(key.GetType(), 4);
    EXPECT_EQ(key.GetUnit(), 7);
    EXPECT_EQ(key.GetPort(), 9);
    EXPECT_EQ(key.GetRefObject(), nullptr);

    // From the record: device, unit and number; type and label stay.
    const QString label = key.GetLabel();
    key.SetFromUnitItemIdent(TUnitItemIdent(quint8(6), 11, 12));
    EXPECT_EQ(key.GetDevice(), 6);
    EXPECT_EQ(key.GetUnit(), 11);
    EXPECT_EQ(key.GetPort(), 12);
    EXPECT_EQ(key.GetType(), 4);
    EXPECT_EQ(key.GetLabel(), label);
}

TEST(UnitItemIdent, SameIdentComparesAllPackedFieldsOnly)
{
    TNamed unit(QStringLiteral("U"));
    const TBUnitItemIdent a(3, 5, 1, &unit, 1);
    const TBUnitItemIdent copy(a); // packed bytes only
    EXPECT_TRUE(a.IsSameIdent(&copy));
    EXPECT_TRUE(a.IsSame(&copy));
    EXPECT_EQ(copy.GetRefObject(), nullptr);
    struct Case
    {
        const char* name;
        TBUnitItemIdent other;
    } const cases[] = {
        {"device", TBUnitItemIdent(3, 5, 1, nullptr, 2)},
        {"type", TBUnitItemIdent(3, 5, 2, nullptr, 1)},
        {"unit", TBUnitItemIdent(4, 5, 1, nullptr, 1)},
        {"number", TBUnitItemIdent(3, 6, 1, nullptr, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(a.IsSameIdent(&c.other));
    }
    EXPECT_FALSE(a.IsSameIdent(&unit));
    EXPECT_FALSE(a.IsSameIdent(nullptr));
}

class UnitItemIdentObject : public ProjectTest
{
};

TEST_F(UnitItemIdentObject, AssignCopiesIdentifiersOnlyAndClonesThroughTheFactory)
{
    TNamed unit(QStringLiteral("Unit 3"));
    TNamed owner(QStringLiteral("Owner"));
    TKRProject project(nullptr, 2, nullptr);
    TQuorClassInfo* info = nullptr;
    std::unique_ptr<IQuorClass> created(GetQuorClassBroker()->CreateObject(&TBUnitItemIdent::ClassID, &project, info));
    auto* fromFactory = dynamic_cast<TBUnitItemIdent*>(created.get());
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->GetOwner(), static_cast<IQuorEditObject*>(&project));
    EXPECT_EQ(fromFactory->GetIdent(), 0u);
    // Made for its owner, it names the owner as its parent, also after a change.
    const QString ownerText = QStringLiteral(" parent(%1)").arg(project.AsEditObject()->GetName());
    EXPECT_TRUE(fromFactory->GetLabel().endsWith(ownerText)) << fromFactory->GetLabel().toStdString();
    fromFactory->SetPort(7);
    EXPECT_TRUE(fromFactory->GetLabel().endsWith(ownerText)) << fromFactory->GetLabel().toStdString();

    // A paste hands another identifier through the edit-object face: it is taken.
    TBUnitItemIdent pasted(4, 2, 1, nullptr, 1);
    IQuorEditObject* face = fromFactory;
    EXPECT_EQ(face->AssignEditObject(&pasted), 1);
    EXPECT_TRUE(fromFactory->IsSameIdent(&pasted));
    EXPECT_EQ(face->AssignEditObject(&unit), 0);
    EXPECT_TRUE(fromFactory->IsSameIdent(&pasted));

    TBUnitItemIdent source(3, 5, 1, &unit, 2);
    source.SetNameText(QStringLiteral("row"));
    TBUnitItemIdent target;
    EXPECT_TRUE(target.Assign(&source));
    EXPECT_TRUE(target.IsSameIdent(&source));
    EXPECT_EQ(target.GetNameText(), QStringLiteral("row"));
    EXPECT_EQ(target.GetRefObject(), &unit);
    EXPECT_EQ(target.GetLabel(),
              QStringLiteral("U(3) P(5) Dev(2) TBUID(%1) RefCnt(0) RefTBO/Cnt(%2/0 - Unit 3) parent(<NO Parent>)")
                  .arg(Face(target), Addr(static_cast<IQuorEditObject*>(&unit))));

    // Another class: true, and nothing changes.
    const quint64 before = target.GetIdent();
    EXPECT_TRUE(target.Assign(&unit));
    EXPECT_EQ(target.GetIdent(), before);
    EXPECT_EQ(target.GetRefObject(), &unit);

    ASSERT_TRUE(source.CanClone());
    std::unique_ptr<IQuorClass> clone(source.Clone());
    auto* copy = dynamic_cast<TBUnitItemIdent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &source);
    EXPECT_TRUE(copy->IsSameIdent(&source));
    EXPECT_EQ(copy->GetRefObject(), &unit);
    EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), TBUnitItemIdent::ClassID);
}
