#pragma once
// The build-artefact record that the server program hands out through its
// export QuorGetArtifactInfo (the version report prints it), and the gate in
// front of it: only a user whose hidden program mode is set gets the record.
//
// Threads: any; the export may run while the message engine is still being
// made (its version report asks for the record), so nothing here waits for it.
#include <QString>

#include <cstdint>

class TKestraArtifactInfo
{
public:
    struct TRecord
    {
        std::uint32_t ModuleVersion = 0;
        std::uint32_t Revision = 0;        // source-control revision
        std::uint32_t CompilerVersion = 0; // major << 16 | minor << 8 | patch
        bool DebugBuild = false;
        QString ModuleName;
        QString BuildTime;
        QString ScmPath;
    };

    // The name of the current user's key in the gate's log line.
    static constexpr const char16_t *kRootName = u"HKEY_CURRENT_USER";

    // Whether the current user's program mode value matches one of the hidden modes' codes; a
    // grant is logged.
    static bool HasAIAccessRights();

    // The export's answers: 1 when refused or when the index is not 0 (the one record); with no
    // buffer the size the caller must provide goes to *size and the answer is 2; with a buffer 0
    // when *size is too small, else the record is copied (header, then the three texts in UTF-16
    // behind it, the header's text address naming them) and the answer is 3.
    static int GetArtifactInfo(std::uint32_t index, std::uint32_t *size, void *buffer, const TRecord &record,
                               bool granted);

    // The compiler this file was built with, packed as the record holds it.
    static std::uint32_t CompilerVersion();
};
