#pragma once
// The project's talkback system, the global data's child "TalkbackSystem":
// the device that runs the matrix, the limiter of the talkback signals, the
// incoming-indication time, the colours of the talkback keys ("&KeyColors")
// and the matrix ("&Matrix"). Choosing a matrix device checks its room for the
// members' logic addresses and its size limit, and binds every member to it.
// Main thread only.
#include "ITalkbackSystem.h"
#include "KRXMLObject.h"

#include "TreeObject.h"

#include <memory>

namespace Krd_ns {

class TTalkbackKeyColors;
class TTalkbackMatrix;

class TTalkbackSystem : public TKRXMLObject, public Bo_ns::TTreeObject, public ITalkbackSystem
{
public:
    // {E0AE1541-31DD-4932-9994-61A2BB4F1B82}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE0AE1541, 0x31DD, 0x4932, 0x99, 0x94,
                                                 0x61, 0xA2, 0xBB, 0x4F, 0x1B, 0x82};
    static constexpr quint32 SystemID = 3;
    static constexpr quint32 KeyColorsID = 2;
    static constexpr quint32 MatrixID = 3;
    static constexpr quint32 KeyColorCount = 5;
    static constexpr quint32 DefaultMaxSize = 40;
    static constexpr quint32 MsgNoLogicAddresses = 0x21020025;
    static constexpr quint32 MsgReduceMembers = 0x6102002F;
    static constexpr quint32 TraceReinit = 0x2004;
    static constexpr int ReinitEvent = 4;

    explicit TTalkbackSystem(Bo_ns::IBlockObject* parent);
    ~TTalkbackSystem() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("Talkback System"); }
    QString GetDisplayName() override { return QStringLiteral("Talkback System"); }
    using TKRObject::GetDisplayName;

    TTalkbackMatrix* GetTalkbackMatrix() const { return m_matrix.get(); }
    // The check before "MatrixDeviceID" takes the device: false refuses it.
    bool AcceptMatrixDevice(quint32 deviceID);

    // ITalkbackSystem
    IKRObject* AsKRO() override { return this; }
    IBaseDevice* GetMatrixDevice() override;
    ITalkbackMatrix* GetMatrix() override;
    quint32 GetKeyColorCount() override { return KeyColorCount; }
    quint8 GetKeyColor(quint32 state) override;
    quint32 GetMaxTalkbackSize() override;
    void SetKeyColor(quint32 state, quint8 color) override;
    IKRObject* GetKeyColors() override;
    void ImportMatrix(ITalkbackSystem* other, QString& report) override;
    void Reinit() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTalkbackSystem"); }

private:
    void DeclareProperties();
    quint32 MaxSizeOf(IBaseDevice* device);
    void BindMembers(IBaseDevice* device, bool create);

    quint8 m_options = 0;
    bool m_reading = false;
    std::unique_ptr<TTalkbackKeyColors> m_colors;
    std::unique_ptr<TTalkbackMatrix> m_matrix;
};

} // namespace Krd_ns
