#pragma once
// Scoped hourglass for the life of the outermost instance. Main thread only.

class TWaitCursor
{
public:
    // pump: serve the event queue once after changing the cursor, so it shows.
    explicit TWaitCursor(bool pump = false);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

    static int Count();

private:
    bool FPumpMessages;
};

// Scoped working-in-background cursor; it never replaces an hourglass.
class TBusyCursor
{
public:
    explicit TBusyCursor(bool pump = false);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

    static int Count();

private:
    bool FPumpMessages;
};
