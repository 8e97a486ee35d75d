#pragma once
// The configuration program's entry: prepares the main thread, registers the
// program's message texts, creates the main window and the splash screen,
// starts the program, runs the message loop and stops the program in order.
#include "TQuorInfoFormatter.h"

#include <span>

class TKRApplication;

// Runs the program in the application object the caller made; answers 0 in every case.
int KorrinMain(TKRApplication& app);

// The program's user messages, registered before any window exists.
std::span<const Quorinfo_ns::TQuorMessageEntry> KorrinUserMessages();

// The tool forms the entry creates after the start, in their order.
std::span<const char* const> KorrinToolForms();
