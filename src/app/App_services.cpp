#include "app/App.h"

#include "app/htmlCharacterTable.h"
#include "app/sectionButtonIcons.h"
#include "core/directiveClass.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_recent.h"
#include "core/GlobalsModule_support.h"
#include "core/glossaryFiles.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindow.h"
#include "platform/Listbox.h"
#include "platform/Toolbar.h"
#include "spelling/EFSpellingClass.h"
#include "platform/MsgBox.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace {

// Room the desktop keeps above a window for its title bar.
constexpr int kTitleBarRoom = 25;

void cannotReadResources()
{
    Beep();
    MsgBox(QStringLiteral("Severe error! Can't read my own Resource file. Must quit."));
    if (Application *app = Application::instance())
        app->Quit(0);
}

} // namespace

void QuovelleApp::initPictureButtons()
{
    if (!makeSectionButtonIcons())
        cannotReadResources();
}

void QuovelleApp::initHTMLSpecialChars()
{
    if (!hasResourceFile()) {
        cannotReadResources();
        return;
    }
    const QString text = resourceText(QStringLiteral("TEXT"), kHTMLSpecialCharsResource);
    if (text.isEmpty())
        return;
    gHTMLSpecialCharTable = parseHTMLSpecialChars(text);
}

void QuovelleApp::loadGlossaries()
{
    ::loadGlossaries(gDirectives);
}

bool QuovelleApp::extractDirectives(const QString &path)
{
    return ::extractDirectives(path, gDirectives);
}

void QuovelleApp::addWindow(const QString &title)
{
    Q_UNUSED(title)
    ++gNumWindowsOpen;
}

void QuovelleApp::adjustWindowSize(::Window *w)
{
    if (!w)
        return;
    int chosen = -1;
    const int screens = ScreenCount();
    for (int i = 0; i < screens; ++i) {
        const Screen screen(i);
        if (screen.Left() <= w->Left() && w->Left() <= screen.Left() + screen.AvailableWidth() &&
            screen.Top() + kTitleBarRoom <= w->Top() &&
            w->Top() <= screen.Top() + kTitleBarRoom + screen.AvailableHeight())
            chosen = i;
    }
    if (chosen < 0) {
        const Screen main(0);
        w->setLeft(main.Left() + 10);
        w->setTop(main.Top() + 50);
        chosen = 0;
    }
    const Screen screen(chosen);
    if (screen.AvailableWidth() < w->Width())
        w->setWidth(screen.AvailableWidth() - 20);
    if (screen.AvailableHeight() - 30 < w->Height())
        w->setHeight(screen.AvailableHeight() - 50);
}

void QuovelleApp::suspendDocTimers(bool suspend)
{
    for (::Window *window : ::Window::frontToBack()) {
        if (auto *document = qobject_cast<docWindow *>(window))
            document->suspendTimers(suspend);
    }
}

bool QuovelleApp::statsWindowIsOpen() const
{
    // TODO(subsystem 13): true when the statistics window is among the open windows.
    return false;
}

::Window *QuovelleApp::returnFrontDoc()
{
    const QList<::Window *> documents = returnDocWindows();
    return documents.isEmpty() ? nullptr : documents.first();
}

QList<::Window *> QuovelleApp::returnDocWindows()
{
    QList<::Window *> documents;
    for (::Window *window : ::Window::frontToBack()) {
        if (qobject_cast<docWindow *>(window))
            documents.append(window);
    }
    return documents;
}

void QuovelleApp::showScriptPalette()
{
    // TODO(subsystem 18): the scripts palette at gScriptPaletteLocation.
}

void QuovelleApp::showStylePalette()
{
    // TODO(subsystem 11): the style palette at gStylePalettePosition.
}

void QuovelleApp::runScript(const QString &name, const QString &source)
{
    Q_UNUSED(name)
    Q_UNUSED(source)
    // TODO(subsystem 18): a new rbsClass's executeScript(source, name, false).
}

