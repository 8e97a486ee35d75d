// The audio-source frame over a project made on the seed database: its caption, the device's and
// mixers' categories, sources at device level with one mixer and under each mixer with two, the
// selection of the edited value (its phase ignored), the device an edit ID keeps, the Assign
// button's state, assignment into a link field and into a controller (one undo step), the
// link-gone notice, targets that go away unannounced, the project messages, and a picture.
#include "AudioFrameHost.h"
#include "ControllerViewFixture.h"

#include "IQuorSourceFrame.h"
#include "TASNodeData.h"
#include "TEditControllerFaderChs.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioLink.h"

#include "Audio.h"
#include "AudioID.h"
#include "KRClasses.h"
#include "FaderCh.h"
#include "FixedProc.h"
#include "IOChannel.h"
#include "KRProject.h"
#include "KRRedirector.h"
#include "NetDevice.h"

#include "BOBaseVector.h"
#include "MsgTarget.h"
#include "TQuorEditCtrlDragObject.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>
#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// An audio link field whose owner notes every source the field was given.
struct TNotedLink
{
    TNotedLink()
    {
        // The callback captures this, so the object has to stay where it was built. A field
        // without a pending source is noted as 0xFFFFFFFF, which keeps it apart from 0, the value
        // of an unassigned source that was handed over.
        link.OnIDChange = [this](QObject*) {
            noted.push_back(link.GetPendingID() ? link.GetPendingID()->GetValue() : 0xFFFFFFFFu);
        };
    }
    TQuorAudioLink link;
    std::vector<quint32> noted;
};

// Aims the frame with AssignTarget and reads its tree back through the model, so the tests see the
// rows, texts and hidden state that a user would. A test builds its devices and mixers first, aims
// the frame, looks up rows by text with Find, selects one and then checks the Assign button or the
// value that arrived. Edit values and link fields belong to the test, and the frame merely refers
// to them.
class AudioSourceFrame : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the text independent of the screen's resolution, which matters
        // for the picture taken in one of the tests.
        font.setPixelSize(12);
        host.window.setFont(font);
        host.window.resize(300, 420);
        host.frame->resize(300, 420);
    }

    // Null if the device's audio object is of another class. The callers use the result unchecked,
    // so they need a device that has this one.
    static TAudio* AudioOf(TNetDevice* device) { return dynamic_cast<TAudio*>(device->GetAudio()); }
    // A source of the device's audio system itself: provider 0 MIDI, 1 VCA, 2 Master PGM, 3 Master AUX.
    static TAudioID MasterSource(TNetDevice* device, quint32 provider, quint32 channel)
    {
        // Channels count from 0 while the tree's texts count from 1: provider 2, channel 4 is the
        // row "Master PGM 5".
        return AudioOf(device)->GetAudioID(provider, channel)->Detached();
    }
    // A free-standing edit value of the project (silent, owned by the test).
    std::unique_ptr<TAudioID> EditValue(quint32 value, quint32 options = 0)
    {
        // The caller has to keep the returned value alive for as long as the frame is aimed with
        // it, since the frame is given the bare pointer.
        auto id = std::make_unique<TAudioID>(active, value);
        id->AddOption(TAudioID::OptionSilent | options);
        return id;
    }

    QAbstractItemModel* Model() { return host.frame->GetTree()->model(); }
    // An index holds good until the tree is filled again. After AssignTarget or Refresh the tests
    // therefore look their rows up anew. The default parent is the root, meaning the top-level
    // rows.
    QModelIndex Index(int row, const QModelIndex& parent = {}) { return Model()->index(row, 0, parent); }
    QStringList Texts(const QModelIndex& parent = {})
    {
        QStringList texts;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            texts << Index(row, parent).data().toString();
        return texts;
    }
    std::vector<qint32> Kinds(const QModelIndex& parent = {})
    {
        std::vector<qint32> kinds;
        // Each row is expected to have a record; there is no check for null here.
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            kinds.push_back(host.frame->NodeRecord(Index(row, parent))->Kind);
        return kinds;
    }
    // The row with the text under the parent; invalid when there is none.
    QModelIndex Find(const QString& text, const QModelIndex& parent = {})
    {
        // The first row with the text wins. Take care when nesting calls: an invalid result passed
        // on as a parent means the top level, so a missing category makes the next lookup search
        // there and does not fail by itself.
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            if (Index(row, parent).data().toString() == text)
                return Index(row, parent);
        return {};
    }
    std::vector<quint32> Values(const QModelIndex& parent)
    {
        std::vector<quint32> values;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            values.push_back(host.frame->NodeRecord(Index(row, parent))->ID.GetValue());
        return values;
    }
    void Select(const QModelIndex& index)
    {
        // Replaces the selection with the whole row and makes it current, so the frame gets the
        // same notifications as from a click in the tree.
        host.frame->GetTree()->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    TASNodeData* Selected()
    {
        const QModelIndexList rows = host.frame->GetTree()->selectionModel()->selectedRows();
        // Null when nothing is selected, which is why tests assert on it before they read the
        // record.
        return rows.isEmpty() ? nullptr : host.frame->NodeRecord(rows.front());
    }
    int StepCount()
    {
        // Tests compare this count before and after an action, so that steps left by their own
        // preparations do not matter.
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return int(lines.size());
    }
    // The values of the providers of a bus: its channels, in order.
    static std::vector<quint32> BusValues(Bo_ns::IBlockObject* bus)
    {
        std::vector<quint32> values;
        auto* providing = dynamic_cast<ISignalProvidingObject*>(bus);
        // An object that provides no signals yields an empty list. Callers have to check the size,
        // because a comparison over an empty list would pass.
        IAudioIDProvider* provider = providing && providing->GetProviderCount() ? providing->GetProvider(0) : nullptr;
        // The provider's format gives the number of channels, two for a stereo bus.
        for (quint32 channel = 0; provider && channel < AudioFormatChannels[provider->GetFormat()]; ++channel)
            values.push_back(provider->GetAudioID(channel)->GetValue());
        return values;
    }

    TAudioFrameHost host;
};

