// The manual keeps up with the program: every command of the menu bar is
// explained under its caption, and every command key is on the page of
// shortcuts, so a command added or a key changed without its page fails here.

#include "manualFolder.h"

#include "app/Menu.h"

#include "platform/Application.h"
#include "platform/MenuBar.h"
#include "scripting/ScriptMenuBar.h"
#include "scripting/scriptPalette.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

namespace {

const QString kManual = manual::folderPath(QStringLiteral("qvmanual_html"));

// A page as the reader sees it: tags gone, character references read,
// blanks run together.
QString readableText(const QString &path)
{
    return QTextDocumentFragment::fromHtml(manual::readUtf8(path)).toPlainText().simplified();
}

// A caption as the menu shows it, without the trailing "...".
QString caption(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

// A key as the manual names it on this desktop.
QString keyName(QString shortcut)
{
    shortcut.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
    shortcut.replace(QLatin1String("Option"), QLatin1String("Alt"));
    return shortcut;
}

// The keys a page names, each in its own <kbd>.
QSet<QString> keysOn(const QString &path)
{
    static const QRegularExpression key(QStringLiteral("<kbd>(.*?)</kbd>"));
    QSet<QString> keys;
    for (const QRegularExpressionMatch &match : key.globalMatch(manual::readUtf8(path)))
        keys.insert(QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText());
    return keys;
}

class CoverageApp : public Application
{
};

class ManualCoverage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<CoverageApp>();
        bar = Menu();
        for (const manual::Topic &topic : manual::topicsOf(kManual)) {
            const QString text = readableText(topic.path);
            searchText += text + QLatin1Char('\n');
            if (topic.title == QLatin1String("Keyboard Shortcuts"))
                shortcutKeys = keysOn(topic.path);
        }
    }
    void TearDown() override { app.reset(); }

    // The items of the bar that are always there; the lists the program
    // fills while it runs (their element 0 is only a placeholder) are not.
    std::vector<MenuItem *> fixedItems() const
    {
        static const QSet<QString> runTimeLists = {
            QStringLiteral("RecentMenuItem"),   QStringLiteral("TypeFontFont"),
            QStringLiteral("ColorItem"),        QStringLiteral("stylesheetItem"),
            QStringLiteral("bookmarkMenuItem"), QStringLiteral("glossaryMenuItem"),
            QStringLiteral("windowMenuItem")};
        std::vector<MenuItem *> items;
        bar->forEachDescendant([&](MenuItem *item) {
            if (!item->isSeparator() && !runTimeLists.contains(item->Name()))
                items.push_back(item);
        });
        return items;
    }

    std::unique_ptr<CoverageApp> app;
    MenuBar *bar = nullptr;
    QString searchText;
    QSet<QString> shortcutKeys;
};

TEST_F(ManualCoverage, EveryMenuCommandIsExplained)
{
    const std::vector<MenuItem *> items = fixedItems();
    ASSERT_GT(items.size(), 100u);
    for (MenuItem *item : items) {
        const QString shown = caption(item->Text());
        EXPECT_TRUE(searchText.contains(shown))
            << item->Name().toStdString() << ": \"" << shown.toStdString() << "\" is in no page";
    }
}

TEST_F(ManualCoverage, EveryCommandKeyIsOnTheShortcutsPage)
{
    ASSERT_FALSE(shortcutKeys.isEmpty()) << "no page titled Keyboard Shortcuts";
    int keys = 0;
    for (MenuItem *item : fixedItems()) {
        for (const QString &shortcut : {item->KeyboardShortcut(), item->ExtraShortcut()}) {
            if (shortcut.isEmpty())
                continue;
            ++keys;
            EXPECT_TRUE(shortcutKeys.contains(keyName(shortcut)))
                << item->Name().toStdString() << ": " << keyName(shortcut).toStdString();
        }
    }
    EXPECT_GT(keys, 40);
}

TEST_F(ManualCoverage, TheScriptEditorsMenusAndThePalettesCommandsAreExplained)
{
    // The script editor is explained in the scripting reference, the palette
    // in the manual; the editor's menus may be named in either.
    QString scripting;
    for (const manual::Topic &topic : manual::topicsOf(manual::folderPath(QStringLiteral("qvscripting_html"))))
        scripting += readableText(topic.path) + QLatin1Char('\n');
    int items = 0;
    ScriptMenuBar::shared().forEachDescendant([&](MenuItem *item) {
        // The Font list is the installed families, filled while the program runs.
        if (item->isSeparator() || item->Name() == QLatin1String("ScriptFontMenuItem"))
            return;
        ++items;
        const QString shown = caption(item->Text());
        EXPECT_TRUE(searchText.contains(shown) || scripting.contains(shown))
            << item->Name().toStdString() << ": \"" << shown.toStdString() << "\" is in no page";
    });
    EXPECT_GT(items, 25);
    for (const QString &command : scriptPalette::commandNames())
        EXPECT_TRUE(searchText.contains(command)) << command.toStdString();
}

} // namespace

namespace {

// Every message the page of messages quotes is one the program says: each
// stretch of it between what varies ("...", or a name in curly quotes) is in
// the program's source as it stands.
TEST(ManualMessages, EveryQuotedMessageIsTheProgramsOwn)
{
    QString source;
    QDirIterator it(QStringLiteral(QV_SOURCE_DIR) + "/src", {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        source += manual::readUtf8(it.next());
    // Literals split over lines, or joined with "+", read as one; escaped
    // characters as what they stand for.
    source.replace(QRegularExpression(QStringLiteral("\"\\s*(\\)\\s*\\+\\s*QStringLiteral\\(\\s*)?\"")),
                   QString());
    source.replace(QLatin1String("\\\""), QLatin1String("\""));
    static const QRegularExpression escaped(QStringLiteral("\\\\u([0-9A-Fa-f]{4})"));
    for (QRegularExpressionMatch found = escaped.match(source); found.hasMatch();
         found = escaped.match(source))
        source.replace(found.capturedStart(), found.capturedLength(),
                       QChar(found.captured(1).toUShort(nullptr, 16)));

    const QString page = manual::readUtf8(kManual + "/21-messages.html");
    static const QRegularExpression term(QStringLiteral("<dt>(.*?)</dt>"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    int messages = 0;
    for (const QRegularExpressionMatch &dt : term.globalMatch(page)) {
        const QString text = QTextDocumentFragment::fromHtml(dt.captured(1)).toPlainText();
        for (const QRegularExpressionMatch &message : quoted.globalMatch(text)) {
            ++messages;
            static const QRegularExpression varies(
                QStringLiteral("\\(\\.\\.\\.\\)|\\.\\.\\.|\\x{2026}|\\x{201C}[^\\x{201D}]*\\x{201D}"));
            ASSERT_TRUE(varies.isValid());
            for (const QString &stretch : message.captured(1).split(varies, Qt::SkipEmptyParts)) {
                if (stretch.trimmed().size() < 4)
                    continue;
                EXPECT_TRUE(source.contains(stretch.trimmed()))
                    << "\"" << message.captured(1).toStdString() << "\": \""
                    << stretch.trimmed().toStdString() << "\" is nowhere in the program";
            }
        }
    }
    EXPECT_GE(messages, 30);
}

} // namespace
