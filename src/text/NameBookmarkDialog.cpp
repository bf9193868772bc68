#include "text/NameBookmarkDialog.h"

#include "core/GlobalsModule.h"
#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/textFunctions.h"

#include <QPointer>

namespace {

QPointer<NameBookmarkDialog> gNameBookmarkDialog;

} // namespace

NameBookmarkDialog *NameBookmarkDialog::instance()
{
    if (!gNameBookmarkDialog || gNameBookmarkDialog->isClosed())
        gNameBookmarkDialog = Window::create<NameBookmarkDialog>();
    return gNameBookmarkDialog;
}

NameBookmarkDialog::NameBookmarkDialog()
    : NameDialog(QStringLiteral("Name Bookmark"), QStringLiteral("Bookmark name:"))
{
}

void NameBookmarkDialog::NameEdit_TextChange()
{
    const QString typed = NameEdit().Text();
    bool fit = !typed.isEmpty() && !typed.contains(QLatin1Char('>')) && !typed.contains(QChar(13)) &&
               !typed.contains(QChar(10));
    // The field after the last TAB is empty too: with bookmarks in the
    // document, a name of blanks alone is refused as well.
    const QString name = Trim(typed);
    const QStringList inUse = gSectionName.split(QChar(9));
    for (qsizetype i = 0; fit && i < inUse.size(); ++i)
        fit = name.compare(inUse.at(i), Qt::CaseInsensitive) != 0;
    ButtonOK().setEnabled(fit);
}
