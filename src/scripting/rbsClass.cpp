/*
 * Runs a script against the open documents and reports what goes wrong. executeScript() allows one
 * run at a time, brings the front document's records up to date, then starts an engine whose
 * errors, prints and yields come back through callbacks. Once the engine stops, whether normally
 * or by an exception caught here, documents without a section get one and the front document is
 * marked as changed. Printed text and reports go to their static handlers when set, else to a
 * message box.
 */
#include "scripting/rbsClass.h"

#include "core/appServices.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "core/scriptModuleSettings.h"
#include "docwindow/docWindow.h"
#include "platform/Application.h"
#include "platform/Dictionary.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MsgBox.h"
#include "platform/RuntimeException.h"
#include "scriptengine/ScriptContext.h"
#include "scriptengine/ScriptEngine.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>

std::function<void(const QString &)> rbsClass::printHandler;
std::function<void(const QString &)> rbsClass::reportHandler;

namespace {

bool gScriptRunning = false;

// The platform's line ending, which the reports put between their parts.
const QString kLineEnd = QStringLiteral("\n");

void report(const QString &text)
{
    if (rbsClass::reportHandler)
        rbsClass::reportHandler(text);
    else
        MsgBox(text);
}

// A run that leaves a document window without sections ends with one, so
// what is typed next goes into a section: the default name, the text area's
// text and styles.
void giveEmptyDocumentsASection()
{
    for (::Window *window : appServices().documentWindows()) {
        auto *document = qobject_cast<docWindow *>(window);
        // A list of up to one entry counts as having no sections, so only longer ones are passed
        // over.
        if (!document || document->theText.size() > 1)
            continue;
        auto section = std::make_shared<TextClass>();
        const QString name = gDefaultSectionName.isEmpty() ? QStringLiteral("Untitled") : gDefaultSectionName;
        section->name = document->returnValidName(name);
        section->text = document->wpText->Text();
        section->sText = std::make_shared<StyledText>(document->wpText->StyledText());
        section->selStart = document->wpText->SelStart();
        section->selLength = document->wpText->SelLength();
        // Nothing is shown while the record goes in, so nothing is stored over it.
        document->oldCategory = 0;
        // The section has to be in the list before row 0 can be selected.
        document->appendSection(section);
        document->topicsList->setListIndex(0);
        document->textHasChanged(true);
    }
}

} // namespace

rbsClass::rbsClass() = default;
rbsClass::~rbsClass() = default;

bool rbsClass::isRunning()
{
    return gScriptRunning;
}

docWindow *rbsClass::frontDoc()
{
    return qobject_cast<docWindow *>(appServices().frontDocument());
}

void rbsClass::executeScript(const QString &source, const QString &title, bool fromEditor)
{
    // Events are handled during a run, so another start can arrive before the first has ended; it
    // gets a beep and is dropped. The check comes before the guard below, so the refused call does
    // not clear the flag of the run in progress.
    if (gScriptRunning) {
        Beep();
        return;
    }
    gScriptRunning = true;
    // Clears the flag on every way out, including an exception that is not caught below; otherwise
    // no script could start again.
    const auto running = qScopeGuard([] { gScriptRunning = false; });

    // The table of error texts is loaded at the first run and kept, ready for CompilerError().
    if (!scriptModule.rbsErrors)
        scriptModule.loadRBSErrors();
    withinEditor = fromEditor;
    // The section records must hold what the text area shows before the
    // script reads them.
    if (docWindow *front = frontDoc())
        front->topicsList->setListIndex(front->topicsList->ListIndex());

    {
        ProgressScope progress(title, QStringLiteral("Running the script..."), 0);
        rbsClass context;
        ScriptContext methods;
        context.bindInto(methods);
        ScriptEngine engine;
        engine.setContext(&methods);
        engine.setSource(source);
        // The callbacks hold this object and local variables by reference or pointer, which works
        // because the engine is a local of this block and does not outlive them.
        engine.onCompilerError = [this](int line, int number, const QString &message) {
            CompilerError(line, number, message);
        };
        engine.onRuntimeError = [this](int line, const ScriptException &error) { RuntimeError(line, error); };
        engine.onPrint = [this](const QString &text) { Print(text); };
        // Stop and Escape in the progress window end the run quietly.
        QElapsedTimer sinceYield;
        sinceYield.start();
        engine.onYield = [&engine, &sinceYield] {
            // Events are handled only after kYieldMilliseconds have gone by, to keep the cost per
            // yield low, but the stop flag below is looked at on every yield.
            if (sinceYield.elapsed() >= kYieldMilliseconds) {
                Application::DoEvents(1);
                sinceYield.restart();
            }
            if (const auto *window = progressWindow::current(); window && window->gPleaseStop)
                engine.Cancel();
        };
        // Exceptions end here as a report, so the steps after the run still happen for a script
        // that failed halfway.
        try {
            engine.Run();
        } catch (const RuntimeException &e) {
            const QString kind = e.ClassName();
            report(kind == QLatin1String("NilObjectException") ||
                           kind == QLatin1String("OutOfBoundsException")
                       ? kind
                       : QStringLiteral("Unknown Runtime error."));
        } catch (const std::exception &) {
            report(QStringLiteral("Unknown Runtime error."));
        }
        giveEmptyDocumentsASection();
    }
    markAsDirty();
}

void rbsClass::markAsDirty()
{
    // Looked up afresh, since the document in front may not be the one from before the run;
    // nothing is marked when there is none.
    if (docWindow *front = frontDoc())
        front->textHasChanged(true);
}

void rbsClass::RuntimeError(int line, const ScriptException &error)
{
    Q_UNUSED(error)
    report(QStringLiteral("Script runtime error: line ") + QString::number(line + 1));
}

void rbsClass::CompilerError(int line, int errorNumber, const QString &errorMessage)
{
    QString prefix = QStringLiteral("Script error in line ");
    if (line < scriptModule.libraryLength)
        prefix = QStringLiteral("Script error in library.qvsc in line ");
    else
        line -= scriptModule.libraryLength;
    if (withinEditor)
        markEditorWindows(line, errorNumber);
    // Without a table, or for a number it does not hold, this text stays empty and the report
    // still carries the number and the engine's message.
    const QString known = scriptModule.rbsErrors
                              ? scriptModule.rbsErrors->Lookup(errorNumber, QString()).toString()
                              : QString();
    report(prefix + QString::number(line + 1) + kLineEnd + QStringLiteral(" Error # ") +
           QString::number(errorNumber) + QStringLiteral(" :") + known + kLineEnd + errorMessage);
}

void rbsClass::Print(const QString &text)
{
    if (printHandler)
        printHandler(text);
    else
        MsgBox(text);
}
