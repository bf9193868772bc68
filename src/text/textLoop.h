#pragma once

class docWindow;

// A long text tool's turn-taking with the event loop. For as long as one
// lives the busy pointer shows and the document holds still: its commands,
// typing and closing wait, while Stop, Escape and Ctrl+. stay live.
class TextLoop
{
public:
    explicit TextLoop(docWindow *w);
    ~TextLoop();
    TextLoop(const TextLoop &) = delete;
    TextLoop &operator=(const TextLoop &) = delete;

    // Lets pending events run when 25 ms have passed since the last turn;
    // true once the user asked to stop (the progress window's Stop, or
    // Escape or Ctrl+.).
    bool yieldShouldStop();

    // Whether a loop holds w (any document for nullptr).
    static bool running(const docWindow *w = nullptr);
};