TEST_F(AudioSourceFrame, TheCaptionNamesTheDeviceOrAllDevices)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(device, nullptr);
    struct Case
    {
        const char* what;
        int deviceNumber;
        QString caption;
        int rows;
    };
    // Sixteen rows are the unassigned entry and the 15 categories. This device has no mixers, so
    // no mixer nodes follow.
    const Case cases[] = {
        {"no device chosen", 0, QStringLiteral("Audio - All Devices"), 0},
        {"an unknown device", 7, QStringLiteral("Audio - All Devices"), 0},
        {"the device", 3, QStringLiteral("Audio - Studio"), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new frame for each case, because device number 0 keeps the device already shown and
        // would carry over the result of the case before.
        TAudioFrameHost fresh;
        // The cast gives the null a type, as other calls pass a link field or a drag object in
        // this place.
        fresh.frame->AssignTarget(c.deviceNumber, static_cast<QObject*>(nullptr), false, nullptr);
        EXPECT_EQ(fresh.window.windowTitle(), c.caption);
        EXPECT_EQ(fresh.frame->GetTree()->model()->rowCount(), c.rows);
        EXPECT_EQ(fresh.frame->GetModeFlags(), TQuorAudioFrm::mfAimed);
    }
}

TEST_F(AudioSourceFrame, TheDeviceAndMixerCategoriesComeInTheirOrderWithTheirKinds)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    // Two mixers are needed for nodes of their own; with one, the mixer's sources stand at device
    // level.
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, nullptr);

    const QStringList deviceNames = {
        "Inputs",       "Delays",           "Mixing Functions",       "Pre Fader",    "Clean Feeds",
        "Selectors",    "Fixed Processing", "Output Functions",       "Super Output Functions",
        "Talk Outputs", "MIDI",             "Master PGM",             "Master AUX",   "VCA Fader",
        "5.1 Downmix"};
    // Runs parallel to the names above, so the first kind, 1013, belongs to "Inputs" and the last,
    // 1029, to "5.1 Downmix". A category that is added or moved has to change in both lists.
    const std::vector<qint32> deviceKinds = {1013, 1025, 1001, 1002, 1003, 1009, 1004, 1005,
                                             1006, 1007, 1010, 1011, 1027, 1012, 1029};
    const QStringList mixerNames = {"Mixing Functions", "Pre Fader", "Clean Feeds", "Master PGM", "Master AUX"};
    const std::vector<qint32> mixerKinds = {1019, 1023, 1020, 1022, 1028};

    ASSERT_EQ(Model()->rowCount(), 18) << "the unassigned entry, 15 categories and the two mixers";
    EXPECT_EQ(host.frame->NodeRecord(Index(0))->Kind, 0);
    EXPECT_TRUE(host.frame->NodeRecord(Index(0))->IsAssignable());
    EXPECT_EQ(Texts().mid(1, 15), deviceNames);
    const std::vector<qint32> kinds = Kinds();
    EXPECT_EQ(std::vector<qint32>(kinds.begin() + 1, kinds.begin() + 16), deviceKinds);
    // The unassigned entry is row 0 and the categories are rows 1 to 15, so the mixers start at
    // row 16.
    for (int row : {16, 17}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(host.frame->NodeRecord(Index(row))->Kind, 1018);
        EXPECT_FALSE(host.frame->NodeRecord(Index(row))->IsAssignable());
        EXPECT_EQ(Texts(Index(row)), mixerNames);
        EXPECT_EQ(Kinds(Index(row)), mixerKinds);
    }

    // With every device listed, the devices follow the unassigned entry, each with the same
    // categories and (two of them) its mixers.
    TNetDevice* other = AddNumberedDevice(5, QStringLiteral("Annex"));
    ASSERT_NE(other, nullptr);
    // These two option bits make the frame show the "Show All Devices" panel and list every device
    // from the start, as the mode flags below confirm.
    auto all = EditValue(0, 4 | 16);
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, all.get());
    EXPECT_EQ(host.frame->GetModeFlags(),
              TQuorAudioFrm::mfAimed | TQuorAudioFrm::mfShowAllPanel | TQuorAudioFrm::mfAllDevices);
    EXPECT_TRUE(host.frame->GetShowAllDevsBox()->isChecked());
    EXPECT_FALSE(host.frame->GetShowAllPanel()->isHidden());
    // The unassigned entry and one node for each of the two devices. The first device has 17
    // children, 15 categories and two mixers; the second has 15.
    ASSERT_EQ(Model()->rowCount(), 3);
    EXPECT_EQ(Kinds(), (std::vector<qint32>{0, 1017, 1017}));
    EXPECT_EQ(Texts(Index(1)).mid(0, 15), deviceNames);
    EXPECT_EQ(Kinds(Index(1)).size(), 17u);
    EXPECT_EQ(Kinds(Index(2)).size(), 15u) << "a device without mixers lists no mixer nodes";

    // The box takes every device out again.
    host.frame->GetShowAllDevsBox()->click();
    // With the flag gone, the tree is back to the one device and its 18 rows.
    EXPECT_EQ(host.frame->GetModeFlags() & TQuorAudioFrm::mfAllDevices, 0u);
    EXPECT_EQ(Model()->rowCount(), 18);
}

