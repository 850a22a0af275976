// What the library asks of the program that hosts it: a place to show a
// message (debug mode) and one step of the host's message loop (NXK_DoEvents
// and the firmware download keep the host's user interface alive with it).
#pragma once

namespace nxk {

// Shows title and text through the host's message sink, or writes
// "title: text" to standard error when the host has set none.
void HostMessage(const char* title, const char* text);

// Runs one step of the host's message loop; does nothing without a host step.
void HostMessageStep();

}  // namespace nxk
