/*
 * Runs small scripts against a document and compares what they print and what they leave behind.
 * Most checks are rows of one table, each run on a freshly made document of three sections so that
 * no row depends on an earlier one. The remaining tests cover what a row cannot express: search
 * globals, a closed document, a change of front document in mid-run, files written to disk, and
 * the binding of the method table. The calls go through the fixture's run, with output collected
 * in printed and dialog answers queued in ModalAnswers beforehand.
 */
#include "scriptHostFixture.h"

#include "scriptengine/ScriptContext.h"
#include "scripting/scriptApiTable.h"

#include <QDir>
#include <QFile>

namespace {

// A script against Intro ("Once upon" CR "a time"), Body ("the body text")
// and End ("The end"), Intro shown: what it prints (entries joined by "|"),
// the sections afterwards, the one current, and the saved texts named.
struct ApiCase
{
    const char *what;
    // Statements are separated by a line feed and run as one script, so state such as the current
    // section carries over from line to line within a row.
    const char *script;
    // Values separated by commas in one Print come out with a TAB between them, while each further
    // Print starts a new entry: "True|True|new text" is three Prints, "True\tFalse" is one.
    const char *printed;
    // Section names in document order, joined by commas. The order matters: a new section goes in
    // right after the current one, so Extra added while Intro is current gives
    // "Intro,Extra,Body,End".
    const char *sections;
    // Empty when no section is current, as after deleteSection, which does not select a neighbour.
    const char *current;
    // Only the sections listed are compared, so an empty list checks no text at all. Rows that
    // must leave other sections alone name those too, as the Body-only replacement does.
    QList<std::pair<QString, QString>> texts;
};

// Some expected values look odd but are the contract. After typeText over "Once", getSectionText
// still prints the stored "Once upon", while the saved text already has "ONCE upon". joinSections
// with an empty header puts two CRs before each text and one after it, follows document order
// rather than the array's, and skips the unknown "Nope". A section named "End", TAB, "Body" makes
// rearrangeSections return False even for the names getSectionList itself gave.
const QList<ApiCase> &apiCases()
{
    static const QList<ApiCase> cases{
        {"lists the sections in order",
         "Print joinArray(getSectionList, \",\")",
         "Intro,Body,End",
         "Intro,Body,End",
         "Intro",
         {}},
        {"tests names, letter case ignored",
         "Print exists(\"Intro\"), exists(\"body\"), exists(\"Nope\")",
         "True\tTrue\tFalse",
         "Intro,Body,End",
         "Intro",
         {}},
        {"renames to a free name", "renameSection \"Intro\", \"Start\"", "", "Start,Body,End", "Start", {}},
        {"keeps a name another section has",
         "renameSection \"Intro\", \"Body\"",
         "",
         "Intro,Body,End",
         "Intro",
         {}},
        {"renames nothing for an unknown name",
         "renameSection \"Nope\", \"X\"",
         "",
         "Intro,Body,End",
         "Intro",
         {}},
        {"replaces in the named section only, the current one staying",
         "findAndReplace \"Body\", \"o\", \"0\", False",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "Once upon\ra time"}, {"Body", "the b0dy text"}, {"End", "The end"}}},
        {"replaces in every section",
         "findAndReplace \"#ALL#\", \"e\", \"E\", True",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "OncE upon\ra timE"}, {"Body", "thE body tExt"}, {"End", "ThE End"}}},
        {"replaces in every section, the marker's letter case ignored",
         "findAndReplace \"#all#\", \"e\", \"E\", True",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "OncE upon\ra timE"}, {"Body", "thE body tExt"}, {"End", "ThE End"}}},
        {"replaces nothing for an unknown name",
         "findAndReplace \"Nope\", \"e\", \"E\", False",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Body", "the body text"}}},
        {"reads ^p as a return",
         "findAndReplace \"Intro\", \"^p\", \" \", False",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "Once upon a time"}}},
        {"refuses a taken name for a new section",
         "Print newSection(\"body\", \"x\")",
         "False",
         "Intro,Body,End",
         "Intro",
         {}},
        {"adds a section whose text survives a switch",
         "Print newSection(\"Extra\", \"new text\")\nPrint getSelectedText = \"\"\nCall "
         "switchToSection(\"End\")\n"
         "Print getSectionText(\"Extra\")",
         "True|True|new text",
         "Intro,Extra,Body,End",
         "End",
         {{"Extra", "new text"}}},
        {"sets the shown section's text into the text area",
         "setSectionText \"Intro\", \"changed\"\nCall switchToSection(\"Body\")\nCall "
         "switchToSection(\"Intro\")\n"
         "Print getSectionText(\"Intro\")",
         "changed",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "changed"}}},
        {"sets another section's text",
         "setSectionText \"End\", \"finis\"\nCall switchToSection(\"End\")",
         "",
         "Intro,Body,End",
         "End",
         {{"End", "finis"}}},
        {"rearranges and keeps the current section",
         "Print rearrangeSections(Array(\"End\", \"Intro\", \"Body\"))",
         "True",
         "End,Intro,Body",
         "Intro",
         {}},
        {"refuses a wrong number of names",
         "Print rearrangeSections(Array(\"End\", \"Intro\"))",
         "False",
         "Intro,Body,End",
         "Intro",
         {}},
        {"refuses names holding a TAB, which the order cannot tell apart",
         "renameSection \"Intro\", \"End\" + tabChar + \"Body\"\n"
         "Print rearrangeSections(getSectionList)",
         "False",
         "End\tBody,Body,End",
         "End\tBody",
         {}},
        {"joins in document order with CR",
         "Print joinSections(Array(\"Body\", \"Intro\", \"Nope\"), \"\")",
         "\r\rOnce upon\ra time\r\r\rthe body text\r",
         "Intro,Body,End",
         "Intro",
         {}},
        {"joins under a header naming each section",
         "Print joinSections(Array(\"End\", \"Body\"), \"== #sectionname# ==\")",
         "== Body ==\rthe body text\r== End ==\rThe end\r",
         "Intro,Body,End",
         "Intro",
         {}},
        {"types into the text area, the record as stored",
         "selStart = 0\nselLength = 4\ntypeText \"ONCE\"\nPrint getSectionText(\"Intro\"), getSelectedText, "
         "selStart",
         "Once upon\ra time\t\t4",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "ONCE upon\ra time"}}},
        {"appends to the text area",
         "appendText \"!\"",
         "",
         "Intro,Body,End",
         "Intro",
         {{"Intro", "Once upon\ra time!"}}},
        {"deletes the current section", "deleteSection\nPrint getSectionName", "", "Body,End", "", {}},
        {"leaves one section holding the text area after deleting all",
         "deleteAllSections\nPrint \"[\" + getSectionName + \"]\", selStart\ndeleteSection\ntypeText "
         "\"kept\"",
         "[]\t0",
         "Untitled",
         "Untitled",
         {{"Untitled", "kept"}}},
        {"finds sections by name after renames, moves and additions in one run",
         "Print getSectionText(\"Body\")\nrenameSection \"Body\", \"Middle\"\n"
         "Print exists(\"Body\"), getSectionText(\"middle\")\n"
         "Call rearrangeSections(Array(\"End\", \"Middle\", \"Intro\"))\nCall newSection(\"Body\", "
         "\"again\")\n"
         "Print getSectionText(\"End\"), getSectionText(\"Body\"), getSectionText(\"Intro\")",
         "the body text|False\tthe body text|The end\tagain\tOnce upon\ra time",
         "End,Middle,Intro,Body",
         "Body",
         {}},
        {"duplicates the current section",
         "duplicateSection \"\", \"\"",
         "",
         "Intro,Intro copy,Body,End",
         "Intro",
         {{"Intro copy", "Once upon\ra time"}}},
        {"switches by either name",
         "Print switchSection(\"End\"), switchToSection(\"Nope\")",
         "True\tFalse",
         "Intro,Body,End",
         "End",
         {}},
        {"replaces by a regular expression on a copy",
         "Print findAndReplaceGrep(\"Body\", \"b(o)dy\", \"B\\1DY\", False)\n"
         "Print findAndReplaceGrep(\"Body\", \"(\", \"x\", False)",
         "the BoDY text|the body text",
         "Intro,Body,End",
         "Intro",
         {{"Body", "the body text"}}},
        {"pads, splits and tests texts",
         "Print pad(\"ab\", 3), \"[\" + pad(\"ab\", 0) + \"]\", joinArray(splitString(\"aXbxc\", \"x\"), "
         "\"-\"), "
         "contains(\"Hello\", \"LL\"), isNumber(\"12.5\"), isNumber(\"12a\")",
         "ababab\t[]\ta-b-c\tTrue\tTrue\tFalse",
         "Intro,Body,End",
         "Intro",
         {}},
        {"round-trips the clipboard and dates today",
         "setClipboard \"clip\"\nPrint getClipboard, Mid(today, 5, 1), Len(today)",
         "clip\t-\t10",
         "Intro,Body,End",
         "Intro",
         {}},
        {"gives CR and TAB", "Print Asc(returnChar), Asc(tabChar)", "13\t9", "Intro,Body,End", "Intro", {}},
    };
    return cases;
}

} // namespace

