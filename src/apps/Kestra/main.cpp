#include "KestraMain.h"
#include "TKestraApplication.h"
#include "TFileInfoProvider.h"
#include "TKestraArtifactInfo.h"
#include "TQuorMsgForm.h"
#include "VersionRecord.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdint>

QUOR_DEFINE_VERSION_RECORD("Quor", "Kestra", "Communication server", QUOR_VERSION_TEXT);

// The program's build-artefact record for the version report (see TKestraArtifactInfo).
extern "C" __attribute__((visibility("default"))) int QuorGetArtifactInfo(std::uint32_t index, std::uint32_t *size,
                                                                         void *buffer)
{
    // The engine may still be in the making here (its version report asks): the program file is
    // found without it.
    static const TKestraArtifactInfo::TRecord record = [] {
        TKestraArtifactInfo::TRecord r;
        r.ModuleVersion = GetFileVersion(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        r.Revision = QUOR_SCM_REVISION;
        r.CompilerVersion = TKestraArtifactInfo::CompilerVersion();
#ifdef NDEBUG
        r.DebugBuild = false;
#else
        r.DebugBuild = true;
#endif
        r.ModuleName = QStringLiteral("Kestra");
        r.BuildTime = QStringLiteral(QUOR_BUILD_TIME);
        r.ScmPath = QStringLiteral(QUOR_SCM_PATH);
        return r;
    }();
    if (index != 0)
        return TKestraArtifactInfo::GetArtifactInfo(index, size, buffer, record, false);
    return TKestraArtifactInfo::GetArtifactInfo(index, size, buffer, record, TKestraArtifactInfo::HasAIAccessRights());
}

int main(int argc, char **argv)
{
    // The program's messages appear in the message form.
    Quorinfo_ns::InstallMessageForm();
    TKestraApplication app(argc, argv);
    return KestraMain(app, app.arguments().mid(1));
}
