// The seed's editors of the levels of an output function's condition and of a super output
// function's source, as their property pages show them: a knob from -101 to 20 dB that reads
// "Off" at -101, and a turn that writes the level.
#include "ProjectEditorsFixture.h"

#include "TEditControllerOutputFctConds.h"
#include "TEditControllerSOFConds.h"
#include "TQuorEdit_Pot.h"

#include "Audio.h"
#include "KRObjectVec.h"
#include "OFCondition.h"
#include "OutputFct.h"
#include "SOFSource.h"
#include "SOFSources.h"
#include "SuperOutputFct.h"

using namespace editortest;
using namespace Krd_ns;

namespace {

// Writes a level into a condition or a source, opens the controller of its list, selects the row,
// builds the property page over it and inspects the knob found there. SetUp makes the device,
// MakeIn creates the functions in its audio system, ShowFrame replaces the container and Knob
// searches the editor tree below Root(). The stored level has to be in place and the row selected
// before ShowFrame, because the page is built from that state. Turning the knob is then checked in
// the other direction, from control to property.
class OutputLevelEditors : public ProjectEditorsFixture
{
protected:
    void SetUp() override
    {
        ProjectEditorsFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Core"));
        ASSERT_NE(device, nullptr);
    }
    // Needs a device and a vector of that kind. The cast turns an object of another class into
    // null, which the callers assert on. quint32(-1) is 4294967295, the largest value of the type.
    template <class T> T* MakeIn(TAudio::EVector kind)
    {
        TKRObjectVec* vector = device->GetAudioSystem()->GetVector(kind);
        auto* made = dynamic_cast<T*>(vector->InsertNewKRObject(quint32(-1)));
        vector->RecalcIDs(0);
        return made;
    }
    // The property page of the frame over the selected element.
    void ShowFrame(const char* frame)
    {
        container = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, window.get(), controller.get(),
                                                           &provider);
        container->SetGUIFrameType(QString::fromLatin1(frame));
        container->SetActive(true);
    }
    // Searches depth first, testing an editor before its children, and returns null without a page
    // or a match. Called without a starting editor it begins at Root().
    TQuorEdit_Pot* Knob(const char* property, TQuorEditorBase* from = nullptr)
    {
        if (!from)
            from = Root();
        if (!from)
            return nullptr;
        // The class alone is not enough: a condition's page is asked for both Level1 and Level2,
        // so the property name decides.
        if (auto* knob = dynamic_cast<TQuorEdit_Pot*>(from); knob && knob->GetPropertyName() == QLatin1String(property))
            return knob;
        for (TQuorEditorBase* child : from->GetChildren())
            if (TQuorEdit_Pot* found = Knob(property, child))
                return found;
        return nullptr;
    }
};

TEST_F(OutputLevelEditors, TheLevelsAreKnobsFromOffToTwentyDecibelsThatWriteWhereTheyAreTurned)
{
    auto* function = MakeIn<TOutputFct>(TAudio::OutputFcts);
    ASSERT_NE(function, nullptr);
    auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
    conditions->InsertNewKRObject(quint32(-1));
    conditions->RecalcIDs(0);
    auto* condition = dynamic_cast<TKRObject*>(conditions->GetKRObject(1));
    ASSERT_NE(condition, nullptr);

    auto* super = MakeIn<TSuperOutputFct>(TAudio::SuperOutputFcts);
    ASSERT_NE(super, nullptr);
    TSOFSources* input = super->GetInput(0);
    ASSERT_NE(input, nullptr);
    input->InsertNewKRObject(quint32(-1));
    input->RecalcIDs(0);
    auto* source = dynamic_cast<TKRObject*>(input->GetKRObject(1));
    ASSERT_NE(source, nullptr);

    const struct
    {
        const char* frame;
        TKRObject* owner;
        const char* property;
        int level;
        const char* shown;
    } cases[] = {
        {"TOFCONDITION", condition, "Level1", -101, "Off"},
        {"TOFCONDITION", condition, "Level2", -6, "-6 dB"},
        {"TSOFCONDITION", source, "Level", 20, "20 dB"},
        {"TSOFCONDITION", source, "Level", -100, "-100 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + c.property);
        // Written before the page exists, so the knob's first position must come from the
        // property.
        c.owner->SetPropInt8(QString::fromLatin1(c.property), char(c.level));
        // The previous pass's container was built on the raw controller pointer, so it goes before
        // Open is called again.
        container.reset();
        if (c.owner == condition) {
            SetColumns({"No.", "Condition", "Source 1", "Ph", "Level 1", "Source 2", "Ph", "Level 2"});
            Open<TEditControllerOutputFctConds>(conditions);
        } else {
            SetColumns({"No.", "Condition", "Source", "Ph", "Level"});
            Open<TEditControllerSOFConds>(input);
        }
        SelectRows({1});
        ShowFrame(c.frame);
        TQuorEdit_Pot* knob = Knob(c.property);
        ASSERT_NE(knob, nullptr);
        TQuorPotCtrl* pot = knob->GetPot();
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->Min(), -101);
        EXPECT_EQ(pot->Max(), 20);
        EXPECT_EQ(pot->Position(), c.level);
        EXPECT_EQ(pot->ValueText(), QString::fromLatin1(c.shown));

        // Turned to the other end of its range, the level is written and read back.
        const int turned = c.level == -101 ? 20 : -101;
        // Setting the position is followed by calling the handler by hand, with the knob as
        // sender. A level of -6 goes to -101 and reads Off, while -101 goes to 20 and reads 20 dB.
        pot->SetPosition(turned);
        ASSERT_TRUE(pot->OnChange);
        pot->OnChange(pot);
        EXPECT_EQ(c.owner->GetPropInt8(QString::fromLatin1(c.property)), char(turned));
        EXPECT_EQ(pot->ValueText(), turned == -101 ? QStringLiteral("Off") : QStringLiteral("20 dB"));
    }
}

} // namespace