TEST_F(ScriptHostTest, TheApiActsOnTheFrontDocument)
{
    for (const ApiCase &c : apiCases()) {
        SCOPED_TRACE(c.what);
        // Closes the document of the fixture or of the previous row, so that the one made next is
        // the front document the script acts on.
        for (Window *window : Window::allWindows())
            window->closeWithoutAsking();
        w = makeDocument({{"Intro", "Once upon\ra time"}, {"Body", "the body text"}, {"End", "The end"}});
        // The output list belongs to the fixture and outlives a row; without this, entries of
        // earlier rows would be joined into the comparison.
        printed.clear();
        gSectionName.clear(); // as a cancelled name dialog leaves it
        run(QString::fromUtf8(c.script));
        // No row may raise a message. That includes the invalid pattern "(", for which
        // findAndReplaceGrep has to return the text unchanged without a dialog.
        EXPECT_EQ(ModalAnswers::shownTexts(), QStringList());
        EXPECT_EQ(printed.join(QLatin1Char('|')), QString::fromUtf8(c.printed));
        EXPECT_EQ(names().join(QLatin1Char(',')), QString::fromUtf8(c.sections));
        EXPECT_EQ(current(), QString::fromUtf8(c.current));
        // savedText is asked for the text by section name, so a row can check sections that are
        // not shown.
        for (const auto &[name, text] : c.texts)
            EXPECT_EQ(savedText(name), text) << name.toStdString();
        ModalAnswers::clear();
    }
}

