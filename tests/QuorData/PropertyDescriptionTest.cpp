/*
 * Checks property descriptions and the four descriptors they are made of: type (ttyp), storage
 * (tstor), access (tacc) and presentation (tpres). Some tests take a descriptor alone: masks and
 * the values that fit, formatting and parsing, getter and setter calls, the class record of an
 * object type. Others combine them in TQuorPropertyInfoTypesEx and follow OwnerFlags, which tells
 * the descriptors a description holds inside itself from those it merely points to, through moves,
 * clones and rebinding. Accessors plays the object behind a property, and its stored field shows
 * which calls arrived.
 */
#include "BVarString2.h"
#include "PropertyDescShared.h"
#include "QuorClassInfo.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Bo_ns;
using PD = TQuorPropertyData;

TEST(PropertyStorage, BitMasksAndWhatTheyHold)
{
    // The three variables lend their addresses, and the pointer type tells tstor whether the
    // member has 8, 16 or 32 bits.
    quint8 b = 0;
    quint16 w = 0;
    quint32 d = 0;
    struct Case {
        const char* name;
        tstor storage;
        quint32 mask;
        bool holdsIntegral;
    } cases[] = {
        {"8-bit pos 3 width 2", tstor(&b, 3, 2), 0x18, true},
        {"8-bit full width", tstor(&b, 0, 8), 0xFFFFFFFF, true},
        {"8-bit width reaching past the member", tstor(&b, 1, 8), 0xFFFFFFFE, false},
        {"16-bit pos 4 width 12", tstor(&w, 4, 12), 0xFFF0, true},
        {"32-bit full width", tstor(&d, 0, 32), 0xFFFFFFFF, true},
        {"32-bit pos 31 width 1", tstor(&d, 31, 1), 0x80000000, true},
        // Past bit 31 no mask is made: the definition refuses every value.
        {"32-bit pos 31 width 2", tstor(&d, 31, 2), 0, false},
        {"32-bit pos 40 width 1", tstor(&d, 40, 1), 0, false},
        {"width 0", tstor(&d, 3, 0), 0, false},
        {"vector element pos 4 width 4", tstor(7u, 2, 4, 4), 0xF0, true},
    };
    // The mask is a run of width ones moved up by the position: position 3 and width 2 give 0x3 <<
    // 3 = 0x18, position 4 and width 12 give 0xFFF << 4 = 0xFFF0. Width 8 on an 8-bit member
    // starts from 0xFFFFFFFF rather than 0xFF, which is why position 1 then gives 0xFFFFFFFE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.storage.Mask, c.mask);
        // A nonzero mask is not enough. Position 1 and width 8 need nine bits, more than the 8-bit
        // member has, so the value is refused. The byte and the int get the same answer, because
        // the field decides and not the type of the number.
        EXPECT_EQ(c.storage.CanHold(PD((unsigned char)1)), c.holdsIntegral);
        EXPECT_EQ(c.storage.CanHold(PD(int(1))), c.holdsIntegral);
    }
    // Floating values: a float needs width 0, a double at most 1; other values pass.
    EXPECT_TRUE(tstor(tstor::tsLocal).CanHold(PD(1.5f)));
    EXPECT_FALSE(tstor(&d, 0, 2).CanHold(PD(1.5)));
    EXPECT_TRUE(tstor(&d, 0, 1).CanHold(PD(1.5)));
    EXPECT_TRUE(tstor(&d, 0, 1).CanHold(PD(QStringLiteral("x"))));
}

TEST(PropertyPresentation, FormatsPlainValuesWithSuffix)
{
    tpres plain(tpres::tpPlain, TQuorVarParam());
    // The first parameter is put behind the value exactly as given, so the space before the unit
    // has to be part of it.
    tpres withUnit(tpres::tpPlain, TQuorVarParam(PD(QStringLiteral(" dB"))));
    struct Case {
        const char* name;
        const tpres* presentation;
        PD value;
        const char* text;
    } cases[] = {
        {"byte", &plain, PD((unsigned char)3), "3"},
        {"byte with unit", &withUnit, PD((unsigned char)200), "200 dB"},
        {"signed byte", &plain, PD(char(-2)), "-2"},
        {"bool", &plain, PD(true), "1"},
        {"short", &withUnit, PD(short(-300)), "-300 dB"},
        {"word", &plain, PD((unsigned short)65535), "65535"},
        {"int", &plain, PD(int(-5)), "-5"},
        {"unsigned int shown unsigned", &plain, PD((unsigned int)0xFFFFFFFF), "4294967295"},
        {"double", &withUnit, PD(1.5), "1.500 dB"},
        {"float", &plain, PD(0.25f), "0.250"},
        {"text", &plain, PD(QStringLiteral("abc")), "abc"},
        {"empty", &plain, PD(), ""},
    };
    // Floating values are shown with three decimals, so 0.25 becomes 0.250. An unsigned int must
    // not pass through a signed one on its way to text, or 0xFFFFFFFF would show as -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text proves that Format replaces what it finds: an empty value has to leave an
        // empty text, not this one.
        QString text = QStringLiteral("old");
        EXPECT_TRUE(c.presentation->Format(nullptr, c.value, text));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    QString text;
    // A presentation kind it does not handle makes Format answer false.
    EXPECT_FALSE(tpres(3, TQuorVarParam()).Format(nullptr, PD(int(1)), text));
}

