#pragma once

class docWindow;

// Where the current section or text drag started. The document window clears
// theDoc when it is activated, deactivated or closed, so a stale source is
// never compared with a drop target.
struct dragClass
{
    docWindow *theDoc = nullptr;
    int theItem = 0;
};
