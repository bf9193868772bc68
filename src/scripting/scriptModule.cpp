// The script module's operations on script windows; its settings live with
// the preferences in core.
#include "core/GlobalsModule_support.h"
#include "core/scriptModuleSettings.h"
#include "platform/MsgBox.h"
#include "platform/regularFile.h"
#include "scripting/CustomEditField.h"
#include "scripting/scriptEncoding.h"
#include "scripting/ScriptWindow.h"
#include "scripting/scriptWindowWidth.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace {

// Resolves links, so that two routes to one file compare equal. Qt gives an empty canonical path
// for a file that does not exist, and the absolute path then stands in, so that two missing files
// do not match each other as empty strings.
QString canonicalPath(const FolderItem &file)
{
    const QString canonical = QFileInfo(file.NativePath()).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(file.NativePath()).absoluteFilePath() : canonical;
}

} // namespace

// Brings forward the window that already shows the file, or else reads the file into a new one.
// The result is true on every path, also when there is no file or it is refused, so a caller
// cannot tell from it whether a window opened.
bool scriptModuleSettings::openTheFile(const std::optional<FolderItem> &file)
{
    if (!file)
        return true;
    // One window per file, whichever way the file was reached.
    const QString path = canonicalPath(*file);
    for (Window *window : Window::frontToBack()) {
        auto *script = qobject_cast<ScriptWindow *>(window);
        if (script && script->document && canonicalPath(*script->document) == path) {
            script->Show();
            return true;
        }
    }
    if (const QString refusal = notRegularFileMessage(file->NativePath()); !refusal.isEmpty()) {
        Beep();
        MsgBox(refusal);
        return true;
    }
    QFile in(file->NativePath());
    if (!openRegularFile(in))
        return true;
    const QByteArray bytes = in.readAll();
    in.close();

    // The window is made only after the bytes are read, so a refused or unopened file leaves no
    // empty window behind.
    ScriptWindow *window = Window::create<ScriptWindow>();
    window->document = *file;
    window->setTitle(file->Name());
    window->TestField->setText(decodeScriptFile(bytes));
    // Must follow setText and precede the IsDirty call below, which decides whether the new window
    // shows as modified.
    window->TestField->ClearDirtyLines();
    // The library is edited here but not run by itself.
    if (file->Name().compare(QLatin1String("library.qvsc"), Qt::CaseInsensitive) == 0)
        window->runScriptButton->setEnabled(false);
    window->setWidth(calcWidestLine(window->TestField->Text()));
    window->SetWindowModified(window->TestField->IsDirty());
    window->Show();
    return true;
}

void scriptModuleSettings::NewDocument()
{
    ScriptWindow *window = Window::create<ScriptWindow>();
    // Raised before the title is built: a count of 2 gives "Untitled Script 3.qvsc". No document
    // is set here, so openTheFile has no path to match against this window.
    ++untitledWindowCount;
    window->setTitle(QStringLiteral("Untitled Script ") + QString::number(untitledWindowCount) +
                     QStringLiteral(".qvsc"));
    window->TestField->setText(window->insertDefaultTemplate());
    window->SetWindowModified(window->TestField->IsDirty());
    window->Show();
}

// The list runs from front to back, so the first script window met is the frontmost, even when
// windows of other kinds lie above it.
ScriptWindow *scriptModuleSettings::frontmostWindow() const
{
    for (Window *window : Window::frontToBack()) {
        if (auto *script = qobject_cast<ScriptWindow *>(window))
            return script;
    }
    return nullptr;
}

void scriptModuleSettings::refreshAllWindows()
{
    for (Window *window : Window::frontToBack()) {
        if (auto *script = qobject_cast<ScriptWindow *>(window))
            script->applySettings();
    }
}

int scriptModuleSettings::calcWidestLine(const QString &text) const
{
    // An empty script has no line to measure; its window opens at the
    // size a new script window has.
    if (text.isEmpty())
        return kScriptWindowWidth;
    QFont font = fontName.isEmpty() || fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                     : QFont(fontName);
    // A size of zero or less keeps the size that the chosen font came with.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    const QFontMetrics metrics(font);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen a width of 1024 is assumed. Lines are measured only up to a limit: on a
    // screen 1440 wide that is 1390 less kWidthMargin.
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return scriptWindowWidth(widestLineWidth(text, metrics, available - 50 - kWidthMargin), available);
}

std::optional<FolderItem> scriptModuleSettings::scriptsLocation() const
{
    return returnSupportFileLocation(QStringLiteral("Scripts"));
}
