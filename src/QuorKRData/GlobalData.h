#pragma once
// What a project shares across its devices: global logics, pots, labels and
// resources, channel snapshot types, fonts, categories, colour palettes,
// device links, the user administration, the link to the hardware database,
// the talkback system and the address providers of the global logics and
// pots. Child 2 of the project root; a device export writes it as its own
// section. Main thread only.
#include "KRDataHWInfo.h"
#include "KRObject.h"
#include "KRObjectVec.h"
#include "LogicProviderID.h"
#include "PotProviderID.h"

#include "TreeObject.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace Krd_ns {

class IColorPalettes;
class IDeviceItem;
class ITFTImportExportControl;
class TAdministration;
class TColorPalettes;

class IGlobalData
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual IKRObject* GetTalkbackSystem() = 0;
    virtual void InitSnapshotTypes() = 0;
    virtual TKRObjectVec* GetSnapshotTypes() = 0;
    // The element with this number, made when missing.
    virtual IKRObject* AddGlobalLogic(quint32 number) = 0;
    virtual bool CanDeleteGlobalLogic(quint32 number) = 0;
    virtual bool DeleteGlobalLogic(quint32 number) = 0;
    virtual IKRObject* AddGlobalPot(quint32 number) = 0;
    virtual bool CanDeleteGlobalPot(quint32 number) = 0;
    virtual bool DeleteGlobalPot(quint32 number) = 0;
    virtual TLogicProviderID* GetGlobalLogicProvider() = 0;
    virtual TPotProviderID* GetGlobalPotProvider() = 0;
    virtual IKRObject* AddGlobalLabel(quint32 number) = 0;
    virtual bool DeleteGlobalLabel(quint32 number) = 0;
    virtual bool CanDeleteGlobalLabel(quint32 number) = 0;
    virtual TKRObjectVec* GetDeviceLinks() = 0;
    virtual TKRObjectVec* GetGlobalResources() = 0;
    virtual TKRObjectVec* GetGlobalLogics() = 0;
    virtual TKRObjectVec* GetGlobalPots() = 0;
    virtual TKRObjectVec* GetGlobalLabels() = 0;
    virtual IColorPalettes* GetColorPalettes() = 0;
    virtual TKRObjectVec* GetFonts() = 0;
    virtual TKRObjectVec* GetCategories() = 0;
    virtual TAdministration* GetAdministration() = 0;
    virtual TKRDataHWInfo* GetHWInfoData() = 0;
    // A subscriber number within [low, high] for a new subscriber: 0 without
    // any resource, 0xFFFFFFFF when every number is taken.
    virtual quint32 FindFreeSubscriberNumber(quint32 low, quint32 high) = 0;
    // Adds the other's global logics this one lacks; mismatches go to the report.
    virtual void ImportGlobalLogics(IGlobalData* other, QString& report) = 0;
    virtual void InitDefaults() = 0;
    virtual void ImportFonts(TKRObjectVec* source, ITFTImportExportControl* context) = 0;

    // Lets the talkback system take its audio references again.
    virtual void ReinitTalkback() = 0;
    // The device items of the global pots.
    virtual std::vector<IDeviceItem*> GetEncoderItems() = 0;
    // Every global logic that has a number, in list order: the value of its logic ID and that
    // logic ID's description with the mixer.
    virtual QList<QPair<quint32, QString>> GetGlobalLogicIDs() = 0;

protected:
    ~IGlobalData() = default;
};

class TGlobalData : public TKRObject, public Bo_ns::TTreeObject, public IGlobalData
{
public:
    // {82931791-1DB0-48C5-9C9C-7642586EF745}
    static constexpr Bo_ns::TQuorClassID ClassID{0x82931791, 0x1DB0, 0x48C5, 0x9C, 0x9C,
                                                 0x76, 0x42, 0x58, 0x6E, 0xF7, 0x45};
    static constexpr quint32 BlockID = 2;
    // The key of the after-load step that resolves the preview palette.
    static constexpr quint32 AfterLoadKey = 0x7630000;
    // The global address ranges: logic type 24 with 200 addresses, pot type 5 with 20.
    static constexpr quint8 GlobalLogicType = 24;
    static constexpr quint16 GlobalLogicCount = 200;
    static constexpr quint8 GlobalPotType = 5;
    static constexpr quint16 GlobalPotCount = 20;
    // The font-list limit when the hardware database names none.
    static constexpr quint32 DefaultMaxFonts = 25;
    static constexpr const char* MismatchFormat = "Global Logic GL %d: Existent and imported data don't match.\n";

