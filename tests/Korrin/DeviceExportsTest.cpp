// The main window's device files on a started program with a project from the seed database:
// the device export and its replacement from a file, the TFT export, the ID exports by the
// dialog's filter entry, the exports as a new project, the report of non-unique logic IDs and
// the compression of the logic space, with every dialog and message answered by the test.
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ILogicProviderID.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "Korrin5.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TKRMainForm.h"
#include "KRObjectVec.h"
#include "ITFTScheme.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "TTreeFrm.h"
#include "TempRegistry.h"

#include "BVarString2.h"
#include "BlockObject.h"
#include "BlockFilterBase.h"
#include "IItemRegister.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Texts in failures as text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct TShown
{
    uint32_t id;
    QString text;
};

// A dialog answer: the file chosen (empty: cancelled) and the filter entry.
struct TAnswer
{
    QString file;
    int filter = 1;
};

const QString kIDFilter = QStringLiteral("Quor AudioID/LogicID Export (*.qpx)|*.qpx|Ext. Quor AudioID/LogicID "
                                         "Export (*.qpx)|*.qpx|All Files (*.*)|*.*");

class DeviceExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString&) {
            shown.push_back({id, text});
            const auto answer = answers.find(id);
            return answer != answers.end() ? answer->second : 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
        Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
        form = std::make_unique<TKRMainForm>();
        form->FileDialogRunner = [this](TKRFileDialog& dialog) {
            dialogs.push_back(dialog);
            if (dialogAnswers.empty())
                return false;
            const TAnswer answer = dialogAnswers.front();
            dialogAnswers.pop_front();
            if (answer.file.isEmpty())
                return false;
            dialog.FileName = answer.file;
            dialog.FilterIndex = answer.filter;
            return true;
        };
        form->TextFileOpener = [this](const QString& fileName) {
            opened.push_back(fileName);
            return true;
        };
        form->StartKorrin();
        ASSERT_TRUE(form->GetKR5App());
        manager = form->GetKR5App()->GetProjManager();
        ASSERT_TRUE(manager && manager->GetActive());
        device = FirstDevice();
        ASSERT_TRUE(device);
        SelectInTree(device->AsKRO()->AsBO());
        shown.clear();
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
        Quorinfo_ns::SetMessagePresenter({});
    }
    Krd_ns::IBaseDevice* FirstDevice()
    {
        Bo_ns::IBOBaseVector* devices = manager->GetActive()->GetAllDevices();
        return devices && devices->Size() > 0 ? dynamic_cast<Krd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
    }
    void SelectInTree(Bo_ns::IBlockObject* object)
    {
        ASSERT_TRUE(form->GetTreeFrame());
        form->GetTreeFrame()->SelectTreeObject(object);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    std::vector<uint32_t> ShownIds() const
    {
        std::vector<uint32_t> ids;
        for (const TShown& s : shown)
            ids.push_back(s.id);
        return ids;
    }
    int Count(uint32_t id) const
    {
        int n = 0;
        for (const TShown& s : shown)
            n += s.id == id;
        return n;
    }
    QString TextOf(uint32_t id) const
    {
        for (const TShown& s : shown)
            if (s.id == id)
                return s.text;
        return QString();
    }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Krd_ns::TLogicProviderList& Ranges()
    {
        return dynamic_cast<Krd_ns::IAllocProvider*>(device)->GetAllocatedLogicRanges();
    }
    QString DeviceLabel() const { return device->AsKRO()->GetLabelValue()->GetText(); }

    TempRegistry registry;
    QTemporaryDir dir;
    std::unique_ptr<TKRMainForm> form;
    Krd_ns::TKRProjectManager* manager = nullptr;
    Krd_ns::IBaseDevice* device = nullptr;
    std::vector<TShown> shown;
    std::map<uint32_t, int> answers;
    std::vector<TKRFileDialog> dialogs;
    std::deque<TAnswer> dialogAnswers;
    std::vector<QString> opened;
};

} // namespace

