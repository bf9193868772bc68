#include "platform/Speech.h"

#include "platform/ModalAnswers.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextToSpeech>

namespace {

struct TestSpeech
{
    Speaker speaker;
    QString problem;
    bool desktop = false;
};

TestSpeech &testSpeech()
{
    static TestSpeech test;
    return test;
}

// The problem the user was last told of.
QString &toldProblem()
{
    static QString told;
    return told;
}

// Texts waiting for the one being spoken to end.
QStringList &waiting()
{
    static QStringList texts;
    return texts;
}

// Made on first use: starting an engine costs time, and most sessions never
// speak. The application owns it, so it goes before the framework does.
QTextToSpeech *engine()
{
    static QTextToSpeech *speech = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            auto *made = new QTextToSpeech(QCoreApplication::instance());
            QObject::connect(made, &QTextToSpeech::stateChanged, made, [made](QTextToSpeech::State state) {
                if (state == QTextToSpeech::Ready && !waiting().isEmpty())
                    made->say(waiting().takeFirst());
            });
            speech = made;
        }
    }
    return speech;
}

} // namespace

QString SpeechProblem()
{
    const TestSpeech &test = testSpeech();
    if (test.speaker)
        return test.problem;
    if (ModalAnswers::testMode() && !test.desktop)
        return QStringLiteral("no speech engine is installed");
    const QTextToSpeech *speech = engine();
    if (!speech)
        return QStringLiteral("no speech engine is installed");
    // An engine that found no sound output says so from the start, while
    // it still reports itself ready; what it says would go nowhere.
    if (speech->state() == QTextToSpeech::Error ||
        speech->errorReason() != QTextToSpeech::ErrorReason::NoError)
        return QStringLiteral("the speech engine cannot play sound (") + speech->errorString() +
               QLatin1Char(')');
    return {};
}

bool SpeechAvailable()
{
    return SpeechProblem().isEmpty();
}

bool SpeechProblemIsNews()
{
    const QString problem = SpeechProblem();
    if (problem.isEmpty() || problem == toldProblem())
        return false;
    toldProblem() = problem;
    return true;
}

void Speak(const QString &text, bool interrupt)
{
    if (!SpeechAvailable())
        return;
    if (testSpeech().speaker) {
        testSpeech().speaker(text, interrupt);
        return;
    }
    QTextToSpeech *speech = engine();
    // The text model ends paragraphs with CR; engines pause at line ends.
    QString spoken = text;
    spoken.replace(QChar(13), QChar(10));
    if (interrupt) {
        waiting().clear();
        speech->stop();
        speech->say(spoken);
    } else if (speech->state() == QTextToSpeech::Speaking || !waiting().isEmpty()) {
        waiting().append(spoken);
    } else {
        speech->say(spoken);
    }
}

void setTestSpeaker(Speaker speaker, const QString &problem)
{
    testSpeech().speaker = std::move(speaker);
    testSpeech().problem = problem;
    toldProblem().clear();
}

void setTestUsesDesktopSpeech(bool on)
{
    testSpeech().desktop = on;
    toldProblem().clear();
}
