// The TFT import control, the ".qtx" export file and the two passes of a TFT import.
#include "ProjectFixture.h"
#include "ProgressLines.h"
#include "TFTFixture.h"

#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "ExtraData.h"
#include "ILogicProviderID.h"
#include "IPotProviderID.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "KRDataHWInfo.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "KRObjectVec.h"
#include "KRProjectManager.h"
#include "QuorFileDBManager.h"
#include "TFTExportData.h"
#include "TFTImportExportControl.h"
#include "ITFTView.h"
#include "TFTScheme.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include "BOBaseVector.h"
#include "IItemIDProvider.h"
#include "ItemID.h"
#include "KRFlexKeyPosButtonRefs.h"
#include "BlockFilter.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <zlib.h>

using namespace krtest;

namespace {

using C = ITFTImportExportControl;

// Every trace of the data core with id 0x2005, in order.
class TTraceLog
{
public:
    TTraceLog()
    {
        // The sink keeps a pointer to this object, so the log has to stay in place while it is
        // set. A second log made meanwhile would take the sink over, which is why the tests hold
        // one at a time.
        internal::SetTraceSink([this](quint32 id, const QString& text) {
            if (id == 0x2005)
                lines.push_back(text);
        });
    }
    // The sink is emptied before `lines` goes away; a later trace would otherwise be written into
    // a destroyed vector.
    ~TTraceLog() { internal::SetTraceSink({}); }
    // A copy would receive no lines, because the sink points to the original, and its destructor
    // would still take the sink away from it.
    TTraceLog(const TTraceLog&) = delete;
    TTraceLog& operator=(const TTraceLog&) = delete;
    // Tests clear this between steps, so that a check sees just the traces of the calls since
    // then.
    std::vector<QString> lines;
};

// A stand-in result object with an ID of its own.
class TResultObject : public TKRObject
{
public:
    // The object has no owner. Its ID is what SetResult's trace gives as NewRefID, 12 in one of
    // the tests below.
    explicit TResultObject(quint32 id) : TKRObject(nullptr, id, false, 0) {}
};

TEST(TFTImportControl, SetElemInsertsReplacesAndErasesAsDocumented)
{
    TTraceLog trace;
    TTFTImportExportControl control;
    TResultObject result(9);

    // An absent key is inserted, even with state None.
    EXPECT_TRUE(control.SetElem(C::KindFile, 7, C::StateNone));
    ASSERT_EQ(trace.lines.size(), 1u);
    // The trace names the mode ANALYSE although no mode was set: it is the one a new control
    // starts in. After the switch to ModeImport the erase below is traced as IMPORT.
    EXPECT_EQ(trace.lines[0], "TFTImport::SetElem/Insert ANALYSE Elem RefType(File) RefID(7) processed(None)");
    // 99 is the value of no state, so reading StateNone proves that GetElem wrote its output.
    quint32 state = 99;
    EXPECT_TRUE(control.GetElem(C::KindFile, 7, state));
    EXPECT_EQ(state, quint32(C::StateNone));

    // A present key with a state: replaced, the result kept, false and no trace.
    EXPECT_TRUE(control.SetResult(C::KindFile, 7, C::StateMerge, result.AsClass()));
    trace.lines.clear();
    // The answer tells whether the set of elements changed: true for an insert or an erase, false
    // when the state of a present element is replaced.
    EXPECT_FALSE(control.SetElem(C::KindFile, 7, C::StateImport));
    EXPECT_TRUE(trace.lines.empty());
    IQuorClass* found = nullptr;
    EXPECT_TRUE(control.GetResult(C::KindFile, 7, state, found));
    EXPECT_EQ(state, quint32(C::StateImport));
    // The result stored with state Merge is still there after the change to Import, so a state can
    // be moved on without entering its result again.
    EXPECT_EQ(found, result.AsClass());

    // State None on a present key erases it.
    control.SetMode(C::ModeImport);
    EXPECT_TRUE(control.SetElem(C::KindFile, 7, C::StateNone));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "TFTImport::SetElem/Erase IMPORT Elem RefType(File) RefID(7) processed(None)");
    state = 42;
    EXPECT_FALSE(control.GetElem(C::KindFile, 7, state));
    // The erased key is not found any more, and the failed lookup leaves the 42 in place.
    EXPECT_EQ(state, 42u);
}

TEST(TFTImportControl, KeysAreTheKindAndTheLowSixteenBitsOfTheID)
{
    TTFTImportExportControl control;
    EXPECT_TRUE(control.SetElem(C::KindLogic, 5, C::StateImport));
    // 65541 is 5 in its low 16 bits: the same element.
    EXPECT_FALSE(control.SetElem(C::KindLogic, 65541, C::StateKeep));
    // Logic 5 and encoder 5 are separate elements: the insert answers true although the number is
    // taken under the other kind.
    EXPECT_TRUE(control.SetElem(C::KindEncoder, 5, C::StateImport));
    quint32 state = 0;
    ASSERT_TRUE(control.GetElem(C::KindLogic, 5, state));
    EXPECT_EQ(state, quint32(C::StateKeep));
    // An element has one state at a time, so after the second call it counts under Keep and not
    // under Import any more.
    EXPECT_EQ(control.CountElems(C::KindLogic, C::StateKeep), 1u);
    EXPECT_EQ(control.CountElems(C::KindLogic, C::StateImport), 0u);
    EXPECT_EQ(control.CountElems(C::KindEncoder, C::StateImport), 1u);
    // Kind 0 at the start of the map and kind 6 at its end count only themselves.
    control.SetElem(C::KindView, 0xFFFF, C::StateKeep);
    control.SetElem(C::KindPalette, 0, C::StateKeep);
    control.SetElem(C::KindPalette, 0xFFFF, C::StateKeep);
    EXPECT_EQ(control.CountElems(C::KindView, C::StateKeep), 1u);
    EXPECT_EQ(control.CountElems(C::KindPalette, C::StateKeep), 2u);
    // Colours are kind 1 and come right after the views of kind 0. A count that ran past the last
    // view, 0xFFFF, would show up here.
    EXPECT_EQ(control.CountElems(C::KindColor, C::StateKeep), 0u);
}

TEST(TFTImportControl, AbsentElementsAnswerFalseAndLeaveTheOutputs)
{
    TTraceLog trace;
    TTFTImportExportControl control;
    TResultObject result(12);
    quint32 state = 77;
    // Both outputs start with recognisable values, so that a write by one of the failing lookups
    // would be noticed.
    IQuorClass* found = result.AsClass();
    EXPECT_FALSE(control.GetElem(C::KindFont, 3, state));
    EXPECT_FALSE(control.GetResult(C::KindFont, 3, state, found));
    EXPECT_EQ(state, 77u);
    EXPECT_EQ(found, result.AsClass());

    // SetResult on an absent key stores nothing but writes its trace.
    EXPECT_FALSE(control.SetResult(C::KindFont, 3, C::StateImport, nullptr));
    EXPECT_FALSE(control.GetElem(C::KindFont, 3, state));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0],
              "TFTImport::SetResult ANALYSE Elem RefType(Font) RefID(3) processed(Import) NewRefID(none)");

    control.SetElem(C::KindView, 4, C::StateImport);
    trace.lines.clear();
    // With the key present SetResult answers true, stores state and result together, and traces
    // the ID of the result in place of none.
    EXPECT_TRUE(control.SetResult(C::KindView, 4, C::StateKeep, result.AsClass()));
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0],
              "TFTImport::SetResult ANALYSE Elem RefType(TFTView) RefID(4) processed(Keep) NewRefID(12)");
}

TEST(TFTImportControl, KindAndStateNames)
{
    // The position in each array is the number of the kind or state, so the test ties the order of
    // the constants to the names that appear in the traces.
    const char* const kinds[] = {"TFTView", "Color", "File", "Logic", "Encoder", "Font", "Palette"};
    for (quint32 kind = 0; kind < 7; ++kind)
        EXPECT_EQ(TTFTImportExportControl::KindName(kind), kinds[kind]);
    const char* const states[] = {"None", "Export", "Import", "Merge", "Keep"};
    for (quint32 state = 0; state < 5; ++state)
        EXPECT_EQ(TTFTImportExportControl::StateName(state), states[state]);
}

// ---- the export and its file --------------------------------------------------------------

