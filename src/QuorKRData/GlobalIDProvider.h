#pragma once
// The project's provider of the reserved IDs of its ID schemas ("none",
// "all", the special fader values) and of the values of the value types whose
// choices come from lists of the hardware database. Made by the project with
// block ID 0 and not stored. Main thread only.
#include "IDProviderCollection.h"

#include <array>

namespace Bo_ns {
class TItemIDProvider;
}

namespace Krd_ns {

class TGlobalIDProvider : public TIDProviderCollection
{
public:
    static constexpr int ProviderCount = 27;

    // One reserved ID: schema name and number, and the ID (the schema's default where 0xFFFFFFFF).
    struct TReservedID
    {
        const char16_t* Schema;
        quint32 Number;
        quint32 ID;
    };
    static const std::array<TReservedID, ProviderCount> ReservedIDs;

    // A value type and the database list its choices come from.
    struct TTypeList
    {
        const char16_t* Type;
        const char16_t* List;
    };
    static const std::vector<TTypeList>& TypeLists();

    explicit TGlobalIDProvider(IKRProject* project);
    ~TGlobalIDProvider() override;

    Bo_ns::IItemIDProvider* GetSchemaProvider(quint32 schema) override;
    Bo_ns::TItemIDProvider* GetReservedProvider(int index) const;

    // Loads every list of the table again (the project's update after the database changed).
    bool CanUpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    // How often the lists were loaded again after construction.
    int GetReloadCount() const { return m_reloads; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalIDProvider"); }

private:
    void LoadTypeLists();

    std::array<std::unique_ptr<Bo_ns::TItemIDProvider>, ProviderCount> m_reserved;
    int m_reloads = 0;
};

} // namespace Krd_ns
