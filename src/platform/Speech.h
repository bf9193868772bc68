#pragma once

#include <functional>
#include <QString>

// The desktop's speech synthesizer. With no engine installed, or one that
// cannot start, SpeechAvailable is false and Speak does nothing, so the
// commands that speak can be left out rather than fail.
bool SpeechAvailable();

// Speaks text; interrupt cuts off whatever is still being spoken first,
// otherwise the text follows it.
void Speak(const QString &text, bool interrupt);

// Tests stand in for the synthesizer, which then counts as available; an
// empty function ends it. While tests run without a stand-in there is no
// synthesizer, so no test needs sound.
using Speaker = std::function<void(const QString &text, bool interrupt)>;
void setTestSpeaker(Speaker speaker);