TEST(PropertyPresentation, FunctionsFormatAndConvertInput)
{
    // Shown and stored numbers are one apart here. The formatter puts the prefix from its
    // parameter list before the value plus 1, so 0 shows as "ch1"; the parser takes 1 off, so an
    // input of 5 gives 4.
    tpres functions(
        tpres::tpFunction, TQuorVarParam(PD(QStringLiteral("ch"))), tpres::tpFunction,
        TQuorVarParam(),
        [](QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam& params) {
            text = params.Get(0).AsText() + QString::number(int(value) + 1);
        },
        [](IQuorPropertyManager*, const PD& in, PD& out, const TQuorVarParam&) {
            // Input below 1 has no stored counterpart. The refusal returns before out is assigned,
            // and Parse passes the false on to its caller.
            if (int(in) < 1)
                return false;
            out = int(in) - 1;
            return true;
        });
    QString text;
    EXPECT_TRUE(functions.Format(nullptr, PD(int(0)), text));
    EXPECT_EQ(text, QStringLiteral("ch1"));
    EXPECT_TRUE(functions.Format(nullptr, PD(1.0), text));
    EXPECT_TRUE(text.isEmpty()); // the function formats integral and object values only

    PD out;
    EXPECT_TRUE(functions.Parse(nullptr, PD(int(5)), out));
    EXPECT_EQ(int(out), 4);
    EXPECT_FALSE(functions.Parse(nullptr, PD(int(0)), out));

    PD direct;
    // The default presentation converts nothing: the input comes out with its type unchanged.
    EXPECT_TRUE(tpresDefault()->Parse(nullptr, PD(int(9)), direct));
    EXPECT_EQ(direct.GetType(), PD::VT_I4);
    // A kind that calls for a function fails when no function was given, as does the unhandled
    // kind in the next line.
    EXPECT_FALSE(tpres(1, TQuorVarParam(), tpres::tpFunction, TQuorVarParam()).Parse(nullptr, PD(1), out));
    EXPECT_FALSE(tpres(1, TQuorVarParam(), 3, TQuorVarParam()).Parse(nullptr, PD(1), out));
}

namespace {
// Getter and setter share one number, so a test can tell from it whether a call arrived and at
// which object. Both have the form that Bind takes here: the value by reference, the bound
// parameters, and a bool for success.
struct Accessors
{
    int stored = 0;
    bool Get(PD& v, const TQuorVarParam&) { v = stored; return true; }
    bool Set(PD& v, const TQuorVarParam&) { stored = int(v); return true; }
};
} // namespace

TEST(PropertyAccess, ModesAndEquality)
{
    Accessors a, b;
    const tacc direct(TPropEventFn{}, TPropEventFn{});
    // Mode packs two access kinds, reading in the low four bits and writing in the high four.
    // Direct access on both sides gives 0x11, functions on both give 0x22, a getter alone 0x02 and
    // a setter alone 0x20.
    EXPECT_EQ(direct.Mode, 0x11);
    EXPECT_FALSE(direct.Events); // made only when a handler is present

    const tacc both(taccfct::Bind(&a, &Accessors::Get), taccfct::Bind(&a, &Accessors::Set));
    EXPECT_EQ(both.Mode, 0x22);
    EXPECT_TRUE(both.HasGetter());
    EXPECT_TRUE(both.HasSetter());
    const tacc getterOnly(taccfct::Bind(&a, &Accessors::Get), taccfct{});
    EXPECT_EQ(getterOnly.Mode, 0x02);
    EXPECT_FALSE(getterOnly.HasSetter());

    const tacc sameButEvents(taccfct::Bind(&a, &Accessors::Get), taccfct::Bind(&a, &Accessors::Set),
                             [](IQuorProperty*, const PD&, const PD&, int) {});
    const tacc otherObject(taccfct::Bind(&b, &Accessors::Get), taccfct::Bind(&b, &Accessors::Set));
    const tacc swapped(taccfct::Bind(&a, &Accessors::Set), taccfct::Bind(&a, &Accessors::Get));
    // The event handler takes no part in the comparison: the two are equal although just one of
    // them has a handler.
    EXPECT_TRUE(both == sameButEvents);
    EXPECT_TRUE(both == tacc(both));
    // Object, method and side all count. Binding the same methods to b, or exchanging getter and
    // setter, makes the accessors differ.
    EXPECT_FALSE(both == otherObject);
    EXPECT_FALSE(both == swapped);
    EXPECT_FALSE(both == direct);
    EXPECT_FALSE(both == getterOnly);
}

