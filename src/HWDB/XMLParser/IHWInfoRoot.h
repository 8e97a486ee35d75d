#pragma once
// One data set of the hardware database: a complete description of the
// hardware at one version.
#include "IHWDBMessageProvider.h"
#include "ResourceValue.h"

#include <QString>

class QIODevice;

namespace Bo_ns {
class IBOBaseVector;
class TGlobalDefBuffer;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInfo;
class IHWDefines;
class THWInfoRootInfo;

class IHWInfoRoot : public IHWDBMessageProvider
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    // {value, 4} when the constants define the name, else {0x7FFFFFFF, 0}.
    virtual TResourceValue GetConstByName(const QString& name) = 0;
    // {value, 4} for a constant with that ID whose value is defined.
    virtual TResourceValue GetConstByID(const quint32& id) = 0;
    // The info record, its version brought up to the data set's ID first.
    virtual THWInfoRootInfo* GetRootInfo() = 0;
    // The data set's own block as last read, as a 32-bit binary stream
    // tagged "BO"; null before the first read.
    virtual QIODevice* GetCachedStream() = 0;
    virtual bool HasDefine(const QString& name) = 0;
    virtual IHWDefines* GetDefines() = 0;
    virtual Bo_ns::TGlobalDefBuffer* GetXMLClassDefs() = 0;

protected:
    ~IHWInfoRoot() = default;
};

} // namespace Hwinfo_ns
