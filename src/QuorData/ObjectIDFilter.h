#pragma once
// Filters that decide which providers a reference may pick.
#include <QString>
#include <cstdint>

namespace Bo_ns {

class IBlockObject;
class IItemIDProvider;
class IItemIDRefBase;
class TObjectIDSchema;

class TObjectIDFilter
{
public:
    virtual ~TObjectIDFilter() = default;
    virtual bool Accept(IBlockObject* context, IItemIDProvider* provider,
                        const TObjectIDSchema* schema) = 0;
    virtual QString GetDescription() const = 0;
    // The value a reference is cleared to: its schema's default.
    virtual uint32_t GetDefaultValue(IItemIDRefBase* reference);

    // False for a provider with an owner object, else whether its ID is the
    // schema's default.
    static bool IsSchemaDefault(IItemIDProvider* provider, const TObjectIDSchema* schema);
};

class TNoFilter : public TObjectIDFilter
{
public:
    bool Accept(IBlockObject* context, IItemIDProvider* provider,
                const TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    static TNoFilter* Instance();
};

class TFilterNoDefault : public TObjectIDFilter
{
public:
    bool Accept(IBlockObject* context, IItemIDProvider* provider,
                const TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    static TFilterNoDefault* Instance();
};

} // namespace Bo_ns
