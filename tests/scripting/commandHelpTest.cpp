/*
 * Checks how a name in a script line leads to its help text and to its colour. The first tests
 * take a word out of a line, look it up in a tab-separated command table and follow the same path
 * through a mouse move to the window's info text. The last test loads the generated syntax
 * definition and gives it to a lexer, without a window. The command table is shared state, so the
 * test that fills it empties it again at its end.
 */
#include "scriptTestWindows.h"

#include "core/applicationResources.h"
#include "scriptengine/scriptBuiltins.h"
#include "scripting/HighlightDefinition.h"
#include "scripting/scriptSyntaxLexer.h"
#include "scripting/scriptTables.h"

#include <gtest/gtest.h>

namespace {

using CommandHelp = ScriptWindowsTest;

TEST_F(CommandHelp, WordAroundAPosition)
{
    ScriptWindow *w = makeWindow({});
    struct Case
    {
        QString line;
        int position;
        QString word;
    };
    QList<Case> cases;
    const QString assign = QStringLiteral("x = appendText(s)");
    // Positions are places between characters. appendText fills 4 to 13, and 14, just behind its
    // last letter, still belongs to it.
    for (int p = 4; p <= 14; ++p)
        cases.append({assign, p, QStringLiteral("appendText")});
    // 13 lies right behind the parenthesis, so the word to its right is taken and not
    // setClipboard.
    cases.append({QStringLiteral("setClipboard(getClipboard)"), 13, QStringLiteral("getClipboard")});
    cases.append({QStringLiteral("x = today"), 9, QStringLiteral("today")});
    cases.append({QStringLiteral("today: x"), 2, QStringLiteral("today:")});
    // A parenthesis that opens the line stays on the word, unlike one between two names.
    cases.append({QStringLiteral("(abc"), 2, QStringLiteral("(abc")});
    // The last place in a line of three letters is 3, so 4 is outside it and gives an empty word.
    cases.append({QStringLiteral("abc"), 4, QString()});
    cases.append({QString(), 0, QString()});
    cases.append({QStringLiteral("say \"hi\"\n"), 6, QStringLiteral("hi")});
    for (const Case &c : cases)
        EXPECT_EQ(w->grabWordFast(c.line, c.position), c.word) << c.line.toStdString() << " @" << c.position;
}

TEST_F(CommandHelp, HoverShowsTheCommandsHelpAndEmptiesOtherwise)
{
    // The sample mixes all three line ends and has a third column, which must not show up in the
    // help. Names match without regard to case, so the TODAY line replaces the today line.
    setScriptCommandTableForTesting(QStringLiteral("appendText\tAdds text at the end.\tignored\r\n"
                                                   "today\tThe date.\rTODAY\tThe date, later.\n"));
    EXPECT_EQ(scriptCommandHelp(QStringLiteral("APPENDTEXT")), "Adds text at the end.");
    EXPECT_EQ(scriptCommandHelp(QStringLiteral("today")), "The date, later.") << "the later line wins";

    ScriptWindow *w = makeWindow(QStringLiteral("x = appendText(s)\nnothing\n"));
    CustomEditField &f = *w->TestField;
    f.resize(600, 400);
    // Scintilla counts bytes, so the character position goes through line and column to a byte
    // position before it becomes a pixel. The 2 added to y moves the point off the line's top
    // edge.
    const auto pointAt = [&](int position) {
        const long bytes = f.positionFromLineIndex(
            f.LineNumAtCharPos(position), position - f.CharPosAtLineNum(f.LineNumAtCharPos(position)));
        return QPoint(int(f.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, bytes)),
                      int(f.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, bytes)) + 2);
    };
    const QPoint inWord = pointAt(7);
    w->TestField_MouseMove(inWord.x(), inWord.y());
    EXPECT_EQ(w->fieldInfoText(), "Adds text at the end.");
    // The first line takes 18 characters with its line end, so 20 lies in "nothing", which has no
    // entry in the table; the old help must then go away.
    const QPoint elsewhere = pointAt(20);
    w->TestField_MouseMove(elsewhere.x(), elsewhere.y());
    EXPECT_TRUE(w->fieldInfoText().isEmpty());
    setScriptCommandTableForTesting({});
}

TEST(SyntaxDefinition, IsMadeOfTheEnginesWordsAndColoursALine)
{
    HighlightDefinition definition;
    ASSERT_TRUE(definition.loadFromXml(ZEZavuredefinition()));
    EXPECT_TRUE(definition.keywords.contains("dim"));
    EXPECT_TRUE(definition.keywords.contains("wend"));
    EXPECT_TRUE(definition.types.contains("string"));
    // The definition holds function names in lower case, so each builtin's name is lowered first.
    // A builtin the definition lacks fails here under its own name.
    for (const Builtin &b : builtinTable())
        EXPECT_TRUE(definition.functions.contains(QByteArray(b.name).toLower())) << b.name;
    EXPECT_FALSE(HighlightDefinition().loadFromXml(QStringLiteral("<other/>")));
    EXPECT_FALSE(HighlightDefinition().loadFromXml(QString()));

    scriptSyntaxLexer lexer;
    lexer.setDefinition(definition);
    const QByteArray line = "Dim s As String = \"it's\" ' note";
    const QByteArray styles = lexer.styleLine(line);
    // The lexer's result is indexed by byte, like the line. The first occurrence of the part
    // counts, and the part must be in the line, as at() does not take -1.
    const auto styleAt = [&](const char *part) { return int(styles.at(line.indexOf(part))); };
    EXPECT_EQ(styleAt("Dim"), scriptSyntaxLexer::Keyword);
    EXPECT_EQ(styleAt("String"), scriptSyntaxLexer::Type);
    EXPECT_EQ(styleAt("it's"), scriptSyntaxLexer::String) << "an apostrophe in a string is no comment";
    EXPECT_EQ(styleAt("note"), scriptSyntaxLexer::Comment);
    EXPECT_EQ(styleAt("s As"), scriptSyntaxLexer::Default);
    const QByteArray numbers = "x = 42 + &hFF // done";
    const QByteArray numberStyles = lexer.styleLine(numbers);
    EXPECT_EQ(int(numberStyles.at(numbers.indexOf("42"))), scriptSyntaxLexer::Number);
    // Two bytes on from the ampersand is the first F, so the letters of a hex number must be
    // coloured as digits are.
    EXPECT_EQ(int(numberStyles.at(numbers.indexOf("&hFF") + 2)), scriptSyntaxLexer::Number);
    EXPECT_EQ(int(numberStyles.at(numbers.indexOf("done"))), scriptSyntaxLexer::Comment);
    const QByteArray indented = "  Print Str(i) ' count";
    // Two blanks put Print at 2 and Str at 8, so leading blanks must not shift the styles.
    const QByteArray indentedStyles = lexer.styleLine(indented);
    EXPECT_EQ(int(indentedStyles.at(2)), scriptSyntaxLexer::Keyword);
    EXPECT_EQ(int(indentedStyles.at(8)), scriptSyntaxLexer::Function);
    // The line starts with the letters rem inside a longer name, and has a real Rem after the
    // colon that makes the rest a comment.
    const QByteArray remark = "remark = 1: Rem the rest";
    const QByteArray remStyles = lexer.styleLine(remark);
    EXPECT_EQ(int(remStyles.at(0)), scriptSyntaxLexer::Default) << "rem only as a whole word";
    EXPECT_EQ(int(remStyles.at(remark.indexOf("the"))), scriptSyntaxLexer::Comment);
}

} // namespace
