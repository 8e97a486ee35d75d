#pragma once
// Stand-in for the global data and audio (subsystem 6) until it is built: the
// project-wide data objects the project root owns and stores (global data with
// the hardware-information record, extra data with the result list,
// documentation data with the tag store, general data), the global
// ID providers and the constants table. Built into QuorKRData.
#include "IFaderCh.h"
#include "IFixedProc.h"
#include "KRDataHWInfo.h"
#include "KRObjectVec.h"

#include "BaseQuorDataTypeDef.h"
#include "QuorResultInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <vector>
#include <memory>

namespace Bo_ns {
class IBOBaseVector;
class IIDSpace;
class IObjectTagManager;
class IUndoManager;
class TObjectTagManager;
} // namespace Bo_ns

namespace Krd_ns {

class IDeviceItem;
class IColorPalettes;
class TColorPalettes;
class IKRFileManager;
class TKRFileManager;

class IGlobalData
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRDataHWInfo* GetHWInfo() = 0;
    // Gives a new project its default contents.
    virtual void InitNewProject() = 0;
    // Lets the talkback system re-initialise itself.
    virtual void ReinitTalkback() = 0;
    // Compares another project's global logics with these; the import's result.
    virtual int ImportGlobalLogics(IGlobalData* other, quint32 argument) = 0;
    // The device items of the global encoders.
    virtual std::vector<IDeviceItem*> GetEncoderItems() = 0;
    // The project's global logics in list order: logic-ID value and its description.
    virtual QList<QPair<quint32, QString>> GetGlobalLogicIDs() { return {}; }
    // The "Category" list; null while the global data carries none.
    virtual Bo_ns::IBOBaseVector* GetCategoryList() { return nullptr; }
    // The colour palettes and the font types of the project.
    virtual IColorPalettes* GetColorPalettes() = 0;
    virtual TKRObjectVec* GetFonts() = 0;

protected:
    ~IGlobalData() = default;
};

// The project's global data (sibling ID 2, block "GlobalData").
class TGlobalData : public TKRObject, public IGlobalData
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TGlobalData(Bo_ns::IBlockObject* parent);
    ~TGlobalData() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    TKRDataHWInfo* GetHWInfo() override { return m_hwInfo.get(); }
    void InitNewProject() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    IColorPalettes* GetColorPalettes() override;
    TKRObjectVec* GetFonts() override { return m_fonts.get(); }
    void ReinitTalkback() override {}
    int ImportGlobalLogics(IGlobalData*, quint32) override { return 0; }
    std::vector<IDeviceItem*> GetEncoderItems() override { return {}; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalData"); }

private:
    std::unique_ptr<TKRDataHWInfo> m_hwInfo;
    std::unique_ptr<TKRObjectVec> m_fonts;
    std::unique_ptr<TColorPalettes> m_palettes;
};

class IDocuData
{
public:
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;

protected:
    ~IDocuData() = default;
};

// The project's documentation data (sibling ID 15, block "DocuData"): owns the tag store.
class TDocuData : public TKRObject, public IDocuData
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    TDocuData(Bo_ns::IBlockObject* parent, Bo_ns::IUndoManager* undo);
    ~TDocuData() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::IObjectTagManager* GetTagManager() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDocuData"); }

private:
    std::unique_ptr<Bo_ns::TObjectTagManager> m_tags;
};

// The project's general data (sibling ID 0; not stored by the project).
class TGeneralData : public TKRObject
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TGeneralData(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

// Global resource: its own number.
class IGlobalResource
{
public:
    virtual quint32 GetResourceNumber() = 0;

protected:
    virtual ~IGlobalResource() = default;
};


} // namespace Krd_ns
