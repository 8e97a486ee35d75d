/*
 * Answers the whole control interface from two stored values and otherwise with constants, so a
 * deriving fake needs little code of its own. The constructor fills the view and the element type,
 * and the getters read them back at the time of the call.
 */
#pragma once
// A TFT control for tests that only need something to be one: its view
// (any block object that is a TFT view) and its element type; every other
// operation answers nothing. The deriving fake gives its object (AsKRO).
#include "ITFTControl.h"
#include "ITFTView.h"

#include "BlockObject.h"

namespace krtest {

class TTFTControlDouble : public Krd_ns::ITFTControl
{
public:
    // The view is kept as a plain pointer and never deleted here, so it has to outlive the calls
    // to GetView.
    explicit TTFTControlDouble(Bo_ns::IBlockObject* view = nullptr, quint16 elemType = 0)
        : view(view), elemType(elemType)
    {
    }

    Krd_ns::ILogicIDProviding* AsLogicIDProviding() override { return nullptr; }
    Bo_ns::IQuorXMLDefined* AsXMLDefined() override { return nullptr; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return nullptr; }
    Krd_ns::IKeyCarrier* AsKeyCarrier() override { return nullptr; }
    Krd_ns::IPotIDProviding* AsPotIDProviding() override { return nullptr; }
    // Reports whether the value differs from the stored one: starting at 0, setting 5 gives true
    // and setting 5 again gives false.
    bool SetElemType(quint16 value) override
    {
        const bool changed = value != elemType;
        elemType = value;
        return changed;
    }
    quint16 GetElemType() override { return elemType; }
    Krd_ns::TTFTRect GetRect(int) override { return {}; }
    Krd_ns::IKey* GetKey() override { return nullptr; }
    bool LiesWithin(const Krd_ns::TTFTRect&) override { return false; }
    bool Intersects(const Krd_ns::TTFTRect&) override { return false; }
    QPoint GetPosition() override { return {}; }
    bool SetPosition(qint32, qint32) override { return false; }
    QPoint GetSize() override { return {}; }
    bool SetSize(quint8, quint8) override { return false; }
    bool IsResizable() override { return false; }
    bool Scale(quint32, quint32, quint32, quint32, bool, bool) override { return false; }
    // The two reference arguments are left as they were, so a caller must give them values
    // beforehand.
    bool CanScale(quint32, quint32, quint32, quint32, bool&, bool&) override { return false; }
    QString GetEncoderLabel() override { return {}; }
    Krd_ns::ITFTScheme* GetScheme() override { return nullptr; }
    bool SetRect(const Krd_ns::TTFTRect&) override { return false; }
    Krd_ns::IKRObject* GetKindEntry() override { return nullptr; }
    // The one constant here that is not zero, false or empty.
    quint32 GetColorIndex(const QString&) override { return 1; }
    // Casts across to the view interface on each call; a null view or a block object that is no
    // TFT view gives null.
    Krd_ns::ITFTView* GetView() override { return dynamic_cast<Krd_ns::ITFTView*>(view); }
    void ConvertOldButton(quint16) override {}
    void ImportFrom(Krd_ns::ITFTControl*, Krd_ns::ITFTImportExportControl*) override {}
    quint32 GetStackRank() override { return 0; }
    void SetDragRect(qint32, qint32, qint32, qint32) override {}
    void ClearDragRect() override {}

    // Public, so a test can exchange the view after construction.
    Bo_ns::IBlockObject* view;
    quint16 elemType;
};

} // namespace krtest
