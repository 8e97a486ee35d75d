#pragma once
// The project's ID clipboard: logic, audio and pot references that the editors
// copy from one place and paste in another. It accepts references of any
// device, keeps them with the project and drops the unassigned ones on request.
// Main thread only.
#include "AudioID.h"
#include "KRObject.h"
#include "LogicID.h"
#include "PotID.h"

#include "BVIVector.h"

#include <memory>

namespace Krd_ns {

class IClipboard
{
public:
    // References registered with the project as every other reference of their kind, so that they
    // follow their sources' moves and are cleared when a source goes.
    using TLogicIDs = Bo_ns::TBVIVector<TLogicID>;
    using TAudioIDs = Bo_ns::TBVIVector<TAudioID>;
    using TPotIDs = Bo_ns::TBVIVector<TPotID>;

    virtual IKRObject* AsKRO() = 0;
    virtual TLogicIDs* GetLogicIDs() = 0;
    virtual TAudioIDs* GetAudioIDs() = 0;
    virtual TPotIDs* GetPotIDs() = 0;
    virtual bool ContainsAudioID(quint32 value) = 0;
    virtual bool ContainsLogicID(quint32 value) = 0;
    // Erases every unassigned (0) reference, logic first, then audio, then pot.
    virtual void RemoveUnassigned() = 0;

protected:
    virtual ~IClipboard() = default;
};

class TClipboard : public TKRObject, public IClipboard
{
public:
    static constexpr quint32 ClipboardID = 2;
    static constexpr quint32 LogicIDsID = 2;
    static constexpr quint32 AudioIDsID = 3;
    static constexpr quint32 PotIDsID = 4;

    explicit TClipboard(Bo_ns::IBlockObject* parent);
    ~TClipboard() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetLabel() const override { return QStringLiteral("Cipboard"); }
    // A clipboard holds references of any device.
    bool CheckLinkKind(ILinkSource*, ILinkTarget*) override { return true; }
    bool CheckLinkOwner(ILinkSource*, ILinkTarget*) override { return true; }
    bool AcceptsAudioSource(const TAudioID&, const TAudioID&) override { return true; }

    // IClipboard
    IKRObject* AsKRO() override { return this; }
    TLogicIDs* GetLogicIDs() override { return m_logicIDs.get(); }
    TAudioIDs* GetAudioIDs() override { return m_audioIDs.get(); }
    TPotIDs* GetPotIDs() override { return m_potIDs.get(); }
    bool ContainsAudioID(quint32 value) override;
    bool ContainsLogicID(quint32 value) override;
    void RemoveUnassigned() override;

    bool ContainsPotID(quint32 value);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TClipboard"); }

private:
    std::unique_ptr<TLogicIDs> m_logicIDs;
    std::unique_ptr<TAudioIDs> m_audioIDs;
    std::unique_ptr<TPotIDs> m_potIDs;
};

} // namespace Krd_ns
