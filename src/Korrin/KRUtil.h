#pragma once
// Small helpers of the program's application layer: the frame information kept
// per data class and the checked block object of a tree node. Main thread only.
#include "TKRFrameInfo.h"

#include <QString>

#include <cstdint>

#include <source_location>

struct QMetaObject;
class QSize;
class QPoint;
class QWidget;

namespace Bo_ns {
class IBlockObject;
class IQuorPropertyManager;
class TTreeObject;
} // namespace Bo_ns


// A tree node's data slot holds one block-object pointer. The slot of a node whose object no
// longer lives is cleared; for no node (null) the address of a shared slot that holds null is
// returned, which callers only read.
Bo_ns::IBlockObject** GetCheckedNodeData(Bo_ns::IBlockObject** nodeData,
                                         std::source_location site = std::source_location::current());
// The node's object as a tree object; null for no node, an object that no longer lives (the slot
// is not cleared here) or an object of another class.
Bo_ns::TTreeObject* GetNodeTreeObject(Bo_ns::IBlockObject* const* nodeData,
                                      std::source_location site = std::source_location::current());

// Why the file cannot be opened for reading: "it does not exist", "it is a folder" or the
// system's reason; empty when it can be read.
QString FileOpenProblem(const QString& fileName);
// The text of a file that cannot be opened, for the engine's error message that shows its text
// as it stands.
QString CannotOpenText(const QString& fileName, const QString& problem);
inline constexpr std::uint32_t kMsgAnyError = 0xA1000001; // "%s", an error

// Where a window of the size first opens: centred over the window that owns it (the screen when
// it has none) and wholly on that screen's free area, as far as it fits.
QPoint PlaceOverOwner(const QWidget* window, const QSize& size);
