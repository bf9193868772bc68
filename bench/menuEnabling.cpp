// The menus brought up to date, as before every menu shows and every command
// key: with 1,000 fonts, 200 styles, 500 glossary entries, 2,000 bookmarks
// and a 500,000-character section in front. A pass in which nothing changed
// reuses the list submenus; the other cases pay for what did change.
#include "support/documentBench.h"

#include "app/dynamicMenuItems.h"
#include "core/GlobalsModule.h"
#include "core/glossaryClass.h"
#include "platform/Application.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/MenuBar.h"

#include <benchmark/benchmark.h>

namespace {

docWindow *gWindow = nullptr;

void setUpDocument()
{
    QStringList fonts;
    for (int i = 0; i < 1000; ++i)
        fonts.append(QStringLiteral("Font Family %1").arg(i, 4, 10, QLatin1Char('0')));
    buildFontMenu(fonts);

    gWindow = Window::create<docWindow>();
    gWindow->Show();
    for (int i = 1; i <= 200; ++i) {
        auto style = std::make_shared<styleClass>();
        // Names repeat and keys run outside 0 to 9, as imported documents have them.
        style->name = QStringLiteral("Style %1").arg(i % 150);
        style->fkey = i % 13 - 1;
        style->textFont = fonts.at(i);
        style->textSize = 12;
        gWindow->theStylesheet.append(style);
    }
    for (int i = 1; i <= 500; ++i) {
        auto entry = std::make_shared<glossaryClass>();
        entry->name = QStringLiteral("gl%1").arg(i);
        entry->text = QStringLiteral("glossary expansion %1").arg(i);
        gGlossaryItems.append(entry);
    }
    auto section = std::make_shared<TextClass>();
    section->name = QStringLiteral("Long");
    section->sText = std::make_shared<StyledText>();
    QString paragraph = QStringLiteral("The writer kept a notebook of every scene she meant to write. ");
    while (section->sText->Length() < 500000) {
        StyleRun run;
        run.setText(paragraph + QChar(13));
        run.setFont(fonts.at(section->sText->Length() % 7));
        run.setSize(12);
        section->sText->AppendStyleRun(run);
    }
    section->text = section->sText->Text();
    gWindow->appendSection(section);

    // The bookmarks come from their codes in a second section, listed as the
    // document lists them when it opens.
    auto marks = std::make_shared<TextClass>();
    marks->name = QStringLiteral("Marks");
    for (int i = 1; i <= 2000; ++i)
        marks->text += QStringLiteral("Scene <bookmark Bookmark %1> ends.").arg(i) + QChar(13);
    marks->sText = std::make_shared<StyledText>();
    marks->sText->setText(marks->text);
    gWindow->appendSection(marks);
    gWindow->buildNamedBookmarks();
    if (gWindow->namedBookmarks.size() != 2001)
        qFatal("the bench document lists %d bookmarks", int(gWindow->namedBookmarks.size()) - 1);
    gWindow->topicsList->setListIndex(0);
    gWindow->wpText->setSelStart(250000);
    gWindow->wpText->setSelLength(40);
}

MenuBar &bar()
{
    return *Application::instance()->MenuBar();
}

// Nothing changed since the last pass: the common case, every menu opening.
void BM_EnablingPass(benchmark::State &state)
{
    bar().EnableMenuItems();
    for (auto _ : state)
        bar().EnableMenuItems();
}

// The selection moved into another font: the Font submenu is checked again.
void BM_EnablingPassFontChanged(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        gWindow->wpText->setSelStart(++i % 2 ? 100 : 200);
        gWindow->wpText->setSelLength(30);
        bar().EnableMenuItems();
    }
    gWindow->wpText->setSelStart(250000);
    gWindow->wpText->setSelLength(40);
}

// A bookmark was added or removed: the Bookmarks submenu, 2,000 items, is
// made again.
void BM_EnablingPassBookmarksChanged(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        gWindow->namedBookmarks[1] = QStringLiteral("Renamed %1").arg(++i);
        bar().EnableMenuItems();
    }
}

BENCHMARK(BM_EnablingPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnablingPassFontChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnablingPassBookmarksChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runDocumentBenchmarks(argc, argv, setUpDocument, [] { gWindow = nullptr; });
}
