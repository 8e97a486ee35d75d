// Logic functions of a device: a new function's settings and output address,
// setting sources by index, the count over all functions, every stream form
// with and without the values-only option, copying, and deletion clearing the
// references to the output with an undo step each.
#include "LogicDeviceFixture.h"
#include "StreamForms.h"

#include "Logic.h"
#include "LogicFct.h"

#include "BlockFilterXML.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Every function here is added to the logic object of device 3, which the base fixture makes anew
// for each test. The helpers compare references as raw 32-bit values, so device ID, flank type and
// address are checked together.
class LogicFctTest : public LogicDeviceTest
{
protected:
    // Takes the logic object as a parameter so that a device read back from a stream can be
    // examined in the same way as the fixture's own.
    TKRObjectVec* Functions(TLogic* of) { return dynamic_cast<TKRObjectVec*>(of->GetLogicFcts()); }
    // Gives null when the list makes something other than a TLogicFct, so callers check the result
    // before using it. New functions land at the end of the list; the stream test relies on that
    // when it pairs index 0 with the first one added.
    TLogicFct* AddFunction(const QString& label = QString(), std::initializer_list<quint32> sources = {})
    {
        auto* function = dynamic_cast<TLogicFct*>(Functions(logic)->InsertNewKRObject(quint32(-1)));
        if (!function)
            return nullptr;
        function->SetLabel(label);
        // The loop below writes by index and adds nothing, so the sources must exist first. An
        // empty list leaves the function without sources.
        function->GetSources()->Resize(quint32(sources.size()));
        quint32 i = 0;
        for (quint32 value : sources)
            (*function->GetSources())[i++].SetValue(value);
        return function;
    }
    static std::vector<quint32> Values(TLogicFct* function)
    {
        std::vector<quint32> values;
        for (quint32 i = 0; i < function->GetSources()->Size(); ++i)
            values.push_back((*function->GetSources())[i].GetValue());
        return values;
    }
    static QString WriteXML(TLogicFct* function, quint32 options)
    {
        TQuorMemoryStream stream(16384);
        {
            // The inner block ends the filter's life before the bytes are taken from the stream.
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            // An ASSERT macro returns without a value and does not compile in a function that
            // returns a QString, hence EXPECT.
            EXPECT_LT(writer.Write(u"LF", function), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        // The text is UTF-16, two bytes a unit: 200 bytes make 100 units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }
    // The first two system functions of the device, as references with the flank bits given.
    quint32 SystemFct(quint32 row, quint32 flank = 0) const
    {
        // The device ID lies in the top byte, the flank type in bits 22 and 23, the address in the
        // low 16 bits. The flank must come already shifted: address 0x0004 with flank 0x00800000
        // gives 0x03800004.
        return 0x03000000u | flank | logic->GetLogicProvider(row, false)->GetAddress();
    }
};

} // namespace

TEST_F(LogicFctTest, ANewFunctionHasItsSettingsAndAnOutputOfTheDevice)
{
    TLogicFct* function = AddFunction();
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->GetPropUInt8(QStringLiteral("InterlockBus")), 1);
    EXPECT_EQ(function->GetPropUInt8(QStringLiteral("InterlockOn")), 0);
    EXPECT_EQ(function->GetPropUInt8(QStringLiteral("And")), 0);
    EXPECT_EQ(function->GetSources()->Size(), 0u);
    EXPECT_EQ(function->GetTypeName(), QStringLiteral("LF"));
    EXPECT_EQ(function->GetEditObjectFlags(), 1u);

    // The function has a single provider, yet index 5 gives it when the second argument is true;
    // the next check gets the same one by index 0 with false.
    TLogicProviderID* output = function->GetLogicProvider(5, true);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(function->GetLogicProvider(0, false), output);
    EXPECT_EQ(function->GetLogicProviderCount(true), 1u);
    EXPECT_EQ(function->GetLogicProviderCount(false), 1u);
    EXPECT_EQ(output->GetKind(), TLogicFct::ProviderKind);
    // A reference with address 0 counts as unassigned, so an output at 0 could not be named by
    // one.
    EXPECT_NE(output->GetAddress(), 0u);
    IAllocProvider* domain = device;
    EXPECT_TRUE(Holds(domain->GetRegisteredLogicProviders(), output));
    // A reference to the output finds the function; it reads as the function's display name.
    TLogicID reference(project.get(), 0x03000000u | output->GetAddress());
    EXPECT_EQ(reference.GetSourceObject(), function);
    EXPECT_EQ(reference.GetSourceKind(), TLogicFct::ProviderKind);

    // The bits of the mode byte.
    function->SetPropUInt8(QStringLiteral("And"), 1);
    EXPECT_EQ(function->GetMode(), TLogicFct::AndBit);
    function->SetPropUInt8(QStringLiteral("InterlockOn"), 1);
    // Both settings share one byte, so setting the second must leave the bit of the first in
    // place.
    EXPECT_EQ(function->GetMode(), TLogicFct::AndBit | TLogicFct::InterlockOnBit);
    // The output cannot be written through the property.
    EXPECT_EQ(function->FindProperty(QStringLiteral("ProviderID"), false) != nullptr, true);
}

TEST_F(LogicFctTest, SourcesAreSetByIndexAndCountedOverAllFunctions)
{
    TLogicFct* first = AddFunction(QStringLiteral("A"), {SystemFct(0), SystemFct(1)});
    ASSERT_NE(first, nullptr);
    // The rows run in order on the same function: each starts from the sources the row before it
    // left, so they cannot be reordered on their own.
    const struct
    {
        quint32 index;
        quint32 value;
        // What SetSource returns. With two sources, index 2 and the largest quint32 are both out
        // of range: false, and nothing is written.
        bool changed;
        std::vector<quint32> after;
    } cases[] = {
        {1, SystemFct(3), true, {SystemFct(0), SystemFct(3)}},
        // Pointed at another source, a reference keeps its own flank type.
        {1, SystemFct(4, 0x00800000u), true, {SystemFct(0), SystemFct(4)}},
        {2, SystemFct(5), false, {SystemFct(0), SystemFct(4)}},
        {quint32(-1), SystemFct(5), false, {SystemFct(0), SystemFct(4)}},
        {0, 0, true, {0, SystemFct(4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(first->SetSource(c.index, c.value), c.changed);
        EXPECT_EQ(Values(first), c.after);
    }
    // The last row set source 0 to 0, and it still counts: the number is that of the entries,
    // assigned or not.
    EXPECT_EQ(logic->GetLogicFctSourceCount(), 2u);
    AddFunction(QStringLiteral("B"), {SystemFct(5), SystemFct(6), SystemFct(7)});
    AddFunction(QStringLiteral("C"));
    // Two of A, three of B and none of C.
    EXPECT_EQ(logic->GetLogicFctSourceCount(), 5u);
    // The sources of a function are the ones whose owner is a logic function.
    EXPECT_TRUE((*first->GetSources())[1].HasFlags(0x04));
    // The same kind of value held by an object that is no logic function: the flag follows the
    // owner, not the source named.
    EXPECT_FALSE(AddHolder(device, SystemFct(0))->source.HasFlags(0x04));
}

// A device's functions with their sources, settings and outputs read back equal from every form.
TEST_F(LogicFctTest, EveryStreamFormReadsTheFunctionsBack)
{
    TLogicFct* first = AddFunction(QStringLiteral("Mic On"), {SystemFct(0), SystemFct(19, 0x00400000u)});
    TLogicFct* second = AddFunction(QString(), {SystemFct(3)});
    ASSERT_TRUE(first && second);
    first->SetPropUInt8(QStringLiteral("InterlockBus"), 7);
    first->SetPropUInt8(QStringLiteral("And"), 1);
    second->SetPropUInt8(QStringLiteral("InterlockOn"), 1);
    // The second source of the first function names the second function's output.
    first->SetSource(1, 0x03000000u | second->GetLogicProvider(0, false)->GetAddress());

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // A new project for each form, so nothing read by an earlier one can satisfy the checks.
        // The device read into has ID 3 again, which the stored references carry in their top
        // byte.
        TKRProject other(nullptr, 0, nullptr);
        auto* read = NewReadDevice(other, 3);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, device, read, u"DEV");
        // A fatal failure inside a called function ends that function alone, so the test has to
        // stop here itself.
        if (HasFatalFailure())
            return;
        TKRObjectVec* functions = Functions(read->GetLogicObject());
        ASSERT_EQ(functions->Size(), 2u);
        for (quint32 i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto* back = dynamic_cast<TLogicFct*>(functions->GetKRObject(i));
            auto* original = i == 0 ? first : second;
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetLabel(), original->GetLabel());
            EXPECT_EQ(Values(back), Values(original));
            EXPECT_EQ(back->GetMode(), original->GetMode());
            EXPECT_EQ(back->GetPropUInt8(QStringLiteral("InterlockBus")),
                      original->GetPropUInt8(QStringLiteral("InterlockBus")));
            // Sources name an output by its address. Had the second function come back with
            // another one, the first function's second source would no longer lead to it, though
            // its value compared equal.
            EXPECT_EQ(back->GetLogicProvider(0, false)->GetAddress(),
                      original->GetLogicProvider(0, false)->GetAddress());
            for (quint32 s = 0; s < back->GetSources()->Size(); ++s)
                EXPECT_EQ((*back->GetSources())[s].GetLabel(), QStringLiteral("LF LogicSource"));
        }
        EXPECT_EQ(read->GetLogicObject()->GetLogicFctSourceCount(), 3u);
    }
}

TEST_F(LogicFctTest, ValuesOnlyLeavesTheSourcesOut)
{
    TLogicFct* function = AddFunction(QStringLiteral("Mute"), {SystemFct(0), SystemFct(1)});
    ASSERT_NE(function, nullptr);
    function->SetPropUInt8(QStringLiteral("InterlockBus"), 9);
    const QString full = WriteXML(function, 0);
    const QString values = WriteXML(function, bffValuesOnly);
    EXPECT_TRUE(full.contains(QStringLiteral("<LogicSrcIDs>"))) << full.toStdString();
    // Searched without brackets, so that neither the list's tag nor that of a single entry gets
    // by.
    EXPECT_FALSE(values.contains(QStringLiteral("LogicSrcID"))) << values.toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("<Values>")));
    // The mode byte is stored once, under the first of its two names.
    EXPECT_TRUE(values.contains(QStringLiteral("<InterlockOn>")));
    EXPECT_FALSE(values.contains(QStringLiteral("<And>")));

    // Reading the values-only form leaves the sources as they are, each with the caption.
    TLogicFct* target = AddFunction(QString(), {SystemFct(5)});
    (*target->GetSources())[0].SetLabel(QString());
    TQuorMemoryStream stream(16384);
    {
        TXMLFilter writer(&stream, bffNoStreamHeader | bffValuesOnly, nullptr);
        ASSERT_LT(writer.Write(u"LF", function), iosError);
    }
    // Writing left the position at the end; without the seek the reader would find no data.
    stream.seek(0);
    {
        TXMLFilter reader(&stream, bffNoStreamHeader | bffValuesOnly, nullptr);
        ASSERT_LT(reader.Read(u"LF", target), iosError);
    }
    EXPECT_EQ(target->GetLabel(), QStringLiteral("Mute"));
    EXPECT_EQ(target->GetPropUInt8(QStringLiteral("InterlockBus")), 9);
    EXPECT_EQ(Values(target), std::vector<quint32>{SystemFct(5)});
    // The label was emptied before reading, so the caption can only have come from the read.
    EXPECT_EQ((*target->GetSources())[0].GetLabel(), QStringLiteral("LF LogicSource"));
}

