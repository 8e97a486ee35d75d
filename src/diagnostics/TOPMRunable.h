#pragma once
// One progress task whose position only moves forward.

#include <QString>

#include <cstdint>

namespace Quorinfo_ns {

class TOPMRunable
{
public:
    TOPMRunable() = default;

    void Begin(const QString &text, uint32_t count);
    void Step(uint32_t n);
    // Shows the detail text of the step that begins here and advances by n.
    void Step(const QString &detail, uint32_t n);
    // Passes a changed step count on while the task runs; the answer decides whether it still does.
    void SetCount(uint32_t count);
    // False when the task is not running or p is not past the position.
    bool SetPosition(uint32_t p);
    // Ends only a task that was begun and accepted.
    void End(bool success);

    bool IsActive() const { return m_active; }
    uint32_t Position() const { return m_position; }
    uint32_t Count() const { return m_count; }

private:
    bool m_active = false;
    uint32_t m_position = 0;
    uint32_t m_count = 0;
};

} // namespace Quorinfo_ns
