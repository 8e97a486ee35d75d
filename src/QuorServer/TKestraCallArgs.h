#pragma once
// The in-arguments of an automation call read by position and type, as the
// type library's marshaler checks them: integers of any width convert, texts
// must be texts, a VARIANT takes whatever came.
#include "HResult.h"
#include "RpcValue.h"

#include <QString>
#include <QVariant>

#include <cstdint>

class TKestraCallArgs
{
public:
    TKestraCallArgs(const platform::RpcArgs &in, std::size_t expected)
        : m_in(in), m_failure(in.size() == expected ? 0 : platform::hresult::DISP_E_BADPARAMCOUNT)
    {
    }

    bool Ok() const { return m_failure == 0; }
    std::int32_t Failure() const { return m_failure; }

    std::int32_t I4(std::size_t i) { return Integer(i) ? m_in[i].toInt() : 0; }
    std::uint32_t UI4(std::size_t i) { return Integer(i) ? m_in[i].toUInt() : 0; }
    QString Str(std::size_t i)
    {
        if (!Present(i) || !m_in[i].isText()) {
            Mismatch();
            return {};
        }
        return m_in[i].text();
    }
    QVariant Var(std::size_t i) { return Present(i) ? m_in[i].toVariant() : QVariant(); }

private:
    bool Present(std::size_t i) { return m_failure == 0 && i < m_in.size(); }
    bool Integer(std::size_t i)
    {
        if (Present(i) && m_in[i].isInteger())
            return true;
        Mismatch();
        return false;
    }
    void Mismatch()
    {
        if (m_failure == 0)
            m_failure = platform::hresult::DISP_E_TYPEMISMATCH;
    }

    const platform::RpcArgs &m_in;
    std::int32_t m_failure;
};