// A step that fails while the frame is aimed (here the caption's owner) leaves it neither busy nor
// with its tree frozen: the "Show All Devices" box answers again.
TEST_F(AudioSourceFrame, AFailureWhileAimingLeavesTheFrameUsable)
{
    ASSERT_NE(AddNumberedDevice(3, QStringLiteral("Studio")), nullptr);
    ASSERT_NE(AddNumberedDevice(5, QStringLiteral("Annex")), nullptr);
    auto all = EditValue(0, 4 | 16);
    // Changing the window title happens in the middle of aiming, so throwing from its signal
    // breaks AssignTarget off halfway.
    const QMetaObject::Connection failing =
        QObject::connect(&host.window, &QWidget::windowTitleChanged, [] { throw std::runtime_error("caption"); });
    EXPECT_THROW(host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, all.get()), std::runtime_error);
    // Has to go before the frame is used again, or any later change of the title would throw too.
    QObject::disconnect(failing);
    EXPECT_TRUE(host.frame->GetTree()->updatesEnabled());
    // The flag was already set when the failure came. That gives the clicks below something to
    // clear: a frame that still took itself for busy would leave it set.
    ASSERT_NE(host.frame->GetModeFlags() & TQuorAudioFrm::mfAllDevices, 0u);
    // Checked and unchecked again: every device is taken out.
    host.frame->GetShowAllDevsBox()->click();
    host.frame->GetShowAllDevsBox()->click();
    EXPECT_EQ(host.frame->GetModeFlags() & TQuorAudioFrm::mfAllDevices, 0u);
}

TEST_F(AudioSourceFrame, OneMixerShowsItsSourcesAtDeviceLevelTwoUnderEachMixer)
{
    struct Case
    {
        const char* what;
        int mixers;
    };
    for (const Case& c : {Case{"one mixer", 1}, Case{"two mixers", 2}}) {
        SCOPED_TRACE(c.what);
        // The number differs per case, 11 and 12, because the device of the first round is still
        // in the project during the second.
        TNetDevice* device = AddNumberedDevice(quint32(10 + c.mixers), QStringLiteral("Studio"));
        std::vector<std::vector<quint32>> buses;
        for (int i = 0; i < c.mixers; ++i) {
            TVirtualMixer* mixer = AddVirtualMixer(device);
            ASSERT_NE(mixer, nullptr);
            Bo_ns::IBlockObject* bus = mixer->InsertBus();
            ASSERT_NE(bus, nullptr);
            buses.push_back(BusValues(bus));
            // Also guards the lambda below, which would be true for an empty bus whatever the tree
            // lists.
            ASSERT_EQ(buses.back().size(), 2u) << "a stereo bus";
        }
        host.frame->AssignTarget(10 + c.mixers, static_cast<QObject*>(nullptr), false, nullptr);
        const QModelIndex mixing = Find(QStringLiteral("Mixing Functions"));
        const QModelIndex master = Find(QStringLiteral("Master PGM"));
        ASSERT_TRUE(mixing.isValid() && master.isValid());
        // True when each value of the bus is among those listed. The category may hold further
        // sources and the order does not matter.
        const auto holds = [](const std::vector<quint32>& values, const std::vector<quint32>& bus) {
            return std::all_of(bus.begin(), bus.end(), [&](quint32 value) {
                return std::find(values.begin(), values.end(), value) != values.end();
            });
        };
        if (c.mixers == 1) {
            EXPECT_TRUE(holds(Values(mixing), buses[0])) << "the mixer's bus at device level";
            // A single mixer gets no node, so its 64 master sources stand directly in the device's
            // category.
            EXPECT_EQ(Model()->rowCount(master), 64);
            EXPECT_EQ(Index(0, master).data().toString(), QStringLiteral("Master PGM 1"));
            EXPECT_FALSE(host.frame->GetTree()->isRowHidden(mixing.row(), {}));
        } else {
            // With two mixers the device keeps the category rows, but they are empty and hidden,
            // and the sources move to the nodes at rows 16 and 17.
            EXPECT_EQ(Model()->rowCount(mixing), 0);
            EXPECT_EQ(Model()->rowCount(master), 0);
            EXPECT_TRUE(host.frame->GetTree()->isRowHidden(mixing.row(), {})) << "an empty category is hidden";
            for (int m = 0; m < 2; ++m) {
                SCOPED_TRACE(m);
                const QModelIndex mixer = Index(16 + m);
                const std::vector<quint32> listed = Values(Find(QStringLiteral("Mixing Functions"), mixer));
                EXPECT_TRUE(holds(listed, buses[size_t(m)])) << "the mixer's own bus";
                // False as soon as one value of the other bus is missing, so this does not by
                // itself exclude a bus that is listed in part.
                EXPECT_FALSE(holds(listed, buses[size_t(1 - m)])) << "not the other mixer's";
                EXPECT_EQ(Model()->rowCount(Find(QStringLiteral("Master PGM"), mixer)), 64);
            }
        }
    }
}

