#pragma once
// A device's Lua script (child 11 of its logic): the text sent to the device
// and the trigger list, kept in step both ways: a check runs the text once
// and reads its global table "trigger"; a changed entry rewrites the table
// after the marker "TRIGGER=". Main thread only; the check's reads run on its
// worker while this thread waits.
#include "IScriptLUA.h"
#include "KRObject.h"
#include "KRObjectVec.h"

#include <QDateTime>

#include <functional>
#include <memory>

class TLUAClock;

namespace Krd_ns {

class TLUAScriptTriggers : public TKRObjectVec
{
public:
    static constexpr quint32 BlockID = 2;
    explicit TLUAScriptTriggers(Bo_ns::IBlockObject* parent);
};

class TScriptLUA : public IScriptLUA, public TKRObject
{
public:
    // {514A1743-93B4-4AFA-BE23-CB9B8744FE57}
    static constexpr Bo_ns::TQuorClassID ClassID{0x514A1743, 0x93B4, 0x4AFA, 0xBE, 0x23, 0xCB,
                                                 0x9B,       0x87,   0x44, 0xFE, 0x57};
    static constexpr quint32 CheckTimeoutMs = 1000;

    explicit TScriptLUA(Bo_ns::IBlockObject* parent, quint32 id = 0);
    ~TScriptLUA() override;

    // IScriptLUA
    IKRObject* AsKRObject() override { return this; }
    bool ParseScript() override;
    bool UpdateTriggerTable() override;
    IKRObjectVec* GetTriggers() override { return m_triggers.get(); }

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetLabel() const override { return QStringLiteral("Quor Script"); }
    bool GetSearchProperties(Bo_ns::TObjectsList&) override { return true; }

    // The table text after "TRIGGER=" rebuilt from the list; the script unchanged
    // without the marker or without a balanced block after it.
    static QString Regenerate(TKRObjectVec& triggers, const QString& script, const QDateTime& now);
    // Checks the text: the list rebuilt from it, the status text on failure.
    static bool Check(TKRObjectVec& triggers, const QString& script, QString& errorText, TLUAClock* clock);

    // Tests: the clock of the check and the time written into a regenerated table.
    void SetClocks(TLUAClock* check, std::function<QDateTime()> calendar);
    bool IsChecking() const { return m_checking; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TScriptLUA"); }

private:
    std::unique_ptr<TLUAScriptTriggers> m_triggers;
    quint32 m_options = 0;
    bool m_checking = false;
    bool m_regenerating = false;
    TLUAClock* m_clock = nullptr;
    std::function<QDateTime()> m_calendar;
};

} // namespace Krd_ns