void QuovelleApp::newDoc()
{
    // TODO(subsystem 8): the default template, its replacement when it has
    // gone, and the imports; this is the blank road alone.
    gIsOpening = true;
    gFontSize = gDefaultSize;
    ++numUntitleds;
    docWindow *w = ::Window::create<docWindow>();
    w->Hide();
    w->setTitle(QStringLiteral("Untitled ") + QString::number(numUntitleds));

    auto normal = std::make_shared<styleClass>();
    normal->name = QStringLiteral("Normal");
    normal->textFont = gDefaultFont;
    normal->textSize = gDefaultSize;
    normal->fkey = -1;
    w->theStylesheet = {nullptr, normal};

    auto section = std::make_shared<TextClass>();
    section->name = gDefaultSectionName;
    w->appendSection(section);
    w->wpText->setText(QString());
    w->oldCategory = 0;
    w->topicsList->setListIndex(-1);
    w->wpText->setTextFont(gDefaultFont);
    w->wpText->setTextSize(gDefaultSize);
    w->textHasChanged(false);

    w->gToolbar = gDefaultToolbar;
    w->theSectionRange.clear();
    if (!gDefaultToolbar) {
        w->toolbarCanvasHide(true);
        w->updateToolbar();
    }

    auto print = std::make_shared<docPrintingClass>();
    if (gPrintMargins) {
        print->topMargin = int(gPrintMargins->top);
        print->bottomMargin = int(gPrintMargins->bottom);
        print->leftMargin = int(gPrintMargins->left);
        print->rightMargin = int(gPrintMargins->right);
    }
    print->autoResize = gAutoReduce;
    print->lineSpacing = gTheLeading;
    print->sectionsNewPage = gNewPageForSection;
    print->useFooter = gUseFooter;
    print->useHeader = gUseHeader;
    w->docPrint = print;

    for (int k = 0; k < 2; ++k) {
        auto snippet = std::make_shared<pSnippetClass>();
        if (k < gPrintHeadFoot.size() && gPrintHeadFoot.at(k)) {
            const pSnippetClass &from = *gPrintHeadFoot.at(k);
            snippet->fontBold[0] = from.fontBold.value(0);
            snippet->fontColor[0] = from.fontColor.value(0);
            snippet->fontItalic[0] = from.fontItalic.value(0);
            snippet->fontName[0] = from.fontName.value(0);
            snippet->fontSize[0] = from.fontSize.value(0);
            snippet->fontUnderline[0] = from.fontUnderline.value(0);
            snippet->s[0] = from.s.value(0);
            snippet->line = from.line;
            snippet->lineWeight = from.lineWeight;
        }
        w->docHeadFoot[size_t(k)] = snippet;
    }

    auto html = std::make_shared<HTMLPrefsClass>();
    html->oneFile = true;
    html->lcase = true;
    w->HTMLPrefs = html;

    openAsText.reset();
    addWindowMenu(w);
    // TODO(subsystem 12): buildNamedBookmarks; a blank document has none.
    adjustWindowSize(w);
    gIsOpening = false;
    w->Show();
}

void QuovelleApp::openFile(const std::optional<FolderItem> &item)
{
    Q_UNUSED(item)
    // TODO(subsystem 8): choose the reader by type and extension.
}

void QuovelleApp::openTemplate(const std::optional<FolderItem> &item)
{
    Q_UNUSED(item)
    // TODO(subsystem 8): a new untitled document from the template.
}

void QuovelleApp::openSampleDoc()
{
    const std::optional<FolderItem> support = returnSupportFileLocation({});
    if (!support)
        return;
    const FolderItem extras = support->Child(QStringLiteral("Extras"));
    if (!extras.Exists())
        return;
    const FolderItem sample = extras.Child(QStringLiteral("The Great American Novel (Sample Document).qvx"));
    if (sample.Exists())
        openFile(sample);
}

bool QuovelleApp::docExists(const std::optional<FolderItem> &item) const
{
    if (amReverting || !item)
        return false;
    const QString path = item->NativePath();
    for (::Window *window : returnDocWindows()) {
        auto *document = qobject_cast<docWindow *>(window);
        if (document && document->document && document->document->NativePath() == path)
            return true;
    }
    return false;
}
