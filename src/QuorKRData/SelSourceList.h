#pragma once
// A selector source list: a label and the ordered entries a selector may choose from. Lives in
// the audio system's vector "&SelSourceLists"; its item ID is of the schema "Selector Source
// List". Main thread only.
#include "KRObject.h"
#include "KRObjectVec.h"

#include "IItemIDProviding.h"

#include <memory>

namespace Bo_ns {
class TItemIDProvider;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class TAudioID;

class ISelSourceList
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The first entry holding the source: its left side, and as right side the pair's second
    // channel for a pair, else the source itself. Null when none does.
    virtual IKRObject* FindSourceEntry(const TAudioID& audioID) = 0;
    // The first entry with exactly these two sources; null when none.
    virtual IKRObject* FindSourcePairEntry(const TAudioID& left, const TAudioID& right) = 0;
    virtual TKRObjectVec* GetSources() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~ISelSourceList() = default;
};

class TSelSourceList : public TKRObject, public ISelSourceList, public Bo_ns::IItemIDProviding
{
public:
    // {83695422-9D38-4CAD-A2F1-060E6615E9C1}
    static const Bo_ns::TQuorClassID ClassID;
    static constexpr quint32 SourcesID = 2;
    // Schema 76 "Selector Source List".
    static const Bo_ns::TObjectIDSchema& Schema();

    explicit TSelSourceList(Bo_ns::IBlockObject* parent);
    ~TSelSourceList() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("RS"); }
    void AssignFrom(Bo_ns::IQuorEditObject* source) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    quint32 GetEditObjectFlags() const override { return 1; }

    // ISelSourceList
    IKRObject* AsKRO() override { return this; }
    IKRObject* FindSourceEntry(const TAudioID& audioID) override;
    IKRObject* FindSourcePairEntry(const TAudioID& left, const TAudioID& right) override;
    TKRObjectVec* GetSources() override { return m_sources.get(); }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSelSourceList"); }

private:
    std::unique_ptr<Bo_ns::TItemIDProvider> m_itemID;
    std::unique_ptr<TKRObjectVec> m_sources;
};

} // namespace Krd_ns
