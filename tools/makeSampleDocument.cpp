// Writes the sample document of the support files, support/Extras/"The
// Great American Novel (Sample Document).qvx": a short novel-in-progress
// whose sections show what the program does, saved by the program's own
// document writer.
//
//   makeSampleDocument <The Great American Novel (Sample Document).qvx>
//
// Like the default template, the file is made by hand with this tool
// whenever its text or the format changes, and committed.

#include "documentTool.h"

#include "core/appPreferences.h"
#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/infoClass.h"
#include "core/PrintGlobals.h"
#include "core/pSnippetClass.h"
#include "docwindow/docWindow.h"
#include "platform/Color.h"
#include "platform/Listbox.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "platform/Window.h"


#include <cstdio>
#include <initializer_list>

namespace {

// A stretch of text in one style. The runs below are brace lists filled by position, so the order
// of these fields matters: {"Try these:\n", true} is bold 12 point Times, while a run that needs a
// colour must spell out bold, italic and size first. Nothing carries over from the run before. The
// pointers are not owned and must outlive the call, as string literals do.
struct Run
{
    const char *text;
    bool bold = false;
    bool italic = false;
    int size = 12;
    Color color = Color();
    const char *font = "Times";
};

// Builds a section from its runs in the order given. The styled text comes first and the plain
// text is read back from it, so the two cannot differ. An empty list gives a section with empty
// text.
std::shared_ptr<TextClass> section(const char *name, const char *description, Color tag,
                                   std::initializer_list<Run> runs)
{
    auto result = std::make_shared<TextClass>();
    result->name = QString::fromUtf8(name);
    result->sText = std::make_shared<StyledText>();
    for (const Run &run : runs) {
        StyleRun style;
        // The bytes are read as UTF-8, and line ends become CR, the line end used in the section
        // text. The sources below can therefore be written with \n throughout.
        style.setText(QString::fromUtf8(run.text).replace(u'\n', u'\r'));
        style.setFont(QString::fromUtf8(run.font));
        style.setSize(run.size);
        style.setBold(run.bold);
        style.setItalic(run.italic);
        style.setTextColor(run.color);
        result->sText->AppendStyleRun(style);
    }
    result->text = result->sText->Text();
    // The tag colours the section itself; the colour of its letters comes from each run.
    result->bgColor = tag;
    result->info = std::make_shared<infoClass>();
    result->info->description = QString::fromUtf8(description);
    return result;
}

// Makes a stylesheet entry. The sections do not refer to these entries, since each run carries its
// own font, size and colour; changing a style here leaves the sample's text as it is.
std::shared_ptr<styleClass> style(const char *name, const char *font, int size, bool bold, bool italic,
                                  Color color, int key)
{
    auto result = std::make_shared<styleClass>();
    result->name = QString::fromUtf8(name);
    result->textFont = QString::fromUtf8(font);
    result->textSize = size;
    result->bold = bold;
    result->italic = italic;
    result->textColor = color;
    result->fkey = key;
    return result;
}

// Fills an empty document: sections first, then the stylesheet, the section range, header and
// footer, and the print and HTML settings. Some later values repeat section or style names, so a
// renamed section or style must be changed in each place.
void fill(docWindow &w)
{
    // Shared by the title runs of the sections and the Chapter Title style, so that they match.
    const Color heading = RGB(40, 60, 120);
    // Characters outside ASCII are written as UTF-8 bytes in hex escapes. Such an escape takes in
    // every hex digit after it, so a digit or a letter from a to f must not follow directly; here
    // a space does. The link names the bookmark The Lighthouse, which has to exist under the same
    // name in Chapter 1.
    w.appendSection(section(
        "Read Me First", "How to find your way around this sample.", RGB(255, 230, 150),
        {{"Welcome to Quovelle\n", true, false, 18, heading},
         {"This little book is a sample. Every part of a manuscript lives in a section: the list on the left "
          "holds them, and clicking a name shows its text here. Rename, reorder, merge or colour sections "
          "with "
          "the buttons under the list.\n\n"},
         {"Try these:\n", true},
         {"\t\xE2\x80\xA2 Choose Chapter 1 and keep writing where the author stopped.\n"
          "\t\xE2\x80\xA2 Jump to a bookmark with the bookmark button; "
          "<link The Lighthouse> takes you to one too.\n"
          "\t\xE2\x80\xA2 Print or export to HTML: the header and footer already hold the title and page "
          "numbers.\n"
          "\t\xE2\x80\xA2 Apply the styles of the stylesheet with their keys.\n\n"},
         {"When you are ready for your own novel, choose New. This file stays here for when you want it "
          "again.",
          false, true}}));
    // The marks in angle brackets are ordinary characters at this point: section() stores them as
    // text and gives them no meaning. The bookmark and the <N> have runs of their own, so they can
    // be grey without changing the prose around them.
    w.appendSection(section(
        "Chapter 1: The Harbour", "First draft. Set the scene, meet Ada.", RGB(180, 220, 255),
        {{"<C>Chapter One\n", true, false, 16, heading},
         {"<C>The Harbour\n\n", false, true, 14},
         {"The fog came in over the harbour the way it always did in October, quietly and all at once. "
          "Ada Lindqvist stood at the end of the pier with her hands in her pockets and counted the boats. "
          "There should have been eleven. There were ten.\n\n"},
         {"<bookmark The Lighthouse>", false, false, 12, RGB(120, 120, 120)},
         {"Beyond them the lighthouse blinked, patient as a metronome. ", false, false},
         {"Someone", false, true},
         {" had left its door open.\n\n"},
         {"<N>", false, false, 12, RGB(120, 120, 120)},
         {"She walked back along the boards, past the net sheds and the shuttered caf\xC3\xA9, "
          "and did not look behind her."}}));
    // Has the same tag colour as Chapter 1, which groups the chapters in the list. The bracketed
    // note uses the red of the Note to Self style, but stays in 12 point Times where that style is
    // 11 point Geneva.
    w.appendSection(section(
        "Chapter 2: The Missing Boat", "Outline only so far.", RGB(180, 220, 255),
        {{"<C>Chapter Two\n", true, false, 16, heading},
         {"<C>The Missing Boat\n\n", false, true, 14},
         {"[To write: the harbour master's log; the name painted out on the stern; Ada's brother.]\n\n",
          false, true, 12, RGB(150, 40, 40)},
         {"The harbour master kept his log in pencil, which Ada thought was a strange thing for a man who "
          "claimed never to make mistakes."}}));
    // Names and descriptions are separate runs because boldness belongs to a whole run. The plain
    // runs need no false: each starts from the defaults.
    w.appendSection(
        section("Characters", "Who is who.", RGB(200, 240, 200),
                {{"Characters\n\n", true, false, 16, heading},
                 {"Ada Lindqvist", true},
                 {" \xE2\x80\x94 thirty-four, a ferry pilot who came home for a funeral and stayed.\n"},
                 {"Jonas Lindqvist", true},
                 {" \xE2\x80\x94 her younger brother; owns the boat that is missing.\n"},
                 {"Mr. Okafor", true},
                 {" \xE2\x80\x94 harbour master for twenty years; keeps his log in pencil."}}));
    // The font is the last field of a run, so the second run has to spell out all those before it,
    // even where they equal the defaults.
    w.appendSection(
        section("Notes & Research", "Loose ends, facts to check.", RGB(230, 230, 230),
                {{"Notes\n\n", true, false, 16, heading},
                 {"\xE2\x80\xA2 How long does a lighthouse lamp take to turn? Check before Chapter 3.\n"
                  "\xE2\x80\xA2 October fog: mornings or evenings?\n"
                  "\xE2\x80\xA2 Word count goal: 1,500 a day. The statistics window keeps count.",
                  false, false, 12, Color(), "Geneva"}}));

    // Entry 0 is left null and the styles begin at 1, so Normal is entry 1 and Note to Self entry
    // 4. Code that goes through the whole list meets the null first.
    w.theStylesheet = {nullptr, style("Normal", "Times", 12, false, false, Color(), 0),
                       style("Chapter Title", "Times", 16, true, false, heading, 1),
                       style("Emphasis", "Times", 12, false, true, Color(), 2),
                       style("Note to Self", "Geneva", 11, false, true, RGB(150, 40, 40), 3)};
    // Refers to the style by name, so it must match one in the stylesheet above.
    w.defaultStyle = QStringLiteral("Normal");
    // Two section names with a tab between them, spelled exactly as in the calls above.
    w.theSectionRange = QStringLiteral("Chapter 1: The Harbour\tChapter 2: The Missing Boat");

    // Only element 0 of the font and text arrays is filled. The header and footer strings hold two
    // tabs each, which part them into three fields: the header fills the first and the last, the
    // footer only the middle one.
    auto header = std::make_shared<pSnippetClass>();
    header->fontName[0] = QStringLiteral("Times");
    header->fontSize[0] = 10;
    header->fontItalic[0] = true;
    header->s[0] = QStringLiteral("The Great American Novel\t\t#s");
    header->line = true;
    header->lineWeight = 1;
    auto footer = std::make_shared<pSnippetClass>();
    footer->fontName[0] = QStringLiteral("Times");
    footer->fontSize[0] = 10;
    footer->s[0] = QStringLiteral("\tPage #p of ##\t");
    // The header goes first and the footer second; both are the same type, so a swap would still
    // compile.
    w.docHeadFoot = {header, footer};

    auto print = std::make_shared<docPrintingClass>();
    print->lineSpacing = 1.5;
    print->sectionsNewPage = true;
    // Turns on the header and footer that were set up above.
    print->useHeader = true;
    print->useFooter = true;
    w.docPrint = print;
    auto html = std::make_shared<HTMLPrefsClass>();
    html->oneFile = true;
    html->generateTOC = true;
    html->lcase = true;
    w.HTMLPrefs = html;
    w.gToolbar = true;
    w.oldCategory = 0;
    // Row 0 is the section appended first, Read Me First, so this waits until the sections are in.
    w.topicsList->setListIndex(0);
}

} // namespace

int main(int argc, char **argv)
{
    return runDocumentTool(argc, argv, "makeSampleDocument", "The Great American Novel (Sample Document).qvx",
                           [](QuovelleApp &) {
                               // Both calls come before the window is created, so that whatever a
                               // new document takes from the preferences and print settings is the
                               // program's default.
                               assignPreferenceDefaults();
                               resetPrintGlobals();
                               // The pointer goes back to runDocumentTool, which saves the
                               // document and then closes the window, so it is not closed here.
                               docWindow *sample = Window::create<docWindow>();
                               fill(*sample);
                               return sample;
                           });
}
