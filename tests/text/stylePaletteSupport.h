/*
 * Puts a document window in front and gives style palette tests short ways to fill its stylesheet
 * and read back what the list shows. A test sets styles on a document, has the palette load them,
 * then compares the rows with the names and keys it expects. The front document is the global
 * gCurrentDoc, so palette and test meet there.
 */
#pragma once

#include "../docwindow/docWindowFixture.h"

#include "core/styleClass.h"
#include "platform/Picture.h"
#include "text/styleDialog.h"

#include <QStringList>

inline std::shared_ptr<styleClass> paletteStyle(const QString &name, int fkey = -1,
                                                const QString &font = QStringLiteral("Helvetica"),
                                                int size = 12)
{
    auto style = std::make_shared<styleClass>();
    style->name = name;
    style->textFont = font;
    style->textSize = size;
    style->fkey = fkey;
    return style;
}

// A document window in front with a palette on its styles.
class StylePaletteTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        iStylePict = NewPicture(16, 16, 32);
        isActive = true;
        gCurrentDoc = w;
    }

    void TearDown() override
    {
        // The override is static and would outlive the test, so it is cleared for whichever test
        // runs next.
        Window::setTestCanPlaceWindows(std::nullopt);
        DocWindowTest::TearDown();
    }

    void setStyles(docWindow *doc, const QList<std::shared_ptr<styleClass>> &styles)
    {
        // Slot 0 stays null, so styles count from 1 while list rows count from 0: row 0 shows
        // theStylesheet.at(1).
        doc->theStylesheet = {nullptr};
        doc->theStylesheet.append(styles);
    }
    void setStyles(const QList<std::shared_ptr<styleClass>> &styles) { setStyles(w, styles); }

    styleDialog *palette() { return styleDialog::instance(); }
    Listbox &list() { return palette()->styleListBox(); }

    // Column 1 of every row, with "_" around the underlined names and the
    // key after a colon.
    QStringList shownRows()
    {
        QStringList rows;
        Listbox &l = list();
        for (int r = 0; r < l.ListCount(); ++r) {
            const QString name = l.Cell(r, 1);
            rows << (l.CellUnderline(r, 1) ? "_" + name + "_" : name) + ":" + l.Cell(r, 2);
        }
        return rows;
    }

    QStringList styleNames(docWindow *doc = nullptr)
    {
        QStringList names;
        const auto &sheet = (doc ? doc : w.data())->theStylesheet;
        for (int i = 1; i < sheet.size(); ++i)
            names << sheet.at(i)->name;
        return names;
    }
};
