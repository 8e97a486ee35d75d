#pragma once
// A panel display of a console module (an IO unit): its mode, whether it
// follows the menu, its width, and one line object per line of the display.
// A new display takes the defaults of the module's hardware definition, and
// takes them again when the module's fader assignment changes. Lives in the
// unit's "&Displays"; its sibling ID is its number on the unit (from 0).
// Main thread only.
#include "KRObject.h"

#include <memory>

namespace Hwinfo_ns {
class IHWDisplay;
}

namespace Krd_ns {

class TKRObjectVec;

class IDisplay
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRObjectVec* GetLines() = 0;
    // The hardware's default mode and options again.
    virtual void ResetDisplayMode() = 0;
    // The lines of the hardware definition with their default modes and parameters.
    virtual void RebuildLines() = 0;
    // The definition's height; without a definition the number of lines held.
    virtual quint32 GetLineCount() = 0;

protected:
    ~IDisplay() = default;
};

class TDisplay : public TKRObject, public IDisplay
{
public:
    // {337EE1C0-2E4D-4063-ABAF-C401B0B74BB4}
    static constexpr Bo_ns::TQuorClassID ClassID{0x337EE1C0, 0x2E4D, 0x4063, 0xAB, 0xAF,
                                                 0xC4, 0x01, 0xB0, 0xB7, 0x4B, 0xB4};
    static constexpr quint32 LinesID = 2;

    explicit TDisplay(Bo_ns::IBlockObject* parent);
    ~TDisplay() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

    // "Display %d" with the number from 1; with the unit flag the unit's name first.
    QString GetLongName(bool withUnit);
    // "Display: %d Lines: %d" and "|L%d: %d,%d" (ID, mode, parameter) per line.
    QString GetSummaryText();
    quint8 GetOptionByte() const { return m_options; }

    // IDisplay
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetLines() override { return m_lines.get(); }
    void ResetDisplayMode() override;
    void RebuildLines() override;
    quint32 GetLineCount() override;
    // The hardware definition of this display on its unit's part; null without unit or definition.
    Hwinfo_ns::IHWDisplay* GetDefinition();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDisplay"); }

private:

    std::unique_ptr<TKRObjectVec> m_lines;
    quint8 m_options = 0;
};

} // namespace Krd_ns
