// The shared value presentations: texts of stored numbers and the dotted-quad input.
#include "FakeHWDB.h"
#include "FakeProjectObjects.h"
#include "ValuePresentation.h"

#include "DSPFunctionsInfo.h"
#include "StringIniFile.h"

#include "QuorData.h"
#include "QuorPropertyData.h"

#include <gtest/gtest.h>

using namespace krtest;
using P = TPresentation;

TEST(ValuePresentation, NumbersAsText)
{
    // Numbered settings show the database's text of their define.
    TFakeHWDB db;
    db.defineNames[QStringLiteral("IOP_DITHER/2")] = QStringLiteral("IOP_DITHER.TRIANGULAR");
    db.defineNames[QStringLiteral("SYNC_FREQ/1")] = QStringLiteral("SYNC_FREQ.48K");
    db.defineNames[QStringLiteral("DisplayEncoders/3")] = QStringLiteral("DisplayEncoders.PAN");
    db.translations[QStringLiteral("IOP_DITHER.TRIANGULAR")] = QStringLiteral("Triangular");
    db.translations[QStringLiteral("SYNC_FREQ.48K")] = QStringLiteral("48 kHz");
    db.translations[QStringLiteral("DisplayEncoders.PAN")] = QStringLiteral("Panorama");
    db.keyTerms[QStringLiteral("DisplayLineModesEnc")] = {{1, QStringLiteral("ENC_PAN")}, {2, QStringLiteral("ENC_GAIN")}};
    db.translations[QStringLiteral("ENC_GAIN")] = QStringLiteral("Gain");
    const struct
    {
        const char* name;
        P which;
        quint32 value;
        const char* text;
    } cases[] = {
        {"no time stamp", P::PresTimeT, 0, "(no timestamp)"},
        {"tenth seconds", P::PresTenthSeconds, 25, "2.5 s"},
        {"tenth seconds, second descriptor", P::PresTenthSeconds2, 5, "0.5 s"},
        {"half dB", P::PresHalfDB, 7, "3.5 dB"},
        {"tenths", P::PresTenths, 123, "12.3"},
        {"hundredth seconds", P::PresHundredthSeconds, 150, "1.50 s"},
        {"milliseconds", P::PresMilliseconds, 20, " 20 ms"},
        {"dotted quad", P::PresDottedQuad, 0xC0A80101, "192.168.1.1"},
        {"dotted quad edit shows the same", P::PresDottedQuadEdit, 0x0A000001, "10.0.0.1"},
        {"off", P::PresOffOn, 0, "Off"},
        {"on", P::PresOffOn, 1, "On"},
        {"low", P::PresLowHigh, 0, "Low"},
        {"high", P::PresLowHigh, 9, "High"},
        {"level step", P::PresLevelSteps, 3, "-40 dB"},
        {"unit dB", P::PresUnitDB, 6, "6dB"},
        // A stored value past a word table's end shows its number.
        {"past off/on", P::PresOffOn, 2, "2"},
        {"past low/high", P::PresLowHigh, 16, "16"},
        {"past level steps", P::PresLevelSteps, 200, "200"},
        {"dither", P::PresIOPDither, 2, "Triangular"},
        {"sync frequency", P::PresSyncFreq, 1, "48 kHz"},
        {"display encoder", P::PresDisplayEncoders, 3, "Panorama"},
        {"a setting value with no define", P::PresIOPGPI, 4, "<undefined>"},
        {"a key-term entry", P::PresDisplayLineModesEnc, 2, "Gain"},
        {"a value the key terms lack", P::PresDisplayLineModesEnc, 5, "5"},
        {"a key-term list the database lacks", P::PresDisplayLayerTextList, 1, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresentValue(c.which, c.value), QString::fromLatin1(c.text)) << c.name;
}

TEST(ValuePresentation, LoudnessFollowsTheOwnersMode)
{
    InitQuorData();
    {
        TFakeObject lu(nullptr, 1), level(nullptr, 2);
        lu.AddInt(QStringLiteral("Mode"), 2);
        level.AddInt(QStringLiteral("Mode"), 1);
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, &lu), QStringLiteral("-23 LU"));
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, &level), QStringLiteral("-23 dB int"));
        EXPECT_EQ(PresentValue(P::PresLoudnessLevel, 17, nullptr), QStringLiteral("-23 dB int"));
    }
    DeinitQuorData();
}