quint32 Word(const QByteArray& bytes, qsizetype at)
{
    // The first byte is the highest: 00 00 01 02 gives 258. The cast to quint8 matters because
    // char may be signed, and a byte from 0x80 up would then set all the bits above it. The caller
    // has to make sure that four bytes follow `at`.
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// One block of the 32-bit binary block stream: a header of three big-endian words (block ID,
// options, content length) and the content; option bit 1 (value 2) makes the content a
// big-endian uncompressed length and one zlib stream. Written from the format's tables, not
// from our writer.
struct TRawBlock
{
    quint32 ID = 0;
    quint32 Options = 0;
    QByteArray Content; // inflated when the block is compressed
};

// Reads the block at `at` and moves `at` behind it. It answers false when the header or the
// content runs past the end or when the content does not inflate. By then `at` may already have
// moved, so a caller has to stop at the first false, as ReadRawChildren does.
bool ReadRawBlock(const QByteArray& bytes, qsizetype& at, TRawBlock& block)
{
    // Twelve bytes are the three header words; they must be there before Word reads them.
    if (at + 12 > bytes.size())
        return false;
    block.ID = Word(bytes, at);
    block.Options = Word(bytes, at + 4);
    const quint32 length = Word(bytes, at + 8);
    at += 12;
    // A length that reaches beyond the data is refused here, because mid would quietly return
    // fewer bytes.
    if (at + length > bytes.size())
        return false;
    QByteArray content = bytes.mid(at, length);
    at += length;
    if (block.Options & 2) {
        if (content.size() < 4)
            return false;
        // The first four bytes of compressed content are the inflated size, and the zlib stream
        // begins after them. The buffer is left uninitialised because uncompress fills it.
        QByteArray inflated(qsizetype(Word(content, 0)), Qt::Uninitialized);
        // uncompress takes the room available in `size` and puts the number of bytes written
        // there. If that differs from the size the block announced, the block counts as damaged.
        uLongf size = uLongf(inflated.size());
        if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(content.constData()) + 4, uLong(content.size() - 4)) != Z_OK ||
            qsizetype(size) != inflated.size())
            return false;
        content = inflated;
    }
    block.Content = content;
    return true;
}

// Splits the content of a block into its direct children and does not descend into them. It stops
// at the first block that cannot be read and returns those before it, so damage shows as missing
// IDs in the caller's comparison.
std::vector<TRawBlock> ReadRawChildren(const QByteArray& content)
{
    std::vector<TRawBlock> children;
    qsizetype at = 0;
    TRawBlock block;
    while (at < content.size() && ReadRawBlock(content, at, block))
        children.push_back(block);
    return children;
}

// Gives the text's UTF-16 units as bytes in the order asked for, without a byte order mark: "p" is
// 00 70 in big-endian and 70 00 in little-endian order. The result serves as a pattern to search
// for in raw block content.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

quint32 FileCount(TTFTExportData& data)
{
    return data.GetFiles()->GetFileDB()->GetFileList()->Size();
}

// Holds two projects with one device each: the tests export from `source` and import into
// `target`. Both devices are added with the same number, 7. Message dialogs are off until a test
// calls WatchMessages, which records the messages in `shown`.
class TFTExport : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Switched off before the projects are made, so that no message can hold the test up
        // waiting for an answer.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        ASSERT_TRUE(dir.isValid());
        source = std::make_unique<TKRProjectManager>();
        ASSERT_TRUE(source->NewProject(0));
        sourceDevice = source->AddDevice(7, nullptr);
        ASSERT_NE(sourceDevice, nullptr);
        target = std::make_unique<TKRProjectManager>();
        ASSERT_TRUE(target->NewProject(0));
        targetDevice = target->AddDevice(7, nullptr);
        ASSERT_NE(targetDevice, nullptr);
    }
    void TearDown() override
    {
        // The presenter set by WatchMessages keeps a pointer to the fixture, so it is removed
        // here. The projects then go before the base fixture is torn down.
        Quorinfo_ns::SetMessagePresenter({});
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        target.reset();
        source.reset();
        ProjectTest::TearDown();
    }

    static TKRFileManager* Files(TKRProjectManager& manager)
    {
        return dynamic_cast<TKRFileManager*>(manager.GetActive()->GetExtraData()->GetFileManager());
    }
    // The manager reads from a stream, so the content is wrapped in a buffer. If adding fails, the
    // expectation records it and the function returns null, without ending the test.
    static TKRFileRessourceInfo* AddFile(TKRFileManager* files, const QString& name, const QByteArray& content)
    {
        QBuffer stream;
        // The data is set before the buffer is opened, since QBuffer does not take new data while
        // it is open.
        stream.setData(content);
        stream.open(QIODevice::ReadOnly);
        TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(files->AddFileFromStream(&stream, name, &item));
        return item;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Shown messages are recorded by their id.
    void WatchMessages()
    {
        // The fixture turns dialogs off, so they are turned on for the messages to be shown. The
        // presenter set next stands in for the window: it notes the ID and answers 1.
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::SetMessagePresenter({[this](int, const QString&, std::uint32_t id, const QString&) {
                                              shown.push_back(id);
                                              return 1;
                                          },
                                          {}});
    }

    // The files of a test are written here; QTemporaryDir removes the folder when the fixture is
    // destroyed.
    QTemporaryDir dir;
    std::unique_ptr<TKRProjectManager> source;
    std::unique_ptr<TKRProjectManager> target;
    // Both devices belong to the projects above and are not to be used after the managers are
    // reset in TearDown.
    IBaseDevice* sourceDevice = nullptr;
    IBaseDevice* targetDevice = nullptr;
    std::vector<quint32> shown;
};

TEST_F(TFTExport, TheFileIsAQTXStreamWithItsBlocksInTheirOrder)
{
    // The file gives the files block a name to search for at the end of the test.
    AddFile(Files(*source), QStringLiteral("pic.png"), QByteArray("first picture"));
    TTFTImportExportControl control;
    TTFTExportData data(sourceDevice);
    ASSERT_TRUE(data.Collect(&control));
    const QString file = Path("views.qtx");
    ASSERT_TRUE(data.SaveToFile(file));

    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The stream header of 20 bytes, a block header of 12 and the check sum of 4 are what a file
    // without content would need, so a real one must be longer.
    ASSERT_GT(bytes.size(), 20 + 12 + 4);
    // Stream header: the file-kind code with a zero, then four version and time words.
    EXPECT_EQ(bytes.left(4), QByteArray("QTX\0", 4));
    // Flag 2: a CRC-32 of everything before it closes the file.
    const QByteArray body = bytes.left(bytes.size() - 4);
    EXPECT_EQ(Word(bytes, bytes.size() - 4),
              quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));

    // The root block starts right after the 20 header bytes. That `at` ends at the end of `body`
    // shows that there is one root block and nothing between it and the check sum.
    qsizetype at = 20;
    TRawBlock root;
    ASSERT_TRUE(ReadRawBlock(body, at, root));
    EXPECT_EQ(at, body.size());
    EXPECT_EQ(root.Options & 2, 2u); // one compressed sub-stream
    std::vector<quint32> ids;
    const std::vector<TRawBlock> children = ReadRawChildren(root.Content);
    for (const TRawBlock& child : children)
        ids.push_back(child.ID);
    // "Values", "HWInfoData", "ExportFiles", "ExportColors", "ExportViews", "ExportFonts".
    std::vector<quint32> expected{1, 2, 3, 5};
    if (data.GetViews())
        expected.push_back(4);
    expected.push_back(6);
    EXPECT_EQ(ids, expected);
    // Flag 0x40: texts are written as UTF-16.
    const auto files = std::find_if(children.begin(), children.end(), [](const TRawBlock& b) { return b.ID == 3; });
    ASSERT_NE(files, children.end());
    // Either byte order is accepted, because the check is about texts being stored in 16-bit units
    // and not about the order of their bytes.
    const bool wide = files->Content.contains(Utf16(QStringLiteral("pic.png"), true)) ||
                      files->Content.contains(Utf16(QStringLiteral("pic.png"), false));
    EXPECT_TRUE(wide);
}

