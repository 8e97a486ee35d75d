#pragma once
// The common interface of every object of the hardware database: its views,
// its label, translations, and the constants of the data set it belongs to.
#include "ResourceValue.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IQuorPropertyManager;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInfoDB;
class IHWInfoRoot;

class IHWInfo
{
public:
    virtual QString GetLabel() = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
    virtual Bo_ns::IQuorPropertyManager* AsPropertyManager() = 0;
    virtual Bo_ns::IQuorPropertyManager* GetPropertyManager() = 0;
    virtual Bo_ns::IQuorClass* AsQuorClass() = 0;
    // The database's translation of the upper-cased text.
    virtual QString Translate(const QString& text) = 0;
    virtual TResourceValue GetConstByID(const quint32& id) = 0;
    virtual TResourceValue GetConstByName(const QString& name) = 0;
    // The value word of GetConstByName; 0x7FFFFFFF when missing.
    virtual qint32 GetConstValue(const char16_t* name) = 0;
    // As GetConstByID; objects that answer by the evaluation's flags (the
    // fitter's parts) or from elsewhere (configuration-control actions)
    // override it.
    virtual TResourceValue GetValueByID(const quint32& id, quint32 flags) = 0;
    virtual bool HasDefine(const QString& name) = 0;
    virtual QString GetDefineName(const QString& nameSpace, qint32 value) = 0;
    // The process's database; null when none exists.
    virtual IHWInfoDB* GetDB() = 0;
    // The data set the object belongs to; null without one.
    virtual IHWInfoRoot* GetDSRoot() = 0;

protected:
    ~IHWInfo() = default;
};

} // namespace Hwinfo_ns
