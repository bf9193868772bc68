/*
 * Lets the user edit the name in gSectionName and enables OK only while the trimmed entry matches
 * nothing in theSections. The caller sets both before init(), which fills the field and runs the
 * same check as later edits.
 */
#include "sections/NameSectionDialog.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/textFunctions.h"

#include <QPointer>

namespace {

QPointer<NameSectionDialog> gNameSectionDialog;

} // namespace

NameSectionDialog *NameSectionDialog::instance()
{
    if (!gNameSectionDialog || gNameSectionDialog->isClosed())
        gNameSectionDialog = Window::create<NameSectionDialog>();
    return gNameSectionDialog;
}

NameSectionDialog::NameSectionDialog()
    : NameDialog(QStringLiteral("Add Section"), QStringLiteral("New section name:"))
{
}

void NameSectionDialog::init()
{
    EditField &field = NameEdit();
    field.setText(gSectionName);
    field.setSelStart(0);
    field.setSelLength(Len(gSectionName));
    // Setting the same text again changes nothing, so the rule runs here too.
    NameEdit_TextChange();
}

void NameSectionDialog::NameEdit_TextChange()
{
    // With "Intro" in theSections, an entry of " intro " trims to "intro", matches regardless of
    // case and greys OK.
    const QString name = Trim(NameEdit().Text());
    bool taken = false;
    for (const QString &other : theSections) {
        if (name.compare(other, Qt::CaseInsensitive) == 0) {
            taken = true;
            break;
        }
    }
    ButtonOK().setEnabled(!taken);
}