TEST(PropertyAccess, SetterOnlyAccessorsAndCopiesCallTheSameFunctions)
{
    Accessors a;
    const tacc setterOnly(taccfct{}, taccfct::Bind(&a, &Accessors::Set));
    EXPECT_EQ(setterOnly.Mode, 0x20);
    EXPECT_FALSE(setterOnly.HasGetter());
    EXPECT_TRUE(setterOnly.HasSetter());
    PD in(int(7));
    EXPECT_TRUE(setterOnly.CallSetter(in));
    EXPECT_EQ(a.stored, 7);
    PD out;
    // A missing getter is answered with false instead of a call through an empty function.
    EXPECT_FALSE(setterOnly.CallGetter(out));

    tacc both(taccfct::Bind(&a, &Accessors::Get), taccfct::Bind(&a, &Accessors::Set));
    const tacc copy(both);
    // The moved-from accessor is not used again; the loop works with copy and moved.
    const tacc moved(std::move(both));
    // Both accessors must still be bound to a. Each pass writes 11 through one of them and reads
    // it back through the same one.
    for (const tacc* access : {&copy, &moved}) {
        PD value(int(11));
        EXPECT_TRUE(access->CallSetter(value));
        PD read;
        EXPECT_TRUE(access->CallGetter(read));
        EXPECT_EQ(int(read), 11);
        EXPECT_TRUE(*access == copy);
    }
}

// A temporary object type handed to a description is taken over: its class record moves along
// as it is, with the flags a copy would have, and the source is left without it.
TEST(PropertyType, MovingHandsAPrivateClassRecordOver)
{
    const TQuorVarParam params(PD(QStringLiteral("x")));
    ttyp source(&TBVarString2::ClassID, params);
    // Remembered so that the address can be compared after the move: an equal pointer shows that
    // the record itself went over and was not rebuilt.
    TQuorClassInfo* record = source.ClassInfo;
    // Gives the record a mark to lose. The moved record has to come out with flags 0, just as a
    // copied one would.
    record->SetFlags(TQuorClassInfo::cifOwned, true);
    ttyp target(std::move(source));
    EXPECT_EQ(target.ClassInfo, record);
    EXPECT_EQ(source.ClassInfo, nullptr);
    EXPECT_EQ(target.ClassInfo->GetFlags(), 0);
    // These are the flags of the type, not of its record: the target now owns the record and has
    // it to itself.
    EXPECT_EQ(target.Flags, ttyp::ttOwnsClassInfo | ttyp::ttPrivateClassInfo);
    EXPECT_TRUE(target.IsObjectType());
    EXPECT_EQ(target.ClassInfo->GetParams()[0].AsText(), QStringLiteral("x"));

    // A shared record stays with its source: the moved type holds a copy of its own.
    ttyp shared(&TBVarString2::ClassID, params);
    // Marks the record as shared. A move may not take such a record away, so it copies instead and
    // leaves the pointer in the source.
    shared.SetPrivateClassInfo(false);
    ttyp fromShared(std::move(shared));
    EXPECT_NE(fromShared.ClassInfo, shared.ClassInfo);
    EXPECT_NE(shared.ClassInfo, nullptr);
    EXPECT_FALSE(fromShared.ClassInfo->HasFlags(TQuorClassInfo::cifShared));
    EXPECT_EQ(*fromShared.ClassInfo->GetClassID(), TBVarString2::ClassID);

    ttyp number(PD::VT_I2, qint16(-3), qint16(-9), qint16(9));
    ttyp movedNumber(std::move(number));
    EXPECT_EQ(short(movedNumber.Default), -3);
    // Limits are kept as quint32 whatever the type is, so -9 is held as 0xFFFFFFF7 and takes its
    // sign from the type when it is read.
    EXPECT_EQ(movedNumber.Minimum, quint32(-9));
    EXPECT_EQ(movedNumber.Maximum, 9u);
    EXPECT_EQ(movedNumber.ClassInfo, nullptr);
}

