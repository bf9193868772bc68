#include "text/textLoop.h"

// TODO(subsystem 10): the busy pointer, the pacing and the document hold;
// these bodies only let the callers build meanwhile.
TextLoop::TextLoop(docWindow *) {}

TextLoop::~TextLoop() = default;

bool TextLoop::yieldShouldStop()
{
    return false;
}

bool TextLoop::running(const docWindow *)
{
    return false;
}
