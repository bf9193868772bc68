#include "prefs/documentPrefs.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindowFixture.h"
#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "printing/HeadFootDialog.h"

#include <QCoreApplication>
#include <QPoint>

namespace {

class DocumentPrefsTest : public DocWindowTest
{
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        w->docHeadFoot[0] = std::make_shared<pSnippetClass>();
        w->docHeadFoot[0]->s[0] = QStringLiteral("Doc\theader");
        w->docHeadFoot[0]->fontName[0] = QStringLiteral("Geneva");
        w->docHeadFoot[0]->fontSize[0] = 9;
        w->docHeadFoot[1] = std::make_shared<pSnippetClass>();
        w->docHeadFoot[1]->s[0] = QStringLiteral("Doc footer");
        w->textHasChanged(false);
    }
    void TearDown() override
    {
        DocWindowTest::TearDown();
    }

    // Document Preferences, then Edit Header/Footer..., where the dialog
    // gets editText typed into its header and is closed by OK or Cancel; the
    // preferences window then closes by OK or Cancel. The dialog opens 50
    // points right of and below the preferences window.
    void editThroughPrefs(const QString &editText, bool dialogOk, bool prefsOk)
    {
        auto prefsPlace = std::make_shared<QPoint>();
        ModalAnswers::push([=](Window &prefs) {
            auto &p = dynamic_cast<documentPrefs &>(prefs);
            *prefsPlace = QPoint(p.Left(), p.Top());
            p.EditHeadFootButton->Push();
            (prefsOk ? p.ButtonOK : p.ButtonCancel)->Push();
        });
        ModalAnswers::push([=](Window &window) {
            auto &dialog = dynamic_cast<HeadFootDialog &>(window);
            EXPECT_EQ(QPoint(dialog.Left(), dialog.Top()), *prefsPlace + QPoint(50, 50));
            EXPECT_EQ(dialog.TextField[0]->Text(), "Doc<TAB>header");
            dialog.TextField[0]->setText(editText);
            (dialogOk ? dialog.ButtonOK : dialog.ButtonCancel)->Push();
        });
        EXPECT_TRUE(w->runMenuHandler(QStringLiteral("fileDocumentPreferences"), -1));
    }
};

TEST_F(DocumentPrefsTest, TheDocumentTakesTheEditedPairOnlyWhenBothWindowsSayOk)
{
    struct Case
    {
        bool dialogOk, prefsOk;
        QString header;
        bool changed;
    };
    const Case cases[] = {
        {true, true, "New\theader", true},
        {false, true, "Doc\theader", true},
        {true, false, "Doc\theader", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header.toStdString() + (c.dialogOk ? " dialog OK" : " dialog Cancel"));
        w->docHeadFoot[0]->s[0] = QStringLiteral("Doc\theader");
        w->textHasChanged(false);
        editThroughPrefs(QStringLiteral("New<TAB>header"), c.dialogOk, c.prefsOk);
        EXPECT_EQ(ModalAnswers::pending(), 0);
        EXPECT_EQ(w->docHeadFoot[0]->s[0], c.header);
        EXPECT_EQ(w->docHeadFoot[1]->s[0], "Doc footer");
        EXPECT_EQ(w->docHeadFoot[0]->fontSize[0], 9);
        EXPECT_EQ(w->textHasChanged(), c.changed);
    }
}

} // namespace
