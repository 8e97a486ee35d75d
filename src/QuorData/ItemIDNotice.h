#pragma once
// Notice codes that item-ID providers and references send to their register.
namespace Bo_ns {

enum TItemIDNotice : int {
    inProviderConstructed = 0,
    inProviderDestroyed = 1,
    inReferenceConstructed = 2,
    inReferenceDestroying = 3,
    inReferenceChanging = 4,
    inReferenceChanged = 5,
};

} // namespace Bo_ns
