#pragma once
// Implemented by every data class that carries an item-ID provider.
namespace Bo_ns {

class IItemIDProvider;

class IItemIDProviding
{
public:
    virtual IItemIDProvider* GetItemIDProvider() = 0;

protected:
    virtual ~IItemIDProviding() = default;
};

} // namespace Bo_ns