TEST_F(LogicFctTest, CopyingTakesSourcesSettingsAndLabelButNotTheOutput)
{
    TLogicFct* source = AddFunction(QStringLiteral("Src"), {SystemFct(0), SystemFct(2)});
    TLogicFct* target = AddFunction(QStringLiteral("Dst"), {SystemFct(9)});
    ASSERT_TRUE(source && target);
    source->SetPropUInt8(QStringLiteral("InterlockBus"), 4);
    source->SetPropUInt8(QStringLiteral("And"), 1);
    // Taken before the copy, to compare with afterwards. If the copy took over the address too,
    // two providers would share it, and a lookup answers with the one entered first.
    const quint16 ownOutput = target->GetLogicProvider(0, false)->GetAddress();
    target->AssignFrom(source);
    EXPECT_EQ(Values(target), Values(source));
    EXPECT_EQ(target->GetLabel(), QStringLiteral("Src"));
    EXPECT_EQ(target->GetMode(), TLogicFct::AndBit);
    EXPECT_EQ(target->GetPropUInt8(QStringLiteral("InterlockBus")), 4);
    EXPECT_EQ(target->GetLogicProvider(0, false)->GetAddress(), ownOutput);

    // An object of another class changes nothing.
    TLogicOwner stranger(device, 77);
    target->AssignFrom(&stranger);
    EXPECT_EQ(Values(target), Values(source));
    EXPECT_EQ(target->GetLabel(), QStringLiteral("Src"));
}

