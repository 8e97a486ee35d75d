// Fixed processings: new ones are stereo with an input and an output pair of
// kind FixedProc, the stereo switch, function defaults per ordinal from the
// DSP catalogue, the loudness word's R128 bits, copies and the stored form.
#include "AudioSideFixture.h"

#include "DSPFunctionsInfo.h"
#include "FixedProc.h"
#include "StringIniFile.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Two instances of a five-word function 5 and the loudness function 47, both for DSP kind 0.
const char Catalogue[] = "[Gate]\r\nFunctionID = 5\r\nMaxPerProc = 2\r\nParamWords = 2\r\n"
                         "ParamWord0ID0 = 0x11\r\nParamWord0ID1 = 0x21\r\nParamWord1ID0 = 0x12\r\n"
                         "ParamWord1ID1 = 0x22\r\n\r\n"
                         "[Loudness]\r\nFunctionID = 47\r\nMaxPerProc = 1\r\nParamWords = 1\r\n"
                         "ParamWord0ID0 = 0xFFC0FFFF\r\n";

class FixedProcTest : public AudioSideTest
{
protected:
    void SetUp() override
    {
        AudioSideTest::SetUp();
        Dspfunctions_ns::GetDSPFunctionsInfo().Read(TStringIniFile(Catalogue, int(qstrlen(Catalogue)), false));
    }
    void TearDown() override
    {
        procs.reset();
        Dspfunctions_ns::GetDSPFunctionsInfo().Clear();
        AudioSideTest::TearDown();
    }
    TFixedProc* NewProc()
    {
        if (!procs)
            procs = std::make_unique<TKRObjectVec>(&TFixedProc::ClassID, device, 19, u"FixedProc", 0);
        return dynamic_cast<TFixedProc*>(procs->InsertNew(BO_END_POS));
    }
    static TFixedProcFct* AddFunction(TFixedProc* proc, quint8 type)
    {
        auto* function = dynamic_cast<TFixedProcFct*>(proc->GetFunctions()->InsertNew(BO_END_POS));
        if (function)
            function->SetPropUInt8(QStringLiteral("Type"), type);
        return function;
    }
    static std::vector<quint32> Params(TFixedProcFct* function)
    {
        std::vector<quint32> words;
        for (quint32 i = 0; i < function->GetParams()->Size(); ++i)
            words.push_back((*function->GetParams())[i]);
        return words;
    }
    std::unique_ptr<TKRObjectVec> procs;
};

} // namespace

TEST_F(FixedProcTest, ANewProcessingIsStereoWithTwoPairs)
{
    TFixedProc* proc = NewProc();
    ASSERT_NE(proc, nullptr);
    EXPECT_TRUE(proc->IsStereo());
    EXPECT_EQ(proc->GetPropUInt8(QStringLiteral("Save")), 0u);
    ASSERT_EQ(proc->GetProviderCount(), 2u);
    for (quint32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(proc->GetProvider(i)->GetKind(), quint32(AT_FIXEDPROC));
        EXPECT_EQ(proc->GetAudioID(i, 0)->GetProviderFormat(), quint32(AF_STEREO));
    }
    EXPECT_FALSE(proc->GetAudioID(0, 0)->IsOutput());
    EXPECT_TRUE(proc->GetAudioID(1, 0)->IsOutput());
    EXPECT_EQ(proc->GetTypeName(), QStringLiteral("FP"));

    proc->SetPropUInt8(QStringLiteral("Stereo"), 0);
    EXPECT_EQ(proc->GetAudioID(0, 0)->GetProviderFormat(), quint32(AF_MONO));
    EXPECT_EQ(proc->Source().GetPreferredSubChannel(), 255u);
    proc->SetPropUInt8(QStringLiteral("Stereo"), 1);
    EXPECT_EQ(proc->GetAudioID(1, 0)->GetProviderFormat(), quint32(AF_STEREO));
    EXPECT_EQ(proc->Source().GetPreferredSubChannel(), 0u);
}

TEST_F(FixedProcTest, FunctionsTakeTheDefaultsOfTheirOrdinal)
{
    TFixedProc* proc = NewProc();
    TFixedProcFct* first = AddFunction(proc, 5);
    TFixedProcFct* second = AddFunction(proc, 5);
    EXPECT_EQ(Params(first), (std::vector<quint32>{0x11, 0x12}));
    EXPECT_EQ(Params(second), (std::vector<quint32>{0x21, 0x22}));
    EXPECT_EQ(proc->CountFunctionsOfType(5), 2u);
    EXPECT_EQ(proc->CountFunctionsOfType(9), 0u);

    // The second keeps its words until its own type is set again.
    first->SetPropUInt8(QStringLiteral("Type"), 9);
    EXPECT_TRUE(Params(first).empty()); // no catalogue entry
    EXPECT_EQ(first->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), QStringLiteral("(unknown)"));
    EXPECT_EQ(Params(second), (std::vector<quint32>{0x21, 0x22}));
    second->SetPropUInt8(QStringLiteral("Type"), 0);
    second->SetPropUInt8(QStringLiteral("Type"), 5);
    EXPECT_EQ(Params(second), (std::vector<quint32>{0x11, 0x12}));
    EXPECT_EQ(proc->CountFunctionsOfType(5), 1u);
}

TEST_F(FixedProcTest, LoudnessWordCarriesTheDevicesR128Level)
{
    device->AddInt(QStringLiteral("LevelR128"), 0x1D5); // only the low six bits count
    TFixedProc* proc = NewProc();
    TFixedProcFct* loudness = AddFunction(proc, 47);
    ASSERT_EQ(Params(loudness).size(), 1u);
    EXPECT_EQ(Params(loudness)[0], 0xFFC0FFFFu | (0x15u << 16));
}

TEST_F(FixedProcTest, AFunctionWithoutDeviceRefusesItsType)
{
    TKRObjectVec loose(&TFixedProcFct::ClassID, project.get(), 50, u"Fct", 0);
    auto* function = dynamic_cast<TFixedProcFct*>(loose.InsertNew(BO_END_POS));
    ASSERT_NE(function, nullptr);
    function->SetPropUInt8(QStringLiteral("Type"), 5);
    EXPECT_EQ(function->GetType(), 0u);
    EXPECT_TRUE(Params(function).empty());
}

TEST_F(FixedProcTest, CopyAndStoredForm)
{
    TFixedProc* proc = NewProc();
    proc->SetLabel(QStringLiteral("Chain"));
    proc->SetPropUInt8(QStringLiteral("Save"), 1);
    AddFunction(proc, 5);
    AddFunction(proc, 47);

    TFixedProc* copy = NewProc();
    copy->AssignFrom(proc);
    EXPECT_EQ(copy->GetLabel(), QStringLiteral("Chain"));
    EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("Save")), 1u);
    EXPECT_EQ(copy->CountFunctionsOfType(47), 1u);
    EXPECT_EQ(copy->CountFunctionsOfType(5), 1u);

    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"FIXEDPROC", proc), iosError);
    }
    stream.seek(0);
    TFixedProc* read = NewProc();
    read->SetPropUInt8(QStringLiteral("Stereo"), 0);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"FIXEDPROC", read), iosError);
    }
    EXPECT_EQ(read->GetLabel(), QStringLiteral("Chain"));
    EXPECT_TRUE(read->IsStereo());
    ASSERT_EQ(read->GetFunctions()->Size(), 2u);
    auto* words = dynamic_cast<TFixedProcFct*>(read->GetFunctions()->GetByIndex(0));
    EXPECT_EQ(Params(words), (std::vector<quint32>{0x11, 0x12}));
}
