/*
 * Tests of the two look-up tables that scripts rely on, command help by name and error messages by
 * number, both read from tab-separated text. The first test feeds short made-up texts to both
 * parsers and compares the whole result as one string. The other two load the real resources into
 * a module and check them row by row against the engine's own tables, so an engine row that the
 * resource lacks or words differently fails here.
 */
#include "core/applicationResources.h"
#include "core/scriptModuleSettings.h"
#include "platform/Dictionary.h"
#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/scriptErrors.h"
#include "scripting/scriptApiTable.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

// Joins key=value pairs with a bar in index order, so a comparison also checks the order and
// number of entries. An empty key with an empty value shows as a lone "=".
QString entries(const Dictionary &table)
{
    QStringList list;
    for (int i = 0; i < table.Count(); ++i)
        list << table.Key(i).toString() + QLatin1Char('=') + table.ValueAt(i).toString();
    return list.join(QLatin1Char('|'));
}

} // namespace

TEST(ScriptTables, LinesBecomeEntriesWhateverTheirLineEnds)
{
    const struct
    {
        const char *text;
        const char *commands;
        const char *errors;
    } cases[] = {
        {"len\tthe length\tignored", "len=the length", "0=the length"},
        {"noTab", "noTab=", "0="},
        {"", "=", "0="},
        {"a\tfirst\nA\tsecond", "a=second", "0=second"},
        {"12\tTwelve\r13\tThirteen\r\n14\tFourteen\n",
         "12=Twelve|13=Thirteen|14=Fourteen|=", "12=Twelve|13=Thirteen|14=Fourteen|0="},
        {" 7x\tseven\n-3\tminus", " 7x=seven|-3=minus", "7=seven|-3=minus"},
    };
    // Each text goes through both parsers. " 7x" stays whole as a command name but becomes 7 as an
    // error number, and a key without leading digits becomes 0. "a" then "A" leaves one command
    // entry, with the first spelling and the second value.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(entries(*scriptModuleSettings::commandTableFrom(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.commands));
        EXPECT_EQ(entries(*scriptModuleSettings::errorTableFrom(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.errors));
    }
}

TEST(ScriptTables, TheErrorResourceIsTheEngineTable)
{
    EXPECT_EQ(scripterrornumbers(), scriptErrorTableText() + QLatin1Char('\n'));
    scriptModuleSettings module;
    EXPECT_EQ(module.rbsErrors, nullptr);
    module.loadRBSErrors();
    ASSERT_NE(module.rbsErrors, nullptr);
    for (const ScriptErrorRow &row : scriptErrorTable())
        EXPECT_EQ(module.rbsErrors->Lookup(row.number, QString()).toString(), QString::fromUtf8(row.message));
    // A second load replaces the table rather than adding to it.
    const auto first = module.rbsErrors;
    // The mark goes in through the pointer to the first table, so it would still be found if the
    // second load filled that same table.
    first->setValue(999, QStringLiteral("stale"));
    module.loadRBSErrors();
    EXPECT_FALSE(module.rbsErrors->HasKey(999));
}

TEST(ScriptTables, TheCommandResourceHasEveryMethodAndBuiltIn)
{
    scriptModuleSettings module;
    module.loadQVCommands();
    ASSERT_NE(module.qvCommandsList, nullptr);
    QSet<QString> expected;
    for (const ScriptApiMethod &method : scriptApiTable()) {
        // Names are lowered because the command table ignores case; a name in both engine tables
        // then counts once here too.
        expected.insert(QString::fromLatin1(method.name).toLower());
        EXPECT_EQ(module.qvCommandsList->Lookup(QString::fromLatin1(method.name), QString()).toString(),
                  QString::fromUtf8(method.help));
    }
    for (const Builtin &builtin : builtinTable()) {
        expected.insert(QString::fromLatin1(builtin.name).toLower());
        EXPECT_EQ(
            module.qvCommandsList->Lookup(QString::fromLatin1(builtin.name).toUpper(), QString()).toString(),
            QString::fromUtf8(builtin.help));
    }
    // One entry each, and the empty name of the final line end.
    EXPECT_EQ(module.qvCommandsList->Count(), expected.size() + 1);
}