TEST_F(LogicFctTest, DeletingClearsTheReferencesToTheOutputAndGivesTheAddressBack)
{
    TLogicFct* doomed = AddFunction(QStringLiteral("Gone"));
    TLogicFct* kept = AddFunction(QStringLiteral("Kept"));
    ASSERT_TRUE(doomed && kept);
    // Read while the function still exists; the references below and the last check need the
    // number after the deletion.
    const quint16 address = doomed->GetLogicProvider(0, false)->GetAddress();
    TLogicRefHolder* a = AddHolder(device, 0x03000000u | address);
    // The same output with flank type 2, where the holder above has 0: clearing has to go by the
    // source, whatever the flank.
    TLogicRefHolder* b = AddHolder(device, 0x03800000u | address);
    // The control: same device, another address, so it must keep its value and stay out of the
    // undo step.
    TLogicRefHolder* other = AddHolder(device, 0x03000000u | kept->GetLogicProvider(0, false)->GetAddress());
    // Another function's source names the output too.
    kept->GetSources()->Resize(1);
    kept->SetSource(0, 0x03000000u | address);

    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // The deletion runs inside one edit operation, so the clearing it causes ends up in the step
    // examined below.
    undo->BeginEditOperation();
    Functions(logic)->Delete(doomed->AsBO());
    undo->EndEditOperation(QStringLiteral("Delete"));
    EXPECT_EQ(a->source.GetValue(), 0u);
    // Zero in all 32 bits: the device ID and the flank type are gone as well, not just the
    // address.
    EXPECT_EQ(b->source.GetValue(), 0u);
    EXPECT_EQ((*kept->GetSources())[0].GetValue(), 0u);
    EXPECT_NE(other->source.GetValue(), 0u);
    IUndoStep* step = undo->GetLastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_GT(step->CountSaved(a), 0);
    EXPECT_GT(step->CountSaved(b), 0);
    EXPECT_EQ(step->CountSaved(other), 0);
    EXPECT_EQ(Functions(logic)->Size(), 1u);

    // The address is free again: the next function takes it.
    TLogicFct* next = AddFunction();
    ASSERT_NE(next, nullptr);
    // The kept function still holds its own address, so getting this one again shows that the
    // deletion released it.
    EXPECT_EQ(next->GetLogicProvider(0, false)->GetAddress(), address);
}