    explicit TGlobalData(Bo_ns::IBlockObject* parent);
    ~TGlobalData() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    QString GetFullLabel() const { return QStringLiteral("Global Control"); }
    QString GetLabel() const override { return GetFullLabel(); }

    // TTreeObject: administration, device links, talkback system.
    int GetTreeChildCount() override { return 3; }
    Bo_ns::IBlockObject* GetTreeChild(int index) override;

    // IGlobalData
    IKRObject* AsKRO() override { return this; }
    IKRObject* GetTalkbackSystem() override;
    void InitSnapshotTypes() override;
    TKRObjectVec* GetSnapshotTypes() override { return m_snapshotTypes.get(); }
    IKRObject* AddGlobalLogic(quint32 number) override;
    bool CanDeleteGlobalLogic(quint32 number) override;
    bool DeleteGlobalLogic(quint32 number) override;
    IKRObject* AddGlobalPot(quint32 number) override;
    bool CanDeleteGlobalPot(quint32 number) override;
    bool DeleteGlobalPot(quint32 number) override;
    TLogicProviderID* GetGlobalLogicProvider() override { return m_logicProvider.get(); }
    TPotProviderID* GetGlobalPotProvider() override { return m_potProvider.get(); }
    IKRObject* AddGlobalLabel(quint32 number) override;
    bool DeleteGlobalLabel(quint32 number) override;
    bool CanDeleteGlobalLabel(quint32 number) override;
    TKRObjectVec* GetDeviceLinks() override { return m_deviceLinks.get(); }
    TKRObjectVec* GetGlobalResources() override { return m_resources.get(); }
    TKRObjectVec* GetGlobalLogics() override { return m_logics.get(); }
    TKRObjectVec* GetGlobalPots() override { return m_pots.get(); }
    TKRObjectVec* GetGlobalLabels() override { return m_labels.get(); }
    IColorPalettes* GetColorPalettes() override;
    TKRObjectVec* GetFonts() override { return m_fonts.get(); }
    TKRObjectVec* GetCategories() override { return m_categories.get(); }
    TAdministration* GetAdministration() override { return m_administration.get(); }
    TKRDataHWInfo* GetHWInfoData() override { return m_hwInfo.get(); }
    quint32 FindFreeSubscriberNumber(quint32 low, quint32 high) override;
    void ImportGlobalLogics(IGlobalData* other, QString& report) override;
    void InitDefaults() override;
    void ImportFonts(TKRObjectVec* source, ITFTImportExportControl* context) override;
    void ReinitTalkback() override {}
    std::vector<IDeviceItem*> GetEncoderItems() override;
    QList<QPair<quint32, QString>> GetGlobalLogicIDs() override;

    // The palette the "TFTPreviewPalette" property names; null when none.
    IKRObject* GetTFTPreviewPalette();
    // Clearing leaves the defaults behind.
    void BeforeDeleteChildren() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalData"); }

private:
    void DeclareProperties();
    void CreateTalkbackSystem();
    void InitDefaultFonts();
    void InitAutomationLogics();
    void ReregisterSubscribers();
    void SaveUndo(Bo_ns::IBlockObject* object, const QString& caption);
    bool IsTagged(IKRObject* object);
    static void ResolvePreviewPaletteProc(void* object);

    std::unique_ptr<TKRObjectVec> m_logics;
    std::unique_ptr<TKRObjectVec> m_resources;
    std::unique_ptr<TKRObjectVec> m_snapshotTypes;
    std::unique_ptr<TKRObjectVec> m_pots;
    std::unique_ptr<TKRObjectVec> m_fonts;
    std::unique_ptr<TKRObjectVec> m_categories;
    std::unique_ptr<TKRObjectVec> m_labels;
    std::unique_ptr<TKRObjectVec> m_deviceLinks;
    std::unique_ptr<TAdministration> m_administration;
    std::unique_ptr<TKRDataHWInfo> m_hwInfo;
    std::unique_ptr<TColorPalettes> m_palettes;
    std::unique_ptr<TKRObject> m_talkback;
    std::unique_ptr<TPotProviderID> m_potProvider;
    std::unique_ptr<TLogicProviderID> m_logicProvider;
    // "TFTPreviewPalette": a palette ID, 255 for none.
    quint8 m_previewPalette = 255;
    IKRObject* m_previewPaletteObject = nullptr;
};

} // namespace Krd_ns
