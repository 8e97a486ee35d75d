#pragma once
// The record of one TFT import: every element of the export (views, colours,
// files, logic addresses, pot numbers, fonts, palettes) with the state the
// analysis gave it and the object the import made or kept for it. Main thread
// only.
#include <QtGlobal>

namespace Bo_ns {
class IQuorClass;
}

namespace Krd_ns {

class ITFTImportExportControl
{
public:
    // Reference kinds: the high 16 bits of an element's key.
    enum : quint32 {
        KindView = 0,
        KindColor = 1,
        KindFile = 2,
        KindLogic = 3,
        KindEncoder = 4,
        KindFont = 5,
        KindPalette = 6,
    };
    // Element states.
    enum : quint32 {
        StateNone = 0,
        StateExport = 1,
        StateImport = 2,
        StateMerge = 3,
        StateKeep = 4,
    };
    // Modes of the two passes.
    enum : int { ModeAnalyse = 0, ModeImport = 1 };

    virtual ITFTImportExportControl* GetControl() = 0;
    virtual void SetMode(int mode) = 0;
    virtual int GetMode() = 0;
    // Absent key: inserted (also with state 0), true. Present: state 0 erases it (true), any
    // other state replaces the state and keeps the result (false).
    virtual bool SetElem(quint32 kind, quint32 id, quint32 state) = 0;
    // False leaves the state unchanged.
    virtual bool GetElem(quint32 kind, quint32 id, quint32& state) = 0;
    // Stores state and result of a present element; false and nothing stored for an absent one.
    virtual bool SetResult(quint32 kind, quint32 id, quint32 state, Bo_ns::IQuorClass* result) = 0;
    virtual bool GetResult(quint32 kind, quint32 id, quint32& state, Bo_ns::IQuorClass*& result) = 0;
    virtual quint32 CountElems(quint32 kind, quint32 state) = 0;
    virtual ~ITFTImportExportControl() = default;
};

// The state to follow for an element: the proposal when the control has none yet; false when
// the control declines the element (state None).
bool GetImportState(ITFTImportExportControl& control, quint32 kind, quint32 id, quint32& state);
// Records the final state and the object of an element, entering it when it is not there yet.
void ReportImportResult(ITFTImportExportControl& control, quint32 kind, quint32 id, quint32 state,
                        Bo_ns::IQuorClass* result);

} // namespace Krd_ns
