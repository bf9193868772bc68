#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class QPageLayout;
class QPrinter;
class Window;

// Raised when a modal would wait for a person while tests run and no answer is
// queued for it, or when the queued answer is for another kind of modal.
class UnansweredModal : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// Answers for message boxes, message dialogs, file dialogs and modal windows,
// queued by tests so that no modal ever waits for a person. Every modal
// records what it showed, so a test can check the texts the user would read.
class ModalAnswers
{
public:
    enum class Kind { Message, Dialog, File, Window, PageSetup, Print };
    enum Button { ActionButton, CancelButton, AlternateActionButton };
    struct Shown
    {
        Kind kind;
        QString text;
        QString detail;
        // Where a file dialog opened.
        QString folder;
    };

    // In test mode a modal with no answer queued throws UnansweredModal
    // instead of blocking.
    static void setTestMode(bool on);
    static bool testMode();

    // The next MsgBox is dismissed.
    static void pushAcknowledge();
    // The next MessageDialog returns this button.
    static void push(Button button);
    // The next file or folder dialog returns this path; an empty path cancels.
    static void pushPath(const QString &path);
    // The next Window::ShowModal runs this on the window while it is modal;
    // the answer must end the modal (press OK, Hide, Close).
    static void push(std::function<void(Window &)> answer);
    // The next page setup dialog runs this on the layout it shows; the
    // answer may change the layout and returns true for OK, false for Cancel.
    static void pushPageSetup(std::function<bool(QPageLayout &)> answer);
    // The next printer dialog runs this on the printer it shows, as the user
    // would set it (page range, copies); true for Print, false for Cancel.
    static void pushPrint(std::function<bool(QPrinter &)> answer);

    static int pending();
    // Drops the queued answers, the record of shown modals and the beep count.
    static void clear();

    static const QList<Shown> &shown();
    static QStringList shownTexts();
    static int beeps();

    // Used by the modals themselves. Each take returns no value when a person
    // should be asked, and throws UnansweredModal when none may be.
    static void record(Kind kind, const QString &text, const QString &detail = {},
                       const QString &folder = {});
    static void recordBeep();
    static bool takeAcknowledge(const QString &text);
    static std::optional<Button> takeButton(const QString &text);
    static std::optional<QString> takePath(const QString &what);
    static std::function<void(Window &)> takeWindowAnswer(const QString &title);
    static std::function<bool(QPageLayout &)> takePageSetupAnswer(const QString &title);
    static std::function<bool(QPrinter &)> takePrintAnswer(const QString &title);
};
