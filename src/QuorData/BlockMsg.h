#pragma once
// One noteworthy state a block filter met while reading or writing: the state
// code, its text and the context it happened in; in the server's revision also
// a details text, streamed as a fourth value.

#include "BOVector.h"
#include "BVarString.h"
#include "BlockObject.h"
#include "QuorClass.h"

namespace Bo_ns {

extern const TQuorClassID BlockMsgClassID;

class TBlockMsg : public IQuorClass, public TBlockObject
{
public:
    explicit TBlockMsg(IBlockObject* parent);
    ~TBlockMsg() override = default;

    qint16 DoIOObject(TBlockFilter* filter) override;

    // "%s %d (%s)": context, state, text; the server's revision adds
    // "\n\nDetails:\n\n" and the details or "(no further information)".
    QString GetText() const;
    qint16 GetIOState() const { return m_ioState; }
    void SetIOState(qint16 state) { m_ioState = state; }
    QString GetMsgText() const { return const_cast<TBVarString<255>&>(m_text).GetText(); }
    // At most 255 characters in the server's revision, 100 in the shared one.
    void SetText(const QString& text);
    QString GetContext() const { return const_cast<TBVarString<255>&>(m_context).GetText(); }
    void SetContext(const QString& text) { m_context = text; }
    QString GetDetails() const { return const_cast<TBVarString<255>&>(m_details).GetText(); }
    void SetDetails(const QString& text) { m_details = text; }

    // Creation through the class registry.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TBlockMsg"); }

private:
    static constexpr int kSharedTextLength = 100;
    qint16 m_ioState = 0;
    TBVarString<255> m_text;
    TBVarString<255> m_context;
    TBVarString<255> m_details;
};

} // namespace Bo_ns
