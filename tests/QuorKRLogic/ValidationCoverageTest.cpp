// The configuration coverage model and view: the dump of a project object (value texts by kind,
// container counts, the checksum against zlib itself), the possible counts, the value register
// and the dump cache, and the coverage tree of a seed-database project with its cells and images.
#include "ControllerViewFixture.h"
#include "ValidationProbe.h"

#include "TEditControllerValidation.h"
#include "TObjectValidationDump.h"
#include "TValNodeObjectClassDefList.h"
#include "TValNodeObjectClassList.h"
#include "TValidationBaseNode.h"

#include "ClockLogic.h"
#include "IDSchemes.h"
#include "IKRObject.h"

#include "BBaseContainer.h"
#include "BOBaseVector.h"
#include "BlockObjectSet.h"
#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "ItemIDRefBase.h"

#include <QByteArray>
#include <QHeaderView>

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <vector>

using namespace Bo_ns;
using namespace Krd_ns;
using krlogictest::TValidationProbe;

namespace {

// The dump text of a new probe, written out by hand from the value-text table.
const char* const NewProbeDump = "(0)(0)(0)(0)(0.000)Length>0(0)Type(Unassigned)Flank(On)OwnDev(0)"
                                 "Type(Unassigned)Format(Mono)HasPreAmp(0)OwnDev(0)Type((None))OwnDev(0)(0)"
                                 "ValueAssigned(0)";

// zlib's own CRC-32 over the UTF-16 little-endian bytes of an ASCII text, built byte by byte.
quint32 ZlibCrcOfAscii(const char* text)
{
    QByteArray bytes;
    // Each character becomes its code and a zero byte, so "(0)" gives the six bytes 28 00 30 00 29
    // 00. This matches UTF-16 little-endian only while the text is plain ASCII.
    for (const char* c = text; *c; ++c) {
        bytes.append(*c);
        bytes.append('\0');
    }
    return quint32(crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

// Probes are objects placed under the active project that report a class name of the test's
// choice. The view sorts them into its tree when its context is set, so they have to be added
// before OpenView, or the context set again afterwards. The dump cache and the value register are
// static and outlive a test, which is why the teardown empties them.
class ValidationCoverage : public krlogictest::ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        // The three columns that Cells reads as 0, 1 and 2.
        SetColumns({QStringLiteral("Key"), QStringLiteral("Value"), QStringLiteral("Coverage")});
    }
    void TearDown() override
    {
        // The view goes first, as its rows can refer to probes, then the probes themselves.
        controller.reset();
        probes.clear();
        TObjectValidationDump::ClearCache();
        // Values left in the register would count as settings in the next test: a "(1)" kept under
        // "TProbe:Count" would raise the number of distinct values there.
        TObjectValidationDump::ClearValueRegister();
        ControllerViewFixture::TearDown();
    }
    // The class name decides under which class node the probe appears. Without a label the text is
    // set empty, which the dump shows as "Length>0(0)". The returned pointer stays owned by the
    // fixture.
    TValidationProbe* AddProbe(const QString& className, const QString& label = QString())
    {
        probes.push_back(std::make_unique<TValidationProbe>(active->AsKRO()->AsBO(), className));
        TValidationProbe* probe = probes.back().get();
        probe->GetLabelValue()->SetText(label);
        return probe;
    }
    IQuorProperty* Property(IKRObject* object, const char* name)
    {
        return object->AsPropertyManager()->FindProperty(QString::fromLatin1(name), false);
    }
    TEditControllerValidation* OpenView(bool detail)
    {
        auto* view = Open<TEditControllerValidation>(nullptr);
        // Set before the context, because setting the context builds the tree and the build has to
        // know whether variants get property rows.
        view->SetDetailMode(detail);
        view->SetContext(active->AsKRO()->AsBO(), true, nullptr);
        return view;
    }
    // A node of the tree by its parent (none: the roots) and index, and its cells.
    IQuorEditObject* Node(IQuorEditObject* parent, uint32_t index)
    {
        if (parent)
            return controller->GetObject(parent, index);
        TObjectsList* roots = controller->GetRootObjectList();
        // Only the roots are checked against their count here; an index below a parent goes to the
        // controller as it is.
        return index < uint32_t(roots->Size()) ? (*roots)[int(index)].GetEditObject() : nullptr;
    }
    uint32_t Children(IQuorEditObject* parent)
    {
        // GetChildList wants a list to fill in, but only the count it returns is used.
        TObjectsList* list = nullptr;
        return parent ? controller->GetChildList(parent, list) : uint32_t(controller->GetRootObjectList()->Size());
    }
    QStringList Cells(IQuorEditObject* node)
    {
        return {controller->GetCellText(node, 0), controller->GetCellText(node, 1), controller->GetCellText(node, 2)};
    }
    // The class's node under the "Classes" root.
    IQuorEditObject* ClassNode(const QString& name)
    {
        // The roots have a fixed order: key functions, TFT elements, classes.
        IQuorEditObject* classes = Node(nullptr, 2);
        // The comparison is exact, so a test has to pass the name as the class list spells it. A
        // name that is not listed gives null, which the tests assert on before they use the node.
        for (uint32_t i = 0; i < Children(classes); ++i)
            if (controller->GetCellText(Node(classes, i), 0) == name)
                return Node(classes, i);
        return nullptr;
    }

    // Held by pointer: when the vector grows only the pointers move, so probes handed out earlier
    // keep their address.
    std::vector<std::unique_ptr<TValidationProbe>> probes;
};

} // namespace

