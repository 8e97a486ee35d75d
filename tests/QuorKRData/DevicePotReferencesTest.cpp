// The pot and logic references that two devices' output functions hold, with their pots at the
// same addresses of each device's own domain: read back in every stream form, and from every
// project file kind the program saves, read by a second process that built nothing before.
#include "PotFixture.h"
#include "StreamForms.h"

#include "FaderCh.h"
#include "ILogicProviderID.h"
#include "LogicID.h"
#include "Logic.h"
#include "OFCondition.h"
#include "OutputFct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace krtest;

namespace {

// Set for the second process: the folder with the saved projects and the list of references.
constexpr const char* ReadFolderVariable = "QUOR_TEST_REFERENCES_FOLDER";

// One reference of an output function's condition: a pot ('P') or logic ('L') reference.
struct TReference
{
    char kind = 'P';
    quint32 device = 0;
    quint32 condition = 0;
    QString name;
    quint32 value = 0;
    quint32 sourceKind = 0;

    QByteArray Line() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
            .arg(QChar::fromLatin1(kind))
            .arg(device)
            .arg(condition)
            .arg(name)
            .arg(value, 8, 16, QLatin1Char('0'))
            .arg(sourceKind)
            .toLatin1();
    }
    static std::vector<TReference> Parse(const QByteArray& text)
    {
        std::vector<TReference> list;
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() != 6)
                continue;
            list.push_back({f[0].at(0), f[1].toUInt(), f[2].toUInt(), QString::fromLatin1(f[3]), f[4].toUInt(nullptr, 16),
                            f[5].toUInt()});
        }
        return list;
    }
};

class DevicePotReferences : public PotTest
{
protected:
    static TOFCondition* ConditionOf(TKRProject& in, const TReference& r)
    {
        auto* net = dynamic_cast<TNetDevice*>(in.GetNetDevices()->GetByID(r.device));
        TKRObjectVec* functions = net ? net->GetAudioSystem()->GetVector(TAudio::OutputFcts) : nullptr;
        auto* function = functions ? dynamic_cast<TOutputFct*>(functions->GetKRObject(0)) : nullptr;
        auto* conditions = function ? dynamic_cast<TKRObjectVec*>(function->GetConditions()) : nullptr;
        return conditions ? dynamic_cast<TOFCondition*>(conditions->GetByID(r.condition)) : nullptr;
    }

    // Devices 5 and 6, each with a fader channel, a soft pot, the balance pots and an output
    // function of two conditions that names its own device's pots and logic sources.
    std::vector<TReference> Build()
    {
        std::vector<TReference> references;
        TNetDevice* second = AddDevice<TNetDevice>(6);
        EXPECT_NE(second, nullptr);
        if (!second)
            return references;
        for (TNetDevice* net : {device, second}) {
            net->InitSnapshotChannelPositions();
            TAudio* a = net->GetAudioSystem();
            a->CreateBalancePots();
            TFaderCh* channel = a->InsertFaderCh(0);
            auto* soft = dynamic_cast<TSoftPot*>(a->InsertSoftPot());
            auto* function =
                dynamic_cast<TOutputFct*>(a->GetVector(TAudio::OutputFcts)->InsertNewKRObject(quint32(-1)));
            EXPECT_TRUE(channel && soft && function);
            if (!channel || !soft || !function)
                return {};
            auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
            EXPECT_NE(conditions->InsertNewKRObject(quint32(-1)), nullptr);
            conditions->RecalcIDs(0);
            const quint32 id = net->GetID();
            const quint32 top = id << 24;
            TPotProviderID* balance = a->GetBalancePotProvider(0);
            ILogicProviderID* running = net->GetLogicObject()->GetLogicProvider(3, false);
            references.push_back({'P', id, 0, QStringLiteral("Pot1"), top | channel->GetChannelPotProvider()->GetAddress(), 3});
            references.push_back({'P', id, 0, QStringLiteral("Pot2"), top | soft->GetProvider()->GetAddress(), 6});
            references.push_back({'P', id, 1, QStringLiteral("Pot1"), top | balance->GetAddress(), balance->GetKind()});
            references.push_back({'L', id, 1, QStringLiteral("Condition"), top | running->GetAddress(), running->GetKind()});
        }
        for (const TReference& r : references) {
            TOFCondition* condition = ConditionOf(*project, r);
            EXPECT_NE(condition, nullptr) << r.Line().constData();
            IQuorClass* value = condition ? condition->GetPropObject(r.name) : nullptr;
            auto* pot = r.kind == 'P' ? dynamic_cast<TPotID*>(value) : nullptr;
            auto* logic = r.kind == 'L' ? dynamic_cast<TLogicID*>(value) : nullptr;
            EXPECT_TRUE(pot || logic) << r.Line().constData();
            if (pot)
                pot->SetValue(r.value);
            if (logic)
                logic->SetValue(r.value);
        }
        return references;
    }

