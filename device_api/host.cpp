/*
 * Keeps the host's message sink and message step in two file-level pointers that the C setters
 * replace; each call uses whichever pointer was set last, and a null one disables it.
 */
#include "host.h"

#include <cstdio>

#include "NX_K4720B_API.h"

namespace {
NXKHost_MessageSink g_sink = nullptr;
NXKHost_MessageStep g_step = nullptr;
}  // namespace

extern "C" void NXKHost_SetMessageSink(NXKHost_MessageSink sink) { g_sink = sink; }
extern "C" void NXKHost_SetMessageStep(NXKHost_MessageStep step) { g_step = step; }

namespace nxk {

void HostMessage(const char* title, const char* text) {
    // A null title or text becomes an empty text, so neither the sink nor fprintf is handed a null
    // pointer.
    if (!title) title = "";
    if (!text) text = "";
    if (g_sink) {
        g_sink(title, text);
    } else {
        std::fprintf(stderr, "%s: %s\n", title, text);
    }
}

void HostMessageStep() {
    if (g_step) g_step();
}

}  // namespace nxk