// ---- the model ------------------------------------------------------------------------------

TEST_F(ValidationCoverage, ValueTextsAndPossibleCountsByKind)
{
    TValidationProbe* probe = AddProbe(QStringLiteral("TProbe"));
    // A result of 0 or more means the value was accepted; without this the "(7)" below could fail
    // for the wrong reason.
    ASSERT_EQ(probe->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 7) >= 0, true);
    struct Case
    {
        const char* property;
        const char* text;
        // 64 bits wide, since 4294967296 does not fit in 32.
        qint64 possible;
    };
    // The possible count follows what the text can tell apart. A label has 2 because its text only
    // says whether it is empty, and Function has 2 because its text only says whether a value is
    // assigned.
    const Case cases[] = {
        {"Count", "(7)", 256},
        {"Mode", "(0)", 8},
        // A full 32-bit range has 2^32 values, not a wrapped 0.
        {"Level", "(0)", 4294967296LL},
        {"Steps", "(0)", 11},
        {"Flag", "(0)", 2},
        {"Gain", "(0.000)", 1},
        {"Label", "Length>0(0)", 2},
        {"Source", "Type(Unassigned)Flank(On)OwnDev(0)", 256},
        {"Input", "Type(Unassigned)Format(Mono)HasPreAmp(0)OwnDev(0)", 336},
        {"Pot", "Type((None))OwnDev(0)", 52},
        {"Function", "ValueAssigned(0)", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        IQuorProperty* property = Property(probe, c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(GetValidationValueText(probe, property), QString::fromLatin1(c.text));
        EXPECT_EQ(GetPossibleValueCount(probe, property), c.possible);
    }
    // The dump records that there is a label, not its letters, so "Desk" gives the same text as
    // any other name.
    probe->GetLabelValue()->SetText(QStringLiteral("Desk"));
    EXPECT_EQ(GetValidationValueText(probe, Property(probe, "Label")), QStringLiteral("Length>0(1)"));
    // No description: no text, no count.
    EXPECT_EQ(GetValidationValueText(probe, nullptr), QString());
    EXPECT_EQ(GetPossibleValueCount(probe, nullptr), 0);
}

TEST_F(ValidationCoverage, ReferenceNamesFallBackPastTheirTables)
{
    struct Case
    {
        // A plain function pointer, so that one loop can run all five name functions.
        QString (*name)(quint32);
        quint32 code;
        const char* text;
    };
    // The codes lie on both sides of the point where a table ends, and each function has its own
    // way on from there. Audio type 20 still has a name of its own, while 21 and 25 both give
    // "CardIO"; logic kind 31 gives "(unknown)", but 32 gives "?".
    const Case cases[] = {
        {&ValidationAudioTypeText, 0, "Unassigned"},  {&ValidationAudioTypeText, 20, "Downmix"},
        {&ValidationAudioTypeText, 21, "CardIO"},     {&ValidationAudioTypeText, 25, "CardIO"},
        {&ValidationAudioFormatText, 2, "Surround 5.1"}, {&ValidationAudioFormatText, 3, "BaseAddrRange"},
        {&ValidationLogicKindText, 24, "GlobalLogic"}, {&ValidationLogicKindText, 31, "(unknown)"},
        {&ValidationLogicKindText, 32, "?"},          {&ValidationFlankText, 3, "Falling"},
        {&ValidationFlankText, 4, "?"},               {&ValidationFlankText, 7, "?"},
        {&ValidationPotTypeText, 23, "TFT Up Down Element"}, {&ValidationPotTypeText, 26, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.name(c.code), QString::fromLatin1(c.text));
    }
}

TEST_F(ValidationCoverage, DumpTextAndChecksumOfAnObject)
{
    TValidationProbe* probe = AddProbe(QStringLiteral("TProbe"));
    // Built directly, without the cache. Building a dump also enters its values in the register,
    // which later tests make use of.
    const TObjectValidationDump dump(probe);
    EXPECT_EQ(dump.GetText(), QString::fromLatin1(NewProbeDump));
    EXPECT_EQ(dump.GetChecksum(), ZlibCrcOfAscii(NewProbeDump));
    // The entries are the contributing properties in the search order: "Missing" gives nothing.
    QStringList names;
    // Iterating a dump gives one entry for each property that added text, captioned with the
    // property's name.
    for (const TListObject& entry : dump)
        names << entry.Caption();
    // Read beside NewProbeDump this gives the piece of each property: the first four "(0)" are
    // Count, Level, Steps and Flag, "(0.000)" is Gain, and the "(0)" before "ValueAssigned(0)" is
    // Mode.
    EXPECT_EQ(names.join(u','), QStringLiteral("Count,Level,Steps,Flag,Gain,Label,Source,Input,Pot,Mode,Function"));
    EXPECT_EQ(dump.GetName(), QStringLiteral("DumpVars"));

    // Pinned once more against zlib on a text of other letters, and the empty text.
    EXPECT_EQ(TObjectValidationDump::Checksum(QStringLiteral("Length>0(1)")), ZlibCrcOfAscii("Length>0(1)"));
    EXPECT_EQ(TObjectValidationDump::Checksum(QString()), 0u);
    // A null object is allowed and gives an empty dump, with the checksum of the empty text.
    const TObjectValidationDump none(nullptr);
    EXPECT_EQ(none.GetText(), QString());
    EXPECT_EQ(none.GetChecksum(), 0u);
    EXPECT_EQ(none.Size(), 0);
}

// A fader channel's logic sources count by the kind of logic they name, not by its address: two
// new channels of a device, each with its own fader functions as lamps, are one variant.
TEST_F(ValidationCoverage, FaderChannelsWhoseLogicsAreOfOneKindAreOneVariant)
{
    Krd_ns::TNetDevice* device = AddNetDevice(QStringLiteral("Core"));
    ASSERT_TRUE(device);
    IBOBaseVector* channels = device->GetFaderChList();
    ASSERT_TRUE(channels);
    auto* first = dynamic_cast<IKRObject*>(channels->InsertNew(BO_END_POS));
    auto* second = dynamic_cast<IKRObject*>(channels->InsertNew(BO_END_POS));
    ASSERT_TRUE(first && second);
    // The raw values have to differ first. Only then do equal checksums show that the address is
    // left out of the text.
    ASSERT_NE(first->AsPropertyManager()->GetPropUInt32(QStringLiteral("LampSource")),
              second->AsPropertyManager()->GetPropUInt32(QStringLiteral("LampSource")));
    const TObjectValidationDump dump(first);
    // The dump of the second channel is a temporary, but its values stay in the register and are
    // counted below.
    EXPECT_EQ(dump.GetChecksum(), TObjectValidationDump(second).GetChecksum()) << dump.GetText().toStdString();
    // Register keys are the class name, a colon and the property name. Both channels were dumped,
    // yet one value is listed, because their texts are equal.
    const TObjectsList& lamps = TObjectValidationDump::GetRegisteredValues(QStringLiteral("TFaderCh:LampSource"));
    ASSERT_EQ(lamps.Size(), 1);
    EXPECT_EQ(lamps[0].Caption(), QStringLiteral("Type(FaderFct (Ch))Flank(On)OwnDev(1)"));
    // An unassigned source belongs to no device, so OwnDev is 0 here and 1 for the lamps above.
    const TObjectsList& voice = TObjectValidationDump::GetRegisteredValues(QStringLiteral("TFaderCh:VoiceOn"));
    ASSERT_EQ(voice.Size(), 1);
    EXPECT_EQ(voice[0].Caption(), QStringLiteral("Type(Unassigned)Flank(On)OwnDev(0)"));
    TObjectValidationDump::ClearValueRegister();
}

TEST_F(ValidationCoverage, ContainersAddTheirElementCountsToTheDump)
{
    Krd_ns::TNetDevice* device = AddNetDevice(QStringLiteral("Core"));
    Krd_ns::TVirtualMixer* mixer = AddVirtualMixer(device);
    ASSERT_TRUE(mixer);
    auto* object = dynamic_cast<IKRObject*>(mixer);
    ASSERT_TRUE(object);
    const TObjectValidationDump dump(object);
    // Each object container of the mixer gives its name and "(n Elems)", empty ones too.
    int containers = 0;
    for (IBlockObject* child : *object->AsBO()->GetChildren()) {
        // Children that are no containers give null here, and containers without an object vector
        // give null in the next step. Both are skipped, as they add no count.
        IBBaseContainer* container = child->GetBlockContainer();
        IBOBaseVector* vector = container ? container->GetBOBaseVector() : nullptr;
        if (!vector)
            continue;
        ++containers;
        // The expected piece is the container's class name followed directly by its size, for
        // instance "(0 Elems)" for an empty one.
        const QString part =
            vector->GetBlockObject()->GetClassName() + QStringLiteral("(%1 Elems)").arg(vector->Size());
        EXPECT_TRUE(dump.GetText().contains(part)) << part.toStdString();
        // A container is registered like a property, with its own class name in the place of the
        // property name.
        const TObjectsList& seen = TObjectValidationDump::GetRegisteredValues(
            QStringLiteral("TVirtualMixer:") + vector->GetBlockObject()->GetClassName());
        EXPECT_TRUE(seen.ContainsCaption(QStringLiteral("(%1 Elems)").arg(vector->Size())));
    }
    // Without this the test would pass on a mixer for which the loop checked nothing.
    EXPECT_GT(containers, 0);
    EXPECT_TRUE(dump.GetText().contains(QStringLiteral("(0 Elems)"))) << dump.GetText().toStdString();
}

TEST_F(ValidationCoverage, RegisterKeepsDistinctValuesAndTheCacheBuildsOnce)
{
    TValidationProbe* a = AddProbe(QStringLiteral("TProbe"));
    TValidationProbe* b = AddProbe(QStringLiteral("TProbe"));
    TValidationProbe* c = AddProbe(QStringLiteral("TProbe"));
    // The values are set before the first look, because CachedDump builds from what the object
    // holds at that moment.
    a->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 1);
    b->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 2);
    c->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 1);
    const TObjectValidationDump& first = TObjectValidationDump::CachedDump(a);
    TObjectValidationDump::CachedDump(b);
    TObjectValidationDump::CachedDump(c);
    // A second look at a cached object builds nothing and registers nothing.
    b->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 3);
    EXPECT_EQ(&TObjectValidationDump::CachedDump(a), &first);
    EXPECT_EQ(&TObjectValidationDump::CachedDump(b), TObjectValidationDump::FindCached(b));
    const TObjectsList& counts = TObjectValidationDump::GetRegisteredValues(QStringLiteral("TProbe:Count"));
    // Three objects but two values: a and c both hold 1. They are listed in the order in which
    // they were first met.
    ASSERT_EQ(counts.Size(), 2);
    EXPECT_EQ(counts[0].Caption(), QStringLiteral("(1)"));
    EXPECT_EQ(counts[1].Caption(), QStringLiteral("(2)"));
    // Keys are found in any letter case, as search lists spell property names.
    EXPECT_EQ(&TObjectValidationDump::GetRegisteredValues(QStringLiteral("TPROBE:count")), &counts);
    // c is built afresh here and still agrees with the cached dump of a, as both have the same
    // values.
    EXPECT_EQ(first.GetChecksum(), TObjectValidationDump(c).GetChecksum());

    // The references first and counts point into what is cleared here, so neither is used from
    // this point on.
    TObjectValidationDump::ClearCache();
    TObjectValidationDump::ClearValueRegister();
    // FindCached only looks: it gives null for an unknown object and adds nothing. GetCached below
    // adds an empty dump, and CachedDump builds a full one.
    EXPECT_EQ(TObjectValidationDump::FindCached(a), nullptr);
    EXPECT_EQ(TObjectValidationDump::GetRegisteredValues(QStringLiteral("TProbe:Count")).Size(), 0);
    // Get-or-insert gives a new object the empty dump.
    EXPECT_EQ(TObjectValidationDump::GetCached(a).GetText(), QString());
}

