#pragma once
// The failures of the installer and its items; each carries only its message.

#include "Exception.h"

namespace Inst_ns {

class EQuorInstallerErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

// The file to replace is mapped by a running process.
class EQuorInstallerDllLoadedErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class EQuorInstallDataLoadErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class EQuorInstallDataFileErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class EQuorInstallItemErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

} // namespace Inst_ns
