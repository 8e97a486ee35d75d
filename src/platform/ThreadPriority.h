#pragma once

namespace platform {

// Priority of the calling thread on the scale the programs use: -15 idle, -2 lowest, -1 below
// normal, 0 normal, 1 above normal, 2 highest, 15 time critical, plus the background mode.
// Raising a priority needs rights the user may not have; callers log a failure and go on.
class ThreadPriority
{
public:
    // The nice value a level maps to: higher level, lower nice; -15 → 19, 0 → 0, 15 → -20.
    static int niceForLevel(int level);

    // Leaves the background mode and sets the level. False when the system refused.
    static bool setCurrentLevel(int level);
    // Scheduling only when nothing else wants the processor.
    static bool setCurrentBackground();

    static bool currentIsBackground();
    static int currentNice();
};

} // namespace platform
