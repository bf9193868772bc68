/*
 * Lets the user change a document's own header and footer through the shared working pair
 * gPrintHeadFoot. showDocumentPrefs copies the document's pair into it, runs the window modally
 * and copies it back only after OK; the window keeps a backup, restored when the header and footer
 * dialog is not accepted. The working pair must be loaded before the window opens, because onOpen
 * takes the backup from it.
 */
#include "printing/documentPrefs.h"

#include "core/GlobalsModule.h"
#include "core/GlobalsModule_icons.h"
#include "core/PrintGlobals.h"
#include "docwindow/docWindow.h"
#include "platform/PushButton.h"
#include "printing/HeadFootDialog.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<documentPrefs> gDocumentPrefs;

// Gives definition k to read or to copy into, whatever state the pair is in. An empty list asked
// for k = 1 grows to two slots, and only slot 1 gets an object; slot 0 stays null until it is
// asked for.
pSnippetClass &member(QList<std::shared_ptr<pSnippetClass>> &pair, int k)
{
    while (pair.size() <= k)
        pair.append(nullptr);
    if (!pair[k])
        pair[k] = std::make_shared<pSnippetClass>();
    return *pair[k];
}

} // namespace

documentPrefs *documentPrefs::instance()
{
    // A closed window is not used again, so the new one starts with m_accepted false.
    if (!gDocumentPrefs || gDocumentPrefs->isClosed())
        gDocumentPrefs = Window::create<documentPrefs>();
    return gDocumentPrefs;
}

bool documentPrefs::exists()
{
    return gDocumentPrefs && !gDocumentPrefs->isClosed();
}

documentPrefs::documentPrefs() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("Document Preferences"));
    setFixedSize(320, 110);
    QWidget *content = contentWidget();
    auto button = [content](const QString &caption, int left, int top, int width) {
        auto made = std::make_unique<PushButton>(content);
        made->setCaption(caption);
        made->widget()->setGeometry(left, top, width, 20);
        return made;
    };
    EditHeadFootButton = button(QStringLiteral("Edit Header/Footer..."), 20, 20, 160);
    EditHeadFootButton->onAction = [this] { EditHeadFootButton_Action(); };
    ButtonOK = button(QStringLiteral("OK"), 228, 70, 72);
    ButtonOK->setDefault(true);
    ButtonOK->onAction = [this] { ButtonOK_Action(); };
    ButtonCancel = button(QStringLiteral("Cancel"), 145, 70, 72);
    ButtonCancel->setCancel(true);
    ButtonCancel->onAction = [this] { ButtonCancel_Action(); };
}

documentPrefs::~documentPrefs() = default;

void documentPrefs::onOpen()
{
    headerBackup = {std::make_shared<pSnippetClass>(), std::make_shared<pSnippetClass>()};
    backupHeader();
    // Without this, a true left by an earlier dialog could pass for acceptance after the header
    // and footer dialog.
    gDialogReturn = false;
}

bool documentPrefs::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *ButtonOK, *ButtonCancel);
}

void documentPrefs::backupHeader()
{
    for (int k = 0; k < 2; ++k)
        copyHeadFootFields(*headerBackup[size_t(k)], member(gPrintHeadFoot, k));
}

void documentPrefs::unbackupHeader()
{
    for (int k = 0; k < 2; ++k)
        copyHeadFootFields(member(gPrintHeadFoot, k), *headerBackup[size_t(k)]);
}

void documentPrefs::EditHeadFootButton_Action()
{
    HeadFootDialog *dialog = HeadFootDialog::instance();
    if (dialog->isClosed())
        return;
    // Where the dialog placed itself, not centred over this window.
    dialog->ShowModalWithin(nullptr);
    if (!gDialogReturn)
        unbackupHeader();
}

void documentPrefs::ButtonOK_Action()
{
    m_accepted = true;
    Close();
}

void documentPrefs::ButtonCancel_Action()
{
    Close();
}

void showDocumentPrefs(docWindow &w)
{
    for (int k = 0; k < 2; ++k) {
        // Both definitions must exist from here on, since the copy back after OK dereferences them
        // without a check.
        auto &own = w.docHeadFoot[size_t(k)];
        if (!own)
            own = std::make_shared<pSnippetClass>();
        copyHeadFootFields(member(gPrintHeadFoot, k), *own);
    }
    // The document's own pair is edited here, never the defaults.
    editingDefaultHeader = false;
    documentPrefs *prefs = documentPrefs::instance();
    prefs->ShowModal();
    // Without OK the document's definitions keep their fields and the document is not marked
    // changed.
    if (!prefs->accepted())
        return;
    for (int k = 0; k < 2; ++k)
        copyHeadFootFields(*w.docHeadFoot[size_t(k)], member(gPrintHeadFoot, k));
    w.textHasChanged(true);
}
