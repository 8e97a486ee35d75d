#pragma once
// The TFT drawing service registered with an application as the program registers it at start,
// with the program folder of this build's TFT resources: what every test that draws TFT
// controls needs first.
#include "TQuorServiceOpenGL.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "QuorTestPaths.h"

#include <QString>

namespace krtest {

class TFTDrawingService
{
public:
    explicit TFTDrawingService(Quorapp::TQuorAppBase& app) : service(Environment())
    {
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(Quorapp::kCompQuorSvcOpenGL);
        info.Service = &service;
        info.ComponentID = Quorapp::CID_QuorSvcOpenGL;
        registered = app.RegisterComponent(info);
    }

    TQuorServiceOpenGL service;
    bool registered = false;

private:
    static TServiceOpenGLEnvironment Environment()
    {
        TServiceOpenGLEnvironment environment;
        environment.ProgramFolder = QStringLiteral(QUOR_TFT_PROGRAM_FOLDER);
        return environment;
    }
};

} // namespace krtest
