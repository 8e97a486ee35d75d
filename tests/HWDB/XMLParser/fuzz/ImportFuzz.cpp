// Feeds arbitrary bytes to the database import as its master file, beside a
// fixed included file, and walks whatever parses into a fresh data set.
// Built with libFuzzer under the sanitizers (scripts/fuzz-data).

#include "../HWTestObjects.h"

#include "HWInfoDB.h"
#include "HWInfoRoot.h"
#include "XMLImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace hwtest;

namespace {

// A working folder with the folder "xml" for the whole run.
const QString& WorkingFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QDir(dir.path()).mkdir(QStringLiteral("xml"));
        QFile part(dir.path() + QStringLiteral("/xml/part.xml"));
        if (part.open(QIODevice::WriteOnly))
            part.write("<XML><DEFINE Name=\"FUZZ\" Value=\"1\"/><STRINGLIST NAME=\"EN\"><STRING "
                       "NAME=\"A\">a</STRING>"
                       "</STRINGLIST></XML>");
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (InitQuorData(), RegisterHWInfoClasses(), true);
    (void)started;
    const QString folder = WorkingFolder();
    {
        QFile master(folder + QStringLiteral("/xml/master.xml"));
        if (!master.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        master.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    THWInfoDBImpl database;
    auto* root = dynamic_cast<THWInfoRoot*>(database.AddDataSet());
    if (!root)
        return 0;
    TXMLImport import(root, folder);
    import.Import();
    return 0;
}
