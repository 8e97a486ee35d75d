// Build tool: imports the seed XML of a working folder (its folder "xml") and
// writes the database file the program carries as its compiled-in copy.
// Usage: MakeHWDBImage <working folder> <output file>
#include "HWInfoClasses.h"
#include "HWInfoDB.h"

#include "ListObject.h"
#include "QuorData.h"
#include "QuorParserEvaluator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int Make(const QString& folder, const QString& output)
{
    using namespace Hwinfo_ns;
    THWInfoDBImpl database;
    database.SetWorkingFolder(folder);
    const bool imported = database.Init(THWInfoDBImpl::SourceXML);
    Bo_ns::TObjectsList messages;
    database.GetMessages(&messages);
    for (const Bo_ns::TListObject& message : messages)
        std::fputs(message.Caption().toLocal8Bit().constData(), stderr);
    if (!imported || messages.Size() > 0) {
        std::fprintf(stderr, "MakeHWDBImage: the seed in %s does not import cleanly\n",
                     folder.toLocal8Bit().constData());
        return 1;
    }
    if (!database.WriteBinary(output, true)) {
        std::fprintf(stderr, "MakeHWDBImage: cannot write %s\n", output.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: MakeHWDBImage <working folder> <output file>\n", stderr);
        return 2;
    }
    Bo_ns::InitQuorData();
    // The XML class readers look at their conditions through the installed parser.
    Quorparser::InstallQuorParser();
    Hwinfo_ns::RegisterHWInfoClasses();
    const int result = Make(args.at(1), args.at(2));
    Hwinfo_ns::UnregisterHWInfoClasses();
    Bo_ns::DeinitQuorData();
    return result;
}
