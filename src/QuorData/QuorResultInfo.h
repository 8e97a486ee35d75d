#pragma once
// A result record: one finding of a check or a repair, with its severity
// (a message level), text, the property concerned, the kind of operation
// that produced it, its time and a reference to the object it is about.
// Main thread only.
#include "BaseObjectVector.h"
#include "BlockObject.h"
#include "QuorClass.h"
#include "QuorEditObject.h"
#include "QuorPropertyManager.h"

#include <ctime>
#include <functional>
#include <memory>

namespace Bo_ns {

class IQuorResultInfo;
class IUID;
class IUIDAuto;
class IValidateData;
class TBVarString2;
class TUIDAuto;

// Fills the text shown for a record.
using TResultInfoFormatter = std::function<void(QString& text, IQuorResultInfo* record)>;

class IQuorResultInfo
{
public:
    virtual IBlockObject* GetBlockObject() = 0;
    virtual IQuorEditObject* GetEditObject() = 0;
    virtual IQuorPropertyManager* GetPropertyManager() = 0;
    virtual IUIDAuto* GetUIDAuto() = 0;
    virtual bool SetUID(IUID* path) = 0;
    virtual bool SetDataOpType(qint32 code) = 0;
    virtual qint32 GetDataOpType() = 0;
    virtual bool SetMessage(quint8 severity, const QString& text) = 0;
    virtual QString GetMessage(const TResultInfoFormatter* formatter) = 0;
    virtual bool SetPropertyName(const QString& name) = 0;
    virtual bool IsPropertyName(const QString& name) = 0;
    virtual QString GetPropertyName() = 0;
    virtual quint8& GetSeverity() = 0;
    virtual quint32& GetTimeStamp() = 0;

protected:
    ~IQuorResultInfo() = default;
};

// Viewers add fixed properties of their own to a record's property manager.
class TQuorResultInfo : public IQuorClass,
                        public TBlockObject,
                        public TQuorEditObject,
                        public TQuorPropertyManager,
                        public IQuorResultInfo
{
public:
    static const TQuorClassID ClassID;
    static const QString DefaultPropertyName;
    static const QString DefaultMessage;
    static constexpr int MaxPropertyNameLength = 127;
    static constexpr int MaxMessageLength = 1024;

    explicit TQuorResultInfo(IBlockObject* parent);
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    ~TQuorResultInfo() override;

    // The clock of new records' time stamps; tests replace it.
    static void SetClock(std::function<time_t()> clock);

    qint16 DoIOObject(TBlockFilter* filter) override;

    // IQuorClass
    bool Assign(IQuorClass* source) override;
    IQuorClass* Clone() override;
    bool CanClone() override { return true; }

    // IQuorResultInfo
    IBlockObject* GetBlockObject() override { return this; }
    IQuorEditObject* GetEditObject() override { return this; }
    IQuorPropertyManager* GetPropertyManager() override { return this; }
    IUIDAuto* GetUIDAuto() override;
    bool SetUID(IUID* path) override;
    bool SetDataOpType(qint32 code) override;
    qint32 GetDataOpType() override { return m_dataOpType; }
    bool SetMessage(quint8 severity, const QString& text) override;
    QString GetMessage(const TResultInfoFormatter* formatter) override;
    bool SetPropertyName(const QString& name) override;
    bool IsPropertyName(const QString& name) override;
    QString GetPropertyName() override;
    quint8& GetSeverity() override { return m_severity; }
    quint32& GetTimeStamp() override { return m_timeStamp; }

    // IQuorEditObject
    QString GetName() const override;
    QString GetDisplayName() const override { return GetName(); }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject* other) override;

    TUIDAuto& GetReference() { return *m_reference; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TQuorResultInfo"); }

private:
    std::unique_ptr<TUIDAuto> m_reference;
    std::unique_ptr<TBVarString2> m_propertyName;
    qint32 m_dataOpType = -1;
    std::unique_ptr<TBVarString2> m_message;
    QString m_displayText;
    quint32 m_timeStamp;
    quint8 m_severity = 0;
};

class IQuorResultInfos
{
public:
    virtual IBOBaseVector* GetObjectVector() = 0;
    virtual QString GetText() = 0;
    virtual quint32 CountBySeverity(quint8 lowest, quint8 highest) = 0;

protected:
    ~IQuorResultInfos() = default;
};

class TQuorResultInfos : public TBaseObjectVector<TQuorResultInfo>, public IQuorResultInfos
{
public:
    TQuorResultInfos(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options);

    IBOBaseVector* GetObjectVector() override { return this; }
    QString GetText() override;
    quint32 CountBySeverity(quint8 lowest, quint8 highest) override;
};

// Appends a record for a checked value, pointed at the value's owner.
IQuorResultInfo* AddResultInfo(IQuorResultInfos* results, IValidateData* value);
void InitResultInfoFor(IQuorResultInfo* record, IValidateData* value);
// The messages view's text of a record: "object.property - message".
QString FormatResultInfoText(IQuorResultInfo* record);

} // namespace Bo_ns