TEST_F(AudioSourceFrame, TheEditedValueIsSelectedWhateverItsPhase)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    const TAudioID source = MasterSource(device, 2, 4);
    struct Case
    {
        const char* what;
        quint32 value;
    };
    // The exclusive-or turns the phase bit over, whichever way it stood. Both cases must find the
    // same row.
    const Case cases[] = {
        {"the source itself", source.GetValue()},
        {"its phase turned", source.GetValue() ^ TQuorAudioFrm::kPhaseBit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto edited = EditValue(c.value);
        host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, edited.get());
        ASSERT_NE(Selected(), nullptr);
        // The row carries the source with the phase bit cleared, so the expected value is masked
        // in the same way.
        EXPECT_EQ(Selected()->ID.GetValue(), source.GetValue() & ~TQuorAudioFrm::kPhaseBit);
        EXPECT_EQ(Selected()->Text, QStringLiteral("Master PGM 5"));
        // Aims the frame away from the edit value before that value dies at the end of the round.
        host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, nullptr);
        EXPECT_EQ(Selected()->Text, QStringLiteral("Master PGM 5")) << "an unassigned value keeps the selection";
    }

    // Without Auto Select the edited value is not looked for: the selection stays.
    Select(Index(3, Find(QStringLiteral("MIDI"))));
    const quint32 before = Selected()->ID.GetValue();
    // Triggering the menu item turns Auto Select off. The next aim names "Master PGM 5", yet the
    // MIDI row chosen by hand has to remain selected.
    host.frame->GetFollowDestinationItem()->trigger();
    EXPECT_FALSE(host.frame->GetAutoSelect());
    auto edited = EditValue(source.GetValue());
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, edited.get());
    EXPECT_EQ(Selected()->ID.GetValue(), before);
}

// Aimed at another field whose value is unassigned, the frame selects the unassigned entry, not
// the source chosen for the field before; aimed at the same field again it keeps what is selected.
TEST_F(AudioSourceFrame, AnotherFieldWithoutASourceSelectsTheUnassignedEntry)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    auto held = EditValue(MasterSource(device, 2, 4).GetValue());
    auto unbound = EditValue(0);
    // Plain objects are enough here, because what counts is whether the target is the same one as
    // before.
    QObject first, second;
    host.frame->AssignTarget(3, &first, false, held.get());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->Text, QStringLiteral("Master PGM 5"));
    // The value is unassigned and the field is new, so "Master PGM 5" must not stay selected:
    // Assign would hand the first field's source to the second.
    host.frame->AssignTarget(3, &second, false, unbound.get());
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->ID.GetValue(), EmptyAudioID()->GetValue());
    Select(Index(3, Find(QStringLiteral("MIDI"))));
    const quint32 chosen = Selected()->ID.GetValue();
    // Same field and same unassigned value: the row picked in between stays, so a repeated aim
    // does not undo the user's choice.
    host.frame->AssignTarget(3, &second, false, unbound.get());
    EXPECT_EQ(Selected()->ID.GetValue(), chosen) << "the same field keeps the selection";
    host.frame->AssignTarget(3, &first, false, held.get());
    EXPECT_EQ(Selected()->Text, QStringLiteral("Master PGM 5"));
}

TEST_F(AudioSourceFrame, AnEditValueOnADeviceKeepsTheFrameThere)
{
    TNetDevice* three = AddNumberedDevice(3, QStringLiteral("Three"));
    ASSERT_NE(AddNumberedDevice(5, QStringLiteral("Five")), nullptr);
    // The value itself tells which device its source is on. A value of 0 belongs to none and
    // leaves the choice to the number passed.
    auto onThree = EditValue(MasterSource(three, 0, 1).GetValue());
    auto unbound = EditValue(0);
    struct Case
    {
        const char* what;
        TAudioID* edited;
        int shown;
        QString caption;
    };
    const Case cases[] = {
        {"a value on device 3", onThree.get(), 3, QStringLiteral("Audio - Three")},
        {"an unassigned value", unbound.get(), 5, QStringLiteral("Audio - Five")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the frame back to device 3 with no edit value, so each case starts from the same
        // place.
        host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, nullptr);
        ASSERT_EQ(host.frame->GetDeviceNumber(), 3);
        // Device 5 is asked for in both cases. The source on device 3 overrules that number, while
        // the unassigned value lets it through.
        host.frame->AssignTarget(5, static_cast<QObject*>(nullptr), false, c.edited);
        EXPECT_EQ(host.frame->GetDeviceNumber(), c.shown);
        EXPECT_EQ(host.window.windowTitle(), c.caption);
    }
    // Device number 0 keeps the device shown.
    host.frame->AssignTarget(0, static_cast<QObject*>(nullptr), false, nullptr);
    // 5 is what the last case left behind.
    EXPECT_EQ(host.frame->GetDeviceNumber(), 5);
}

