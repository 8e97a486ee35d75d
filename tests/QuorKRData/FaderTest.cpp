// Physical faders: assigning fader channels to layers (a channel sits on one
// layer at a time), the layer objects made and removed on the way, the
// display names of layers and fixed inserts, the mixer key and the stored form.
#include "AudioSideFixture.h"

#include "Layer.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

class FaderTest : public AudioSideTest
{
protected:
    // Appends the fader to the device's list and checks that the list made a TFader. EXPECT_NE
    // lets the test go on after a failure, so callers get null then and would stop at their first
    // use of it.
    TFader* NewFader()
    {
        auto* fader = dynamic_cast<TFader*>(device->faders.InsertNew(BO_END_POS));
        EXPECT_NE(fader, nullptr);
        return fader;
    }
};

// Reads the stored FaderChID property of the layer object rather than asking GetChannel, so the
// tests see what the layer itself holds. 0xFFFFFFFF means that the fader has no object for this
// layer.
quint32 FaderChIDOf(TFader* fader, quint32 layer)
{
    auto* found = dynamic_cast<TKRObject*>(fader->GetLayers()->GetByID(layer));
    return found ? found->GetPropUInt32(QStringLiteral("FaderChID")) : 0xFFFFFFFFu;
}

} // namespace

TEST_F(FaderTest, AChannelSitsOnOneLayerAtATime)
{
    TFader* first = NewFader();
    TFader* second = NewFader();
    TFaderCh* x = device->AddChannel();
    TFaderCh* y = device->AddChannel();
    EXPECT_NE(first->GetID(), second->GetID());

    EXPECT_TRUE(first->SetChannel(1, x, nullptr));
    EXPECT_EQ(first->GetChannel(1), static_cast<IFaderCh*>(x));
    EXPECT_EQ(first->GetChannel(0), nullptr);
    // Starts at 9, a value that no check expects, so the 1 below proves that GetFader wrote the
    // layer.
    quint32 layer = 9;
    EXPECT_EQ(x->GetFader(layer), static_cast<IFader*>(first));
    EXPECT_EQ(layer, 1u);

    // Setting x on the second fader must also take it off the first, whose layer 1 object then
    // disappears.
    EXPECT_TRUE(second->SetChannel(0, x, nullptr));
    EXPECT_EQ(first->GetLayers()->GetByID(1), nullptr);
    EXPECT_EQ(FaderChIDOf(second, 0), x->GetID());
    EXPECT_EQ(x->GetFader(layer), static_cast<IFader*>(second));
    EXPECT_EQ(layer, 0u);

    // Another channel replaces the first.
    EXPECT_TRUE(second->SetChannel(0, y, nullptr));
    EXPECT_EQ(second->GetChannel(0), static_cast<IFaderCh*>(y));
    EXPECT_EQ(x->GetFader(layer), nullptr);
    EXPECT_EQ(layer, 0u);

    // Removing answers true, also where there is no layer.
    EXPECT_TRUE(second->SetChannel(0, nullptr, nullptr));
    // Layer 3 was never made on this fader. The call must still succeed and must not leave an
    // empty layer behind, which the size check below confirms.
    EXPECT_TRUE(second->SetChannel(3, nullptr, nullptr));
    EXPECT_EQ(second->GetLayers()->Size(), 0u);
}

TEST_F(FaderTest, ATemplateLayerIsCopiedBeforeTheChannelIsSet)
{
    TFader* fader = NewFader();
    TFaderCh* x = device->AddChannel();
    TFader* other = NewFader();
    TFaderCh* y = device->AddChannel();
    ASSERT_TRUE(other->SetChannel(2, y, nullptr));
    auto* model = dynamic_cast<TLayer*>(other->GetLayers()->GetByID(2));
    ASSERT_NE(model, nullptr);
    // The insert source marks the model. A freshly made layer would not carry 0x05000007, so
    // finding it on the copy proves that the template was used.
    const TAudioID insert(project.get(), 0x05000007u);
    model->InsertSource().SetFromAudioID(insert);
    ASSERT_TRUE(fader->SetChannel(2, x, model));
    auto* copy = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->InsertSource().GetValue(), 0x05000007u);
    // The model holds y, but the channel passed to SetChannel wins: the copied layer must name x.
    EXPECT_EQ(FaderChIDOf(fader, 2), x->GetID());
}

TEST_F(FaderTest, DisplayNamesOfLayersAndFixedInserts)
{
    TFader* fader = NewFader();
    fader->SetLabel(QStringLiteral("F"));
    TFaderCh* x = device->AddChannel();
    ASSERT_TRUE(fader->SetChannel(1, x, nullptr));
    auto* b = dynamic_cast<TLayer*>(fader->GetLayers()->GetByID(1));
    ASSERT_NE(b, nullptr);
    // Asked as any project object is asked for the name of one of its parts.
    TKRObject* object = fader;
    // The part is identified by its address alone. Layer index 1 reads as B, so the fader label F
    // gives "F B", and the insert adds its own words. A null part gives just the label.
    EXPECT_EQ(object->GetDisplayName(&b->InsertSource()), QStringLiteral("F B Fixed Insert"));
    EXPECT_EQ(object->GetDisplayName(static_cast<const void*>(b)), QStringLiteral("F B"));
    EXPECT_EQ(object->GetDisplayName(static_cast<const void*>(nullptr)), QStringLiteral("F"));
    EXPECT_EQ(fader->GetTypeName(), QStringLiteral("Fader"));
}

TEST_F(FaderTest, MixerKeyAndStoredLayers)
{
    TFader* fader = NewFader();
    EXPECT_EQ(fader->GetMixerKey(), 255u);
    EXPECT_TRUE(fader->SetMixerKey(2));
    // The second call with the same key returns false because nothing changes.
    EXPECT_FALSE(fader->SetMixerKey(2));
    EXPECT_EQ(fader->GetPropUInt8(QStringLiteral("MixerID")), 2u);
    TFaderCh* x = device->AddChannel();
    ASSERT_TRUE(fader->SetChannel(3, x, nullptr));

    TQuorMemoryStream stream(4096);
    {
        // The block ends the writing filter before the stream is rewound. The reader below uses
        // the same flags and version, so both sides agree on the format.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Write(u"FADER", fader), iosError);
    }
    stream.seek(0);
    TFader* copy = NewFader();
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40), &ProjectFileVersion());
        ASSERT_LT(filter.Read(u"FADER", copy), iosError);
    }
    EXPECT_EQ(copy->GetMixerKey(), 2u);
    // The pointer must be x itself: the copy sits in the same device and has to find the existing
    // channel.
    EXPECT_EQ(copy->GetChannel(3), static_cast<IFaderCh*>(x));
}
