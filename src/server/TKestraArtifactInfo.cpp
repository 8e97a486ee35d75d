#include "TKestraArtifactInfo.h"

#include "QuorArtifactInfo.h"
#include "Registry.h"
#include "ServerTrace.h"
#include "TQuorAppBase.h"
#include "TQuorInfoFormatter.h"

#include <cstdio>
#include <cstring>

namespace {

void PutU32(unsigned char *at, std::uint32_t value)
{
    // The record is read in the processor's order by the printer of the same machine.
    std::memcpy(at, &value, sizeof value);
}

} // namespace

bool TKestraArtifactInfo::HasAIAccessRights()
{
    const QString keyPath = QString::fromUtf16(Quorapp::TQuorAppBase::kModeKeyPath);
    QString value;
    try
    {
        platform::Registry user(platform::Registry::Hive::CurrentUser, platform::Registry::Access::Read);
        if (!user.openKey(keyPath, false))
            return false;
        const QString name = QString::fromUtf16(Quorapp::TQuorAppBase::kModeValueName);
        if (user.valueType(name) != platform::Registry::ValueType::String)
            return false;
        value = user.readString(name);
    }
    catch (...)
    {
        return false;
    }
    bool equal = false;
    for (const QString &code : Quorapp::TQuorAppBase::ModeCodes())
        equal = equal || (!code.isEmpty() && value == code); // an empty code never opens the record
    if (!equal)
        return false;
    if (Quorinfo_ns::InfoFormatterReady)
        ServerTrace::Print(0x104, u"HasAIAccessRights - artifactinfo access OK, root(%s) key(%s)", kRootName, keyPath);
    else
        std::fprintf(stderr, "HasAIAccessRights - artifactinfo access OK, root(%s) key(%s)\n",
                     QString::fromUtf16(kRootName).toLocal8Bit().constData(), keyPath.toLocal8Bit().constData());
    return true;
}

int TKestraArtifactInfo::GetArtifactInfo(std::uint32_t index, std::uint32_t *size, void *buffer,
                                         const TRecord &record, bool granted)
{
    using namespace Quorinfo_ns::ArtifactInfo;
    if (!granted || index != 0 || !size || record.ModuleName.isEmpty())
        return kNoRecord;
    const QString *texts[3] = {&record.ModuleName, &record.BuildTime, &record.ScmPath};
    std::uint32_t lengths[3];
    std::uint32_t textBytes = 0;
    for (int i = 0; i < 3; ++i)
    {
        lengths[i] = std::uint32_t(texts[i]->size()) * 2;
        textBytes += lengths[i];
    }
    if (!buffer)
    {
        *size = textBytes + std::uint32_t(kSizeSlack);
        return kSizeSet;
    }
    if (*size < textBytes + kHeaderSize)
        return kBufferTooSmall;
    auto *bytes = static_cast<unsigned char *>(buffer);
    std::memset(bytes, 0, kHeaderSize);
    PutU32(bytes + kModuleVersion, record.ModuleVersion);
    PutU32(bytes + kRevision, record.Revision);
    PutU32(bytes + kCompilerVersion, record.CompilerVersion);
    bytes[kDebugBuild] = record.DebugBuild ? 1 : 0;
    PutU32(bytes + kNameLength, lengths[0]);
    PutU32(bytes + kBuildTimeLength, lengths[1]);
    PutU32(bytes + kPathLength, lengths[2]);
    unsigned char *text = bytes + kHeaderSize;
    const quintptr address = quintptr(text);
    std::memcpy(bytes + kTextPointer, &address, sizeof address);
    for (int i = 0; i < 3; ++i)
    {
        std::memcpy(text, texts[i]->utf16(), lengths[i]);
        text += lengths[i];
    }
    return kCopied;
}

std::uint32_t TKestraArtifactInfo::CompilerVersion()
{
#if defined(__clang__)
    return std::uint32_t(__clang_major__ << 16 | __clang_minor__ << 8 | __clang_patchlevel__);
#elif defined(__GNUC__)
    return std::uint32_t(__GNUC__ << 16 | __GNUC_MINOR__ << 8 | __GNUC_PATCHLEVEL__);
#else
    return 0;
#endif
}