// The section is looked up before the search globals are written: an unknown name must leave gFind
// at "before", while a known one overwrites it with the script's arguments.
TEST_F(ScriptHostTest, FindAndReplaceLeavesTheGlobalsForAnUnknownName)
{
    gFind = QStringLiteral("before");
    run(QStringLiteral("findAndReplace \"Nope\", \"x\", \"y\", False"));
    EXPECT_EQ(gFind, QStringLiteral("before"));
    run(QStringLiteral("findAndReplace \"Body\", \"x\", \"y\", True"));
    EXPECT_EQ(gFind, QStringLiteral("x"));
    // The single True in the call must show up in both flags: the search is case-sensitive, and
    // gFindLimit is set as the replacement is for one named section.
    EXPECT_TRUE(gFindLimit);
    EXPECT_TRUE(gCaseSensitive);
}

// Each call must fall back to the empty value of its type: Nil for the list, an empty text, False,
// and 0 for the caret.
TEST_F(ScriptHostTest, WithoutADocumentTheApiReturnsEmptyValues)
{
    w->closeWithoutAsking();
    // The closing typeText has nowhere to type. It must pass quietly, leaving the one printed line
    // as the only output.
    run(QStringLiteral("Print getSectionList Is Nil, \"[\" + getSectionText(\"Intro\") + \"]\", "
                       "switchToSection(\"Intro\"), selStart, exists(\"Intro\")\ntypeText \"x\""));
    EXPECT_EQ(printed, QStringList{QStringLiteral("True\t[]\tFalse\t0\tFalse")});
}

