#pragma once
// Moves a value's bytes the way a binary filter does: a cleared 65535-byte
// buffer, BeginIO, a fixed size or a one/two-byte big-endian count, EndIO.
#include "BlockValue.h"
#include "ModeOnlyFilter.h"

#include <QByteArray>

#include <initializer_list>
#include <vector>

namespace ValueTransfer {

inline QByteArray Write(Bo_ns::IBlockValue &value, bool wide)
{
    ModeOnlyFilter filter(Bo_ns::bfmWrite, wide ? quint32(Bo_ns::bffWideText) : 0u);
    std::vector<quint8> buffer(65535, 0);
    bool allocated = false;
    quint8 *p = value.BeginIO(&filter, wide, allocated, buffer.data(), 65535);
    const int fixed = value.GetFixedSize(&filter, wide);
    int size;
    if (fixed >= 0)
        size = fixed;
    else if (value.IsBigSize())
        size = 2 + ((p[0] << 8) | p[1]);
    else
        size = 1 + p[0];
    QByteArray bytes(reinterpret_cast<const char *>(p), size);
    value.EndIO(&filter, wide, allocated, false, p);
    return bytes;
}

// Answers false when the bytes do not match the size the value asks for.
inline bool Read(Bo_ns::IBlockValue &value, const QByteArray &bytes, bool wide)
{
    ModeOnlyFilter filter(Bo_ns::bfmRead, wide ? quint32(Bo_ns::bffWideText) : 0u);
    std::vector<quint8> buffer(65535, 0);
    bool allocated = false;
    quint8 *p = value.BeginIO(&filter, wide, allocated, buffer.data(), 65535);
    const int fixed = value.GetFixedSize(&filter, wide);
    const auto *in = reinterpret_cast<const quint8 *>(bytes.constData());
    int size;
    if (fixed >= 0)
        size = fixed;
    else if (value.IsBigSize())
        size = bytes.size() >= 2 ? 2 + ((in[0] << 8) | in[1]) : -1;
    else
        size = bytes.size() >= 1 ? 1 + in[0] : -1;
    const bool ok = size == bytes.size();
    if (ok)
        std::copy_n(in, size, p);
    value.EndIO(&filter, wide, allocated, ok, p);
    return ok;
}

// Bytes written by hand, one number each.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace ValueTransfer
