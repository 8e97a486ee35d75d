#pragma once
// What other objects ask of a fixed processing and of one of its DSP functions.
#include <QtGlobal>

namespace Bo_ns {
template <class T> class TBVVector;
} // namespace Bo_ns

namespace Krd_ns {

class IKRObject;
class ISignalProvidingObject;
class TKRObjectVec;

class IFixedProc
{
public:
    virtual ISignalProvidingObject* AsSignalProvider() = 0;
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetFunctions() = 0;
    // The number of functions whose "Type" is the type.
    virtual quint32 CountFunctionsOfType(quint32 type) = 0;

protected:
    virtual ~IFixedProc() = default;
};

class IFixedProcFct
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::TBVVector<unsigned int>* GetParams() = 0;

protected:
    virtual ~IFixedProcFct() = default;
};

} // namespace Krd_ns