// Descriptions held in a growing list move many times; each keeps descriptors of its own that
// describe what it was made with.
TEST(PropertyDescription, MovedDescriptionsKeepTheirOwnDescriptors)
{
    // The descriptions point at these objects and at bits, so both are declared before the list
    // and outlive it.
    Accessors accessors[3];
    quint8 bits = 0;
    std::vector<TQuorPropertyInfoTypesEx> list;
    constexpr int Count = 40;
    // No room is reserved, so growing to 40 entries reallocates the list several times and
    // relocates the descriptions already in it.
    for (int i = 0; i < Count; ++i) {
        // Objects go round by three and shapes by four, so each shape meets each of the three
        // objects.
        Accessors& a = accessors[i % 3];
        const QString name = QStringLiteral("P%1").arg(i);
        // A descriptor passed as a temporary is taken into the description, while one passed as a
        // pointer, as taccDirect() and tpresDefault() give, is merely referred to. The four cases
        // thus hold type and storage, the same with a bit field, access alone, and all three.
        switch (i % 4) {
        case 0:
            list.emplace_back(name, ttyp(&TBVarString2::ClassID, TQuorVarParam(PD(name))),
                              tstor(tstor::tsLocalStored), taccDirect(), tpresDefault());
            break;
        case 1:
            list.emplace_back(name, ttyp(PD::VT_UI1, quint8(i), quint8(0), quint8(200)),
                              tstor(&bits, quint16(i % 8), 1), taccDirect(), tpresDefault());
            break;
        case 2:
            list.emplace_back(name, ttypUInt32(), tstorLocal(),
                              tacc(taccfct::Bind(&a, &Accessors::Get), taccfct::Bind(&a, &Accessors::Set)),
                              tpresDefault());
            break;
        default:
            list.emplace_back(name, ttyp(PD::VT_I4, qint32(-i), qint32(-100), qint32(100)), tstor(tstor::tsLocal),
                              tacc(taccfct::Bind(&a, &Accessors::Get), taccfct{}), tpresDefault());
            break;
        }
    }
    // True when the part lies within the bytes of the description object itself. A part on the
    // heap, or a pointer still leading to the place the description was moved from, gives false.
    auto within = [](const void* part, const TQuorPropertyInfoTypesEx& d) {
        const char* p = static_cast<const char*>(part);
        const char* begin = reinterpret_cast<const char*>(&d);
        return p >= begin && p < begin + sizeof d;
    };
    for (int i = 0; i < Count; ++i) {
        const TQuorPropertyInfoTypesEx& d = list[size_t(i)];
        SCOPED_TRACE(d.Name.toStdString());
        EXPECT_EQ(d.Name, QStringLiteral("P%1").arg(i));
        switch (i % 4) {
        case 0:
            // Type and storage are held, bits 0x01 and 0x02. Access came as a pointer and sets no
            // bit.
            EXPECT_EQ(d.OwnerFlags, 0x03);
            // Each move has to set these pointers anew to the members of the new object. A pointer
            // carried over unchanged would lead into the block the vector has given up.
            EXPECT_TRUE(within(d.Type, d));
            EXPECT_TRUE(within(d.Storage, d));
            EXPECT_EQ(d.Type->ClassInfo->GetParams()[0].AsText(), d.Name);
            EXPECT_EQ(d.Storage->Kind, tstor::tsLocalStored);
            EXPECT_EQ(d.Access, taccDirect());
            break;
        case 1:
            EXPECT_EQ(d.OwnerFlags, 0x03);
            EXPECT_EQ(quint8(d.Type->Default), quint8(i));
            // This address belongs to the variable outside, so it stays the same however often the
            // description moves.
            EXPECT_EQ(d.Storage->Address, &bits);
            EXPECT_EQ(d.Storage->Position, quint16(i % 8));
            break;
        case 2: {
            EXPECT_EQ(d.OwnerFlags, 0x04);
            // The shared descriptor is borrowed, so its address must come through all moves
            // unchanged.
            EXPECT_EQ(d.Type, ttypUInt32());
            EXPECT_NE(d.Access, nullptr);
            PD value{int(i)};
            // The first loop bound this entry to the object with the same i % 3. The number i
            // arriving there shows that the binding survived the moves.
            EXPECT_TRUE(d.Access->CallSetter(value));
            EXPECT_EQ(accessors[i % 3].stored, i);
            break;
        }
        default:
            EXPECT_EQ(d.OwnerFlags, 0x07);
            EXPECT_EQ(int(d.Type->Default), -i);
            EXPECT_TRUE(d.Access->HasGetter());
            EXPECT_FALSE(d.Access->HasSetter());
            break;
        }
    }
}

