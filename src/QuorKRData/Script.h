#pragma once
// A short script of a device's logic, run on the device when its trigger
// source fires: label, source, text, a firmware label made of its ID and
// label, a "tested" mark that every change of the text clears, and a status.
// Main thread only.
#include "KRObject.h"

namespace Krd_ns {

class IScript
{
public:
    virtual IKRObject* AsKRObject() = 0;

protected:
    ~IScript() = default;
};

class TScript : public TKRObject, public IScript
{
public:
    // {950543EF-839C-4341-8FEA-C76E6AB0200C}
    static constexpr Bo_ns::TQuorClassID ClassID{0x950543EF, 0x839C, 0x4341, 0x8F, 0xEA, 0xC7,
                                                 0x6E,       0x6A,   0xB0, 0x20, 0x0C};

    explicit TScript(Bo_ns::IBlockObject* parent);

    IKRObject* AsKRObject() override { return this; }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("SC"); }
    // A script is named by hand: its label makes its firmware label.
    bool HasUserLabel() const override { return true; }
    // Rebuilds "FWLabel" from the sibling ID and the new label.
    bool SetLabel(const QString& text) override;
    // "Status" stays the target's own.
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;

    // The firmware label of a script: the ID's digits and the label, "_" for every character
    // outside digits, letters and "_".
    static QString FirmwareLabel(quint32 id, const QString& label);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TScript"); }

private:
    quint8 m_tested = 0;
};

} // namespace Krd_ns
