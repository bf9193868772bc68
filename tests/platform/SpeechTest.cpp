// Speech as the desktop's own engine gives it.
#include "platform/Speech.h"

#include <gtest/gtest.h>
#include <QScopeGuard>
#include <QTextToSpeech>

namespace {

// An engine that found no sound output still reports itself ready; what it
// would say must not count as heard.
TEST(SpeechTest, AnEngineThatCannotPlayIsNotAvailableAndSaysWhyOnce)
{
    setTestUsesDesktopSpeech(true);
    // The setting outlives the test, so the guard resets it on whichever way out is taken,
    // including the return inside GTEST_SKIP.
    const auto restore = qScopeGuard([] { setTestUsesDesktopSpeech(false); });
    if (QTextToSpeech::availableEngines().isEmpty()) {
        EXPECT_EQ(SpeechProblem(), "no speech engine is installed");
    } else {
        // Asks Qt directly whether the default engine works; if it does, the failure checked below
        // cannot occur on this machine.
        const QTextToSpeech probe;
        if (probe.state() != QTextToSpeech::Error &&
            probe.errorReason() == QTextToSpeech::ErrorReason::NoError)
            GTEST_SKIP() << "this machine can play speech";
        EXPECT_TRUE(SpeechProblem().startsWith("the speech engine cannot play sound"))
            << SpeechProblem().toStdString();
    }
    EXPECT_FALSE(SpeechAvailable());
    // Asking is what uses up the news, so the same call gives true and then false.
    EXPECT_TRUE(SpeechProblemIsNews());
    EXPECT_FALSE(SpeechProblemIsNews());
    Speak(QStringLiteral("nothing to hear"), true);
}

TEST(SpeechTest, AStandInSpeaksUnlessItIsGivenAProblem)
{
    QStringList spoken;
    // Declared after the list, the guard runs before the list is destroyed, so no speaker is left
    // holding a dangling reference.
    const auto restore = qScopeGuard([] { setTestSpeaker({}); });
    setTestSpeaker([&](const QString &text, bool) { spoken << text; });
    EXPECT_TRUE(SpeechAvailable());
    EXPECT_FALSE(SpeechProblemIsNews());
    Speak(QStringLiteral("heard"), true);
    // This speaker would still record the text; the problem passed with it is what must keep "not
    // heard" out of the list.
    setTestSpeaker([&](const QString &text, bool) { spoken << text; }, QStringLiteral("no sound"));
    EXPECT_FALSE(SpeechAvailable());
    EXPECT_EQ(SpeechProblem(), "no sound");
    Speak(QStringLiteral("not heard"), true);
    EXPECT_EQ(spoken, QStringList{"heard"});
}

} // namespace