TEST(PropertyDescription, OwnershipOfDescriptors)
{
    ttyp type(PD::VT_UI1, quint8(1), quint8(0), quint8(9));
    tstor storage(tstor::tsLocal);
    tacc access(tacc::taDirect, tacc::taDirect);
    struct Case {
        const char* name;
        TQuorPropertyInfoTypesEx description;
        quint8 flags;
    };
    // An argument passed as an object is copied into the description and sets its bit: 0x01 type,
    // 0x02 storage, 0x04 access, 0x08 presentation. An address is kept as it is and leaves the bit
    // clear, so type and access alone give 0x05. The presentation is passed as an address except
    // in the last row, where the dereferenced default adds 0x08 and makes 0x0F.
    Case cases[] = {
        {"all three copied", {QStringLiteral("a"), type, storage, access, tpresDefault()}, 0x07},
        {"type and storage", {QStringLiteral("a"), type, storage, &access, tpresDefault()}, 0x03},
        {"type and access", {QStringLiteral("a"), type, &storage, access, tpresDefault()}, 0x05},
        {"type only", {QStringLiteral("a"), type, &storage, &access, tpresDefault()}, 0x01},
        {"storage and access", {QStringLiteral("a"), &type, storage, access, tpresDefault()}, 0x06},
        {"storage only", {QStringLiteral("a"), &type, storage, &access, tpresDefault()}, 0x02},
        {"access only", {QStringLiteral("a"), &type, &storage, access, tpresDefault()}, 0x04},
        {"none", {QStringLiteral("a"), &type, &storage, &access, tpresDefault()}, 0x00},
        {"all four", {QStringLiteral("a"), type, storage, access, *tpresDefault()}, 0x0F},
    };
    // Compares addresses with the extent of the description, which tells a descriptor held inside
    // it from one of the locals above.
    auto within = [](const void* part, const TQuorPropertyInfoTypesEx& d) {
        const char* p = static_cast<const char*>(part);
        const char* begin = reinterpret_cast<const char*>(&d);
        return p >= begin && p < begin + sizeof d;
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.description.OwnerFlags, c.flags);
        // A held descriptor is a copy and so has another address than the local; a borrowed one is
        // the local itself.
        EXPECT_EQ(c.description.Type == &type, !(c.flags & 0x01));
        EXPECT_EQ(c.description.Storage == &storage, !(c.flags & 0x02));
        EXPECT_EQ(c.description.Access == &access, !(c.flags & 0x04));
        EXPECT_EQ(c.description.Type->Minimum, 0u);
        EXPECT_EQ(c.description.Type->Maximum, 9u);
        // Whatever is taken over is held in the description itself, and a move takes it along: the
        // moved-to description points into itself, the source keeps only what it borrowed.
        TQuorPropertyInfoTypesEx moved(std::move(c.description));
        EXPECT_EQ(moved.OwnerFlags, c.flags);
        EXPECT_EQ(within(moved.Type, moved), bool(c.flags & 0x01));
        EXPECT_EQ(within(moved.Storage, moved), bool(c.flags & 0x02));
        EXPECT_EQ(within(moved.Access, moved), bool(c.flags & 0x04));
        EXPECT_EQ(moved.Type == &type, !(c.flags & 0x01));
        EXPECT_EQ(moved.Storage == &storage, !(c.flags & 0x02));
        EXPECT_EQ(moved.Access == &access, !(c.flags & 0x04));
        // Reads through the pointers after the move, for held and borrowed descriptors alike, so
        // an address that is right but leads to unfilled contents shows up too.
        EXPECT_EQ(moved.Type->Maximum, 9u);
        EXPECT_EQ(moved.Storage->Kind, tstor::tsLocal);
        EXPECT_EQ(moved.Access->ReadKind(), tacc::taDirect);
        // The source gives up all its bits. Its pointers to held descriptors become null, while
        // the borrowed ones still lead to the locals.
        EXPECT_EQ(c.description.OwnerFlags, 0x00);
        EXPECT_EQ(c.description.Type == nullptr, bool(c.flags & 0x01));
        EXPECT_EQ(c.description.Storage == nullptr, bool(c.flags & 0x02));
        EXPECT_EQ(c.description.Access == nullptr, bool(c.flags & 0x04));
    }
}