TEST_F(AudioSourceFrame, AssignNeedsATargetAndAnAssignableNode)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    // On the heap, so that the field can be destroyed below while the frame is still aimed at it.
    auto link = std::make_unique<TQuorAudioLink>();
    TEditControllerFaderChs* channels =
        Open<TEditControllerFaderChs>(dynamic_cast<TVirtualMixer*>(device->GetMixerList()->GetByIndex(0))
                                          ->GetFaderChannels()
                                          ->AsBlockObject());
    // Carries no objects, only the controller it comes from, which is what the frame takes from it
    // as its target.
    TQuorEditCtrlDragObject drag(nullptr, channels);

    enum Aim { toNothing, toField, toController };
    struct Case
    {
        const char* what;
        Aim aim;
        const char* category;
        int row; // -1: the category itself
        bool enabled;
    };
    const Case cases[] = {
        {"no target", toNothing, "MIDI", 0, false},
        {"a toField, a source", toField, "MIDI", 0, true},
        {"a toField, a category", toField, "MIDI", -1, false},
        {"a toField, the unassigned entry", toField, nullptr, 0, true},
        {"a toController, a source", toController, "VCA Fader", 2, true},
        {"a toController, a category", toController, "VCA Fader", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.aim == toController)
            host.frame->AssignTarget(3, &drag, false, nullptr);
        else
            host.frame->AssignTarget(3, c.aim == toField ? link.get() : nullptr, false, nullptr);
        // Without a category the index is invalid and stands for the top level, so row 0 is then
        // the unassigned entry.
        const QModelIndex category = c.category ? Find(QString::fromLatin1(c.category)) : QModelIndex();
        Select(c.row < 0 ? category : Index(c.row, category));
        EXPECT_EQ(host.frame->GetAssignButton()->isEnabled(), c.enabled);
    }
    // The last case was aimed at the controller, and selecting rows has not changed that.
    EXPECT_EQ(host.frame->GetDropController(), channels);

    // A link field that goes without the link-gone notice is forgotten, never called.
    host.frame->AssignTarget(3, link.get(), false, nullptr);
    // The frame may have several bases, so the cast turns its address into that of the interface
    // before the two pointers are compared.
    EXPECT_EQ(link->GetSourceFrame(), static_cast<IQuorSourceFrame*>(host.frame));
    Select(Index(0, Find(QStringLiteral("MIDI"))));
    ASSERT_TRUE(host.frame->GetAssignButton()->isEnabled());
    link.reset();
    // No notice was sent, so the frame has to find out by itself that the field is gone; a plain
    // pointer would dangle here.
    EXPECT_EQ(host.frame->GetTarget(), nullptr);
    // Called directly, so the click is handled whatever the button's state. It has to do nothing
    // when there is no target.
    host.frame->AssignClick();
    // Another row than before: selecting the current row again would report no change, and the
    // button's state would not be worked out anew.
    Select(Index(1, Find(QStringLiteral("MIDI"))));
    EXPECT_FALSE(host.frame->GetAssignButton()->isEnabled());

    // So is a controller.
    host.frame->AssignTarget(3, &drag, false, nullptr);
    controller.reset();
    EXPECT_EQ(host.frame->GetDropController(), nullptr);
    host.frame->AssignClick();
    Select(Index(2, Find(QStringLiteral("MIDI"))));
    EXPECT_FALSE(host.frame->GetAssignButton()->isEnabled());
}

TEST_F(AudioSourceFrame, AssignHandsTheSelectedSourceToTheLinkField)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    TNotedLink noted;
    TQuorAudioLink& link = noted.link;
    host.frame->AssignTarget(3, &link, false, nullptr);
    EXPECT_EQ(link.GetSourceFrame(), static_cast<IQuorSourceFrame*>(host.frame));
    struct Case
    {
        const char* what;
        const char* category;
        int row;
        quint32 value;
    };
    const Case cases[] = {
        {"a MIDI source", "MIDI", 2, MasterSource(device, 0, 2).GetValue()},
        {"the unassigned entry clears the field's source", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied in each round, so that the comparison below also proves that the field was told
        // exactly once.
        noted.noted.clear();
        const QModelIndex category = c.category ? Find(QString::fromLatin1(c.category)) : QModelIndex();
        Select(Index(c.row, category));
        // A click on a disabled button does nothing, so this goes through the enabled state as
        // well as the assignment.
        host.frame->GetAssignButton()->click();
        // The unassigned entry arrives as a source with value 0. It is not noted as 0xFFFFFFFF,
        // which would mean that the field had received nothing.
        EXPECT_EQ(noted.noted, std::vector<quint32>{c.value});
        EXPECT_EQ(host.frame->GetDragObject()->Objects().Size(), 0) << "the drag object is emptied afterwards";
        EXPECT_EQ(host.frame->GetTarget(), &link) << "the field stays the target";
    }

    // A field whose value refuses the source gets nothing: the audio system's own sources are
    // for fader channels, not for a fixed processing.
    auto* proc = dynamic_cast<TFixedProc*>(AudioOf(device)->GetVector(TAudio::FixedProcs)->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(proc, nullptr);
    // Bound to the fixed processing's source, the field passes on that value's rules. The notes
    // are cleared after the binding, so that just the refused click counts.
    link.SetAudioID(&proc->Source());
    noted.noted.clear();
    Select(Index(2, Find(QStringLiteral("MIDI"))));
    host.frame->GetAssignButton()->click();
    EXPECT_TRUE(noted.noted.empty());

    // With AutoSelectNext the next source is selected after the assignment.
    link.SetAudioID(static_cast<TAudioID*>(nullptr));
    host.frame->AutoSelectNext = true;
    const QModelIndex midi = Find(QStringLiteral("MIDI"));
    // Channel 4 is handed over and the selection moves on to channel 5, so a row of sources can be
    // assigned by repeated clicks. The exact comparison also shows that unbinding the field noted
    // nothing.
    Select(Index(4, midi));
    host.frame->AssignClick();
    EXPECT_EQ(noted.noted, std::vector<quint32>{MasterSource(device, 0, 4).GetValue()});
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->ID.GetValue(), MasterSource(device, 0, 5).GetValue());
}

