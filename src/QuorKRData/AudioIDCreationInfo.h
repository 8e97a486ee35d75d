/*
 * Carries the wish for an address range and the answer about one, so the same getters read a range
 * still to be placed and one already placed. A constructor or the setters fill a record, and the
 * provider that places the range reads it; the address may stay 0 until then. Nothing is masked or
 * range-checked here, so code that packs these values into narrower bit fields has to cut them
 * itself.
 */
#pragma once
// The description of an audio address range: what a class asks of its
// providers (kind, format, channel count, direction and where to place it),
// and what a provider answers about itself.
#include <QtGlobal>

namespace Krd_ns {

// Channel formats of a provider (bits 22-23 of an audio ID).
enum EAudioFormat : quint32 { AF_MONO = 0, AF_STEREO = 1, AF_5_1 = 2, AF_7_1 = 3 };

class IAudioAddr
{
public:
    virtual quint32 GetFirstAddress() const = 0;
    virtual quint32 GetChannelCount() const = 0;
    virtual quint32 GetRelativeAddress() const = 0;
    virtual quint32 GetFormat() const = 0;
    virtual bool IsOutput() const = 0;

protected:
    // Protected and not virtual, so nobody can delete a range through this interface; it is for
    // reading only.
    ~IAudioAddr() = default;
};

class TAudioIDCreationInfo final : public IAudioAddr
{
public:
    // Leaves both addresses and the keep flag at 0, which asks for a searched place instead of a
    // fixed offset.
    TAudioIDCreationInfo(quint32 kind, quint32 format, quint32 count, bool output)
        : m_kind(kind), m_format(format), m_count(count), m_output(output)
    {
    }
    TAudioIDCreationInfo(quint32 kind, quint32 format, quint32 count, bool output, quint32 address,
                         quint32 relative, quint32 keepRelative)
        : m_kind(kind), m_format(format), m_count(count), m_address(address), m_relative(relative),
          m_keepRelative(keepRelative), m_output(output)
    {
    }
    TAudioIDCreationInfo(const TAudioIDCreationInfo&) = default;
    TAudioIDCreationInfo& operator=(const TAudioIDCreationInfo&) = default;

    quint32 GetFirstAddress() const override { return m_address; }
    quint32 GetChannelCount() const override { return m_count; }
    quint32 GetRelativeAddress() const override { return m_relative; }
    quint32 GetFormat() const override { return m_format; }
    bool IsOutput() const override { return m_output; }
    bool KeepsRelativeAddress() const { return m_keepRelative != 0; }

    quint32 GetKind() const { return m_kind; }
    bool SetKind(quint32 kind) { return Change(m_kind, kind); }
    bool SetAddress(quint32 address) { return Change(m_address, address); }
    bool SetCount(quint32 count) { return Change(m_count, count); }
    bool SetFormat(quint32 format) { return Change(m_format, format); }
    bool SetRelativeAddress(quint32 relative, quint32 keep)
    {
        // The first result is kept in a variable so that both fields are always stored; joining
        // the two calls directly with || would skip the second whenever the first reports a
        // change.
        const bool changed = Change(m_relative, relative);
        return Change(m_keepRelative, keep) || changed;
    }

private:
    static bool Change(quint32& field, quint32 value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    quint32 m_kind = 0;
    quint32 m_format = 0;
    quint32 m_count = 0;
    quint32 m_address = 0;
    quint32 m_relative = 0;
    quint32 m_keepRelative = 0;
    bool m_output = false;
};

} // namespace Krd_ns
