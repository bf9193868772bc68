// The script host: runs a script against the front document window and
// reports what happened; its public methods are what the script may call.
//
// Every run uses two hosts: the runner, which the caller makes for the one
// run and which receives the engine's events, and the context, a second
// host whose methods are bound into the engine by name. Each method takes
// the front document window anew, so a script that opens a document goes
// on working on it.
#pragma once

#include <functional>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class docWindow;
class ScriptContext;
struct ScriptException;

class rbsClass
{
public:
    rbsClass();
    ~rbsClass();
    rbsClass(const rbsClass &) = delete;
    rbsClass &operator=(const rbsClass &) = delete;

    // The script came from a script editor window; its compile errors are
    // marked there too.
    bool withinEditor = false;

    // Runs source and returns once the script has ended and all was
    // reported; the front document is then marked changed. Starting a run
    // while one runs only beeps.
    void executeScript(const QString &source, const QString &title, bool fromEditor);
    static bool isRunning();
    // While a script runs, pending events run this often: in the engine's
    // polls and in the API's loops over the sections.
    static constexpr int kYieldMilliseconds = 25;

    // The engine's events; line counts from 0.
    void RuntimeError(int line, const ScriptException &error);
    void CompilerError(int line, int errorNumber, const QString &errorMessage);
    void Print(const QString &text);

    // Where printed text and reports go: message boxes, unless a caller
    // that has no one to read them (the test route) takes them.
    static std::function<void(const QString &)> printHandler;
    static std::function<void(const QString &)> reportHandler;

    // Binds every method of the API table into context; the names of the
    // table's methods that have no implementation (none, when complete).
    QStringList bindInto(ScriptContext &context);

    // ---- The script API ------------------------------------------------
    QVariant splitString(const QString &text, const QString &delimiter);
    void setClipboard(const QString &text);
    QString getClipboard();
    QString today();
    QVariant getSectionList();
    void renameSection(const QString &oldName, const QString &newName);
    bool isNumber(const QString &text);
    void typeText(const QString &text);
    void findAndReplace(const QString &sectionName, const QString &findText, const QString &replaceText,
                        bool caseSensitive);
    bool newSection(const QString &sectionName, const QString &text);
    bool rearrangeSections(const QVariant &sectionNames);
    void duplicateSection(const QString &a, const QString &b);
    QString getSelectedText();
    void appendText(const QString &text);
    void deleteSection();
    bool switchToSection(const QString &sectionName);
    QString joinSections(const QVariant &sectionNames, const QString &header);
    QString joinArray(const QVariant &items, const QString &separator);
    QString getSectionText(const QString &sectionName);
    void setSectionText(const QString &sectionName, const QString &newText);
    bool contains(const QString &text, const QString &part);
    QString returnChar();
    QString tabChar();
    bool askSaveFile(const QString &defaultName, const QString &text);
    void newDocument();
    void deleteAllSections();
    QString pad(const QString &text, qlonglong count);
    QString getVersion();
    bool exists(const QString &sectionName);
    void updateStatus(const QString &text);
    QString getSectionName();
    qlonglong selStart();
    void setSelStart(qlonglong value);
    qlonglong selLength();
    void setSelLength(qlonglong value);
    QString appName();
    QString findAndReplaceGrep(const QString &sectionName, const QString &pattern, const QString &replacement,
                               bool flag);

private:
    void markAsDirty();
    // The section's position in theText (from 1); -1 when no section has
    // the name, 0 without a document.
    int returnSectionIndex(const QString &sectionName);
    static docWindow *frontDoc();

    // Section positions by folded name, made in one pass over the names of
    // indexedDoc. A script that works through the sections by name asks for
    // each in turn, so the positions are kept for the run and a position is
    // trusted only while its section still bears the name; a name that is
    // not found makes them anew.
    QPointer<docWindow> m_indexedDoc;
    QHash<QString, int> m_positions;
};

// Marks line lineIndex with errorNumber in every open script editor window
// that has an error list.
void markEditorWindows(int lineIndex, int errorNumber);