TEST_F(TFTExport, AFileReadBackEntersItsElementsByMode)
{
    TKRFileRessourceInfo* picture = AddFile(Files(*source), QStringLiteral("pic.png"), QByteArray("first picture"));
    {
        // The exporting object is gone before the file is loaded, so what `loaded` holds has come
        // through the file.
        TTFTExportData data(sourceDevice);
        ASSERT_TRUE(data.Collect(nullptr));
        ASSERT_TRUE(data.SaveToFile(Path("views.qtx")));
    }
    TTFTExportData loaded(targetDevice);
    ASSERT_TRUE(loaded.LoadFromFile(Path("views.qtx")));
    ASSERT_EQ(FileCount(loaded), 1u);
    EXPECT_EQ(loaded.GetFiles()->GetFile(0)->GetLabelValue()->GetText(), "pic.png");
    EXPECT_EQ(loaded.GetFiles()->GetFile(0)->GetContent(), QByteArray("first picture"));
    // The ID check must be in force again after loading; a load that left it off would change how
    // the target project behaves from then on.
    EXPECT_FALSE(target->GetActive()->AsIR()->IsNoIDCheck());

    // The three modes give the same states here. A new control in each round keeps the entries of
    // one mode out of the counts of the next.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        TTFTImportExportControl control;
        loaded.FillImportElements(mode, &control);
        quint32 state = 99;
        // The key is the ID the file had in the source project, so that ID has to survive the way
        // through the export file.
        EXPECT_TRUE(control.GetElem(C::KindFile, picture->GetID(), state));
        EXPECT_EQ(state, quint32(C::StateMerge));
        EXPECT_EQ(control.CountElems(C::KindPalette, C::StateMerge), loaded.GetColors()->Size());
        EXPECT_EQ(control.CountElems(C::KindFont, C::StateMerge), loaded.GetFonts()->Size());
        // Without this the font comparison above could hold with 0 on both sides.
        EXPECT_GT(loaded.GetFonts()->Size(), 0u);
    }
}

TEST_F(TFTExport, AFileThatCannotBeReadIsRefusedQuietly)
{
    WatchMessages();
    TTFTExportData loaded(targetDevice);
    // A missing file is answered with false alone. Dialogs are on, so a message shown by the load
    // would be in `shown`.
    EXPECT_FALSE(loaded.LoadFromFile(Path("missing.qtx")));
    EXPECT_TRUE(shown.empty());
}

TEST_F(TFTExport, AnUnwritableFileIsReported)
{
    WatchMessages();
    TTFTExportData data(sourceDevice);
    ASSERT_TRUE(data.Collect(nullptr));
    // The folders in the path do not exist, so the file cannot be created there.
    EXPECT_FALSE(data.SaveToFile(Path("no/such/folder/views.qtx")));
    EXPECT_EQ(shown, std::vector<quint32>{0xA1020009});
    // The formatted message has ten characters in front of the text itself; mid(10) drops them so
    // that the wording can be compared.
    EXPECT_EQ(Quorinfo_ns::QuorInfo().FormatMessageText(0xA1020009).mid(10), "Couldn't write file.");
}

