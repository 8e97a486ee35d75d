/*
 * Holds the constant tables that describe what can be printed: the columns of the four unit tables
 * and a two-level tree of printouts. Root() hands out the tree, whose two groups point at their
 * leaves, and each unit-table leaf points at its columns. Everything is constexpr with static
 * lifetime, so the pointers and spans given out stay valid for the whole run and can be kept
 * without copying.
 */
#include "TPrintoutDef.h"

namespace {

using TColumnDef = TTableDrawer::TColumnDef;

constexpr TColumnDef kNetwork[] = {
    {300, u"Port"},
    {300, u"Connected Unit"},
    {300, u"Location"},
};
constexpr TColumnDef kAudio[] = {
    {60, u"#"},          {200, u"Original Label"}, {300, u"Label"}, {100, u"Format"}, {280, u"Level Adjust"},
    {80, u"SRC"},        {90, u"Dither"},          {130, u"Mode"},  {90, u"Mute"},    {320, u"Source"},
};
constexpr TColumnDef kMADI[] = {
    {60, u"#"},           {200, u"Original Label"}, {300, u"Label"}, {100, u"Format"},
    {280, u"Level Adjust"}, {90, u"Mute"},          {320, u"Source"},
};
constexpr TColumnDef kGPIO[] = {
    {60, u"#"},
    {200, u"Original Label"},
    {500, u"Label"},
    {520, u"Source"},
};

// The counts come from the arrays, so a column added above reaches its printout without a second
// edit.
constexpr int32_t kNetworkCount = int32_t(std::size(kNetwork));
constexpr int32_t kAudioCount = int32_t(std::size(kAudio));
constexpr int32_t kMADICount = int32_t(std::size(kMADI));
constexpr int32_t kGPIOCount = int32_t(std::size(kGPIO));

// The third value is the tick a leaf starts with and the fifth its orientation. The talkback
// matrix starts unticked and prints landscape; the pin description starts ticked and is landscape
// too.
constexpr TPrintoutDef kCore[] = {
    {u"Talkback Matrix", TPrintoutDef::pkTalkbackMatrix, 0, nullptr, 1, nullptr, 0, u""},
    {u"DSP Core", TPrintoutDef::pkNetwork, 1, nullptr, 0, kNetwork, kNetworkCount, u"PRINT_UNITS_NETWORK"},
    {u"Audio Configuration", TPrintoutDef::pkAudio, 1, nullptr, 0, kAudio, kAudioCount, u"PRINT_UNITS_AUDIO"},
    {u"MADI/Interlink Configuration", TPrintoutDef::pkMADI, 1, nullptr, 0, kMADI, kMADICount, u"PRINT_UNITS_MADI"},
    {u"GPIO Configuration", TPrintoutDef::pkGPIO, 1, nullptr, 0, kGPIO, kGPIOCount, u"PRINT_UNITS_GPIO"},
    {u"I/O Module Pin Description", TPrintoutDef::pkPins, 1, nullptr, 1, nullptr, 0, u"PRINT_UNITS_PINS"},
};
constexpr TPrintoutDef kConsole[] = {
    {u"Consoles Layout Overview", TPrintoutDef::pkConsoleLayouts, 1, nullptr, 1, nullptr, 0, u""},
    {u"Modules Layout", TPrintoutDef::pkModuleLayouts, 0, nullptr, 0, nullptr, 0, u""},
    {u"Key Labels", TPrintoutDef::pkKeyLabels, 0, nullptr, 0, nullptr, 0, u""},
};
// With children set, the second value is their number, not a printout kind: 6 for Core and 3 for
// Console. ChildList() builds its span from it, so it has to match the array.
constexpr TPrintoutDef kGroups[] = {
    {u"Core", int32_t(std::size(kCore)), 1, kCore, 0, nullptr, 0, u""},
    {u"Console", int32_t(std::size(kConsole)), 1, kConsole, 0, nullptr, 0, u""},
};
constexpr TPrintoutDef kRoot = {u"All Device Printouts", int32_t(std::size(kGroups)), 1, kGroups, 0, nullptr, 0, u""};
// Stands outside the tree under kRoot, so it can be reached only through TestPage().
constexpr TPrintoutDef kTestPage = {u"TestPage", TPrintoutDef::pkTestPage, 0, nullptr, 0, nullptr, 0, u""};

} // namespace

const TPrintoutDef& TPrintoutDef::Root()
{
    return kRoot;
}

std::span<const TTableDrawer::TColumnDef> TPrintoutDef::NetworkColumns()
{
    return kNetwork;
}

std::span<const TTableDrawer::TColumnDef> TPrintoutDef::AudioColumns()
{
    return kAudio;
}

std::span<const TTableDrawer::TColumnDef> TPrintoutDef::MADIColumns()
{
    return kMADI;
}

std::span<const TTableDrawer::TColumnDef> TPrintoutDef::GPIOColumns()
{
    return kGPIO;
}

const TPrintoutDef& TPrintoutDef::TestPage()
{
    return kTestPage;
}
