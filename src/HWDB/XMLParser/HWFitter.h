#pragma once
// The resource and connection fitter of one device. The database creates it,
// the device adds one fit part per unit and one fit connection per link and
// calls DoFit once; the results stay for the fitting views and the texts.
// A run-time object: it writes and reads nothing.
//
// Threads: the caller's (the main thread); no locks of its own.
#include "HWDBObjectVector.h"
#include "HWFitConnect.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWFitter.h"
#include "IOUnitFitResult.h"

#include "BVarString2.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "QuorEditObject.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Hwinfo_ns {

class THWFitPart;

class THWFitter : public THWInfo, public IHWFitter
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWFitter;
    // A scenario that has not settled after this many rounds fails.
    static constexpr qint32 MaxRounds = 10000;
    // The checks stop once more results than this exist.
    static constexpr size_t MaxResults = 100;

    explicit THWFitter(Bo_ns::IBlockObject* parent);
    ~THWFitter() override;

    QString GetLabel() override { return QStringLiteral("Fitter"); }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // The item ID is taken when the database's container made the fitter
    // and given back before it deletes it.
    void InitNew() override;
    void BeforeDelete() override;

    // The ID space of the fitters, registered as "HWI_HWFITTER".
    static const Bo_ns::TObjectIDSchema& Schema();

    // IHWFitter.
    IHWInfo* GetHWInfo() override { return this; }
    Bo_ns::TQuorEditObject* GetEditObject() override { return &m_editObject; }
    bool SetOnFitState(TFittingProgressCallback event) override;
    void AddPart(IHWConfigPart* part) override;
    void AddConnection(const THWConfigConnect* record) override;
    IHWFitPart* GetFitPart(IHWConfigPart* part) override;
    qint32 DoFit(bool checkRedundancy) override;
    TResourceValue GetConnectionResource(quint32 partID, qint32 port, const QString& resource) override;
    TResourceValue GetPartResource(quint32 partID, const QString& resource, quint32 flags) override;
    void WriteDebugChart(bool withResources, qint32 round) override;
    void FillResultList(Bo_ns::TObjectsList* list) override;
    QString GetFirstResultText() override;
    void SetIgnoredResources(const Bo_ns::TObjectsList* list) override;
    void SetLogFilters(const Bo_ns::TObjectsList* resources, const Bo_ns::TObjectsList* units) override;
    QString GetResultText(const TIOUnitFitResult& result, bool withCode) override;
    bool IsResourceIgnored(quint32 id) override;
    bool IsUnitLogged(quint32 id) override;
    bool IsResourceLogged(quint32 id) override;
    bool IsResourceUnconnected(quint32 partID, const QString& resource) override;
    bool HasPartResource(quint32 partID, const QString& resource) override;
    void SetDSRoot(IHWInfoRoot* root) override;
    void SetName(const QString& name) override;
    QString GetName() override;
    qint32 GetErrorRank(qint32 value) override;
    Bo_ns::IItemIDProvider* GetItemIDProvider() override { return m_itemID.get(); }

    const std::deque<TIOUnitFitResult>& Results() const { return m_results; }
    THWFitPart* PartByID(quint32 id);
    // The parts in the order of the last sort of the fitting.
    const std::vector<THWFitPart*>& PartOrder() const { return m_order; }
    THWDBObjectVector& Connections() { return m_connections; }

    // The program's arguments that the fitter reads ("-UNITFILTER=",
    // "-RESFILTER=", "-ANIMATEFIT"); by default the application's. Tests give
    // their own; nullopt goes back to the application's.
    static void SetArgumentsForTest(std::optional<QStringList> arguments);
    // The folder of the debug chart (private, made on first use) and the
    // renderer it is handed to (by default Graphviz "dot", started without
    // waiting); the renderer answers false when it cannot render.
    using TChartRenderer = std::function<bool(const QString& folder, qint32 round)>;
    static void SetChartFolder(const QString& folder);
    static QString ChartFolder();
    static void SetChartRenderer(TChartRenderer renderer);
    // How long "dot" may take for one chart before it is stopped (60 s by default).
    static void SetChartTimeLimit(int milliseconds);
    // Told when the first chart of a run cannot be shown to the user: the file that holds it, and
    // whether it is the picture (no program opened it) or only the graph's text ("dot" missing).
    using TChartNotShown = std::function<void(const QString& file, bool picture)>;
    static void SetChartNotShown(TChartNotShown notice);

private:
    // The edit-object face: the name shows, renaming is refused, releasing
    // does nothing, the edit data is the name value.
    class TEditObject : public Bo_ns::TQuorEditObject
    {
    public:
        explicit TEditObject(THWFitter& fitter) : m_fitter(fitter) {}
        QString GetName() const override { return m_fitter.m_name.GetText(); }
        bool SetName(const QString&) override { return false; }
        void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}
        void* GetEditData() const override { return &m_fitter.m_name; }

    private:
        THWFitter& m_fitter;
    };

    qint32 BuildRedundancyGroups();
    bool IsStandbyInScenario(quint32 key, quint32 connectionID);
    bool RunScenario(qint32 scenario);
    void ResetFitObjects();
    void SortParts(const std::function<bool(THWFitPart*, THWFitPart*)>& before);
    THWFitConnect* ConnectionAt(quint32 index);
    quint32 ResourceID(const QString& name);
    void ReportFitState(int state, int result);
    QString PartName(quint32 id);
    QString ResourceText(quint32 id, const char16_t* suffix);
    void SortResults();

    Bo_ns::TBVarString2 m_name;
    THWDBObjectVector m_parts;
    THWDBObjectVector m_connections;
    Bo_ns::TObjectsList m_ignoredResources;
    Bo_ns::TObjectsList m_errorRanking;
    Bo_ns::TObjectsList m_resourceLogFilter;
    Bo_ns::TObjectsList m_unitLogFilter;
    std::map<quint32, std::deque<quint32>> m_groups;
    qint32 m_scenario = -1;
    std::deque<TIOUnitFitResult> m_results;
    bool m_chartRounds = false;
    TFittingProgressCallback m_onFitState;
    std::vector<THWFitPart*> m_order;
    TEditObject m_editObject{*this};
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
};

} // namespace Hwinfo_ns
