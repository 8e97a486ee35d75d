// A device's identifiers as the ID export writes them, over a project made on the seed database:
// the plain list and the table, their headers without entries, logic sources in address order
// (left so), audio IDs ascending by value, the type and format columns, a channel section per
// virtual mixer; and the project manager's export of them into a file, written whole or not at all.
#include "SeedDatabaseFixture.h"

#include "Audio.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "IAudioIDProvider.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "IOUnit.h"
#include "KRProjectManager.h"
#include "LogicSourceText.h"
#include "NetDevice.h"
#include "PotID.h"
#include "VirtualMixer.h"

#include "TQuorInfoFormatter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace krtest;

namespace {

// A file that cannot be opened gives an empty array, just like an empty file.
QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pads with zeros to the given width: 0x12 becomes 0x00000012, and with four digits 7 becomes
// 0x0007. A larger number is not cut off.
QString Hex(quint32 value, int digits = 8)
{
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

// The lines of one section: from its header to the next line that opens a section.
QStringList Section(const QStringList& lines, const QString& header)
{
    QStringList section;
    // The whole line must match, including the line breaks that some headers begin with. A header
    // that is not found gives an empty list.
    const qsizetype at = lines.indexOf(header);
    if (at < 0)
        return section;
    // A line with an opening bracket anywhere ends the section, so the names used in these tests
    // must not contain one.
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].contains(QLatin1Char('[')); ++i)
        section << lines[i];
    return section;
}

