#pragma once
// Text getter for an ID value of a schema; the base answers the text it was
// built with, derived getters compute texts from the context object.
#include <QString>
#include <cstdint>

namespace Bo_ns {

class IBlockObject;

class TGetObjectIDText
{
public:
    explicit TGetObjectIDText(const QString& text = QString()) : m_text(text) {}
    virtual ~TGetObjectIDText() = default;

    virtual QString GetText(uint32_t id, IBlockObject* context) const
    {
        Q_UNUSED(id);
        Q_UNUSED(context);
        return m_text;
    }

private:
    QString m_text;
};

} // namespace Bo_ns
