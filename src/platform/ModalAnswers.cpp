/*
 * Keeps a queue of prepared answers for modal dialogs, and a log of the dialogs and beeps that
 * came up. The push functions add answers at the back; code about to show a dialog calls record
 * and then the take function of its kind, as MessageDialog::run does. Every take function goes
 * through take, which hands out the front answer or reports that there is none. All of it works on
 * one state shared by the whole program, so answers must be pushed in the order the dialogs will
 * appear.
 */
#include "platform/ModalAnswers.h"

#include <deque>

namespace {

// kind says which of the other fields counts; the rest keep their empty or default values. An
// acknowledgement needs no field beyond the kind.
struct Answer
{
    ModalAnswers::Kind kind;
    ModalAnswers::Button button = ModalAnswers::ActionButton;
    QString path;
    std::function<void(Window &)> window;
    std::function<bool(QPageLayout &)> pageSetup;
    std::function<bool(QPrinter &)> print;
};

struct State
{
    bool testMode = false;
    std::deque<Answer> queue;
    QList<ModalAnswers::Shown> shown;
    int beeps = 0;
};

// Built on first use, so it is ready however early another part of the program calls in.
State &state()
{
    static State s;
    return s;
}

const char *kindName(ModalAnswers::Kind kind)
{
    switch (kind) {
    case ModalAnswers::Kind::Message:
        return "message box";
    case ModalAnswers::Kind::Dialog:
        return "message dialog";
    case ModalAnswers::Kind::File:
        return "file dialog";
    case ModalAnswers::Kind::Window:
        return "modal window";
    case ModalAnswers::Kind::PageSetup:
        return "page setup dialog";
    case ModalAnswers::Kind::Print:
        return "printer dialog";
    }
    return "modal";
}

// The front answer when it is for this kind of modal; an answer for another
// kind means the test expected a different dialog, which is a fault too.
std::optional<Answer> take(ModalAnswers::Kind kind, const QString &what)
{
    // what only names the dialog in the error text; it is not compared with the answer. An empty
    // queue throws in test mode, and otherwise gives nullopt, which tells the caller to show the
    // real dialog.
    State &s = state();
    if (s.queue.empty()) {
        if (s.testMode)
            throw UnansweredModal(QStringLiteral("No answer queued for the %1 \"%2\"")
                                      .arg(QLatin1String(kindName(kind)), what)
                                      .toStdString());
        return std::nullopt;
    }
    // Checked with test mode on or off, and before the pop, so a mismatched answer stays at the
    // front and pending still counts it.
    if (s.queue.front().kind != kind)
        throw UnansweredModal(
            QStringLiteral("The %1 \"%2\" was shown, but the next answer is for a %3")
                .arg(QLatin1String(kindName(kind)), what, QLatin1String(kindName(s.queue.front().kind)))
                .toStdString());
    Answer answer = std::move(s.queue.front());
    s.queue.pop_front();
    return answer;
}

} // namespace

void ModalAnswers::setTestMode(bool on)
{
    state().testMode = on;
}

bool ModalAnswers::testMode()
{
    return state().testMode;
}

void ModalAnswers::pushAcknowledge()
{
    state().queue.push_back(Answer{Kind::Message, ActionButton, {}, {}, {}, {}});
}

void ModalAnswers::push(Button button)
{
    state().queue.push_back(Answer{Kind::Dialog, button, {}, {}, {}, {}});
}

void ModalAnswers::pushPath(const QString &path)
{
    state().queue.push_back(Answer{Kind::File, ActionButton, path, {}, {}, {}});
}

void ModalAnswers::push(std::function<void(Window &)> answer)
{
    state().queue.push_back({Kind::Window, ActionButton, {}, std::move(answer), {}, {}});
}

void ModalAnswers::pushPageSetup(std::function<bool(QPageLayout &)> answer)
{
    state().queue.push_back({Kind::PageSetup, ActionButton, {}, {}, std::move(answer), {}});
}

void ModalAnswers::pushPrint(std::function<bool(QPrinter &)> answer)
{
    state().queue.push_back({Kind::Print, ActionButton, {}, {}, {}, std::move(answer)});
}

int ModalAnswers::pending()
{
    return int(state().queue.size());
}

// Test mode is left as it was; only the answers, the log and the beep count go.
void ModalAnswers::clear()
{
    State &s = state();
    s.queue.clear();
    s.shown.clear();
    s.beeps = 0;
}

// Refers to the live log: later records show up in it and clear empties it. Copy it to keep a
// snapshot.
const QList<ModalAnswers::Shown> &ModalAnswers::shown()
{
    return state().shown;
}

QStringList ModalAnswers::shownTexts()
{
    QStringList texts;
    for (const Shown &s : state().shown)
        texts << s.text;
    return texts;
}

int ModalAnswers::beeps()
{
    return state().beeps;
}

// Only logs and takes no answer, so a dialog is in the log even when the take that follows throws.
void ModalAnswers::record(Kind kind, const QString &text, const QString &detail, const QString &folder)
{
    state().shown.append({kind, text, detail, folder});
}

void ModalAnswers::recordBeep()
{
    ++state().beeps;
}

// True means the message box counts as answered; false means no answer was queued.
bool ModalAnswers::takeAcknowledge(const QString &text)
{
    return take(Kind::Message, text).has_value();
}

std::optional<ModalAnswers::Button> ModalAnswers::takeButton(const QString &text)
{
    if (auto answer = take(Kind::Dialog, text))
        return answer->button;
    return std::nullopt;
}

// An empty path that was pushed still comes back as a value, distinct from nullopt for no answer.
std::optional<QString> ModalAnswers::takePath(const QString &what)
{
    if (auto answer = take(Kind::File, what))
        return answer->path;
    return std::nullopt;
}

// An empty function stands for no answer, so test the result before calling it. The same goes for
// the page setup and print answers below.
std::function<void(Window &)> ModalAnswers::takeWindowAnswer(const QString &title)
{
    if (auto answer = take(Kind::Window, title))
        return std::move(answer->window);
    return {};
}

std::function<bool(QPageLayout &)> ModalAnswers::takePageSetupAnswer(const QString &title)
{
    if (auto answer = take(Kind::PageSetup, title))
        return std::move(answer->pageSetup);
    return {};
}

std::function<bool(QPrinter &)> ModalAnswers::takePrintAnswer(const QString &title)
{
    if (auto answer = take(Kind::Print, title))
        return std::move(answer->print);
    return {};
}
