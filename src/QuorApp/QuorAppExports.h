#pragma once
// The function a program exports so that code outside its own file (loaded
// modules) reaches the process's application object. It is defined in the
// object library QuorAppExports, which a program links so that its file
// exports it.
#include "IQuorApp.h"

extern "C" {
// The application object, or null before it is built and after it is gone.
Quorapp::IQuorApp* GetProcessQuorApp();
}
