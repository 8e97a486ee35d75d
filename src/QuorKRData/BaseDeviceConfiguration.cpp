// The configuration a device is sent by "Load to Device": its DSP processing fitted and its
// routing tables current, the project's global data and the device itself as one big-binary
// stream of two sections.
#include "BaseDevice.h"
#include "GlobalData.h"
#include "IFittingProcessor.h"
#include "IKRProject.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include "BlockFilterAutoLabel.h"
#include "BlockFilterBigBinary.h"
#include "QuorDataTrace.h"
#include "Quorfiletypes.h"

#include "OPMHub.h"

#include <QBuffer>
#include <QFileDevice>

namespace Krd_ns {

namespace {

// CRC at the end, both sections in one stream.
constexpr quint32 ConfigurationFlags = 0x06;
constexpr quint32 LogInfo = 0x2004;

// A failed configuration leaves nothing the caller could send.
void EmptyStream(QIODevice* stream)
{
    if (auto* buffer = qobject_cast<QBuffer*>(stream))
        buffer->buffer().clear();
    else if (auto* file = qobject_cast<QFileDevice*>(stream))
        file->resize(0);
    stream->seek(0);
}

} // namespace

bool TBaseDevice::WriteConfiguration(QIODevice* stream, Bo_ns::TBFProgressCallback progress, void* progressData)
{
    if (!stream)
        return false;
    const char16_t* tag = QuorFileKindCodes[std::size_t(TKRProjectManager::GetDeviceExportKind(this))];
    IKRProject* project = GetProject();
    if (project) {
        Bo_ns::TBlockFilterAutoLabel labels(2);
        labels.Write(u"Project", project->AsKRO()->AsBO());
    }
    if (IFittingProcessor* fitting = GetFittingProcessor(); fitting && !fitting->UpdateFitting()) {
        Quorinfo_ns::OPMAddError(QStringLiteral("DSP Fitting failed"));
        Bo_ns::internal::Trace(LogInfo, QStringLiteral("DSP Fitting failed."));
        return false;
    }
    bool result = UpdateRoutingTables(nullptr);
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    if (result && !global)
        result = false;
    if (result) {
        *project->GetIOPurpose() = ioPurposeDeviceConfiguration;
        // The stream then holds the two sections and nothing of what it held before.
        EmptyStream(stream);
        Bo_ns::TBigBinaryFilter filter(stream, ConfigurationFlags, &ProjectFileVersion());
        if (progress)
            filter.SetProgressCallback(progress, progressData, 0);
        // Both sections must be whole: a stream with broken global data is no configuration either.
        const qint16 globalStatus =
            filter.Write(QuorFileKindCodes[TKRProjectManager::GlobalDataExportKind], global->AsKRO()->AsBO());
        const qint16 deviceStatus = filter.Write(tag, AsBO());
        result = globalStatus == 0 && deviceStatus == 0;
    }
    if (!result)
        EmptyStream(stream);
    return result;
}

} // namespace Krd_ns
