#include "platform/Speech.h"

#include "platform/ModalAnswers.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextToSpeech>

namespace {

Speaker &testSpeaker()
{
    static Speaker speaker;
    return speaker;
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
    if (speech && speech->state() == QTextToSpeech::Error)
        return nullptr;
    return speech;
}

} // namespace

bool SpeechAvailable()
{
    if (testSpeaker())
        return true;
    if (ModalAnswers::testMode())
        return false;
    return engine() != nullptr;
}

void Speak(const QString &text, bool interrupt)
{
    if (testSpeaker()) {
        testSpeaker()(text, interrupt);
        return;
    }
    if (!SpeechAvailable())
        return;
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

void setTestSpeaker(Speaker speaker)
{
    testSpeaker() = std::move(speaker);
}