TEST(ValuePresentation, DSPFunctionsAndPlugInsAreNamedByTheCatalogue)
{
    InitQuorData();
    {
        Dspfunctions_ns::TDSPFunctionsInfo& catalogue = Dspfunctions_ns::GetDSPFunctionsInfo();
        const char text[] = "[CompOne]\r\nFunctionID = 14\r\nLabel = Compressor\r\nDSPMask = 1\r\n\r\n"
                            "[Macro]\r\nFunctionID = 0x1201\r\nLabel = Fader Processing\r\nGroupID = 0x10\r\n\r\n"
                            "[Plain]\r\nFunctionID = 12\r\nLabel = Limiter\r\nGroupID = 0x0A\r\n";
        catalogue.Read(TStringIniFile(text, int(sizeof text - 1), false));
        TFakeObject owner(nullptr, 1);
        const struct
        {
            const char* name;
            P which;
            quint32 value;
            IQuorPropertyManager* owner;
            const char* text;
        } cases[] = {
            // Without a device the functions of DSP number 0 are meant; the value's high word is not.
            {"a macro function is marked", P::PresDSPFunction, 0x1201, &owner, "Fader Processing (*)"},
            {"the high word is dropped", P::PresDSPFunction, 0x3000C, &owner, "Limiter"},
            {"a function of another DSP number", P::PresDSPFunction, 14, &owner, ""},
            {"no owner", P::PresDSPFunction, 12, nullptr, "Limiter"},
            // Plug-ins are looked up under the owner's plug-in mask (1 in the constants' default).
            {"a plug-in of the owner's mask", P::PresDSPPlugin, 14, &owner, "Compressor"},
            {"a plug-in of another mask", P::PresDSPPlugin, 12, &owner, "(unknown)"},
            {"a plug-in without owner", P::PresDSPPlugin, 14, nullptr, "(unknown)"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(PresentValue(c.which, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
        catalogue.Clear();
    }
    DeinitQuorData();
}

TEST(ValuePresentation, DateDigitsAndTimeStamps)
{
    const tpres* date = GetPresentation(P::PresDateTimeText);
    QString text;
    date->FormatFn(text, nullptr, TQuorPropertyData(QStringLiteral("20180305142233")), TQuorVarParam());
    EXPECT_EQ(text, QStringLiteral("2018-03-05 14:22:33"));
    const QString stamp = PresentValue(P::PresTimeT, 86400 * 365);
    EXPECT_TRUE(stamp.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(stamp.size(), 25);
}

TEST(ValuePresentation, DottedQuadInput)
{
    const tpres* edit = GetPresentation(P::PresDottedQuadEdit);
    const struct
    {
        const char* text;
        bool accepted;
        quint32 value;
    } cases[] = {
        {"192.168.1.1", true, 0xC0A80101}, {"0.0.0.0", true, 0},       {"255.255.255.255", true, 0xFFFFFFFF},
        {"192.168.1.256", false, 0},       {"192.-1.1.1", false, 0},   {"192.168.1", false, 0},
        {"a.b.c.d", false, 0},
    };
    for (const auto& c : cases) {
        TQuorPropertyData out;
        EXPECT_EQ(edit->Parse(nullptr, TQuorPropertyData(QString::fromLatin1(c.text)), out), c.accepted) << c.text;
        EXPECT_EQ(c.accepted ? (unsigned int)(out) : 0u, c.value) << c.text;
    }
    TQuorPropertyData out;
    EXPECT_FALSE(edit->Parse(nullptr, TQuorPropertyData(int(5)), out));
}

