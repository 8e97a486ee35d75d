#pragma once
// The TFT configuration of one device as a project object of its own: the
// hardware-database link, the resource files, the TFT scheme with its views,
// the colour palettes and the fonts, collected from a device or read from a
// ".qtx" file, and added to a device in two passes (analysis, import) under an
// import control. Made for one action by its caller, who owns it; its parent
// is the device. Main thread only.
#include "KRObject.h"

#include <memory>

namespace Bo_ns {
class IQuorClass;
}

namespace Krd_ns {

class IBaseDevice;
class ITFTImportExportControl;
class TColorPalettes;
class TKRDataHWInfo;
class TKRFileManager;
class TKRObjectVec;

class ITFTExportData
{
public:
    virtual IKRObject* AsKRO() = 0;
    // Enters every element of the export: mode 0 adds from a file, 1 builds a device from the
    // base configuration, 2 replaces a device (there views keep their places).
    virtual void FillImportElements(int mode, ITFTImportExportControl* control) = 0;
    virtual bool SaveToFile(const QString& fileName) = 0;
    virtual bool LoadFromFile(const QString& fileName) = 0;
    // Copies the device's TFT data into the export; the control is not used.
    virtual bool Collect(ITFTImportExportControl* control) = 0;
    // 0 when everything fits, else the code of the first limit the import would break.
    virtual int Analyse(ITFTImportExportControl* control) = 0;
    // 0, or 1 without a device.
    virtual int Import(ITFTImportExportControl* control) = 0;

protected:
    virtual ~ITFTExportData() = default;
};

class TTFTExportData : public TKRObject, public ITFTExportData
{
public:
    // Sibling IDs of the export and of its children.
    enum : quint32 {
        ExportID = 2,
        HWInfoID = 2,
        FilesID = 3,
        ViewsID = 4,
        ColorsID = 5,
        FontsID = 6,
    };
    // The file kind of a TFT export and its filter flags (wide text, kept stream, trailing CRC).
    static constexpr const char16_t* FileKind = u"QTX";
    static constexpr quint32 FileFlags = 0x46;
    // The key the after-load update is registered under.
    static constexpr quint32 AfterLoadKey = 0x80000000;
    // Limits of the project's resource files.
    static constexpr quint32 MaxFiles = 50;
    static constexpr qint64 MaxFileBytes = 52428800;
    // Analysis results.
    enum : int {
        ResultOK = 0,
        ResultNoDevice = 1,
        ResultViews = 2,
        ResultLogic = 3,
        ResultEncoders = 4,
        ResultColors = 5,
        ResultFiles = 6,
        ResultFileBytes = 7,
        ResultFonts = 8,
        ResultPalettes = 9,
    };
    static constexpr quint32 MsgCouldNotWrite = 0xA1020009;
    // The user message of a result code.
    static quint32 ResultMessage(int code);

    // The device may be null: then nothing is collected and nothing imported.
    explicit TTFTExportData(IBaseDevice* device);
    ~TTFTExportData() override;

    // How callers make an export; tests put their own in place (null gives the plain one back).
    using TFactory = std::unique_ptr<TTFTExportData> (*)(IBaseDevice* device);
    static std::unique_ptr<TTFTExportData> Create(IBaseDevice* device);
    static void SetFactory(TFactory factory);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("TFT Export"); }

    // ITFTExportData
    IKRObject* AsKRO() override { return this; }
    void FillImportElements(int mode, ITFTImportExportControl* control) override;
    bool SaveToFile(const QString& fileName) override;
    bool LoadFromFile(const QString& fileName) override;
    bool Collect(ITFTImportExportControl* control) override;
    int Analyse(ITFTImportExportControl* control) override;
    int Import(ITFTImportExportControl* control) override;

    IBaseDevice* GetExportDevice() const { return m_device; }
    TKRDataHWInfo* GetHWInfo() { return m_hwInfo.get(); }
    TKRFileManager* GetFiles() { return m_files.get(); }
    // The exported scheme (a TTFTScheme); null while its class is not registered.
    Bo_ns::IBlockObject* GetViews() { return m_views; }
    TColorPalettes* GetColors() { return m_colors.get(); }
    TKRObjectVec* GetFonts() { return m_fonts.get(); }
    // The item ID of the exported colour palette with the label; 0xFFFFFFFF when there is none.
    quint32 FindPaletteID(const QString& label);
    // Re-points the item-ID references that the imported views hold (after the import pass).
    void FixReferences(ITFTImportExportControl* control);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTFTExportData"); }

private:
    static void UpdateAfterLoad(void* data);
    void UpdateFromHWDB(quint32 from, quint32 to);
    void RenumberChildren();

    IBaseDevice* m_device;
    std::unique_ptr<TKRDataHWInfo> m_hwInfo;
    std::unique_ptr<TKRFileManager> m_files;
    std::unique_ptr<Bo_ns::IQuorClass> m_viewsObject;
    Bo_ns::IBlockObject* m_views = nullptr;
    std::unique_ptr<TColorPalettes> m_colors;
    std::unique_ptr<TKRObjectVec> m_fonts;
};

} // namespace Krd_ns
