#pragma once
// The import control of one TFT export or import action, owned by its caller:
// the mode of the running pass and the elements of the export, ordered by
// their key (kind << 16 | the low 16 bits of the ID). Every change of an
// element is traced (0x2005). Main thread only.
#include "ITFTImportExportControl.h"

#include <QString>

#include <map>

namespace Krd_ns {

class TTFTImportExportControl : public ITFTImportExportControl
{
public:
    // The trace id of the TFT import.
    static constexpr quint32 TraceID = 0x2005;

    TTFTImportExportControl() = default;
    TTFTImportExportControl(const TTFTImportExportControl&) = delete;
    TTFTImportExportControl& operator=(const TTFTImportExportControl&) = delete;

    ITFTImportExportControl* GetControl() override { return this; }
    void SetMode(int mode) override { m_mode = mode; }
    int GetMode() override { return m_mode; }
    bool SetElem(quint32 kind, quint32 id, quint32 state) override;
    bool GetElem(quint32 kind, quint32 id, quint32& state) override;
    bool SetResult(quint32 kind, quint32 id, quint32 state, Bo_ns::IQuorClass* result) override;
    bool GetResult(quint32 kind, quint32 id, quint32& state, Bo_ns::IQuorClass*& result) override;
    quint32 CountElems(quint32 kind, quint32 state) override;

    static quint32 Key(quint32 kind, quint32 id) { return (kind << 16) | (id & 0xFFFF); }
    // The names the traces give.
    static QString KindName(quint32 kind);
    static QString StateName(quint32 state);
    static QString ModeName(int mode);
    // The text the traces give a result object: its item ID, else its sibling ID; "none" without one.
    static QString ResultIDText(Bo_ns::IQuorClass* result);
    // The ID a reference takes for a result object: its item ID, else its sibling ID.
    static quint32 ResultID(Bo_ns::IQuorClass* result);

private:
    struct TElem
    {
        quint32 State = StateNone;
        Bo_ns::IQuorClass* Result = nullptr;
    };
    void TraceElem(const char16_t* format, quint32 kind, quint32 id, quint32 state);

    int m_mode = ModeAnalyse;
    std::map<quint32, TElem> m_elems;
};

} // namespace Krd_ns