    template <class Reference> static void ExpectFound(Reference* reference, const TReference& r)
    {
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetValue(), r.value);
        ASSERT_TRUE(reference->HasProvider());
        EXPECT_EQ(reference->GetSourceKind(), r.sourceKind);
        IBaseDevice* owner = reference->GetProvider()->GetDevice();
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->AsKRO()->AsBO()->GetID(), r.device);
    }

    // Every reference of the list holds its value in the read project and finds its source in
    // its own device.
    static void ExpectRead(TKRProject& read, const std::vector<TReference>& references)
    {
        for (const TReference& r : references) {
            SCOPED_TRACE(r.Line().constData());
            TOFCondition* condition = ConditionOf(read, r);
            ASSERT_NE(condition, nullptr);
            IQuorClass* value = condition->GetPropObject(r.name);
            if (r.kind == 'P')
                ExpectFound(dynamic_cast<TPotID*>(value), r);
            else
                ExpectFound(dynamic_cast<TLogicID*>(value), r);
        }
    }
};

} // namespace

TEST_F(DevicePotReferences, EveryStreamFormReadsTheReferencesBackToTheirOwnDevicesSources)
{
    const std::vector<TReference> references = Build();
    ASSERT_EQ(references.size(), 8u);
    // The same addresses in both domains: only the device part of a reference tells them apart.
    for (size_t i = 0; i < 4; ++i)
        ASSERT_EQ(references[i].value & 0xFFFF, references[i + 4].value & 0xFFFF) << i;
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TKRProject other(nullptr, 0, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
        ExpectRead(other, references);
    }
}

// Saved in each file kind the program writes and opened by another run of this test program, so
// that nothing the saving process holds in memory can stand in for what the file lacks.
TEST_F(DevicePotReferences, EverySavedFileKindReadsTheReferencesBackInASecondProcess)
{
    const std::vector<TReference> references = Build();
    ASSERT_EQ(references.size(), 8u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray list;
    for (const TReference& r : references)
        list += r.Line();
    QFile listFile(folder.filePath(QStringLiteral("references.txt")));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(list);
    listFile.close();
    int written = 0;
    for (const TProjectFileKind& kind : TKRProjectFile::Kinds) {
        if (!kind.Written)
            continue;
        QByteArray bytes;
        ASSERT_LT(TKRProjectFile::Write(*project, kind.Kind, bytes), iosError) << kind.Extension;
        QFile file(folder.filePath(QStringLiteral("project") + QString::fromLatin1(kind.Extension)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ++written;
    }
    ASSERT_GT(written, 0);

    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ReadFolderVariable), folder.path());
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 {QStringLiteral("--gtest_filter=DevicePotReferences.ReadsTheFilesASavingProcessLeft")});
    ASSERT_TRUE(reader.waitForStarted(10000));
    const bool finished = reader.waitForFinished(120000);
    if (!finished)
        reader.kill();
    const QByteArray output = reader.readAll();
    ASSERT_TRUE(finished) << output.constData();
    EXPECT_EQ(reader.exitCode(), 0) << output.constData();
    // The reader ran, and read every file.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_TRUE(output.contains(QStringLiteral("read %1 files").arg(written).toLatin1())) << output.constData();
}

// The second process of the test above; on its own it has nothing to read.
TEST_F(DevicePotReferences, ReadsTheFilesASavingProcessLeft)
{
    const QString path = qEnvironmentVariable(ReadFolderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run by EverySavedFileKindReadsTheReferencesBackInASecondProcess";
    QDir folder(path);
    QFile listFile(folder.filePath(QStringLiteral("references.txt")));
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    const std::vector<TReference> references = TReference::Parse(listFile.readAll());
    ASSERT_EQ(references.size(), 8u);
    int read = 0;
    for (const QString& name : folder.entryList({QStringLiteral("project.*")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TKRProject other(nullptr, 0, nullptr);
        ASSERT_LT(TKRProjectFile::Read(file.readAll(), other), iosError);
        other.RunAfterLoadProcs();
        ExpectRead(other, references);
        ++read;
    }
    std::printf("read %d files\n", read);
}
