#include "QuorColorConverter.h"

#include <QGuiApplication>

#include <QThread>

#include <array>
#include <atomic>

namespace Quorpaint_ns {

namespace {

constexpr QPalette::ColorGroup Active = QPalette::Active;

// Indexed by the system colour index.
constexpr std::array<TSystemColorRole, 31> Roles = {{
    {Active, QPalette::Mid},              // 0 scroll bar
    {Active, QPalette::Window},           // 1 desktop
    {Active, QPalette::Highlight},        // 2 active caption
    {Active, QPalette::Mid},              // 3 inactive caption
    {Active, QPalette::Base},             // 4 menu
    {Active, QPalette::Base},             // 5 window
    {Active, QPalette::Shadow},           // 6 window frame
    {Active, QPalette::Text},             // 7 menu text
    {Active, QPalette::Text},             // 8 window text
    {Active, QPalette::HighlightedText},  // 9 caption text
    {Active, QPalette::Window},           // 10 active border
    {Active, QPalette::Window},           // 11 inactive border
    {Active, QPalette::Dark},             // 12 application work space
    {Active, QPalette::Highlight},        // 13 highlight
    {Active, QPalette::HighlightedText},  // 14 highlighted text
    {Active, QPalette::Button},           // 15 button face
    {Active, QPalette::Mid},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text}, // 17 grey text
    {Active, QPalette::ButtonText},       // 18 button text
    {Active, QPalette::WindowText},       // 19 inactive caption text
    {Active, QPalette::Light},            // 20 button highlight
    {Active, QPalette::Shadow},           // 21 3-D dark shadow
    {Active, QPalette::Midlight},         // 22 3-D light
    {Active, QPalette::ToolTipText},      // 23 info text
    {Active, QPalette::ToolTipBase},      // 24 info background
    {Active, QPalette::Window},           // 25 (unused)
    {Active, QPalette::Link},             // 26 hot light
    {Active, QPalette::Highlight},        // 27 gradient of the active caption
    {Active, QPalette::Mid},              // 28 gradient of the inactive caption
    {Active, QPalette::Highlight},        // 29 menu highlight
    {Active, QPalette::Window},           // 30 menu bar
}};

// The palette is the GUI's: it is read on the main thread only, into this table, which the
// render threads may read at any time.
std::array<std::atomic<quint32>, Roles.size() + 1> g_colors{};
std::atomic<bool> g_installed{false};

quint32 PaletteColor(int index)
{
    return g_colors[index >= 0 && index < int(Roles.size()) ? size_t(index) : Roles.size()].load();
}

} // namespace

TSystemColorRole SystemColorRole(int index)
{
    return index >= 0 && index < int(Roles.size()) ? Roles[size_t(index)]
                                                   : TSystemColorRole{Active, QPalette::Window};
}

void InstallSystemColors()
{
    const QCoreApplication* app = QGuiApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        const QPalette palette = QGuiApplication::palette();
        for (size_t i = 0; i < g_colors.size(); ++i) {
            const TSystemColorRole role = SystemColorRole(int(i));
            const QColor c = palette.color(role.Group, role.Role);
            g_colors[i].store(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
        }
        g_installed.store(true);
    }
    SetSystemColorSource(&PaletteColor);
}

QColor ToQColor(TColor colour)
{
    if (IsSystemColor(colour) && !g_installed.load())
        InstallSystemColors();
    const quint32 rgb = ColorToRGB(colour);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QColor ARGBToQColor(quint32 argb)
{
    return QColor::fromRgba(argb);
}

} // namespace Quorpaint_ns