TEST_F(AudioSourceFrame, AnAssignIntoAControllerIsOneUndoStep)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    TVirtualMixer* mixer = AddVirtualMixer(device);
    ASSERT_NE(mixer, nullptr);
    // Two channels, so that an assignment to the selected one can be told from one that reaches
    // the other too.
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    Open<TEditControllerFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
    // The drag names the controller but no channel, so the row selected here decides where the
    // source goes.
    SelectRows({1});
    auto* channel = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(1));
    ASSERT_NE(channel, nullptr);
    const quint32 before = channel->Source().GetValue();

    TQuorEditCtrlDragObject drag(nullptr, controller.get());
    // Tells the frame which property of the channel the source is meant for. It is read when the
    // frame is aimed, so it has to be set first.
    SetActionParam<QString>(&drag, QStringLiteral("DropProperty"), QStringLiteral("Source"));
    host.frame->AssignTarget(3, &drag, false, &channel->Source());
    EXPECT_EQ(host.frame->GetDropProperty(), QStringLiteral("Source"));
    EXPECT_EQ(host.frame->GetTarget(), nullptr) << "a drag object is not kept";
    const QModelIndex master = Find(QStringLiteral("Master PGM"));
    Select(Index(6, master));
    // Read from the tree before the click, so the check compares the channel with the row that was
    // in fact selected.
    const quint32 chosen = Selected()->ID.GetValue();
    const int steps = StepCount();
    ASSERT_TRUE(host.frame->GetAssignButton()->isEnabled());
    host.frame->GetAssignButton()->click();

    EXPECT_EQ(channel->Source().GetValue(), chosen);
    // The difference is tested, because adding the channels may have left steps of its own. On
    // failure the list of steps is printed.
    EXPECT_EQ(StepCount(), steps + 1) << UndoSteps().toStdString();
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Set Fader Channel Source"));
    Undo()->Undo();
    EXPECT_EQ(channel->Source().GetValue(), before);
    // The other channel must hold its initial source too. The value noted for channel 1 serves for
    // both, as they were added in the same way.
    EXPECT_EQ(dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0))->Source().GetValue(), before);
}

TEST_F(AudioSourceFrame, TheLinkGoneNoticeReleasesOnlyTheFramesOwnTarget)
{
    TVirtualMixer* mixer = AddVirtualMixer(AddNumberedDevice(3, QStringLiteral("Studio")));
    ASSERT_NE(mixer, nullptr);
    TQuorAudioLink link, other;
    TEditControllerFaderChs* channels = Open<TEditControllerFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
    TQuorEditCtrlDragObject drag(nullptr, channels);
    struct Case
    {
        const char* what;
        bool byDrag;
        TLinkCtrlNotify notice;
        bool released;
    };
    // A notice names a controller and a link field. The empty one is tried with a drag, where the
    // frame's own link field is null: null matching null must not count as the frame's target.
    const Case cases[] = {
        {"its link field", false, {nullptr, &link}, true},
        {"another link field", false, {nullptr, &other}, false},
        {"its controller", true, {channels, nullptr}, true},
        {"an empty notice", true, {nullptr, nullptr}, false},
    };
    // Aimed anew in each case, because a notice that matches clears the target.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.byDrag)
            host.frame->AssignTarget(3, &drag, false, nullptr);
        else
            host.frame->AssignTarget(3, &link, false, nullptr);
        EXPECT_EQ(host.frame->ReleaseTarget(c.notice), c.released);
        // Released means that both the link field and the controller are gone, so one comparison
        // serves the cases that release and those that do not.
        EXPECT_EQ(host.frame->GetTarget() == nullptr && host.frame->GetDropController() == nullptr, c.released);
        EXPECT_EQ(host.frame->GetDeviceNumber(), 3) << "the device stays";
    }
}

