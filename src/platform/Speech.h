#pragma once

#include <functional>
#include <QString>

// The desktop's speech synthesizer. With no engine installed, or one that
// cannot start or cannot reach a sound output, SpeechAvailable is false and
// Speak does nothing; SpeechProblem says why, for the user to be told.
bool SpeechAvailable();

// Why speech cannot be heard now ("no speech engine is installed", ...);
// empty when it can.
QString SpeechProblem();

// True the first time it is asked while speech has a problem, false again
// until the problem changes: a user is told once, not on every try.
bool SpeechProblemIsNews();

// Speaks text; interrupt cuts off whatever is still being spoken first,
// otherwise the text follows it.
void Speak(const QString &text, bool interrupt);

// Tests stand in for the synthesizer, which then counts as available, or,
// given a problem, as one that cannot be heard for that reason; an empty
// function ends it. While tests run without a stand-in there is no
// synthesizer, so no test needs sound, unless a test asks for the desktop's
// own engine.
using Speaker = std::function<void(const QString &text, bool interrupt)>;
void setTestSpeaker(Speaker speaker, const QString &problem = {});
void setTestUsesDesktopSpeech(bool on);