TEST_F(DeviceExports, TheIDExportProposesExportQpxAndWritesByTheChosenFilterEntry)
{
    const struct
    {
        int filter;
        const char* file;
        bool written;
    } cases[] = {{1, "ids.qpx", true}, {2, "ext.qpx", true}, {3, "all.qpx", false}};
    for (const auto& c : cases) {
        shown.clear();
        dialogs.clear();
        dialogAnswers.push_back({Path(QLatin1StringView(c.file)), c.filter});
        form->ExportIDsActnExecute();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].Name, "SaveDialog1");
        EXPECT_EQ(dialogs[0].FileName, "Export.qpx");
        EXPECT_EQ(dialogs[0].Filter, kIDFilter);
        EXPECT_EQ(dialogs[0].DefaultExt, ".qpx");
        EXPECT_EQ(QFile::exists(Path(QLatin1StringView(c.file))), c.written) << c.filter;
        if (c.written)
            EXPECT_TRUE(ShownIds().empty()) << c.filter;
        else
            EXPECT_EQ(TextOf(0xA0020061).toStdString(), QString("No Export type selected. Operation aborted.").toStdString());
    }
    // The extended list begins with the project's ID and lists the global logics after it.
    const QString extended = QString::fromLocal8Bit(Read(Path(QStringLiteral("ext.qpx"))));
    EXPECT_TRUE(extended.startsWith(QStringLiteral("[Project]\nID="))) << extended.toStdString();
    EXPECT_TRUE(extended.contains(QStringLiteral("[GlobalLogics]\n; ID = Name\n"))) << extended.toStdString();
    // A cancelled dialog writes nothing and says nothing.
    shown.clear();
    form->ExportIDsActnExecute();
    EXPECT_TRUE(ShownIds().empty());
}

TEST_F(DeviceExports, TheDeviceExportOffersTheDeviceKindsFileAndTheReplaceReadsItBack)
{
    const quint8 kind = device->GetDeviceKind();
    const std::map<quint8, QString> exportFilters = {
        {2, QStringLiteral("Quor Korrin 5 Standard Device (*.qd5)|*.qd5|All Files (*.*)|*.*")},
        {3, QStringLiteral("Quor Korrin 5 Router Device (*.qr5)|*.qr5|All Files (*.*)|*.*")},
        {7, QStringLiteral("Quor Korrin 5 KV/NH/RB Device (*.qx5)|*.qx5|Quor KV-Config (*.kv)|*.kv|Quor "
                           "MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*")},
    };
    ASSERT_TRUE(exportFilters.count(kind)) << int(kind);
    const QString file = Path(QStringLiteral("device.dev"));
    dialogAnswers.push_back({file});
    form->Action(QStringLiteral("FileExportDevice"))->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Filter, exportFilters.at(kind));
    EXPECT_EQ(dialogs[0].FileName, DeviceLabel() + dialogs[0].DefaultExt);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(ShownIds().empty());

    // The replace dialog asks for the same kind of file, any name of it.
    const QString before = DeviceLabel();
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Renamed"));
    dialogAnswers.push_back({file});
    form->Action(QStringLiteral("FileReplaceDevice"))->trigger();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Name, "OpenDialog1");
    EXPECT_EQ(dialogs[1].Filter, exportFilters.at(kind));
    EXPECT_EQ(dialogs[1].FileName, "*" + dialogs[1].DefaultExt);
    EXPECT_EQ(FirstDevice()->AsKRO()->GetLabelValue()->GetText(), before);
    // The rebuilt tree selects the replacing device.
    EXPECT_EQ(form->GetKR5App()->GetProjectTreeSelection(true), FirstDevice()->AsKRO()->AsBO());
}