TEST_F(AudioSourceFrame, ProjectMessagesForgetADeletedValueAndFollowTheSelection)
{
    TNetDevice* three = AddNumberedDevice(3, QStringLiteral("Three"));
    TNetDevice* five = AddNumberedDevice(5, QStringLiteral("Five"));
    auto edited = EditValue(MasterSource(three, 0, 1).GetValue());
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, edited.get());
    platform::MsgTarget* window = host.frame->GetHandle();

    // Another object's deletion changes nothing; the edit value's own makes it the unassigned one.
    TAudioID unrelated(0u, TAudioID::OptionSilent);
    // The message identifies the value by its address, so a different object must leave the edit
    // value in place.
    window->send(TKRProject::WM_QUOR_PROJECTMESSAGE, TAudioID::NoticeDestroyed, intptr_t(&unrelated));
    EXPECT_EQ(host.frame->GetEditID(), edited.get());
    // Only the notice is sent; the value itself is still alive. The frame must fall back to the
    // shared empty ID, because after a real deletion its pointer would be stale.
    window->send(TKRProject::WM_QUOR_PROJECTMESSAGE, TAudioID::NoticeDestroyed, intptr_t(edited.get()));
    EXPECT_EQ(host.frame->GetEditID(), EmptyAudioID());

    // A selection on another device moves the frame there with an unassigned value of its own,
    // which stays valid through a Refresh that passes it again.
    window->send(QUOR_WM_EC_FOCUSED_OBJECT, 0, intptr_t(AudioOf(five)->AsBO()));
    EXPECT_EQ(host.frame->GetDeviceNumber(), 5);
    TAudioID* own = host.frame->GetEditID();
    // Not the shared empty ID but a value of the frame's own, so the frame has to keep it alive
    // for as long as it is being edited.
    ASSERT_NE(own, EmptyAudioID());
    EXPECT_FALSE(own->IsAssigned());
    host.frame->Refresh();
    // The same address after Refresh, and the next line reads through it: the frame must not
    // replace its own value while handing it to itself.
    EXPECT_EQ(host.frame->GetEditID(), own);
    EXPECT_FALSE(host.frame->GetEditID()->IsAssigned());
    // A selection on the device shown changes nothing.
    window->send(QUOR_WM_EC_FOCUSED_OBJECT, 0, intptr_t(AudioOf(five)->AsBO()));
    // An unchanged address shows that no fresh value was made for a device already shown.
    EXPECT_EQ(host.frame->GetEditID(), own);
}

TEST_F(AudioSourceFrame, ScreenshotOfADevicesSourcesWithASourceSelected)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    TVirtualMixer* mixer = AddVirtualMixer(device);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(mixer->InsertBus(), nullptr);
    ASSERT_NE(mixer->InsertBus(), nullptr);
    TQuorAudioLink link;
    auto edited = EditValue(MasterSource(device, 2, 2).GetValue());
    host.window.show();
    // Taken with the window already visible and before the frame is aimed, as the picture to
    // compare with.
    const QImage empty = host.window.grab().toImage();
    host.frame->AssignTarget(3, &link, false, edited.get());
    host.frame->ShowHostForm();
    host.frame->GetTree()->expand(Find(QStringLiteral("Mixing Functions")));
    // Lets pending layout and paint events run, so the picture shows the expanded tree.
    QCoreApplication::processEvents();

    // Written to the directory the tests run in, replacing a picture from an earlier run; the path
    // is printed for whoever wants to look at it.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("audio_source_frame.png"));
    const QImage shot = host.window.grab().toImage();
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
    // Images of different formats do not compare equal, so the formats are matched first. The
    // check proves that something was drawn, not that it looks right.
    EXPECT_NE(shot.convertToFormat(empty.format()), empty);
    EXPECT_TRUE(host.IsShown());
    EXPECT_TRUE(host.frame->GetAssignButton()->isEnabled());
}

} // namespace

namespace {

TEST_F(AudioSourceFrame, InputsListTheUnitsSignalsEachSideOfAPairOnce)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, nullptr);
    const QModelIndex inputs = Find(QStringLiteral("Inputs"));
    const QModelIndex unit = Find(QStringLiteral("Audio"), inputs);
    ASSERT_TRUE(unit.isValid());
    EXPECT_EQ(host.frame->NodeRecord(unit)->Kind, TQuorAudioFrm::nkIOUnit);
    const QStringList texts = {"IN Net : Mic 1",           "IN Net : Mic 2",          "IN (unknown ifc) L : Line 3-4 L",
                               "IN (unknown ifc) R : Line 3-4 R", "IN (unknown ifc) : Line 5", "IN (unknown ifc) : Line 6",
                               "OUT Net : Out 1",          "OUT Net : Out 2",         "OUT (unknown ifc) L : Out 3-4 L",
                               "OUT (unknown ifc) R : Out 3-4 R"};
    EXPECT_EQ(Texts(unit), texts);
    EXPECT_EQ(Kinds(unit), std::vector<qint32>(10, TQuorAudioFrm::nkIOSignal));
    // The inputs take their numbers after the 28 signals of the new device's mixer.
    EXPECT_EQ(Values(unit), (std::vector<quint32>{0x0300001C, 0x0300001D, 0x0340001E, 0x0340001F, 0x03000020,
                                                  0x03000021, 0x03008000, 0x03008001, 0x03408002, 0x03408003}));
    // Outputs are in the tree and count as rows, but are hidden, so texts and values include them
    // while a user does not see them.
    for (int row = 6; row < 10; ++row)
        EXPECT_TRUE(host.frame->GetTree()->isRowHidden(row, unit)) << "outputs are no sources here: " << row;

    // Paired and split again, the unit lists a new pair side by side and the old one as two monos.
    TIOChannel* mic1 = audio->GetListedChannel(0, TIOUnit::TChannelFilter().set(TIOUnit::cfInputs));
    TIOChannel* line = audio->GetListedChannel(2, TIOUnit::TChannelFilter().set(TIOUnit::cfInputs));
    ASSERT_TRUE(mic1 && line);
    ASSERT_TRUE(audio->SetChannelStereo(line, false));
    ASSERT_TRUE(audio->SetChannelStereo(mic1, true));
    host.frame->Refresh();
    // Looked up again, because Refresh fills the tree anew and the earlier index may no longer
    // point to the unit.
    const QModelIndex again = Find(QStringLiteral("Audio"), Find(QStringLiteral("Inputs")));
    EXPECT_EQ(Texts(again).mid(0, 4), QStringList({"IN Net L : Mic 1 L", "IN Net R : Mic 1 R",
                                                   "IN (unknown ifc) : Line 3-4", "IN (unknown ifc) : Line 3-4"}));
    const std::vector<quint32> values = Values(again);
    // Stops here when the list is too short, since the range taken below would run past its end.
    ASSERT_GE(values.size(), 4u);
    // Pairing changes one bit and leaves the numbering alone: the first input goes from 0x0300001C
    // to 0x0340001C, and the third from 0x0340001E back to 0x0300001E.
    EXPECT_EQ(std::vector<quint32>(values.begin(), values.begin() + 4),
              (std::vector<quint32>{0x0340001C, 0x0340001D, 0x0300001E, 0x0300001F}));
}

} // namespace