TEST(PropertyDescription, TransferCloneAndTrim)
{
    ttyp type(PD::VT_UI2);
    // Type and access are temporaries and get held (0x01 + 0x04 = 0x05); the storage is passed by
    // address and stays borrowed. The spaces around the name are dropped, those at the front as
    // well as those at the end.
    auto source = std::make_unique<TQuorPropertyInfoTypesEx>(QStringLiteral("  Level  "), ttyp(PD::VT_UI1),
                                                             &*tstorLocal(), tacc(0x1, 0x1), tpresDefault());
    EXPECT_EQ(source->Name, QStringLiteral("Level"));
    const ttyp* ownedType = source->Type;
    TQuorPropertyInfoTypesEx target(std::move(*source));
    EXPECT_NE(target.Type, nullptr);
    EXPECT_NE(target.Type, ownedType);           // the copy moved along into the target
    EXPECT_EQ(target.OwnerFlags, 0x05);
    EXPECT_EQ(source->Type, nullptr);            // owned: moved
    EXPECT_EQ(source->Storage, tstorLocal());    // borrowed: still valid in both
    source.reset();                               // deletes nothing the target owns
    EXPECT_EQ(target.Type->Type, PD::VT_UI1);

    TQuorPropertyInfoTypesEx borrowing(QStringLiteral("b"), &type, tstorLocal(), taccDirect(), tpresDefault());
    // A description that holds nothing is cloned by taking over its pointers, so the clone borrows
    // the same descriptors and they must outlive it as well.
    TQuorPropertyInfoTypesEx again = TQuorPropertyInfoTypesEx::Clone(borrowing);
    EXPECT_EQ(again.OwnerFlags, 0x00);
    EXPECT_EQ(again.Type, &type);

    TQuorPropertyInfoTypesEx ownsStorage(QStringLiteral("c"), &type, tstor(tstor::tsLocalStored),
                                         taccDirect(), tpresDefault());
    // One held descriptor is enough to make the clone hold all four. The source has just its
    // storage bit, yet the clone comes out with 0x0F and has copies of the type and presentation
    // that the source borrowed.
    TQuorPropertyInfoTypesEx copied = TQuorPropertyInfoTypesEx::Clone(ownsStorage);
    EXPECT_EQ(copied.OwnerFlags, 0x0F);
    EXPECT_NE(copied.Type, &type);
    EXPECT_NE(copied.Presentation, tpresDefault());
    EXPECT_EQ(copied.Storage->Kind, tstor::tsLocalStored);
}

TEST(PropertyDescription, Compatibility)
{
    quint8 bits = 0;
    tpres unit(tpres::tpPlain, TQuorVarParam(PD(QStringLiteral("ms"))));
    // The shared type is dereferenced, so each description holds a copy of its own. Equality
    // therefore has to compare contents, as the addresses differ.
    TQuorPropertyInfoTypesEx a(QStringLiteral("a"), *ttypBits3(), tstor(&bits, 2, 3), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx b(QStringLiteral("other name"), *ttypBits3(), tstor(&bits, 2, 3), taccDirect(), &unit);
    TQuorPropertyInfoTypesEx otherBits(QStringLiteral("a"), *ttypBits3(), tstor(&bits, 3, 3), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx otherLimits(QStringLiteral("a"), *ttypBits4(), tstor(&bits, 2, 3), taccDirect(), tpresDefault());
    TQuorPropertyInfoTypesEx otherAccess(QStringLiteral("a"), *ttypBits3(), tstor(&bits, 2, 3), taccNone(), tpresDefault());
    // Name and presentation take no part: a and b differ in both and still match. Bit position (2
    // against 3), limits (maximum 7 against 15) and access each make a difference on their own.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == otherBits);
    EXPECT_FALSE(a == otherLimits);
    EXPECT_FALSE(a == otherAccess);
}

TEST(PropertyDescription, SharedDescriptors)
{
    struct Case {
        const char* name;
        const ttyp* type;
        quint16 code;
        quint32 min;
        quint32 max;
    } cases[] = {
        {"UInt8", ttypUInt8(), PD::VT_UI1, 0, 255},     {"Bits1", ttypBits1(), PD::VT_UI1, 0, 1},
        {"Bits2", ttypBits2(), PD::VT_UI1, 0, 3},       {"Bits3", ttypBits3(), PD::VT_UI1, 0, 7},
        {"Bits4", ttypBits4(), PD::VT_UI1, 0, 15},      {"Bits6", ttypBits6(), PD::VT_UI1, 0, 63},
        {"Bits7", ttypBits7(), PD::VT_UI1, 0, 127},     {"Bool", ttypBool(), PD::VT_BOOL, 0, 255},
        {"Int8", ttypInt8(), PD::VT_I1, quint32(-128), 127},
        {"UInt16", ttypUInt16(), PD::VT_UI2, 0, 65535},
        {"Int16", ttypInt16(), PD::VT_I2, quint32(-32768), 32767},
        {"UInt32", ttypUInt32(), PD::VT_UI4, 0, 0xFFFFFFFF},
        {"Int32", ttypInt32(), PD::VT_I4, 0x80000000, 0x7FFFFFFF},
    };
    // The types named Bits share the code VT_UI1 and differ in their maximum, which is 2^n - 1: 63
    // for six bits. Signed minimums are stored as quint32, so -128 is held as 0xFFFFFF80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type->Type, c.code);
        EXPECT_EQ(c.type->HasLimits, 1);
        EXPECT_EQ(c.type->Minimum, c.min);
        EXPECT_EQ(c.type->Maximum, c.max);
    }
    EXPECT_EQ(ttypFloat()->Type, PD::VT_R4);
    EXPECT_EQ(ttypDouble()->Type, PD::VT_R8);
    EXPECT_EQ(ttypString127()->Type, PD::VT_USERDEFINED);
    EXPECT_EQ((unsigned int)(ttypString127()->ClassInfo->GetParams().Get(1)), 127u);
    EXPECT_EQ(ttypString127()->ClassInfo->GetParamCount(), 2);
    EXPECT_EQ((unsigned int)(ttypString4096()->ClassInfo->GetParams().Get(1)), 4096u);
    // Parameter 2 is present here, whereas ttypString127 has just two parameters, 0 and 1, and
    // Get(2) there would give the empty value.
    EXPECT_EQ((unsigned int)(ttypString32767()->ClassInfo->GetParams().Get(2)), 16u);
    EXPECT_EQ(ttypStringTest()->ClassInfo->GetParams().Get(0).AsText(), QStringLiteral("TEST_TTYPE"));
    EXPECT_EQ(piEmpty()->Name, QStringLiteral("<EMPTY>"));
    EXPECT_EQ(piEmpty()->Type->Type, PD::VT_BOOL);
    // The empty description holds its type alone; storage and access are the shared descriptors,
    // recognised by their addresses.
    EXPECT_EQ(piEmpty()->OwnerFlags, 0x01);
    EXPECT_EQ(piEmpty()->Storage, tstorLocal());
    EXPECT_EQ(piEmpty()->Access, taccNone());
}

TEST(PropertyDescription, BindObjectRebindsMemberObjectDescriptions)
{
    // Both strings are declared before the description that refers to them, so they outlive it.
    TBVarString2 first(nullptr, 8, QString());
    TBVarString2 second(nullptr, 8, QString());
    TQuorPropertyInfoTypesEx bound(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(&first)), taccDirect(), tpresDefault());
    // False means that nothing had to change, because the description is already bound to this
    // object.
    EXPECT_FALSE(bound.BindObject(&first));
    EXPECT_TRUE(bound.BindObject(&second));
    // Rebinding exchanges the object and leaves the storage kind, the class and the two held bits
    // as they were.
    EXPECT_EQ(bound.Storage->Object, &second);
    EXPECT_EQ(bound.Storage->Kind, tstor::tsObject);
    EXPECT_EQ(*bound.Type->ClassInfo->GetClassID(), TBVarString2::ClassID);
    EXPECT_EQ(bound.OwnerFlags & 0x03, 0x03);

    TQuorPropertyInfoTypesEx local(QStringLiteral("Level"), ttypUInt8(), tstorLocal(), taccDirect(), tpresDefault());
    // A description without an object of its own in its storage answers true as well, but its
    // shared storage must stay in place: other descriptions point to it too.
    EXPECT_TRUE(local.BindObject(&second));
    EXPECT_EQ(local.Storage, tstorLocal());
}