// A write that fails on the way (here the process's file-size limit) is told and leaves the file
// that was there whole: the export is put in the file's place only once it is complete.
TEST_F(TFTExport, AWriteThatFailsLeavesTheEarlierFileWhole)
{
    WatchMessages();
    AddFile(Files(*source), QStringLiteral("small.png"), QByteArray("first picture"));
    {
        TTFTExportData data(sourceDevice);
        ASSERT_TRUE(data.Collect(nullptr));
        ASSERT_TRUE(data.SaveToFile(Path("views.qtx")));
    }
    // The file is read inside a lambda so that it is closed again before the next save works on
    // the same path.
    const QByteArray before = [&] {
        QFile f(Path("views.qtx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // The second picture makes the new export differ from the earlier one. Equal bytes at the end
    // then mean that the old file stayed, and not that the same data was written again.
    AddFile(Files(*source), QStringLiteral("second.png"), QByteArray("second picture"));
    TTFTExportData larger(sourceDevice);
    ASSERT_TRUE(larger.Collect(nullptr));
    shown.clear();
    // Starts as true, so that the false expected below has to come from SaveToFile.
    bool saved = true;
    {
        // Only for the one write: the limit holds for every thread of the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // Crossing the size limit raises SIGXFSZ, which ends a process by default. With the signal
        // ignored the write fails with an error instead, and that is the path SaveToFile has to
        // handle.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // The copy keeps the hard limit and lowers just the soft one. A process may raise its soft
        // limit up to the hard one, so the old value can be put back after the write.
        rlimit limited = old;
        // Less than any export of the device: the write stops half way.
        limited.rlim_cur = rlim_t(before.size() / 2);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        saved = larger.SaveToFile(Path("views.qtx"));
        ::setrlimit(RLIMIT_FSIZE, &old);
        // Limit and signal handling are restored before the expectations run, so they do not
        // affect what the test reads or reports afterwards.
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(shown, std::vector<quint32>{0xA1020009});
    QFile after(Path("views.qtx"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    // The pattern also matches names that go on after views.qtx, such as a temporary file beside
    // it. One entry in the list means that the failed write left nothing behind.
    EXPECT_EQ(QDir(QFileInfo(Path("views.qtx")).absolutePath()).entryList({QStringLiteral("views.qtx*")}, QDir::Files),
              QStringList{QStringLiteral("views.qtx")});
}

// A stream beyond the block filters' caps is refused with its status, and the export keeps nothing of it.
TEST_F(TFTExport, AFileBeyondTheFilterCapsIsRefusedWithItsStatus)
{
    AddFile(Files(*source), QStringLiteral("pic.png"), QByteArray("first picture"));
    {
        TTFTExportData data(sourceDevice);
        ASSERT_TRUE(data.Collect(nullptr));
        ASSERT_TRUE(data.SaveToFile(Path("views.qtx")));
    }
    QFile in(Path("views.qtx"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    in.close();
    // Closes a changed body with a matching check sum, highest byte first, so that the first two
    // cases are refused for the length they claim and not for a wrong check sum.
    const auto withCRC = [](QByteArray body) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        for (int shift : {24, 16, 8, 0})
            body.append(char(crc >> shift));
        return body;
    };
    // The root block claims more uncompressed bytes than a block may hold.
    QByteArray tooBig = good.left(good.size() - 4);
    // The word at 32 is the uncompressed length, the first of the root block's content: 20 bytes
    // of stream header plus 12 of block header. It becomes 0x7FFFFFFF.
    for (int i = 0; i < 4; ++i)
        tooBig[32 + i] = char(i == 0 ? 0x7F : 0xFF);
    // The root block claims more bytes than the file holds.
    QByteArray tooLong = good.left(good.size() - 4);
    // The word at 28 is the content length, third in the block header: 20 + 8.
    for (int i = 0; i < 4; ++i)
        tooLong[28 + i] = char(i == 0 ? 0x7F : 0xFF);
    const struct
    {
        // The third case flips the lowest bit of the last byte. The body stays as it was, so the
        // check sum is its one defect.
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"inflated size above the cap", withCRC(tooBig)},
        {"block longer than the file", withCRC(tooLong)},
        {"check sum", good.left(good.size() - 1) + char(good.back() ^ 0x01)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(Path("bad.qtx"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        std::vector<quint32> reported;
        target->SetMessageObserver([&](quint32 id, const QString&) { reported.push_back(id); });
        TTFTExportData loaded(targetDevice);
        EXPECT_FALSE(loaded.LoadFromFile(Path("bad.qtx")));
        // The refusal reaches the observer of the target's project manager as a single message,
        // the same for all three kinds of damage.
        EXPECT_EQ(reported, std::vector<quint32>{TKRProjectManager::MsgDataFormat});
        EXPECT_EQ(FileCount(loaded), 0u);
        EXPECT_FALSE(target->GetActive()->AsIR()->IsNoIDCheck());
        // Nothing of it reaches the project.
        EXPECT_EQ(Files(*target)->GetFileDB()->GetFileList()->Size(), 0u);
    }
}


// ---- the analysis ------------------------------------------------------------------------

TEST_F(TFTExport, TheProjectTakesFiftyFilesAndFiftyMebibytes)
{
    const struct
    {
        // The limit is 50 * 1024 * 1024 = 52428800 bytes. 52428790 bytes of the project and 10 of
        // the export reach it exactly and pass; with 11 the sum is one too high and gives 7. By
        // number, 49 files and one more make fifty, while a project that has fifty gets 6.
        const char* name;
        int ownFiles;
        qint64 ownBytes;   // the content of the project's last file, when it has files
        qint64 exportBytes;
        int expected;
    } cases[] = {
        {"49 files take one more", 49, 8, 8, 0},
        {"50 files give 6", 50, 8, 8, 6},
        {"exactly 52428800 bytes pass", 1, 52428800 - 10, 10, 0},
        {"one byte more gives 7", 1, 52428800 - 10, 11, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a project of its own, so the files of one do not count in the next.
        TKRProjectManager manager;
        ASSERT_TRUE(manager.NewProject(0));
        IBaseDevice* device = manager.AddDevice(7, nullptr);
        TKRFileManager* files = Files(manager);
        for (int i = 0; i < c.ownFiles; ++i) {
            // The contents differ from file to file, ######12 for number 12, and none equals the
            // exported file's run of n. The analysis therefore has to treat that file as new.
            QByteArray content = QByteArray::number(i).rightJustified(8, '#');
            // The last file is padded to `ownBytes` and the others keep their 8 bytes. With a
            // single file it carries the whole amount.
            if (i == c.ownFiles - 1)
                content = content.leftJustified(c.ownBytes, '.');
            AddFile(files, QStringLiteral("own%1.png").arg(i), content);
        }
        TTFTExportData data(device);
        // The file goes straight into the data to be imported, so no export or file on disk is
        // needed.
        AddFile(data.GetFiles(), QStringLiteral("new.png"), QByteArray(c.exportBytes, 'n'));
        TTFTImportExportControl control;
        data.FillImportElements(0, &control);
        EXPECT_EQ(data.Analyse(&control), c.expected);
        // The states do not depend on the verdict: the file is marked for import even when the
        // analysis refuses the whole.
        EXPECT_EQ(control.CountElems(C::KindFile, C::StateImport), 1u);
        EXPECT_EQ(control.GetMode(), C::ModeAnalyse);
        // The analysis adds nothing.
        EXPECT_EQ(files->GetFileDB()->GetFileList()->Size(), quint32(c.ownFiles));
    }
}

TEST_F(TFTExport, AFileTheProjectHasAlreadyIsMergedAndNotCounted)
{
    TKRFileManager* files = Files(*target);
    // Fifty files fill the project, so one more that counted as new would give 6.
    for (int i = 0; i < 50; ++i)
        AddFile(files, QStringLiteral("own%1.png").arg(i), QByteArray::number(i).rightJustified(8, '#'));
    TTFTExportData data(targetDevice);
    // The name is new but the content is that of own7.png. The merge shows that files are matched
    // by content and not by name.
    AddFile(data.GetFiles(), QStringLiteral("same.png"), QByteArray::number(7).rightJustified(8, '#'));
    TTFTImportExportControl control;
    data.FillImportElements(0, &control);
    EXPECT_EQ(data.Analyse(&control), 0);
    EXPECT_EQ(control.CountElems(C::KindFile, C::StateMerge), 1u);
}

TEST_F(TFTExport, ThePotCheckComesBeforeTheLogicCheckAndThatBeforeTheViews)
{
    IAllocProvider* allocator = targetDevice->AsKRO()->GetAllocProvider();
    ASSERT_NE(allocator, nullptr);
    // One more element than each limit allows is the smallest excess. The limits are asked from
    // the device, so the test follows them if they change.
    const quint32 pots = allocator->GetPotAddressLimit() + 1;
    const quint32 logics = allocator->GetLogicAddressLimit() + 1;
    const quint32 views = targetDevice->AsKRO()->GetConst(QStringLiteral("RESOURCE.MAX_TFT_VIEWS"), nullptr, 254) + 1;
    // Keys hold the low 16 bits of an ID. With more than 0x10000 elements of a kind some would
    // fall on the same key, and the count would come out lower than the number entered.
    ASSERT_LE(pots, 0x10000u);
    ASSERT_LE(logics, 0x10000u);
    ASSERT_LE(views, 0x10000u);
    const struct
    {
        // Each flag exceeds one limit, and when several are exceeded the first check in line gives
        // the code: 4 for pots, 3 for logic addresses, 2 for views, and these before 6 for files.
        // Files and fonts also stand alone, with 6 and 8.
        const char* name;
        bool pots, logics, views, files, fonts;
        int expected;
    } cases[] = {
        {"pots and logic addresses", true, true, false, false, false, 4},
        {"everything", true, true, true, true, true, 4},
        {"logic addresses and views", false, true, true, false, false, 3},
        {"views", false, false, true, false, false, 2},
        {"views before files", false, false, true, true, false, 2},
        {"files", false, false, false, true, false, 6},
        {"fonts", false, false, false, false, true, 8},
        {"nothing", false, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTFTExportData data(targetDevice);
        // Nothing is collected into `data`; the elements are entered into the control by hand, and
        // the verdict has to come from their counts.
        TTFTImportExportControl control;
        // What the views' controls would have entered in the analysis.
        for (quint32 i = 0; c.pots && i < pots; ++i)
            control.SetElem(C::KindEncoder, i, C::StateImport);
        for (quint32 i = 0; c.logics && i < logics; ++i)
            control.SetElem(C::KindLogic, i, C::StateImport);
        for (quint32 i = 0; c.views && i < views; ++i)
            control.SetElem(C::KindView, i, C::StateImport);
        // Views that keep their places do not count.
        for (quint32 i = 0; !c.views && i < views; ++i)
            control.SetElem(C::KindView, i, C::StateKeep);
        // 51 is one above the fifty files a project takes.
        for (quint32 i = 0; c.files && i < 51; ++i)
            control.SetElem(C::KindFile, 1000 + i, C::StateImport);
        for (quint32 i = 0; c.fonts && i < 100; ++i)
            control.SetElem(C::KindFont, 1000 + i, C::StateImport);
        EXPECT_EQ(data.Analyse(&control), c.expected);
    }
}

TEST_F(TFTExport, WithoutADeviceNothingIsCollectedOrImported)
{
    TTFTExportData data(nullptr);
    TTFTImportExportControl control;
    // Collecting without a device succeeds with nothing collected, while analysis and import
    // answer 1, the code whose text says that there is no device.
    EXPECT_TRUE(data.Collect(&control));
    EXPECT_EQ(data.Analyse(&control), 1);
    EXPECT_EQ(data.Import(&control), 1);
}

TEST_F(TFTExport, EveryResultCodeHasAText)
{
    const struct
    {
        // These are the codes that Analyse and Import return, so each one needs a text that can be
        // shown to the user.
        int code;
        const char16_t* text;
    } cases[] = {
        {0, u"Operation done OK."},
        {1, u"Cannot import. There is no device to import the TFT configuration into."},
        {2, u"Cannot import. The selected file provides too many views."},
        {3, u"Cannot import. The selected file contains too many button elements."},
        {4, u"Cannot import. The selected file contains too many encoder/potentiometer elements."},
        {5, u"Cannot import. The selected file provides too many userdefined colors."},
        {6, u"Cannot import. The selected file provides too many picture resources."},
        {7, u"Cannot import. The selected file contains too much picture data. This would exceed configuration limit."},
        {8, u"Cannot import. The selected file contains too many fonts."},
        {9, u"Cannot import. The selected file contains too many color palettes."},
        {10, u"The TFT Views could not be imported.\n\nThere are not enough continous logic addresses left.\n\n"
             u"Solution: Reduce the number of max. buttons per view before exporting all views into a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // ResultMessage turns the code into a message ID, and the info object turns that into
        // text. The ten characters in front are cut off before the comparison.
        EXPECT_EQ(Quorinfo_ns::QuorInfo().FormatMessageText(TTFTExportData::ResultMessage(c.code)).mid(10),
                  QString::fromUtf16(c.text));
    }
}

// ---- the hardware-database update of a file read ------------------------------------------

TEST_F(TFTExport, CollectionAnalysisAndImportShowTheirStepsAsProgress)
{
    TKRFileRessourceInfo* picture = AddFile(Files(*source), QStringLiteral("pic.png"), QByteArray("a picture"));
    ASSERT_NE(picture, nullptr);
    // Builds the log expected of one phase: a Begin line with title and count, one Position line
    // for each step, and End 1. With a count of 5 that makes seven lines.
    auto steps = [](const char* title, int count) {
        QStringList lines{QStringLiteral("Begin %1 %2").arg(QString::fromLatin1(title)).arg(count)};
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("Position %1").arg(i);
        return lines << QStringLiteral("End 1");
    };
    TTFTExportData data(sourceDevice);
    {
        // Each phase has its own recorder in its own scope, so its log starts empty and holds
        // nothing of the phases before.
        TProgressLines progress;
        ASSERT_TRUE(data.Collect(nullptr));
        EXPECT_EQ(progress.lines, steps("TFT Export", 5));
    }
    TTFTExportData copy(targetDevice);
    // The data goes to the object of the target device directly, without a file in between.
    copy.CopyFrom(&data, nullptr);
    TTFTImportExportControl control;
    // The control carries the elements from call to call: they are entered here, the analysis
    // decides their states and the import acts on those. The three calls therefore have to come in
    // this order.
    copy.FillImportElements(0, &control);
    {
        TProgressLines progress;
        ASSERT_EQ(copy.Analyse(&control), 0);
        EXPECT_EQ(progress.lines, steps("TFT Analyzing...", 4));
    }
    {
        TProgressLines progress;
        ASSERT_EQ(copy.Import(&control), 0);
        EXPECT_EQ(progress.lines, steps("TFT Importing ...", 5));
    }
    // Without a device there is nothing to show.
    TTFTExportData orphan(nullptr);
    TProgressLines progress;
    EXPECT_TRUE(orphan.Collect(nullptr));
    EXPECT_EQ(orphan.Analyse(&control), 1);
    EXPECT_EQ(orphan.Import(&control), 1);
    // The calls return before they begin a progress display, so there is not even a Begin line.
    EXPECT_EQ(progress.lines, QStringList());
}

TEST_F(TFTExport, DataOfAnOlderDatabaseIsUpdatedAndTheHistorySaysSo)
{
    // The version has its parts in separate bytes: 0x01030004 reads 1.3.4 in the history entry
    // below, and 0x01020003 reads 1.2.3.
    const quint32 current = 0x01030004;
    const struct
    {
        const char* name;
        // A recorded 0 means that no version is known. It is not treated as a very old one, so
        // nothing is updated, just as for the same or a newer version.
        quint32 recorded;
        bool updated;
    } cases[] = {
        {"older", 0x01020003, true},
        {"none recorded", 0, false},
        {"the same", current, false},
        {"newer", 0x01040000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            TTFTExportData data(sourceDevice);
            ASSERT_TRUE(data.Collect(nullptr));
            // The version is replaced between collecting and saving, so that the file carries the
            // one of this case.
            data.GetHWInfo()->SetProjectHWInfoVersion(c.recorded);
            ASSERT_TRUE(data.SaveToFile(Path("views.qtx")));
        }
        TKRProjectManager manager;
        ASSERT_TRUE(manager.NewProject(0));
        IBaseDevice* device = manager.AddDevice(7, nullptr);
        TKRProject* project = manager.GetActive();
        // This has to be set before the file is loaded, because the versions are compared during
        // the load.
        project->GetGlobalData()->GetHWInfoData()->SetProjectHWInfoVersion(current);
        TTFTExportData loaded(device);
        TProgressLines progress;
        ASSERT_TRUE(loaded.LoadFromFile(Path("views.qtx")));
        EXPECT_EQ(progress.Of(QStringLiteral("Begin TFT Import Data Update")).size(), c.updated ? 1 : 0);
        // The data keeps the version it was recorded with even when it has been updated.
        EXPECT_EQ(loaded.GetHWInfo()->GetProjectHWInfoVersion(), c.recorded);
        QStringList history;
        for (quint32 i = 0; i < project->GetHistoryVector().GetCount(); ++i)
            history << project->GetHistoryVector().GetItem(i)->GetMessage();
        const QString entry = QStringLiteral("Updated TFT Import Data HWDB from 1.2.3 to 1.3.4");
        EXPECT_EQ(history.contains(entry), c.updated) << history.join(u'|').toStdString();
        // The first check looks for the exact entry. This one counts all entries about such
        // updates, so a second one or one with other versions would be noticed.
        EXPECT_EQ(history.filter(QStringLiteral("Updated TFT Import Data")).size(), c.updated ? 1 : 0);
    }
}

// ---- re-pointing the references of imported views -----------------------------------------

TEST_F(TFTExport, ReferencesInImportedViewsFollowTheirElementsStates)
{
    TKRFileManager* files = Files(*target);
    TKRFileRessourceInfo* own = AddFile(files, QStringLiteral("own.png"), QByteArray("own"));
    TKRFileRessourceInfo* fresh = AddFile(files, QStringLiteral("fresh.png"), QByteArray("fresh"));
    ASSERT_NE(own->GetID(), fresh->GetID());
    const quint32 oldID = 9; // the file's ID in the exporting project
    const quint32 none = 0;  // the "FileItem" schema's none ID
    const struct
    {
        // The file's state picks the new reference: Import and Merge give the ID of the result,
        // None gives the none ID, and Keep or a missing element leaves the 9. The view's state
        // decides whether its references are looked at: they are for Import and Keep, while a view
        // with state None is left untouched.
        const char* name;
        quint32 referred;
        quint32 state; // of the file element
        bool withElement;
        quint32 viewState;
        quint32 expected;
    } cases[] = {
        {"imported file", oldID, C::StateImport, true, C::StateImport, fresh->GetID()},
        {"merged file", oldID, C::StateMerge, true, C::StateImport, fresh->GetID()},
        {"file not imported", oldID, C::StateNone, true, C::StateImport, none},
        {"kept file", oldID, C::StateKeep, true, C::StateImport, oldID},
        {"no element for the file", oldID, C::StateImport, false, C::StateImport, oldID},
        {"the none ID", none, C::StateImport, true, C::StateImport, none},
        {"kept view", oldID, C::StateImport, true, C::StateKeep, fresh->GetID()},
        {"view not imported", oldID, C::StateImport, true, C::StateNone, oldID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The imported view is made by hand in a scheme of the test's own. The control ties it to
        // the exported view as its result, so FixReferences can be tried without running an
        // import.
        TTFTScheme scheme(targetDevice->AsKRO()->AsBO(), 40);
        ITFTView* view = scheme.AddView();
        ASSERT_NE(view, nullptr);
        TQuorPropertyManager* properties = view->AsKRO()->AsPropertyManager();
        properties->SetPropUInt32(QStringLiteral("BGImage"), c.referred);
        ASSERT_EQ(properties->GetPropUInt32(QStringLiteral("BGImage")), c.referred);

        TTFTExportData data(targetDevice);
        auto* exported = dynamic_cast<ITFTScheme*>(data.GetViews());
        ASSERT_NE(exported, nullptr);
        // Within the loop this name hides the fixture's `source`: here it is the exported view,
        // whose ID is the key in the control.
        ITFTView* source = exported->AddView();
        ASSERT_NE(source, nullptr);
        const quint32 sourceID = source->AsKRO()->AsBO()->GetID();

        TTFTImportExportControl control;
        // SetResult stores nothing for an absent key, so the element is entered first. With
        // StateNone that still inserts it, since the key is not there yet.
        control.SetElem(C::KindView, sourceID, c.viewState);
        control.SetResult(C::KindView, sourceID, c.viewState,
                          c.viewState == C::StateNone ? nullptr : view->AsKRO()->AsClass());
        if (c.withElement) {
            // In the none-ID case the key is 0 and its result is the new file. The reference must
            // stay 0 all the same, so the none ID is not looked up like any other.
            control.SetElem(C::KindFile, c.referred, c.state);
            control.SetResult(C::KindFile, c.referred, c.state,
                              c.state == C::StateNone ? nullptr : fresh->AsClass());
        }
        control.SetMode(C::ModeImport);
        data.FixReferences(&control);
        EXPECT_EQ(properties->GetPropUInt32(QStringLiteral("BGImage")), c.expected);
    }
}

TEST_F(TFTExport, ReferencesOutsideTheImportedViewsStayAsTheyAre)
{
    TKRFileRessourceInfo* fresh = AddFile(Files(*target), QStringLiteral("fresh.png"), QByteArray("fresh"));
    TTFTScheme scheme(targetDevice->AsKRO()->AsBO(), 40);
    ITFTView* imported = scheme.AddView();
    ITFTView* other = scheme.AddView();
    ASSERT_NE(other, nullptr);
    // File 9 does have an imported result below. This reference would therefore change if the
    // whole scheme were walked and not just the views recorded as results.
    other->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("BGImage"), 9);

    TTFTExportData data(targetDevice);
    ITFTView* source = dynamic_cast<ITFTScheme*>(data.GetViews())->AddView();
    const quint32 sourceID = source->AsKRO()->AsBO()->GetID();
    TTFTImportExportControl control;
    control.SetElem(C::KindView, sourceID, C::StateImport);
    control.SetResult(C::KindView, sourceID, C::StateImport, imported->AsKRO()->AsClass());
    control.SetElem(C::KindFile, 9, C::StateImport);
    control.SetResult(C::KindFile, 9, C::StateImport, fresh->AsClass());
    // The log starts after the elements are entered, so their own traces are not in it.
    TTraceLog trace;
    data.FixReferences(&control);
    EXPECT_EQ(other->AsKRO()->AsPropertyManager()->GetPropUInt32(QStringLiteral("BGImage")), 9u);
    // Every schema is walked, in its order.
    std::vector<QString> walked;
    const QString prefix = QStringLiteral("TFTImport::FixReferences Processing ItemIDs of Type ");
    for (const QString& line : trace.lines) {
        // Other traces are passed over; what follows the prefix is the name of the type being
        // processed.
        if (line.startsWith(prefix))
            walked.push_back(line.mid(prefix.size()));
    }
    EXPECT_EQ(walked, (std::vector<QString>{"TFT View", "FileItem", "Color Palette", "Color Code", "Font Type"}));
}

// ---- a whole import -------------------------------------------------------------------------

TEST_F(TFTExport, AnImportFromAFileMergesKnownFilesAndAddsNewOnes)
{
    TKRFileRessourceInfo* picture = AddFile(Files(*source), QStringLiteral("pic.png"), QByteArray("a picture"));
    // The target will hold the same content under another name, so this file should be merged and
    // pic.png added.
    TKRFileRessourceInfo* shared = AddFile(Files(*source), QStringLiteral("logo.png"), QByteArray("the logo"));
    {
        TTFTExportData data(sourceDevice);
        ASSERT_TRUE(data.Collect(nullptr));
        ASSERT_TRUE(data.SaveToFile(Path("views.qtx")));
    }
    TKRFileRessourceInfo* ownLogo = AddFile(Files(*target), QStringLiteral("our logo.png"), QByteArray("the logo"));
    // Palettes and fonts are counted before the import, so that an added duplicate would be
    // noticed afterwards.
    const quint32 palettesBefore = dynamic_cast<TColorPalettes*>(target->GetActive()->GetGlobalData()->GetColorPalettes())->Size();
    const quint32 fontsBefore = target->GetActive()->GetGlobalData()->GetFonts()->Size();

    TTFTExportData loaded(targetDevice);
    ASSERT_TRUE(loaded.LoadFromFile(Path("views.qtx")));
    TTFTImportExportControl control;
    loaded.FillImportElements(0, &control);
    ASSERT_EQ(loaded.Analyse(&control), 0);
    // The analysis has decided on one new file, but the project still holds just its own logo.
    EXPECT_EQ(Files(*target)->GetFileDB()->GetFileList()->Size(), 1u);
    EXPECT_EQ(control.CountElems(C::KindFile, C::StateImport), 1u);
    // The import runs through the project manager here and not through the data's own Import; it
    // also switches the control to ModeImport.
    EXPECT_TRUE(target->ImportTFTData(control, loaded));
    EXPECT_EQ(control.GetMode(), C::ModeImport);

    TKRFileManager* files = Files(*target);
    // The project's own logo and the new pic.png make two; a third file would mean that the shared
    // logo had been added again.
    ASSERT_EQ(files->GetFileDB()->GetFileList()->Size(), 2u);
    quint32 state = 0;
    IQuorClass* result = nullptr;
    // The keys are IDs of the exporting project and the results are objects of the target, so the
    // control serves as the table from old to new.
    ASSERT_TRUE(control.GetResult(C::KindFile, shared->GetID(), state, result));
    EXPECT_EQ(state, quint32(C::StateMerge));
    EXPECT_EQ(result, ownLogo->AsClass());
    ASSERT_TRUE(control.GetResult(C::KindFile, picture->GetID(), state, result));
    EXPECT_EQ(state, quint32(C::StateImport));
    auto* added = dynamic_cast<TKRFileRessourceInfo*>(result);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetContent(), QByteArray("a picture"));
    EXPECT_EQ(added->GetLabelValue()->GetText(), "pic.png");
    // The project's own palettes and fonts are the same as the exported ones: merged, none added.
    EXPECT_EQ(dynamic_cast<TColorPalettes*>(target->GetActive()->GetGlobalData()->GetColorPalettes())->Size(),
              palettesBefore);
    EXPECT_EQ(target->GetActive()->GetGlobalData()->GetFonts()->Size(), fontsBefore);
    EXPECT_EQ(control.CountElems(C::KindFont, C::StateImport), 0u);
    EXPECT_FALSE(target->GetActive()->AsIR()->IsNoIDCheck());
}

// ---- views and controls carried into another project ---------------------------------------

// A network device of the seed database whose TFT scheme is exported and then imported into the
// device of a second project made from the same database.
class TFTViewImport : public TFTTest
{
protected:
    void TearDown() override
    {
        // Both projects are released here, while the base fixture is still in place.
        project.reset();
        sourceProject.reset();
        TFTTest::TearDown();
    }
    static TKRFileManager* FilesOf(TKRProject* owner)
    {
        return dynamic_cast<TKRFileManager*>(owner->GetExtraData()->GetFileManager());
    }
    // Does the same as the helper of TFTExport, but takes the project itself, because these tests
    // switch between two projects without a manager.
    static TKRFileRessourceInfo* AddFile(TKRProject* owner, const QString& name, const QByteArray& content)
    {
        QBuffer stream;
        stream.setData(content);
        stream.open(QIODevice::ReadOnly);
        TKRFileRessourceInfo* item = nullptr;
        EXPECT_TRUE(FilesOf(owner)->AddFileFromStream(&stream, name, &item));
        return item;
    }
    // The source stays alive under its own name; the fixture's project becomes the target.
    void SwitchToTarget()
    {
        // The project is moved and not destroyed, so the views, files and IDs a test took from it
        // can still be used after the switch.
        sourceProject = std::move(project);
        sourceScheme = scheme;
        RemakeProjectAfterDatabase();
        project->GetGlobalIDProvider()->ReloadProviders();
        // `project` and `device` are new at this point, while `scheme` still belongs to the
        // source. It is fetched again so that NewView and TargetView work on the target.
        scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
        ASSERT_NE(scheme, nullptr);
    }
    // Finds a view by its label, because its ID in the target need not be the exported one. The
    // first match is returned, or null when there is none, so the views of a test need different
    // labels.
    TTFTView* TargetView(const QString& label)
    {
        for (quint32 i = 0; i < scheme->GetViews()->Size(); ++i)
            if (auto* view = dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(i)))
                if (view->GetLabel() == label)
                    return view;
        return nullptr;
    }

    std::unique_ptr<TKRProject> sourceProject;
    // Belongs to the source project and is valid as long as `sourceProject` holds it.
    TTFTScheme* sourceScheme = nullptr;
    QTemporaryDir dir;
};

TEST_F(TFTViewImport, AnExportedSchemeArrivesInAnotherProjectWithItsReferencesRepointed)
{
    ASSERT_TRUE(dir.isValid());
    // The four files stand for the four outcomes: new in the target, known there by its content,
    // left out, and kept as it is.
    TKRFileRessourceInfo* fresh = AddFile(project.get(), QStringLiteral("fresh.png"), QByteArray("new picture"));
    TKRFileRessourceInfo* shared = AddFile(project.get(), QStringLiteral("logo.png"), QByteArray("the logo"));
    TKRFileRessourceInfo* dropped = AddFile(project.get(), QStringLiteral("dropped.png"), QByteArray("dropped"));
    TKRFileRessourceInfo* kept = AddFile(project.get(), QStringLiteral("kept.png"), QByteArray("kept"));
    const quint32 none = 0; // the "FileItem" schema's none ID
    const struct
    {
        const char* label;
        quint32 viewType;
        quint8 group;
        TKRFileRessourceInfo* picture; // null: the none ID
    } views[] = {
        {"fresh picture", TVT_MASTER, 3, fresh},
        {"shared picture", TVT_FADER, 1, shared},
        {"dropped picture", TVT_MASTER, 0, dropped},
        {"kept picture", TVT_MASTER, 2, kept},
        {"no picture", TVT_FADER, 5, nullptr},
    };
    std::map<QString, quint32> sourcePicture;
    for (const auto& v : views) {
        TTFTView* view = NewView(v.viewType);
        ASSERT_NE(view, nullptr);
        view->SetLabel(QString::fromLatin1(v.label));
        view->SetPropUInt8(QStringLiteral("GroupID"), v.group);
        view->SetPropUInt32(QStringLiteral("BGImage"), v.picture ? v.picture->GetID() : none);
        // Notes the value the view really holds. The kept picture must arrive in the target with
        // exactly this number.
        sourcePicture[QString::fromLatin1(v.label)] = view->GetPropUInt32(QStringLiteral("BGImage"));
    }
    // The controls go into the first view, labelled "fresh picture"; the checks on controls at the
    // end look for that one.
    TTFTView* first = dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0));
    TTFTControl* button = NewControl(first, TET_BUTTON, {2, 3, 22, 13});
    TTFTControl* updown = NewControl(first, TET_UPDOWN, {30, 4, 60, 14});
    ASSERT_NE(button, nullptr);
    ASSERT_NE(updown, nullptr);
    ASSERT_NE(button->GetLogicProvider(1, false), nullptr);
    ASSERT_NE(updown->GetPotProvider(), nullptr);
    const quint16 givenLogic = button->GetLogicProvider(1, false)->GetAddress();
    const quint16 givenPot = updown->GetPotProvider()->GetAddress();
    // 0 would count as no address, so both must be given before they can be compared with what the
    // file holds.
    ASSERT_GT(givenLogic, 0);
    ASSERT_GT(givenPot, 0);
    {
        TTFTExportData data(device);
        ASSERT_TRUE(data.Collect(nullptr));
        ASSERT_TRUE(data.SaveToFile(dir.filePath(QStringLiteral("views.qtx"))));
    }

    SwitchToTarget();
    TKRFileRessourceInfo* ownLogo = AddFile(project.get(), QStringLiteral("our logo.png"), QByteArray("the logo"));
    // This view belongs to the target alone. It must still be there afterwards, which shows that
    // the import adds views beside those present.
    TTFTView* before = NewView(TVT_MASTER);
    ASSERT_NE(before, nullptr);
    before->SetLabel(QStringLiteral("already here"));
    const quint32 viewsBefore = scheme->GetViews()->Size();

    TTFTExportData loaded(device);
    ASSERT_TRUE(loaded.LoadFromFile(dir.filePath(QStringLiteral("views.qtx"))));
    // The addresses the file holds for the button and the up/down element.
    auto* exported = dynamic_cast<ITFTScheme*>(loaded.GetViews());
    ASSERT_NE(exported, nullptr);
    auto* exportedFirst = dynamic_cast<TTFTView*>(exported->GetViews()->GetByIndex(0));
    ASSERT_NE(exportedFirst, nullptr);
    ASSERT_EQ(exportedFirst->GetControls()->Size(), 2u);
    // These are the addresses before the import. They are kept because the control files its logic
    // and encoder elements under them.
    const quint16 oldLogic = dynamic_cast<TTFTControl*>(exportedFirst->GetControl(0))->GetLogicProvider(1, false)->GetAddress();
    const quint16 oldPot = dynamic_cast<TTFTControl*>(exportedFirst->GetControl(1))->GetPotProvider()->GetAddress();
    // The file holds the addresses it was given; read into the target device they lie 0x2000 up,
    // outside the device's allocation region, so that they meet none of its own ranges until the
    // import places them.
    EXPECT_EQ(oldLogic, givenLogic + 0x2000);
    EXPECT_EQ(oldPot, givenPot + 0x2000);
    TTFTImportExportControl control;
    loaded.FillImportElements(0, &control);
    ASSERT_EQ(loaded.Analyse(&control), 0);
    EXPECT_EQ(scheme->GetViews()->Size(), viewsBefore); // the analysis creates nothing
    // The verdicts another part of the target could have given: one file left out, one kept as it is.
    control.SetResult(C::KindFile, dropped->GetID(), C::StateNone, nullptr);
    // SetResult is used for both files because SetElem with StateNone would erase the element. The
    // dropped file's reference would then stay as it is and not become the none ID.
    control.SetResult(C::KindFile, kept->GetID(), C::StateKeep, nullptr);
    ASSERT_EQ(loaded.Import(&control), 0);

    // Five views come in beside those counted before.
    ASSERT_EQ(scheme->GetViews()->Size(), viewsBefore + std::size(views));
    EXPECT_NE(TargetView(QStringLiteral("already here")), nullptr);
    quint32 state = 0;
    IQuorClass* result = nullptr;
    ASSERT_TRUE(control.GetResult(C::KindFile, fresh->GetID(), state, result));
    auto* added = dynamic_cast<TKRFileRessourceInfo*>(result);
    ASSERT_NE(added, nullptr);
    // The fresh picture has the ID of the added file and the shared one that of the target's own
    // logo. The dropped picture and the missing one have the none ID, while the kept one still has
    // its source number.
    const std::map<QString, quint32> expectedPicture{
        {"fresh picture", added->GetID()},
        {"shared picture", ownLogo->GetID()},
        {"dropped picture", none},
        {"kept picture", sourcePicture["kept picture"]},
        {"no picture", none},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.label);
        TTFTView* view = TargetView(QString::fromLatin1(v.label));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetPropUInt32(QStringLiteral("viewtype")), v.viewType);
        EXPECT_EQ(view->GetPropUInt8(QStringLiteral("GroupID")), v.group);
        EXPECT_EQ(view->GetPropUInt32(QStringLiteral("BGImage")), expectedPicture.at(view->GetLabel()));
    }

    TTFTView* copy = TargetView(QStringLiteral("fresh picture"));
    ASSERT_EQ(copy->GetControls()->Size(), 2u);
    auto* newButton = dynamic_cast<TTFTControl*>(copy->GetControl(0));
    auto* newUpdown = dynamic_cast<TTFTControl*>(copy->GetControl(1));
    ASSERT_NE(newButton, nullptr);
    ASSERT_NE(newUpdown, nullptr);
    EXPECT_EQ(newButton->GetElemType(), TET_BUTTON);
    EXPECT_EQ(newUpdown->GetElemType(), TET_UPDOWN);
    // Argument 2 asks for the stored place, so the comparison is with the rectangles the source
    // controls were made with.
    EXPECT_EQ(newButton->GetRect(2), (TTFTRect{2, 3, 22, 13}));
    EXPECT_EQ(newUpdown->GetRect(2), (TTFTRect{30, 4, 60, 14}));
    // The controls' addresses are the target's own, recorded under the exported ones.
    ASSERT_TRUE(control.GetResult(C::KindLogic, oldLogic, state, result));
    EXPECT_EQ(state, quint32(C::StateImport));
    ASSERT_NE(newButton->GetLogicProvider(1, false), nullptr);
    // Object identity is compared: the result must be the provider of the new button itself, not
    // another one with an equal address.
    EXPECT_EQ(result, dynamic_cast<IQuorClass*>(newButton->GetLogicProvider(1, false)));
    ASSERT_TRUE(control.GetResult(C::KindEncoder, oldPot, state, result));
    EXPECT_EQ(state, quint32(C::StateImport));
    // Placed: the imported controls hold addresses of the device's regions.
    const quint16 placedLogic = newButton->GetLogicProvider(1, false)->GetAddress();
    EXPECT_GT(placedLogic, 0);
    // Below 0x2000 the address is out of the shifted range, so the import has placed the control
    // and not carried the loaded address over.
    EXPECT_LT(placedLogic, 0x2000);
    ASSERT_NE(newUpdown->GetPotProvider(), nullptr);
    EXPECT_GT(newUpdown->GetPotProvider()->GetAddress(), 0);
    EXPECT_LT(newUpdown->GetPotProvider()->GetAddress(), TAllocProvider::PotAddressLimit);
    // The exported view's result is the new view.
    quint32 exportedID = 0;
    // The control files views under the exported ID, so the view is looked up by label in the
    // loaded data and not in the target.
    for (quint32 i = 0; i < exported->GetViews()->Size(); ++i)
        if (auto* view = dynamic_cast<TTFTView*>(exported->GetViews()->GetByIndex(i)))
            if (view->GetLabel() == "fresh picture")
                exportedID = view->GetID();
    ASSERT_TRUE(control.GetResult(C::KindView, exportedID, state, result));
    EXPECT_EQ(result, copy->AsKRO()->AsClass());
}

TEST_F(TFTViewImport, AfterTheRepairAnImportedViewsKeyPositionsPointAtItsOwnElements)
{
    TTFTView* exported = NewView(TVT_MASTER);
    ASSERT_NE(exported, nullptr);
    exported->SetLabel(QStringLiteral("lists"));
    TTFTControl* list = NewControl(exported, TET_BUTTONLIST2, {0, 0, 40, 40});
    ASSERT_NE(list, nullptr);
    // The key position refers to the list by its number alone. Such a number is unique in its view
    // but may occur again in another, and this test depends on that.
    ASSERT_EQ(exported->GetFlexKeyPosButtonRefs()->SetPropUInt32(QStringLiteral("FlexKey1"), list->GetID()), 1);
    const quint32 number = list->GetID();
    TTFTExportData data(device);
    ASSERT_TRUE(data.Collect(nullptr));

    SwitchToTarget();
    // A live project: its register links references to providers as they change.
    project->AsIR()->SetNoIDCheck(false);
    ASSERT_FALSE(project->AsIR()->IsNoIDCheck());
    // A view of the target whose list has the same number as the exported one.
    TTFTView* own = NewView(TVT_MASTER);
    ASSERT_NE(own, nullptr);
    own->SetLabel(QStringLiteral("ours"));
    TTFTControl* ownList = NewControl(own, TET_BUTTONLIST2, {0, 0, 40, 40});
    ASSERT_NE(ownList, nullptr);
    // The two numbers have to be equal. A reference resolved by number alone could then end at the
    // list of the wrong view.
    ASSERT_EQ(ownList->GetID(), number);
    ASSERT_EQ(own->GetFlexKeyPosButtonRefs()->SetPropUInt32(QStringLiteral("FlexKey1"), number), 1);

    TTFTExportData copy(device);
    copy.CopyFrom(&data, nullptr);
    TTFTImportExportControl control;
    copy.FillImportElements(0, &control);
    ASSERT_EQ(copy.Analyse(&control), 0);
    ASSERT_EQ(copy.Import(&control), 0);
    TTFTView* imported = TargetView(QStringLiteral("lists"));
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->GetControls()->Size(), 1u);
    IKRObject* importedList = imported->GetControls()->GetKRObject(0);
    ASSERT_NE(importedList, nullptr);
    // The import keeps the number of the list, so the clash between the two views still exists
    // when the repair starts.
    ASSERT_EQ(importedList->AsBO()->GetID(), number);

    TKRObject* root = project.get();
    // The repair runs over the whole project; the references are judged after it, not right after
    // the import.
    root->FixData(nullptr);

    const struct
    {
        TTFTView* view;
        IBlockObject* expected;
    } cases[] = {
        {own, ownList},
        {imported, importedList->AsBO()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view->GetLabel().toStdString());
        TKRFlexKeyPosButtonRefs* refs = c.view->GetFlexKeyPosButtonRefs();
        EXPECT_EQ(refs->GetPropUInt32(QStringLiteral("FlexKey1")), number);
        auto* reference = dynamic_cast<Bo_ns::TItemID*>(refs->GetPropObject(QStringLiteral("FlexKey1")));
        ASSERT_NE(reference, nullptr);
        Bo_ns::IItemIDProvider* provider = reference->GetProvider(0);
        ASSERT_NE(provider, nullptr);
        // Both references hold the same number, so the number cannot tell the lists apart. The
        // owner of the provider the reference is linked to can, and it has to be the list of the
        // same view.
        EXPECT_EQ(provider->GetOwner(), c.expected);
    }
    EXPECT_TRUE(root->ValidData());
}

TEST_F(TFTViewImport, TheAnalysisRecordsAddressesAndCreatesNothing)
{
    TTFTView* view = NewView(TVT_MASTER);
    ASSERT_NE(view, nullptr);
    TTFTControl* button = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    TTFTControl* updown = NewControl(view, TET_UPDOWN, {30, 0, 60, 10});
    // With a second button there are two logic addresses to record but one pot, so the two counts
    // below cannot be mixed up.
    NewControl(view, TET_BUTTON, {0, 20, 20, 30});
    ASSERT_NE(button, nullptr);
    ASSERT_NE(updown, nullptr);
    // The addresses are read from the source now, because the analysis is expected to file its
    // elements under them.
    const quint16 logic = button->GetLogicProvider(1, false)->GetAddress();
    const quint16 pot = updown->GetPotProvider()->GetAddress();
    TTFTExportData data(device);
    ASSERT_TRUE(data.Collect(nullptr));

    SwitchToTarget();
    const quint32 viewsBefore = scheme->GetViews()->Size();
    TTFTImportExportControl control;
    // ImportViews is called directly, without Analyse around it, so the mode and the element of
    // the view have to be entered by hand.
    control.SetMode(C::ModeAnalyse);
    control.SetElem(C::KindView, view->GetID(), C::StateImport);
    EXPECT_TRUE(scheme->ImportViews(dynamic_cast<ITFTScheme*>(data.GetViews()), &control));
    EXPECT_EQ(scheme->GetViews()->Size(), viewsBefore);
    EXPECT_EQ(control.CountElems(C::KindLogic, C::StateImport), 2u);
    EXPECT_EQ(control.CountElems(C::KindEncoder, C::StateImport), 1u);
    for (const auto& [kind, address] : {std::pair{quint32(C::KindLogic), logic}, {quint32(C::KindEncoder), pot}}) {
        SCOPED_TRACE(kind);
        quint32 state = 0;
        // The output starts as a real object, so the null checked below must have been written by
        // the lookup: the element is recorded but has no object yet.
        IQuorClass* result = view->AsKRO()->AsClass();
        ASSERT_TRUE(control.GetResult(kind, address, state, result));
        EXPECT_EQ(state, quint32(C::StateImport));
        EXPECT_EQ(result, nullptr);
    }
    quint32 state = 0;
    IQuorClass* result = view->AsKRO()->AsClass();
    ASSERT_TRUE(control.GetResult(C::KindView, view->GetID(), state, result));
    // The view has its element too, but no result, since the analysis made no view for it.
    EXPECT_EQ(result, nullptr);
}

TEST_F(TFTViewImport, KeptViewsAreTheTargetsOwnAndOtherStatesDoNothing)
{
    TTFTView* kept = NewView(TVT_MASTER);
    TTFTView* missing = NewView(TVT_MASTER);
    TTFTView* skipped = NewView(TVT_FADER);
    ASSERT_NE(skipped, nullptr);
    TTFTExportData data(device);
    ASSERT_TRUE(data.Collect(nullptr));

    SwitchToTarget();
    TTFTView* own = NewView(TVT_FADER);
    ASSERT_NE(own, nullptr);
    // The target's own view carries the first exported view's number; the second has no partner.
    ASSERT_EQ(own->GetID(), kept->GetID());
    // The target must have no view of this number, or the case without a partner would find one.
    ASSERT_EQ(scheme->GetViews()->GetByID(missing->GetID()), nullptr);
    TTFTImportExportControl control;
    control.SetMode(C::ModeImport);
    control.SetElem(C::KindView, kept->GetID(), C::StateKeep);
    control.SetElem(C::KindView, missing->GetID(), C::StateKeep);
    control.SetElem(C::KindView, skipped->GetID(), C::StateMerge);
    // A result is entered beforehand although there is no partner. The null expected below then
    // shows that ImportViews took it out, and not that none was ever set.
    control.SetResult(C::KindView, missing->GetID(), C::StateKeep, own->AsKRO()->AsClass());
    EXPECT_TRUE(scheme->ImportViews(dynamic_cast<ITFTScheme*>(data.GetViews()), &control));
    // The target still has just its own view, so neither Keep nor Merge has created one.
    EXPECT_EQ(scheme->GetViews()->Size(), 1u);
    const struct
    {
        const char* name;
        // The elements are looked up under the exported views' IDs. Their states must be
        // unchanged; a partner shows in the result alone.
        quint32 id;
        quint32 state;
        IQuorClass* result;
    } cases[] = {
        {"partner found", kept->GetID(), C::StateKeep, own->AsKRO()->AsClass()},
        {"no partner", missing->GetID(), C::StateKeep, nullptr},
        {"merge state is left alone", skipped->GetID(), C::StateMerge, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quint32 state = 0;
        IQuorClass* result = nullptr;
        ASSERT_TRUE(control.GetResult(C::KindView, c.id, state, result));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(result, c.result);
    }
}

} // namespace