namespace {

TEST_F(AudioSourceFrame, HiddenAreSourcesTheValueRefusesAndWithTheOptionThoseWithoutLabel)
{
    TNetDevice* device = AddNumberedDevice(3, QStringLiteral("Studio"));
    TIOUnit* audio = AddSeedUnit(device, 3, "PT_SEED_AUDIO_A", QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(AddVirtualMixer(device), nullptr);
    // Index 1 is "Mic 2", which is also row 1 of the unit, as both inputs before the first pair
    // are mono.
    TIOChannel* mic2 = audio->GetListedChannel(1, TIOUnit::TChannelFilter().set(TIOUnit::cfInputs));
    ASSERT_NE(mic2, nullptr);
    mic2->GetLabelValue()->SetText(QString());
    host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, nullptr);
    TVTFilterableStringTree* tree = host.frame->GetTree();
    // Looks the unit up at each call, so the result stays right if setting the option fills the
    // tree again.
    const auto unitIndex = [&] { return Find(QStringLiteral("Audio"), Find(QStringLiteral("Inputs"))); };
    const auto hidden = [&](const QModelIndex& parent) {
        std::vector<int> rows;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            if (tree->isRowHidden(row, parent))
                rows.push_back(row);
        return rows;
    };
    const std::vector<int> outputs = {6, 7, 8, 9};
    EXPECT_EQ(hidden(unitIndex()), outputs);
    host.frame->SetHideUnlabeled(true);
    // Row 1 joins the hidden outputs at once, without aiming the frame again. Turning the option
    // off brings back that row but not the outputs, which are hidden for another reason.
    EXPECT_EQ(hidden(unitIndex()), (std::vector<int>{1, 6, 7, 8, 9})) << "the input without label goes";
    host.frame->SetHideUnlabeled(false);
    EXPECT_EQ(hidden(unitIndex()), outputs);

    // The audio system's own sources are for fader channels: a fixed processing's source refuses
    // them, and their categories go with them.
    auto* proc = dynamic_cast<TFixedProc*>(AudioOf(device)->GetVector(TAudio::FixedProcs)->InsertNew(Bo_ns::BO_END_POS));
    ASSERT_NE(proc, nullptr);
    auto* mixer = dynamic_cast<TVirtualMixer*>(device->GetMixerList()->GetByIndex(0));
    // The channel is added here so that there is a fader channel whose source can serve as the
    // edited value.
    ASSERT_NE(mixer->AddFaderChannel(Bo_ns::BO_END_POS), nullptr);
    auto* channel = dynamic_cast<TFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
    ASSERT_NE(channel, nullptr);
    struct Case
    {
        const char* what;
        TAudioID* edited;
        bool masterShown;
    };
    const Case cases[] = {
        {"a fader channel's source", &channel->Source(), true},
        {"a fixed processing's source", &proc->Source(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither case has a target, so what is hidden depends on the edited value alone.
        host.frame->AssignTarget(3, static_cast<QObject*>(nullptr), false, c.edited);
        for (const char* name : {"MIDI", "Master PGM", "Master AUX", "VCA Fader"}) {
            SCOPED_TRACE(name);
            // A category goes when all its sources are refused. The state is negated because the
            // tree answers whether a row is hidden, while the case says whether it shows.
            EXPECT_EQ(!tree->isRowHidden(Find(QString::fromLatin1(name)).row(), {}), c.masterShown);
        }
        // Inputs stay for both values, which shows that the filter judges each source and does not
        // simply empty the tree for a fixed processing.
        EXPECT_FALSE(tree->isRowHidden(Find(QStringLiteral("Inputs")).row(), {}));
        EXPECT_FALSE(tree->isRowHidden(0, {})) << "the unassigned entry always shows";
    }
}

} // namespace