TEST_F(DeviceExports, TheKVAndPlemoraExportsAreEqualAndTheMZExportLeavesTheOpenProjectsMode)
{
    // Both exports write at one moment: the file's header and the project's stamps take the time.
    // It lies after every edit of the test, so that a save stamp lists no edits once a first
    // export has stamped the project.
    constexpr quint32 kMoment = 0x7F000000;
    Bo_ns::TBlockFilterBase::SetWriteClock([] { return kMoment; });
    Krd_ns::TProjectEnvironment environment;
    environment.Now = [] { return time_t(kMoment); };
    Krd_ns::TKRProject::SetEnvironment(environment);
    struct TRestoreClocks
    {
        ~TRestoreClocks()
        {
            Bo_ns::TBlockFilterBase::SetWriteClock({});
            Krd_ns::TKRProject::SetEnvironment({});
        }
    } restore;
    Bo_ns::IQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
    const int wizMode = properties->GetPropInt32(QStringLiteral("WizMode"));
    ASSERT_NE(wizMode, 6);
    dialogAnswers.push_back({Path(QStringLiteral("first.dvb"))});
    form->FileExportKVConfigExecute();
    dialogs.clear();
    shown.clear();
    // Every export is a new version of the device's built-in configuration; the second export
    // starts from the version the first one did.
    const QString versionName = QStringLiteral("WizardsConfigVersion");
    const quint32 version = properties->GetPropUInt32(versionName);
    dialogAnswers.push_back({Path(QStringLiteral("kv.dvb"))});
    form->FileExportKVConfigExecute();
    EXPECT_EQ(properties->GetPropUInt32(versionName), version + 1);
    properties->SetPropUInt32(versionName, version);
    dialogAnswers.push_back({Path(QStringLiteral("plemora.dvb"))});
    form->FileExportPlemoraExecute();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const TKRFileDialog& dialog : dialogs) {
        EXPECT_EQ(dialog.Filter, "Ostrel Dravik (*.dvb)|*.dvb|All Files (*.*)|*.*");
        EXPECT_EQ(dialog.FileName, DeviceLabel() + ".dvb");
    }
    const QByteArray kv = Read(Path(QStringLiteral("kv.dvb")));
    EXPECT_FALSE(kv.isEmpty());
    EXPECT_EQ(kv, Read(Path(QStringLiteral("plemora.dvb"))));
    EXPECT_EQ(properties->GetPropInt32(QStringLiteral("WizMode")), wizMode);
    EXPECT_EQ(Count(0xA1020009), 0);

    dialogAnswers.push_back({Path(QStringLiteral("mz.dvb"))});
    form->FileExportMZConfigExecute();
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("mz.dvb"))));
    // The file carries the MZ mode 6 (the project manager's tests read it back); the open
    // project's set-up keeps showing its own.
    EXPECT_EQ(properties->GetPropInt32(QStringLiteral("WizMode")), wizMode);
    EXPECT_EQ(Count(0xA1020009), 0);
}