TEST_F(ScriptHostTest, NewDocumentBecomesTheFrontDocumentForLaterCalls)
{
    gTemplate.clear();
    // All three statements are one run, so the target document has to be looked up again at each
    // call; one kept from the start would still hold Intro and print True first.
    run(QStringLiteral(
        "newDocument\nCall newSection(\"Fresh\", \"x\")\nPrint exists(\"Intro\"), exists(\"Fresh\")"));
    EXPECT_EQ(printed, QStringList{QStringLiteral("False\tTrue")});
    // names still reads w, the older document, which must not have received the Fresh section.
    EXPECT_EQ(names(), (QStringList{"Intro", "Body", "End"}));
    auto *front = qobject_cast<docWindow *>(QuovelleApp::returnFrontDoc());
    ASSERT_NE(front, w.data());
    // Adding a section by script has to mark the document as changed.
    EXPECT_TRUE(front->textHasChanged());
}

TEST_F(ScriptHostTest, AskSaveFileWritesLfAndSaysWhetherItWrote)
{
    const QString path = QDir(home->path()).filePath(QStringLiteral("out.txt"));
    // Cancelled, written, and a folder that does not exist.
    ModalAnswers::pushPath(QString());
    // Answers are used up in the order they are pushed, one for each askSaveFile call, so the
    // pushes must match the three script lines.
    ModalAnswers::pushPath(path);
    ModalAnswers::pushPath(QDir(home->path()).filePath(QStringLiteral("missing/out.txt")));
    // The name passed in is only a proposal: the file is written to the path the dialog answers
    // with, out.txt here and not a.txt.
    run(QStringLiteral("Print askSaveFile(\"a.txt\", \"x\")\n"
                       "Print askSaveFile(\"a.txt\", \"one\" + returnChar + \"two\")\n"
                       "Print askSaveFile(\"a.txt\", \"x\")"));
    EXPECT_EQ(printed, (QStringList{"False", "True", "False"}));
    QFile file(path);
    // Opened without text mode, so the bytes are compared as stored and a CR left in place of the
    // LF would show.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("one\ntwo"));
}

TEST_F(ScriptHostTest, EveryMethodOfTheTableIsBound)
{
    rbsClass host;
    ScriptContext context;
    // The returned list must be empty, but the rows are looked up one by one as well, so a method
    // that was neither bound nor listed is still caught.
    EXPECT_EQ(host.bindInto(context), QStringList());
    ScriptContext::Method method;
    for (const ScriptApiMethod &row : scriptApiTable()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(context.find(QString::fromLatin1(row.name), row.argCount, false, &method),
                  ScriptContext::Lookup::Found);
        // A setter is looked up with one argument, the assigned value. Comparing with hasSetter
        // checks both directions: a missing setter fails, and so does one bound for a row that
        // declares none.
        EXPECT_EQ(context.find(QString::fromLatin1(row.name), 1, true, &method) ==
                      ScriptContext::Lookup::Found,
                  row.hasSetter);
    }
    // This name must not be reachable from a script; the lookup has to report it as unknown, not
    // merely as called with a wrong number of arguments.
    EXPECT_EQ(context.find(QStringLiteral("executeScript"), 3, false, &method),
              ScriptContext::Lookup::NoSuchName);
}
