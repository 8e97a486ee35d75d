#pragma once
// The resource and connection fitter of one device: filled with one fit part
// per unit and one fit connection per link, fitted once, then asked.
#include "IHWFittingProvider.h"
#include "IOUnitFitResult.h"
#include "ResourceValue.h"

#include <QString>

namespace Bo_ns {
class IItemIDProvider;
class TObjectsList;
class TQuorEditObject;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWConfigPart;
class IHWFitPart;
class IHWInfo;
class IHWInfoRoot;
class THWConfigConnect;

class IHWFitter
{
public:
    // Results of DoFit.
    enum : qint32
    {
        frFailed = 3,
        frSucceeded = 4,
    };

    virtual IHWInfo* GetHWInfo() = 0;
    // The fitter as the editors show it: its name, which cannot be changed.
    virtual Bo_ns::TQuorEditObject* GetEditObject() = 0;
    virtual bool SetOnFitState(TFittingProgressCallback event) = 0;
    virtual void AddPart(IHWConfigPart* part) = 0;
    virtual void AddConnection(const THWConfigConnect* record) = 0;
    virtual IHWFitPart* GetFitPart(IHWConfigPart* part) = 0;
    virtual qint32 DoFit(bool checkRedundancy) = 0;
    virtual TResourceValue GetConnectionResource(quint32 partID, qint32 port, const QString& resource) = 0;
    virtual TResourceValue GetPartResource(quint32 partID, const QString& resource, quint32 flags) = 0;
    virtual void WriteDebugChart(bool withResources, qint32 round) = 0;
    virtual void FillResultList(Bo_ns::TObjectsList* list) = 0;
    virtual QString GetFirstResultText() = 0;
    virtual void SetIgnoredResources(const Bo_ns::TObjectsList* list) = 0;
    virtual void SetLogFilters(const Bo_ns::TObjectsList* resources, const Bo_ns::TObjectsList* units) = 0;
    virtual QString GetResultText(const TIOUnitFitResult& result, bool withCode) = 0;
    virtual bool IsResourceIgnored(quint32 id) = 0;
    virtual bool IsUnitLogged(quint32 id) = 0;
    virtual bool IsResourceLogged(quint32 id) = 0;
    virtual bool IsResourceUnconnected(quint32 partID, const QString& resource) = 0;
    virtual bool HasPartResource(quint32 partID, const QString& resource) = 0;
    virtual void SetDSRoot(IHWInfoRoot* root) = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetName() = 0;
    virtual qint32 GetErrorRank(qint32 value) = 0;
    // The fitter's item ID in the schema "HWFitter" of the database's item
    // register; devices keep that ID to find their fitter again.
    virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;

protected:
    ~IHWFitter() = default;
};

} // namespace Hwinfo_ns