class DeviceIDLists : public SeedProjectTest
{
protected:
    void SetUp() override
    {
        SeedProjectTest::SetUp();
        // Dialogs are turned off for the test, so that a reported failure does not wait for
        // someone to close it.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
        manager = std::make_unique<TKRProjectManager>();
        manager->SetProgramVersion(TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([](quint32, const QString&) {});
        ASSERT_TRUE(manager->NewProject(0));
        device = dynamic_cast<TNetDevice*>(manager->AddDevice(7, nullptr));
        ASSERT_NE(device, nullptr);
        // The label becomes part of the section headers, as in [Logic.Studio].
        device->GetLabelValue()->SetText(QStringLiteral("Studio"));
        // A known number, so that a second device can be given the next one.
        device->SetID(TBaseDevice::FirstDeviceNumber, sidNormal);
    }
    void TearDown() override
    {
        // The manager goes before the base class takes down what it set up.
        manager.reset();
        SeedProjectTest::TearDown();
        // Later tests count the messages they show.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The folder and the files in it are removed with the fixture object.
    QTemporaryDir dir;
    std::unique_ptr<TKRProjectManager> manager;
    // Added through the manager and not owned here; it must not be used once the manager is reset.
    TNetDevice* device = nullptr;
};

} // namespace

TEST(DeviceIDTexts, TypeAndFormatColumns)
{
    // The direction follows the flag and the word before it follows the kind. Kind 63 gives the
    // direction alone, while kind 0 has an empty name and keeps the space in front of IN.
    struct Case
    {
        quint32 kind;
        bool output;
        const char* text;
    } const cases[] = {
        {63, true, "OUT"},          {63, false, "IN"},          {2, false, "PGM IN"},     {2, true, "PGM OUT"},
        {3, true, "AUX OUT"},       {1, false, "PFL IN"},       {7, true, "OF OUT"},      {9, true, "SOF OUT"},
        {13, false, "FP IN"},       {15, true, "PreFader OUT"}, {16, false, "SEL IN"},    {17, true, "TALK OUT"},
        {18, false, "SI IN"},       {20, true, "DMX OUT"},      {4, true, "(obsolete) OUT"}, {0, false, " IN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TBaseDevice::AudioTypeText(c.kind, c.output), QString::fromLatin1(c.text));
    }
    const char* formats[] = {"Mono", "Stereo", "Surround 5.1", "BaseAddrRange"};
    // Formats are numbered from 0, so the array index is the format; 3 is the address range.
    for (quint32 format = 0; format < 4; ++format)
        EXPECT_EQ(TBaseDevice::AudioFormatName(format), QString::fromLatin1(formats[format]));
}

TEST_F(DeviceIDLists, NothingWithoutAListAndTheHeadersInBothForms)
{
    // A null list is accepted by both forms and nothing is done.
    device->ExportIDs(nullptr);
    device->ExportIDTable(nullptr);

    // Starts with a line of its own to show that the export appends and does not clear the list.
    QStringList plain{QStringLiteral("kept")};
    device->ExportIDs(&plain);
    ASSERT_GE(plain.size(), 4);
    EXPECT_EQ(plain[0], "kept") << "the lines are added";
    // In the plain form the first header has no line break in front of it, while the two after it
    // begin with one.
    EXPECT_EQ(plain[1], "[Logic.Studio]");
    EXPECT_TRUE(plain.contains("\n[Audio.Studio]"));
    EXPECT_TRUE(plain.contains("\n[Potentiometer.Studio]"));
    EXPECT_FALSE(plain.contains("; ID = Name"));

    QStringList table;
    device->ExportIDTable(&table);
    // Each pair is a header and the column line that must follow it directly. In this form all
    // headers begin with two line breaks, the first one included.
    const QStringList headers[] = {
        {"\n\n[Logic.Studio]", "; ID = Name;Type"},
        {"\n\n[Audio.Studio]", "; ID = Name;Type;Format"},
        {"\n\n[Potentiometer.Studio]", "; ID = Name"},
    };
    for (const QStringList& header : headers) {
        SCOPED_TRACE(header[0].toStdString());
        const qsizetype at = table.indexOf(header[0]);
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, table.size());
        EXPECT_EQ(table[at + 1], header[1]);
    }
    // A device without mixers has no channel section: the new device's mixer is taken away.
    while (device->GetMixerList()->Size() > 0)
        device->GetMixerList()->Delete(device->GetMixerList()->GetByIndex(0));
    ASSERT_TRUE(device->GetVirtualMixers().empty());
    // The export appends, so the earlier lines, which may hold a channel section, have to go
    // first.
    table.clear();
    device->ExportIDTable(&table);
    EXPECT_FALSE(std::any_of(table.begin(), table.end(), [](const QString& l) { return l.contains("[Channels."); }));
}

TEST_F(DeviceIDLists, LogicSourcesInAddressOrderWhichTheDeviceKeeps)
{
    TAudio* audio = device->GetAudioSystem();
    // Three channels give the device enough logic sources for an order to be visible.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(audio->InsertFaderCh(0), nullptr);
    // A reference to the device's own list, so reversing it here changes what the export will
    // find.
    TLogicProviderList& registered = device->GetRegisteredLogicProviders();
    ASSERT_GE(registered.size(), 3u);
    registered = TLogicProviderList(registered.rbegin(), registered.rend());
    const auto byAddress = [](ILogicProviderID* a, ILogicProviderID* b) { return a->GetAddress() < b->GetAddress(); };
    // Makes sure the list really is out of order; otherwise the check after the export would prove
    // nothing.
    ASSERT_FALSE(std::is_sorted(registered.begin(), registered.end(), byAddress));

    QStringList plain;
    device->ExportIDs(&plain);
    EXPECT_TRUE(std::is_sorted(registered.begin(), registered.end(), byAddress)) << "the list is left sorted";
    QStringList expectedPlain;
    QStringList expectedTable;
    // The list has been sorted by the export, so walking it gives the expected lines in address
    // order.
    for (ILogicProviderID* provider : registered) {
        const TLogicID id = provider->GetLogicID();
        expectedPlain << Hex(id.GetValue()) + "=" + id.GetDescription(false, false);
        expectedTable << Hex(id.GetValue()) + "=" + id.GetDescription(false, false) + ";" +
                             TLogicSourceText::KindShortName(id.GetSourceKind());
    }
    EXPECT_EQ(Section(plain, "[Logic.Studio]"), expectedPlain);
    // The fader channels' sources read as such.
    EXPECT_TRUE(std::any_of(expectedTable.begin(), expectedTable.end(),
                            [](const QString& line) { return line.endsWith(";FS (Ch)"); }));

    // Reversed once more, so the table form has to sort the list by itself and cannot profit from
    // the plain export.
    registered = TLogicProviderList(registered.rbegin(), registered.rend());
    QStringList table;
    device->ExportIDTable(&table);
    // The first line of the section is the column line, which is dropped before comparing.
    EXPECT_EQ(Section(table, "\n\n[Logic.Studio]").mid(1), expectedTable);
}

TEST_F(DeviceIDLists, AudioIDsAscendingByValueWithTheirTypesInTheTable)
{
    // A mixer with its buses, a fader channel and an IO box give providers of many kinds whose
    // values are not in the order of the provider list (which follows the addresses).
    ASSERT_NE(device->AddVirtualMixer(), nullptr);
    ASSERT_NE(device->GetAudioSystem()->InsertFaderCh(0), nullptr);
    const quint32 mode = 0;
    ASSERT_NE(device->InsertIOUnit(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_IO_BOX")).Value), 7,
                                   &mode),
              nullptr);
    std::vector<std::pair<TAudioID*, IAudioIDProvider*>> ids;
    // Providers without a first audio ID are passed over, as they have no line in the export.
    for (IAudioIDProvider* provider : *device->GetAudioIDProviderList())
        if (TAudioID* id = provider->GetAudioID(0))
            ids.emplace_back(id, provider);
    // Values are compared as signed numbers, so one with the top bit set, such as 0x80000000,
    // comes before 0.
    const auto byValue = [](const auto& a, const auto& b) {
        return qint32(a.first->GetValue()) < qint32(b.first->GetValue());
    };
    // The provider order must differ from the value order, or a missing sort would go unnoticed.
    ASSERT_FALSE(std::is_sorted(ids.begin(), ids.end(), byValue));
    // Stable, so IDs of equal value stay in the order of the provider list.
    std::stable_sort(ids.begin(), ids.end(), byValue);

    QStringList plain;
    device->ExportIDs(&plain);
    QStringList expected;
    for (const auto& [id, provider] : ids)
        expected << Hex(id->GetValue()) + "=" + id->GetName();
    EXPECT_EQ(Section(plain, "\n[Audio.Studio]"), expected);

    // The table leaves out MIDI, the masters, VCA faders and address ranges.
    QStringList rows;
    int leftOut = 0;
    for (const auto& [id, provider] : ids) {
        const quint32 kind = provider->GetKind();
        // An ID is left out either for the kind of its provider or for format 3, the address
        // range, whatever its kind.
        if (kind == 10 || kind == 11 || kind == 12 || kind == 19 || id->GetFormat() == 3) {
            ++leftOut;
            continue;
        }
        rows << Hex(id->GetValue()) + "=" + id->GetName() + ";" + TBaseDevice::AudioTypeText(kind, id->IsOutput()) +
                    ";" + TBaseDevice::AudioFormatName(id->GetFormat());
    }
    // Shows that the filter had something to leave out, so the table is compared with a list that
    // is really shorter.
    EXPECT_GE(leftOut, 5);
    QStringList table;
    device->ExportIDTable(&table);
    const QStringList section = Section(table, "\n\n[Audio.Studio]");
    // The column line is skipped here as well; the rows must match in content and in order.
    EXPECT_EQ(section.mid(1), rows);
    EXPECT_TRUE(std::any_of(section.begin(), section.end(), [](const QString& row) { return row.endsWith(";PGM IN;Stereo"); }));
    EXPECT_FALSE(std::any_of(section.begin(), section.end(), [](const QString& row) { return row.contains("BaseAddrRange"); }));
}

TEST_F(DeviceIDLists, AChannelSectionPerMixerEvenWithoutChannels)
{
    IVirtualMixer* first = device->AddVirtualMixer();
    IVirtualMixer* second = device->AddVirtualMixer();
    ASSERT_TRUE(first && second);
    // The mixer labels become the last part of the section headers, after the device's label.
    first->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Main"));
    second->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Aux"));
    TAudio* audio = device->GetAudioSystem();
    std::vector<TFaderCh*> channels;
    for (int i = 0; i < 2; ++i) {
        TFaderCh* channel = audio->InsertFaderCh(0);
        ASSERT_NE(channel, nullptr);
        channel->SetPropText(QStringLiteral("Label"), QStringLiteral("Mic %1").arg(i + 1));
        // The key ties the channel to the first mixer. The second one gets no channel, so its
        // section must come out empty.
        channel->SetMixerKey(first->GetMixerNumber());
        channels.push_back(channel);
    }
    // The source carries the device number in its top byte and 0x12 below it: for device number 5
    // that would be 0x05000012. The first channel keeps its initial source, so both cases appear
    // in the list.
    channels[1]->Source().SetValue((device->GetID() << 24) | 0x12);

    QStringList table;
    device->ExportIDTable(&table);
    const QString comment = "; ID = Name; FaderStartLogic; PFL Logic; Input AudioID";
    QStringList expected{comment};
    // The columns are the channel ID with four digits, the label, the logic IDs of providers 0 and
    // 1, and the source. All five texts are filled in by one call, so a percent sign in a label is
    // not taken for a placeholder.
    for (TFaderCh* channel : channels)
        expected << QStringLiteral("%1=%2;%3;%4;%5")
                        .arg(Hex(channel->GetID(), 4), channel->GetPropertyText(QStringLiteral("Label"), nullptr, QString()),
                             Hex(channel->GetLogicProvider(0, false)->GetLogicID().GetValue()),
                             Hex(channel->GetLogicProvider(1, false)->GetLogicID().GetValue()),
                             Hex(channel->Source().GetValue()));
    EXPECT_EQ(Section(table, "\n\n[Channels.Studio.Main]"), expected);
    // The section of a mixer without channels still has its header and column line.
    EXPECT_EQ(Section(table, "\n\n[Channels.Studio.Aux]"), QStringList{comment});
    // The channel sections follow the potentiometers, in mixer order.
    EXPECT_LT(table.indexOf("\n\n[Potentiometer.Studio]"), table.indexOf("\n\n[Channels.Studio.Main]"));
    // The mixer added first comes first.
    EXPECT_LT(table.indexOf("\n\n[Channels.Studio.Main]"), table.indexOf("\n\n[Channels.Studio.Aux]"));
    // The plain form has none.
    QStringList plain;
    device->ExportIDs(&plain);
    EXPECT_FALSE(std::any_of(plain.begin(), plain.end(), [](const QString& l) { return l.contains("[Channels."); }));
}

TEST_F(DeviceIDLists, TheManagerWritesEveryDevicesListOrReportsItCouldNot)
{
    auto* remote = manager->AddDevice(7, nullptr);
    ASSERT_NE(remote, nullptr);
    remote->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Remote"));
    // The two devices need different numbers; this one takes the next after the first device's.
    remote->AsKRO()->AsBO()->SetID(TBaseDevice::FirstDeviceNumber + 1, sidNormal);
    // Both exports append to the same list, which gives the devices' lines one after the other in
    // the order in which they were added.
    QStringList expected;
    device->ExportIDs(&expected);
    remote->ExportIDs(&expected);
    EXPECT_EQ(manager->GetIDListLines(), expected);

    const QString file = Path("ids.qpx");
    ASSERT_TRUE(manager->ExportIDs(file));
    // The file holds each line in the local 8-bit encoding with a line feed after it, including
    // the last one.
    QByteArray bytes;
    for (const QString& line : expected)
        bytes += line.toLocal8Bit() + '\n';
    EXPECT_EQ(ReadAll(file), bytes);
    // The empty line before a section is there in the file.
    EXPECT_TRUE(ReadAll(file).contains("\n\n[Audio.Studio]\n"));

    // A failed write leaves the file as it was and says so; so does a folder that is not there.
    {
        // Replaces the export by a known text, and the end of the scope closes the file before the
        // next export.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    // This writer reports a failure for each write, which stands for a full or broken disk.
    manager->SetFileWriter([](QIODevice&, const QByteArray&) { return false; });
    EXPECT_FALSE(manager->ExportIDs(file));
    EXPECT_FALSE(manager->ExportGlobalLogics(file));
    EXPECT_EQ(ReadAll(file), "old contents");
    // The folder holds the one file and nothing else, so no partly written file is left behind by
    // the two failed exports.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ids.qpx"});
    // An empty function takes the failing writer out again, so the next failure comes from the
    // folder alone.
    manager->SetFileWriter({});
    EXPECT_FALSE(manager->ExportIDs(Path("missing/ids.qpx")));
}

TEST_F(DeviceIDLists, TheGlobalLogicsListCarriesEveryDevicesTable)
{
    QStringList lines = manager->GetGlobalLogicsLines();
    QStringList table;
    device->ExportIDTable(&table);
    // The table must fit into the list, otherwise the start position computed below would be
    // negative.
    ASSERT_GE(lines.size(), table.size());
    // With a single device its table is the last part of the list, so the tail of the same length
    // must be equal to it.
    EXPECT_EQ(lines.mid(lines.size() - table.size()), table);
    // The project's own section stands at the very start, ahead of the device's table.
    EXPECT_EQ(lines.first(), "[Project]");
}