// Copies of an object type answer the class and parameters of their source, outlive it and keep
// its marks apart: a copy of a record marked shared, or marked after the copy, is unmarked.
TEST(PropertyType, CopiesKeepTheClassRecordApartFromTheirSource)
{
    const TQuorVarParam params(PD(QStringLiteral("x")), PD(quint32(12)));
    struct Case {
        const char* name;
        bool markSourceBefore;
        bool markSourceAfter;
        bool markCopy;
    } cases[] = {
        {"no marks", false, false, false},
        {"source marked before the copy", true, false, false},
        {"source marked after the copy", false, true, false},
        {"copy marked", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held on the heap so that it can be destroyed before the copies are examined.
        auto source = std::make_unique<ttyp>(&TBVarString2::ClassID, params);
        if (c.markSourceBefore)
            source->SetPrivateClassInfo(false);
        ttyp copy(*source);
        // A copy of a copy, so that marks can be looked for two steps away from the source.
        ttyp second(copy);
        if (c.markSourceAfter)
            source->SetPrivateClassInfo(false);
        if (c.markCopy) {
            EXPECT_TRUE(copy.SetPrivateClassInfo(false));
        }
        // The source is marked if either of its two steps ran, whatever happened to the copies.
        EXPECT_EQ(source->ClassInfo->HasFlags(TQuorClassInfo::cifShared), c.markSourceBefore || c.markSourceAfter);
        // A mark stays with the type it was set on: copy has one in the last row alone, and second
        // has none even there, although it was made from copy.
        EXPECT_EQ(copy.ClassInfo->HasFlags(TQuorClassInfo::cifShared), c.markCopy);
        EXPECT_FALSE(second.ClassInfo->HasFlags(TQuorClassInfo::cifShared));
        // The two flags are opposites: marking clears ttPrivateClassInfo in the type and sets
        // cifShared in the record. Ownership is a separate bit and stays set.
        EXPECT_EQ(copy.Flags & ttyp::ttPrivateClassInfo, c.markCopy ? 0 : ttyp::ttPrivateClassInfo);
        EXPECT_TRUE(copy.Flags & ttyp::ttOwnsClassInfo);
        // From here on the class ID and parameters have to come from what the copies hold
        // themselves.
        source.reset();
        for (const ttyp* t : {&copy, &second}) {
            ASSERT_NE(t->ClassInfo, nullptr);
            EXPECT_TRUE(t->IsObjectType());
            EXPECT_EQ(*t->ClassInfo->GetClassID(), TBVarString2::ClassID);
            ASSERT_EQ(t->ClassInfo->GetParamCount(), 2);
            EXPECT_EQ(t->ClassInfo->GetParams()[0].AsText(), QStringLiteral("x"));
            EXPECT_EQ(quint32(t->ClassInfo->GetParams()[1]), 12u);
        }
        // Assigning over a copy drops its hold on the record and takes the other's.
        ttyp number(PD::VT_UI1, quint8(3), quint8(0), quint8(9));
        // Assigning a number type has to let go of the class record, since a leftover pointer
        // would still make this look like an object type.
        second.Assign(number);
        EXPECT_EQ(second.ClassInfo, nullptr);
        EXPECT_FALSE(second.IsObjectType());
        // In the last row copy carries the shared mark. Assigning from it gives an unmarked record
        // all the same, just as copy construction does.
        second.Assign(copy);
        ASSERT_NE(second.ClassInfo, nullptr);
        EXPECT_EQ(second.ClassInfo->GetParams()[0].AsText(), QStringLiteral("x"));
        EXPECT_FALSE(second.ClassInfo->HasFlags(TQuorClassInfo::cifShared));
    }
}

namespace {
// As the first base of Both it moves the SecondBase part away from the start of the object, so a
// call through SecondBase needs an adjusted object pointer.
struct FirstBase
{
    virtual ~FirstBase() = default;
    int first = 1;
};
// Read is virtual and Write is not, so binding is tested both with a call that must find an
// override and with one that goes straight to the base.
struct SecondBase
{
    virtual ~SecondBase() = default;
    virtual bool Read(PD& v, const TQuorVarParam& p) { v = int(second + int(p[0])); return true; }
    bool Write(PD& v, const TQuorVarParam&) { second = int(v); return true; }
    int second = 20;
};
struct Both : FirstBase, SecondBase
{
    // The added 1000 shows which version ran: with 5 stored and parameter 3 the override gives
    // 1008, the base 8.
    bool Read(PD& v, const TQuorVarParam& p) override { v = int(1000 + second + int(p[0])); return true; }
};
} // namespace

// Bound methods reach the right object and override through a second base, with the parameters
// they were bound with, from the accessor and from its copies; one method of one object compares
// equal however often it is bound.
TEST(PropertyAccess, BoundMethodsCallThroughBasesAndOverrides)
{
    Both derived;
    SecondBase plain;
    struct Case {
        const char* name;
        taccfct read;
        taccfct write;
        int expected; // read after writing 5, parameter 3
    } cases[] = {
        {"override through the second base", taccfct::Bind<Both>(&derived, &SecondBase::Read, TQuorVarParam(PD(int(3)))),
         taccfct::Bind<Both>(&derived, &SecondBase::Write), 1008},
        {"plain object", taccfct::Bind(&plain, &SecondBase::Read, TQuorVarParam(PD(int(3)))),
         taccfct::Bind(&plain, &SecondBase::Write), 8},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bound functions are copied rather than moved out of the case, because both cases are
        // used again after the loop.
        const tacc access(c.read, c.write);
        const tacc copy(access);
        for (const tacc* a : {&access, &copy}) {
            PD in(int(5));
            // Writing comes first and replaces the initial 20, on which the expected readings do
            // not build.
            EXPECT_TRUE(a->CallSetter(in));
            PD out;
            EXPECT_TRUE(a->CallGetter(out));
            EXPECT_EQ(int(out), c.expected);
        }
    }
    // The writes have to land in the SecondBase part of the right object; with an unadjusted
    // pointer they would hit other memory.
    EXPECT_EQ(derived.second, 5);
    EXPECT_EQ(plain.second, 5);
    const tacc again(taccfct::Bind<Both>(&derived, &SecondBase::Read), taccfct::Bind<Both>(&derived, &SecondBase::Write));
    // The getter in the first case was bound with the parameter 3 and this one with none, yet they
    // are equal: object and method are compared, the parameters are not.
    EXPECT_TRUE(tacc(cases[0].read, cases[0].write) == again);
    // The methods are named alike, but one accessor is bound to plain and the other to derived.
    EXPECT_FALSE(tacc(cases[1].read, cases[1].write) == again);
    const tacc otherMethod(taccfct::Bind<Both>(&derived, &SecondBase::Write), taccfct::Bind<Both>(&derived, &SecondBase::Write));
    // Object and setter agree here; Write in the getter's place is enough to make the two differ.
    EXPECT_FALSE(otherMethod == again);
}
