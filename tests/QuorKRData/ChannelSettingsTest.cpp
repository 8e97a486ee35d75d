// The settings record of one IO channel: a label of up to 127 characters and nine bytes of
// settings, copied whole by a clone and by an assignment from another record.
#include "ProjectFixture.h"

#include "ChannelSettings.h"

namespace krtest {
namespace {

TEST_F(ProjectTest, ChannelSettingsCopyLabelAndBlock)
{
    TChannelSettings record;
    EXPECT_EQ(record.GetSettings(), TChannelSettings::TSettings());
    EXPECT_EQ(record.GetParent(), nullptr);
    EXPECT_EQ(record.GetLabel(), QString());
    record.SetLabel(QString(130, u'x'));
    EXPECT_EQ(record.GetLabel(), QString(127, u'x'));
    record.SetSettings({0x12345678, 0xABCD, 0x0102, 0x7F});

    std::unique_ptr<IQuorClass> copy(record.Clone());
    auto* clone = dynamic_cast<TChannelSettings*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetLabel(), record.GetLabel());
    EXPECT_EQ(clone->GetSettings(), record.GetSettings());
    EXPECT_EQ(clone->GetParent(), nullptr);

    TChannelSettings assigned;
    assigned.AssignFrom(&record);
    EXPECT_EQ(assigned.GetSettings(), record.GetSettings());
    EXPECT_EQ(assigned.GetLabel(), record.GetLabel());

    // Another kind of object gives nothing.
    TKRProject project(nullptr, 2, nullptr);
    TChannelSettings untouched;
    untouched.AssignFrom(&project);
    EXPECT_EQ(untouched.GetSettings(), TChannelSettings::TSettings());
    EXPECT_EQ(untouched.GetLabel(), QString());
}

} // namespace
} // namespace krtest
