/*
 * Keeps the editors' cursors in one table keyed by number, filled from named images and read back
 * by number. The table has no lock of its own, so loading, lookup and clearing belong on one
 * thread. The number of the current cursor is held apart from it as an atomic: setting it neither
 * checks the table nor changes a cursor on the screen.
 */
#include "QuorResourceLoad.h"

#include "QuorResourceImage.h"
#include "ThreadTrace.h"

#include <QPixmap>

#include <atomic>
#include <map>

namespace {

std::map<int, QCursor>& CursorTable()
{
    static std::map<int, QCursor> table;
    return table;
}

std::atomic<int> g_currentCursor{0};

} // namespace

bool QuorResourceLoad(const TQuorImageSource& source)
{
    static const struct
    {
        int Number;
        const char16_t* Resource;
        int HotX, HotY;
        const char16_t* Failure;
    } cursors[] = {
        {kCursorPanOpenHand, u"QUOR_BC_PAN_OPENHND", 16, 16,
         u"QuorResourceLoad - load pan-On cursor from resource failed!"},
        {kCursorPanClosedHand, u"QUOR_BC_PAN_CLOSEDHND", 16, 16,
         u"QuorResourceLoad - load pan-Work cursor from resource failed!"},
        {kCursorBuildAccepted, u"QUOR_BC_BUILD_ACCEPTED", 0, 0,
         u"QuorResourceLoad - load build-accepted-Work cursor from resource failed!"},
        {kCursorBuildRejected, u"QUOR_BC_BUILD_REJECT", 0, 0,
         u"QuorResourceLoad - load build-rejected-Work cursor from resource failed!"},
    };
    bool all = true;
    // A failed image does not end the loop: without one for 11, the cursors 10, 12 and 13 are
    // still installed and the result is false.
    for (const auto& c : cursors) {
        const QString name = QString::fromUtf16(c.Resource);
        // An empty std::function tests false, which selects the program's own images.
        const QImage image = source ? source(name) : Quor_ctrls::QuorResourceImage(name);
        if (image.isNull()) {
            ControlsTrace::Print(0x20002, u"%s (no image resource \"%s\")", QString::fromUtf16(c.Failure),
                                 name);
            all = false;
            continue;
        }
        // The assignment replaces an earlier cursor under the number, so loading may be repeated.
        CursorTable()[c.Number] = QCursor(QPixmap::fromImage(image), c.HotX, c.HotY);
    }
    return all;
}

QCursor QuorScreenCursor(int number)
{
    const auto found = CursorTable().find(number);
    return found != CursorTable().end() ? found->second : QCursor(Qt::ArrowCursor);
}

void QuorClearScreenCursors()
{
    CursorTable().clear();
}

int QuorScreenCurrentCursor()
{
    return g_currentCursor.load();
}

void SetQuorScreenCurrentCursor(int number)
{
    g_currentCursor.store(number);
}
