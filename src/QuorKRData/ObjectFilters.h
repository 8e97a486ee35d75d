#pragma once
// The filters of the project's item-ID types: which providers of a schema a
// reference may point to, seen from the object that holds the reference.
// Used by the data core's value lists and its validation. Each class has one
// static instance per parameter set, made on first use and never deleted;
// main thread only.
#include "ObjectIDFilter.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace Krd_ns {

class IKRObject;

// Shared tests of the family.
class TKRObjectFilter : public Bo_ns::TObjectIDFilter
{
public:
    // A provider without owner whose value is the schema's default (the none entry).
    static bool IsDefaultEntry(Bo_ns::IItemIDProvider* candidate, const Bo_ns::TObjectIDSchema* schema);
    // Both project objects of one device (or both of none).
    static bool SameDevice(Bo_ns::IBlockObject* context, Bo_ns::IBlockObject* owner);
    // Same device and the same virtual mixer.
    static bool SameMixer(Bo_ns::IBlockObject* context, Bo_ns::IBlockObject* owner);
};

#define QUOR_FILTER(Name, Base)                                                                      \
    class Name : public Base                                                                         \
    {                                                                                                \
    public:                                                                                          \
        bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,                 \
                    const Bo_ns::TObjectIDSchema* schema) override;                                  \
        QString GetDescription() const override;                                                     \
        static Name* Instance();                                                                     \
    };

QUOR_FILTER(TDeviceObjFilter, TKRObjectFilter)
QUOR_FILTER(TMixerObjFilter, TDeviceObjFilter)
QUOR_FILTER(TAMXGroupFilter, TMixerObjFilter)
QUOR_FILTER(TDevicesTalkMatrixCapable, TKRObjectFilter)
QUOR_FILTER(TDevicesGlobalResMasterCapable, TKRObjectFilter)
QUOR_FILTER(TDevicesGlobalLabelEmberSrc, TKRObjectFilter)
QUOR_FILTER(TDevicesCloneDraftCapable, TKRObjectFilter)
QUOR_FILTER(TDevicesGlobalLabelCapable, TKRObjectFilter)
QUOR_FILTER(TFilterSubscriberOwner, TKRObjectFilter)
QUOR_FILTER(TFaderChsOfDevice, TDeviceObjFilter)
QUOR_FILTER(TFaderChsOfMixer, TDeviceObjFilter)
QUOR_FILTER(TFaderChsCFCapable, TDeviceObjFilter)
QUOR_FILTER(TBusSignalTypesAllowed, TKRObjectFilter)
QUOR_FILTER(TFilterBusType, TKRObjectFilter)
QUOR_FILTER(TFilterBusNr, TKRObjectFilter)
QUOR_FILTER(TFilterBusFormat, TKRObjectFilter)
QUOR_FILTER(TFilterLVFormat, TKRObjectFilter)
QUOR_FILTER(TLevelDetectFilter, TDeviceObjFilter)
QUOR_FILTER(TLoudnessFilter, TDeviceObjFilter)
QUOR_FILTER(TFilterDSPMenu, TKRObjectFilter)
QUOR_FILTER(TFilterAuxMenu, TKRObjectFilter)
QUOR_FILTER(TFilterFontTypes, TKRObjectFilter)
QUOR_FILTER(TFilterDSPDeviceNr, TKRObjectFilter)
QUOR_FILTER(TFilterDSPVarNr, TKRObjectFilter)
QUOR_FILTER(TFilterDSPEQNr, TKRObjectFilter)
QUOR_FILTER(TFilterCombinedLogicNr, TKRObjectFilter)
QUOR_FILTER(TFilterDSPDelay, TDeviceObjFilter)
QUOR_FILTER(TFilterProjectTFTViews, TKRObjectFilter)
QUOR_FILTER(TFilterFaderTFTViews, TDeviceObjFilter)
QUOR_FILTER(TFilterMasterTFTViews, TDeviceObjFilter)
QUOR_FILTER(TFilterTFTPreviews, TDeviceObjFilter)
QUOR_FILTER(TFilterTFTViewGroups, TKRObjectFilter)
QUOR_FILTER(TFilterTFTControlTypes, TKRObjectFilter)
QUOR_FILTER(TFilterTFTViewStrips, TKRObjectFilter)
QUOR_FILTER(TWizardProxyObjFilter, TKRObjectFilter)
QUOR_FILTER(TWizardFaderNumberFilter, TKRObjectFilter)

#undef QUOR_FILTER

class TColorCodeFilter : public TKRObjectFilter
{
public:
    bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,
                const Bo_ns::TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    // Under a TFT control the yellow key colour of its hardware part.
    uint32_t GetDefaultValue(Bo_ns::IItemIDRefBase* reference) override;
    static TColorCodeFilter* Instance();
};

class TFilterTFTElemType : public TDeviceObjFilter
{
public:
    explicit TFilterTFTElemType(quint16 elementType) : m_elementType(elementType) {}
    bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,
                const Bo_ns::TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    static TFilterTFTElemType* ButtonList(); // element type 24
    static TFilterTFTElemType* UserButton(); // element type 2

private:
    quint16 m_elementType;
};

// Master views; for devices of the guided set-up only the database's main views.
class TFilterMasterDfltTFTViews : public TFilterMasterTFTViews
{
public:
    bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,
                const Bo_ns::TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    void ClearCache();
    static TFilterMasterDfltTFTViews* Instance();

private:
    QList<qint32> m_mainViews;
    bool m_loaded = false;
};

// Parts of the database's part list of the wizard's current mode.
class TWizardModePartsFilter : public TWizardProxyObjFilter
{
public:
    // Entry i of the ';'-separated text names the list of mode i + 1.
    explicit TWizardModePartsFilter(const QString& lists);
    bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,
                const Bo_ns::TObjectIDSchema* schema) override;
    QString GetDescription() const override;
    void ClearCache();

    static TWizardModePartsFilter* FaderParts();
    static TWizardModePartsFilter* ConsoleParts();
    static TWizardModePartsFilter* DSPControllerParts();

protected:
    bool AcceptPart(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate);

private:
    const QList<qint32>& PartList(quint32 mode);

    QStringList m_lists;
    std::vector<QList<qint32>> m_cache;
    std::vector<bool> m_loaded;
};

// The part list of one multi-IO module place; a place can be emptied only
// when the place after it is empty.
class TWizardMultiIOModFilter : public TWizardModePartsFilter
{
public:
    TWizardMultiIOModFilter(const QString& lists, quint32 module);
    bool Accept(Bo_ns::IBlockObject* context, Bo_ns::IItemIDProvider* candidate,
                const Bo_ns::TObjectIDSchema* schema) override;
    QString GetDescription() const override;

    // Modules 1 to 4; null for any other number.
    static TWizardMultiIOModFilter* Module(quint32 module);

private:
    quint32 m_module;
};

// Empties the cached lists of the wizard part filters and the default-view filter.
void ClearObjectFilterCaches();

} // namespace Krd_ns
