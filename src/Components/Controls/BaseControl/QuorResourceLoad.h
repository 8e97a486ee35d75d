#pragma once
// The cursors of the graphical editors, installed under fixed numbers in the screen's cursor
// table at program start. Main thread only.
#include <QCursor>
#include <QImage>
#include <QString>

#include <functional>

inline constexpr int kCursorPanOpenHand = 10;
inline constexpr int kCursorPanClosedHand = 11;
inline constexpr int kCursorBuildAccepted = 12;
inline constexpr int kCursorBuildRejected = 13;

// Loads the four cursors from the program's images (or the given source) and installs each under
// its number; true only when all four were there. A missing one is logged and its number keeps
// the cursor it had.
// Where named images come from (tests hand in their own).
using TQuorImageSource = std::function<QImage(const QString& name)>;
bool QuorResourceLoad(const TQuorImageSource& source = {});

// The cursor installed under the number; the arrow when none is.
QCursor QuorScreenCursor(int number);
// Forgets the installed cursors (the program's end, tests).
void QuorClearScreenCursors();

// The number of the cursor the screen shows over all windows (0: each window's own).
int QuorScreenCurrentCursor();
void SetQuorScreenCurrentCursor(int number);
