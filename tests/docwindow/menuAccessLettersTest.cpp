// The whole menu bar, opened menu by menu as a user opens them with a
// document in front: every entry has a letter of its own within its menu,
// and the names a user gave show every "&" they hold.
#include "docwindow/docWindowFixture.h"

#include "core/GlobalsModule_recent.h"
#include "core/styleClass.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/Mnemonics.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

class MenuAccessLettersTest : public DocWindowTest
{
};

// What an action shows, without its key.
QString shownText(const QAction *action)
{
    return action->text().section(QLatin1Char('\t'), 0, 0);
}

// The shown text with the one "&" that marks a letter taken out.
QString withoutLetter(const QString &shown)
{
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        if (shown.at(i) != QLatin1Char('&'))
            continue;
        if (shown.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return QString(shown).remove(i, 1);
    }
    return shown;
}

TEST_F(MenuAccessLettersTest, EveryMenuOfTheBarGivesEachEntryItsOwnLetter)
{
    addSection(QStringLiteral("Q&A"), QStringLiteral("some words"));
    showSection(1);
    auto style = std::make_shared<styleClass>();
    style->name = QStringLiteral("Sword & Sorcery");
    style->fkey = -1;
    w->theStylesheet.append(style);
    w->Show();
    app->EnableMenuItems();

    MenuBar &bar = *app->MenuBar();
    // The titles of the menu bar, as the Alt letters open them.
    QSet<QChar> titles;
    for (int i = 0; i < bar.Count(); ++i) {
        const QChar letter = Mnemonics::marked(shownText(bar.Item(i)->action()));
        EXPECT_FALSE(letter.isNull()) << bar.Item(i)->Text().toStdString();
        EXPECT_FALSE(titles.contains(letter)) << bar.Item(i)->Text().toStdString();
        titles.insert(letter);
    }

    int menus = 0;
    int entries = 0;
    bool sawUserName = false;
    bar.forEachDescendant([&](MenuItem *menu) {
        if (!menu->menu() || menu->Count() == 0)
            return;
        ++menus;
        emit menu->menu()->aboutToShow();
        SCOPED_TRACE(menu->Name().toStdString());
        QSet<QChar> letters;
        QStringList unlettered;
        for (int i = 0; i < menu->Count(); ++i) {
            const MenuItem *item = menu->Item(i);
            if (!item->Visible() || item->isSeparator())
                continue;
            ++entries;
            const QString text = shownText(item->action());
            EXPECT_EQ(withoutLetter(text), item->Text())
                << "only a letter added to " << item->Text().toStdString();
            if (item->Text().contains(QLatin1String("&&")))
                sawUserName = true;
            const QChar letter = Mnemonics::marked(text);
            if (letter.isNull()) {
                unlettered << item->Text();
                continue;
            }
            EXPECT_FALSE(letters.contains(letter))
                << item->Text().toStdString() << " repeats " << letter.toLatin1();
            letters.insert(letter);
        }
        // An entry goes without only when each of its letters and digits is taken.
        for (const QString &text : unlettered) {
            for (const QChar c : text) {
                if (c.unicode() < 128 && c.isLetterOrNumber()) {
                    EXPECT_TRUE(letters.contains(c.toUpper())) << text.toStdString() << " has no letter";
                }
            }
        }
    });
    EXPECT_GT(menus, 10);
    EXPECT_GT(entries, 100);
    EXPECT_TRUE(sawUserName) << "a name holding \"&\" was in a menu";
}

} // namespace