TEST_F(DeviceExports, AFailedExportSaysTheFileCouldNotBeWritten)
{
    // A plain file where the target's folder should be: no folder can be made there.
    ASSERT_TRUE(QFile(Path(QStringLiteral("plain.file"))).open(QIODevice::WriteOnly));
    const QString unwritable = Path(QStringLiteral("plain.file/out.file"));
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"device", [this] { form->FileExportDeviceExecute(); }},
        {"TFT", [this] { form->FileTFTExportExecute(); }},
        {"KV", [this] { form->FileExportKVConfigExecute(); }},
        {"MZ", [this] { form->FileExportMZConfigExecute(); }},
        {"Plemora", [this] { form->FileExportPlemoraExecute(); }},
        {"IDs", [this] { form->ExportIDsActnExecute(); }},
    };
    for (const auto& [name, run] : actions) {
        shown.clear();
        dialogAnswers.push_back({unwritable});
        run();
        EXPECT_EQ(Count(0xA1020009), 1) << name;
        EXPECT_EQ(TextOf(0xA1020009), "Couldn't write file.") << name;
    }
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(DeviceExports, TheTFTExportWritesAFile)
{
    Krd_ns::ITFTScheme* scheme = device->GetTFTScheme();
    ASSERT_TRUE(scheme);
    while (scheme->GetViews()->Size() < 2)
        ASSERT_TRUE(scheme->AddView());
    const quint32 views = scheme->GetViews()->Size();
    dialogAnswers.push_back({Path(QStringLiteral("views.qtx"))});
    form->FileTFTExportExecute();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Filter, "Quor Korrin TFT Export (*.qtx)|*.qtx|All Files (*.*)|*.*");
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("views.qtx"))));
    EXPECT_TRUE(ShownIds().empty());

    // Read back into the device: the dialog asks for a TFT file, and the progress and the
    // project's loading switch are over afterwards.
    dialogAnswers.push_back({Path(QStringLiteral("views.qtx"))});
    form->FileTFTImportExecute();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Name, "OpenDialog1");
    EXPECT_EQ(dialogs[1].FileName, "*.qtx");
    EXPECT_EQ(dialogs[1].DefaultExt, ".qtx");
    EXPECT_FALSE(form->IsProgressRunning());
    EXPECT_FALSE(manager->GetActive()->AsIR()->IsNoIDCheck());
    // The file's views are added to the device's own, and nothing was told.
    EXPECT_EQ(scheme->GetViews()->Size(), 2 * views);
    EXPECT_TRUE(ShownIds().empty());
}

TEST_F(DeviceExports, WithoutADeviceInTheTreeTheActionsDoNothing)
{
    SelectInTree(manager->GetActive()->AsKRO()->AsBO());
    form->FileExportDeviceExecute();
    form->FileReplaceDeviceExecute();
    form->FileTFTExportExecute();
    form->FileTFTImportExecute();
    form->FileExportKVConfigExecute();
    form->FileExportDoubleLogicsExecute();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(ShownIds().empty());

    answers[0x20020060] = 6;
    form->CompressLogicSpaceExecute();
    EXPECT_EQ(TextOf(0x8002002A).toStdString(), QString("no device selected!").toStdString());
}

TEST_F(DeviceExports, TheNonUniqueLogicIDsOpenInTheTextHandlerOnlyWhenThereAreSome)
{
    form->FileExportDoubleLogicsExecute();
    EXPECT_TRUE(opened.empty());

    Krd_ns::TLogicProviderList& ranges = Ranges();
    ASSERT_GE(ranges.size(), 2u);
    ranges[1]->SetBase(ranges[0]->GetBase(), false, false);
    form->FileExportDoubleLogicsExecute();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("LOGIC_DEDUPLICATE_")));
    EXPECT_TRUE(QFile::exists(opened[0]));
}

TEST_F(DeviceExports, CompressingTheLogicSpaceAsksFirstAndTellsWhatMoved)
{
    // No: nothing is compressed and nothing more is said.
    answers[0x20020060] = 7;
    form->CompressLogicSpaceExecute();
    EXPECT_EQ(ShownIds(), std::vector<uint32_t>{0x20020060});

    answers[0x20020060] = 6;
    // Packed once, a second compression finds no gap.
    form->CompressLogicSpaceExecute();
    shown.clear();
    form->CompressLogicSpaceExecute();
    EXPECT_EQ(TextOf(0x8002002A).toStdString(), QString("No Data was changed.").toStdString());

    // A gap behind the last range moves it back.
    Krd_ns::TLogicProviderList& ranges = Ranges();
    ASSERT_FALSE(ranges.empty());
    Krd_ns::ILogicProviderID* last = ranges.back();
    const quint16 packed = last->GetBase();
    ASSERT_TRUE(last->SetBase(quint16(packed + 20), false, true));
    shown.clear();
    form->CompressLogicSpaceExecute();
    EXPECT_EQ(TextOf(0x8002002A).toStdString(), QString("Moved 1 logic base address(es) in device " + DeviceLabel()).toStdString());
    EXPECT_EQ(last->GetBase(), packed);
}
