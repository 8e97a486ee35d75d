/*
 * Gives tests a concrete Krd_ns::ITFTView that holds no state, so its calls may come in any order
 * and do not affect each other. Pointers come back null, sizes and counts zero and flags false.
 * One call also writes to its caller's memory, to clear an out parameter. A fake derives from the
 * class and overrides just the answers its test depends on.
 */
#pragma once
// A TFT view for tests that only need something to be one: every operation
// answers nothing; the deriving fake gives its object (AsKRO).
#include "ITFTView.h"

namespace krtest {

class TTFTViewDouble : public Krd_ns::ITFTView
{
public:
    Krd_ns::ITFTControl* GetControl(quint32) override { return nullptr; }
    Krd_ns::IKeyCarrier* AsKeyCarrier() override { return nullptr; }
    Krd_ns::ITFTControl* AddControl(quint16, const Krd_ns::TTFTRect&, Krd_ns::ITFTControl*) override
    {
        return nullptr;
    }
    Krd_ns::TKRObjectVec* GetControls() override { return nullptr; }
    Krd_ns::ITFTScheme* GetScheme() override { return nullptr; }
    quint8 GetWidth() override { return 0; }
    quint8 GetHeight() override { return 0; }
    Krd_ns::ITFTControl* GetControlAt(qint32, qint32) override { return nullptr; }
    quint32 CountControlsOfType(quint16) override { return 0; }
    // The out pointer is optional. When given, it is cleared, so a value the caller left in it
    // cannot pass for a hit beside the count of 0.
    quint32 FindControlInRect(const Krd_ns::TTFTRect&, Krd_ns::ITFTControl** control) override
    {
        if (control)
            *control = nullptr;
        return 0;
    }
    // False means occupied, although the view has no controls; a fake that must accept a placement
    // has to override this.
    bool IsAreaFree(Krd_ns::TTFTRect&, Krd_ns::ITFTControl*) override { return false; }
    quint8 TranslateKindCode(quint8) override { return 0; }
    Bo_ns::IItemIDProviding* AsItemIDProvider() override { return nullptr; }
    void RebuildGridMap() override {}
    const quint16* GetGridMap(bool) override { return nullptr; }
    // The two bool references are left as the caller set them, so they carry no answer here.
    bool CanScaleControls(quint32, quint32, quint32, quint32, bool&, bool&) override { return false; }
    bool ScaleControls(quint32, quint32, quint32, quint32, bool, bool) override { return false; }
    quint16 GetKeysProviderID() override { return 0; }
    bool HasBackgroundBitmap() override { return false; }
    Quorpaint_ns::TQuorBitmap* GetBackgroundBitmap() override { return nullptr; }
    Krd_ns::TKRFlexKeyPosButtonRefs* GetFlexKeyPosButtonRefs() override { return nullptr; }
    Quorpaint_ns::TQuorBitmap* GetPicture() override { return nullptr; }
    bool IsPictureValid() override { return false; }
    void SetPictureValid(bool) override {}
};

} // namespace krtest