TEST_F(ValidationCoverage, ClockTimesCountAllTheir32BitValues)
{
    Krd_ns::TClockLogic clock(active->AsKRO()->AsBO());
    IQuorProperty* start = clock.AsPropertyManager()->FindProperty(QStringLiteral("StartTime"), false);
    ASSERT_NE(start, nullptr);
    // The size of a full 32-bit range, highest minus lowest plus one, is 2^32. Worked out in 32
    // bits it would wrap to 0.
    EXPECT_EQ(GetPossibleValueCount(&clock, start), 4294967296LL);
}

// ---- the view -------------------------------------------------------------------------------

TEST_F(ValidationCoverage, RootsOfASeedProject)
{
    OpenView(false);
    ASSERT_EQ(Children(nullptr), 3u);
    IQuorEditObject* keys = Node(nullptr, 0);
    IQuorEditObject* tft = Node(nullptr, 1);
    IQuorEditObject* classes = Node(nullptr, 2);
    // The number of key functions depends on the seed database, so it is read from the tree and
    // the expected texts are built from it. The same holds for the TFT types below.
    const uint32_t functions = Children(keys);
    EXPECT_EQ(Cells(keys), (QStringList{QStringLiteral("Key Functions (%1)").arg(functions), QString::number(functions),
                                        QStringLiteral("%1 known Types").arg(functions)}));
    // Each provider is a class node with its variants (none refer to them in a new project).
    if (functions > 0) {
        IQuorEditObject* function = Node(keys, 0);
        EXPECT_EQ(controller->GetCellText(function, 2), QStringLiteral("0 Config Variants"));
        // The image tells the number of variants: 3 for none, 1 for exactly one and 2 for two.
        EXPECT_EQ(controller->GetImageIndex(function, 0), 3);
    }
    const uint32_t types = Children(tft);
    EXPECT_EQ(Cells(tft), (QStringList{QStringLiteral("TFT Elements (%1)").arg(types), QString::number(types),
                                       QStringLiteral("%1 known Types").arg(types)}));
    EXPECT_EQ(Cells(classes), (QStringList{"Classes (48)", "", ""}));
    // An assertion, since the loop below asks for 48 nodes by index.
    ASSERT_EQ(Children(classes), 48u);
    const QStringList& names = TValNodeObjectClassDefList::ClassNames();
    EXPECT_EQ(names.count(QStringLiteral("TLocationName")), 1);
    // This entry has a capital S inside the name; the letter-case test further down depends on
    // that spelling.
    EXPECT_EQ(names[12], QStringLiteral("TSubScriber"));
    for (uint32_t i = 0; i < 48; ++i)
        EXPECT_EQ(controller->GetCellText(Node(classes, i), 0), names[int(i)]);
    // The view's own rows say the same.
    EXPECT_EQ(Cell(0, 0), controller->GetCellText(keys, 0));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("Classes (48)"));
    EXPECT_EQ(Cell(2, 2), QString());
    // No class of a new project has an object: no variant, image 3; other nodes no image.
    IQuorEditObject* combined = ClassNode(QStringLiteral("TCombinedLogic"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(Cells(combined), (QStringList{"TCombinedLogic", "", "0 Config Variants"}));
    EXPECT_EQ(controller->GetImageIndex(combined, 0), 3);
    // Only the first column carries an image.
    EXPECT_EQ(controller->GetImageIndex(combined, 1), -1);
    EXPECT_EQ(controller->GetImageIndex(classes, 0), -1);
}

TEST_F(ValidationCoverage, ASchemaWithoutProvidersCountsNone)
{
    // The view is opened only to have a controller that can read cells; the node tested here is
    // never put into its tree.
    OpenView(false);
    // A register without a key-function provider (here: no register at all).
    TValNodeObjectClassList keys(nullptr, QStringLiteral("Key Function"), QStringLiteral("Key Functions"));
    EXPECT_EQ(Cells(&keys), (QStringList{"Key Functions (0)", "0", "0 known Types"}));
    EXPECT_EQ(controller->GetImageIndex(&keys, 0), -1);
}

TEST_F(ValidationCoverage, EqualDumpsFormOneVariantNamedAfterTheFirst)
{
    // The labels differ, but both dumps hold "Length>0(1)". Everything else is equal too, so the
    // two probes fall into one variant.
    AddProbe(QStringLiteral("TCombinedLogic"), QStringLiteral("First"));
    AddProbe(QStringLiteral("TCombinedLogic"), QStringLiteral("Second"));
    OpenView(false);
    IQuorEditObject* combined = ClassNode(QStringLiteral("TCombinedLogic"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(controller->GetCellText(combined, 2), QStringLiteral("1 Config Variants"));
    EXPECT_EQ(controller->GetImageIndex(combined, 0), 1);
    ASSERT_EQ(Children(combined), 1u);
    IQuorEditObject* variant = Node(combined, 0);
    // Both labels are not empty, so their dumps agree: the first object names the variant.
    EXPECT_EQ(controller->GetCellText(variant, 0), probes[0]->AsEditObject()->GetName());
    EXPECT_EQ(controller->GetCellText(variant, 1), TObjectValidationDump(probes[0].get()).GetText());
    EXPECT_EQ(controller->GetImageIndex(variant, 0), -1);
    // Without details a variant has no children.
    EXPECT_EQ(Children(variant), 0u);

    // The dump of the second probe now begins with "(9)" and no longer with "(0)", so its checksum
    // differs from the first one's.
    probes[1]->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), 9);
    // Setting the context again rebuilds the tree, and the rebuild has to see the new value and
    // not the dump cached before. The class node is looked up again, as the old pointer belongs to
    // the previous tree.
    controller->SetContext(active->AsKRO()->AsBO(), true, nullptr);
    combined = ClassNode(QStringLiteral("TCombinedLogic"));
    EXPECT_EQ(controller->GetCellText(combined, 2), QStringLiteral("2 Config Variants"));
    EXPECT_EQ(controller->GetImageIndex(combined, 0), 2);
}

TEST_F(ValidationCoverage, AKeyFunctionListsTheObjectsReferringToIt)
{
    TObjectsList functions;
    // Lists the key functions the project's register knows, which is also what the first root of
    // the view shows.
    active->AsIR()->GetProviderEntries(FindIDSchema(72, QStringLiteral("Key Function")), functions);
    ASSERT_GT(functions.Size(), 0) << "the seed database gives key functions";
    // Two objects of one configuration and one of another refer to one key function. The register
    // keeps no order, so it is one that a fresh reference does not already name: setting a reference
    // to the value it holds changes nothing.
    IItemIDProvider* provider = nullptr;
    for (quint8 count : {1, 1, 2}) {
        TValidationProbe* probe = AddProbe(QStringLiteral("TProbe"), QStringLiteral("K"));
        probe->AsPropertyManager()->SetPropUInt8(QStringLiteral("Count"), count);
        auto* function = dynamic_cast<TItemIDRefBase*>(probe->AsPropertyManager()->GetPropObject(QStringLiteral("Function")));
        ASSERT_TRUE(function);
        // Stops at the first key function whose ID differs from the one the fresh reference holds;
        // once provider is set, the loop does not run at all.
        for (int32_t i = 0; i < int32_t(functions.Size()) && !provider; ++i)
            if (auto* candidate = functions[i].GetObject<IItemIDProvider>(); candidate && candidate->GetID() != function->GetID())
                provider = candidate;
        ASSERT_TRUE(provider);
        // Succeeds only if the reference takes the new ID; otherwise the probe would not be listed
        // under the key function.
        ASSERT_TRUE(function->SetID(provider->GetID()));
    }
    OpenView(false);
    IQuorEditObject* keys = Node(nullptr, 0);
    // Each key function has its node, whether or not something refers to it.
    ASSERT_EQ(Children(keys), uint32_t(functions.Size()));
    IQuorEditObject* first = nullptr;
    for (uint32_t i = 0; i < Children(keys); ++i)
        if (controller->GetCellText(Node(keys, i), 0) == provider->GetText(nullptr))
            first = Node(keys, i);
    ASSERT_TRUE(first);
    // Three objects refer to it, with counts 1, 1 and 2. The first two have equal dumps, so two
    // variants remain.
    EXPECT_EQ(controller->GetCellText(first, 2), QStringLiteral("2 Config Variants"));
    EXPECT_EQ(controller->GetImageIndex(first, 0), 2);
    ASSERT_EQ(Children(first), 2u);
    // The piece of the reference comes last in the dump, and it turns from 0 to 1 once a key
    // function is assigned.
    EXPECT_TRUE(controller->GetCellText(Node(first, 0), 1).endsWith(QStringLiteral("ValueAssigned(1)")));
}

TEST_F(ValidationCoverage, ClassNamesMatchInAnyLetterCase)
{
    // The list spells "TSubScriber"; the class is "TSubscriber".
    AddProbe(QStringLiteral("TSubscriber"), QStringLiteral("Sub"));
    OpenView(false);
    // ClassNode compares exactly and therefore gets the list's spelling. The match in any letter
    // case is the view's work, and it shows in the single variant counted below.
    IQuorEditObject* subscribers = ClassNode(QStringLiteral("TSubScriber"));
    ASSERT_TRUE(subscribers);
    EXPECT_EQ(controller->GetCellText(subscribers, 2), QStringLiteral("1 Config Variants"));
}

TEST_F(ValidationCoverage, DetailsShowPropertiesWithTheirCoverage)
{
    // Four objects with the modes 1, 2, 3 and 2. The last repeats the second, so there are three
    // variants and three distinct settings.
    for (quint8 mode : {1, 2, 3, 2}) {
        TValidationProbe* probe = AddProbe(QStringLiteral("TMixerTimer"), QStringLiteral("T"));
        probe->AsPropertyManager()->SetPropUInt8(QStringLiteral("Mode"), mode);
    }
    // The key of a translation is the class name, two colons and the property name.
    app.translations[QStringLiteral("TMixerTimer::Count")] = QStringLiteral("Number of runs");
    OpenView(true);
    IQuorEditObject* timers = ClassNode(QStringLiteral("TMixerTimer"));
    ASSERT_TRUE(timers);
    ASSERT_EQ(Children(timers), 3u);
    IQuorEditObject* variant = Node(timers, 0);
    // One row for each property that adds to the dump, the same eleven that the dump test lists by
    // name.
    ASSERT_EQ(Children(variant), 11u);
    // Keyed by the text shown, so that a property can be picked by its label whatever its place
    // among the rows.
    std::map<QString, IQuorEditObject*> items;
    for (uint32_t i = 0; i < Children(variant); ++i)
        items[controller->GetCellText(Node(variant, i), 0)] = Node(variant, i);
    // A property the database translates shows its text; the others their qualified names.
    QStringList labels;
    for (const auto& [label, node] : items)
        labels << label;
    ASSERT_TRUE(items.count(QStringLiteral("TMixerTimer::Mode"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(items.count(QStringLiteral("Number of runs"))) << labels.join(u'|').toStdString();
    IQuorEditObject* mode = items[QStringLiteral("TMixerTimer::Mode")];
    // The row shows the value of its own variant, here the first object's mode 1, while the
    // coverage beside it counts over all objects of the class.
    EXPECT_EQ(controller->GetCellText(mode, 1), QStringLiteral("(1)"));
    // Three distinct values over all four objects, of 8: 37 %.
    EXPECT_EQ(controller->GetCellText(mode, 2), QStringLiteral("3 Diff. Settings in KeyFct (8 possible, 37% Coverage)"));
    // The values in the order the objects were first dumped (key functions come first).
    QStringList values;
    for (uint32_t i = 0; i < Children(mode); ++i)
        values << controller->GetCellText(Node(mode, i), 0);
    // Sorted first, so the test checks which values are listed and not in which order.
    values.sort();
    EXPECT_EQ(values, (QStringList{"(1)", "(2)", "(3)"}));
    EXPECT_EQ(controller->GetCellText(Node(mode, 2), 2), QString());
    // Values are the lowest level of the tree.
    EXPECT_EQ(Children(Node(mode, 0)), 0u);
    // The full 32-bit range is counted, so one value of it is 0 %, not a division by 0.
    EXPECT_EQ(controller->GetCellText(items[QStringLiteral("TMixerTimer::Level")], 2),
              QStringLiteral("1 Diff. Settings in KeyFct (4294967296 possible, 0% Coverage)"));
    // 1 of 256 is about 0.4 percent and is shown as 0, while Flag below has 1 of 2 and shows 50.
    EXPECT_EQ(controller->GetCellText(items[QStringLiteral("TMixerTimer::Source")], 2),
              QStringLiteral("1 Diff. Settings in KeyFct (256 possible, 0% Coverage)"));
    EXPECT_EQ(controller->GetCellText(items[QStringLiteral("TMixerTimer::Flag")], 2),
              QStringLiteral("1 Diff. Settings in KeyFct (2 possible, 50% Coverage)"));
}

TEST_F(ValidationCoverage, AnObjectDeletedAfterTheBuildLeavesItsRowsReadable)
{
    AddProbe(QStringLiteral("TMixerTimer"), QStringLiteral("Gone"));
    OpenView(true);
    IQuorEditObject* timers = ClassNode(QStringLiteral("TMixerTimer"));
    ASSERT_TRUE(timers);
    ASSERT_EQ(Children(timers), 1u);
    IQuorEditObject* variant = Node(timers, 0);
    ASSERT_GT(Children(variant), 0u);
    // The first row is Count, the first property in the search order.
    IQuorEditObject* item = Node(variant, 0);
    // Read while the object still exists, to compare with what the row says after the deletion.
    const QString name = controller->GetCellText(variant, 0);
    // Destroys the object while the tree that was built from it is still in place.
    probes.clear();
    // The view repaints before its next rebuild: the rows keep their names and ask nothing more.
    EXPECT_EQ(controller->GetCellText(variant, 0), name);
    // Without the object the row falls back to the bare property name, not the qualified
    // "TMixerTimer::Count".
    EXPECT_EQ(controller->GetCellText(item, 0), QStringLiteral("Count"));
    EXPECT_EQ(controller->GetCellText(item, 1), QString());
    // The one distinct setting is still counted, but the possible count is 0 without an object.
    // The percentage has to come out as 0 and not as a division by 0.
    EXPECT_EQ(controller->GetCellText(item, 2), QStringLiteral("1 Diff. Settings in KeyFct (0 possible, 0% Coverage)"));
    controller->SetContext(active->AsKRO()->AsBO(), true, nullptr);
    // The rebuild drops the deleted object's variant but keeps the class node, because the class
    // names are a fixed list.
    EXPECT_EQ(controller->GetCellText(ClassNode(QStringLiteral("TMixerTimer")), 2), QStringLiteral("0 Config Variants"));
}

TEST_F(ValidationCoverage, NoProjectNoTreeAndNoActions)
{
    // Opened without a context: no project means no roots, not three empty ones.
    auto* view = Open<TEditControllerValidation>(nullptr);
    EXPECT_EQ(Children(nullptr), 0u);
    EXPECT_EQ(view->GetElementName(), QStringLiteral("Validation"));
    EXPECT_TRUE(Actions().empty());
    EXPECT_GT(view->GetControllerTypeID(), kCtrlKindLast);
    OpenView(false);
    // Building the whole tree over a project must leave no undo step behind.
    EXPECT_EQ(LastUndoCaption(), QString());
}

TEST_F(ValidationCoverage, ScreenshotOfASeedProject)
{
    Krd_ns::TNetDevice* device = AddNetDevice(QStringLiteral("Core"));
    AddVirtualMixer(device);
    // Two mixers, so that the opened class nodes have something to show in the picture.
    AddVirtualMixer(device);
    OpenView(true);
    view.resize(960, 520);
    view.header()->resizeSection(0, 240);
    view.header()->resizeSection(1, 220);
    // The classes; the mixers and the buses with their first variant opened.
    const QModelIndex classes = view.model()->index(2, 0);
    view.expand(classes);
    for (int row = 0; row < RowCount(classes); ++row) {
        const QModelIndex index = view.model()->index(row, 0, classes);
        const QString name = index.data().toString();
        if (name == QStringLiteral("TVirtualMixer") || name == QStringLiteral("TSumBus")) {
            // The class node is opened before its first variant, whose properties then show.
            view.expand(index);
            view.expand(view.model()->index(0, 0, index));
        }
        if (name == QStringLiteral("TVirtualMixer"))
            view.scrollTo(index, QAbstractItemView::PositionAtTop);
    }
    // The skip comes after the tree was built and opened, so that part runs on machines without a
    // display too; only the picture is left out.
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as validationCoverageScreenshot)";
    EXPECT_FALSE(SavePicture(QStringLiteral("validation_coverage.png")).isEmpty());
}
