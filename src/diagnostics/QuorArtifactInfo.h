#pragma once
// The build-artefact record a program hands out through its export
// QuorGetArtifactInfo (index, size, buffer) and the version report prints.
// Layout of the record in the buffer (numbers in the processor's order):
//   offset  4  module version (u32)        offset 12  source-control revision (u32)
//   offset 16  compiler version (u32)      offset 20  debug build (one byte, not 0 = debug)
//   offset 24, 28, 32  byte lengths of the module name, build time and
//              source-control path (u32 each)
//   offset 36  address of the three UTF-16 texts, one after another (pointer-sized)

#include <cstddef>
#include <cstdint>

namespace Quorinfo_ns {

namespace ArtifactInfo {
constexpr std::size_t kModuleVersion = 4;
constexpr std::size_t kRevision = 12;
constexpr std::size_t kCompilerVersion = 16;
constexpr std::size_t kDebugBuild = 20;
constexpr std::size_t kNameLength = 24;
constexpr std::size_t kBuildTimeLength = 28;
constexpr std::size_t kPathLength = 32;
constexpr std::size_t kTextPointer = 36;
constexpr std::size_t kHeaderSize = kTextPointer + sizeof(void *);
// Room asked beyond the texts: the header and two bytes of slack.
constexpr std::size_t kSizeSlack = kHeaderSize + 2;

// Answers of the export.
constexpr int kBufferTooSmall = 0;
constexpr int kNoRecord = 1;
constexpr int kSizeSet = 2;
constexpr int kCopied = 3;
} // namespace ArtifactInfo

using TQuorGetArtifactInfo = int (*)(int index, std::uint32_t *size, void *buffer);

} // namespace Quorinfo_ns
