#include "app/App.h"

#include "core/GlobalsModule.h"
#include "core/prefsModule.h"
#include "platform/Clipboard.h"
#include "platform/Listbox.h"
#include "platform/MessageDialog.h"
#include "platform/MouseCursor.h"
#include "platform/MsgBox.h"
#include "platform/RuntimeException.h"
#include "stats/StatsDialog.h"
#include "text/styleDialog.h"

void QuovelleApp::onActivate()
{
    EnableMenuItems();
    isActive = true;
    suspendDocTimers(false);
    // The palette's strip shows the selected style only while the program is in front.
    if (styleDialog::exists())
        styleDialog::instance()->drawInfo(styleDialog::instance()->styleListBox().ListIndex());
}

void QuovelleApp::onDeactivate()
{
    isActive = false;
    suspendDocTimers(true);
    if (styleDialog::exists())
        styleDialog::instance()->drawInfo(styleDialog::instance()->styleListBox().ListIndex());
    if (!gRTFClipboard || !gLastCopyStyle)
        return;
    // Only a copy of ours that the clipboard still holds gains its styled
    // form. An empty record, an empty clipboard or one that another copy has
    // filled since stays as the user left it, and the record is spent.
    const QString copied = QString(gLastCopyText)
                               .replace(QLatin1String("\r\n"), QLatin1String("\r"))
                               .replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (copied.isEmpty() || Clipboard().Text() != copied) {
        gLastCopyStyle.reset();
        return;
    }
    setApplicationCursor(MouseCursor::Watch());
    // Our own fields go on pasting the copy from its runs.
    const QByteArray runs = Clipboard().RawData(QStringLiteral("styl"));
    Clipboard clipboard;
    if (!runs.isEmpty())
        clipboard.AddRawData(runs, QStringLiteral("styl"));
    if (rtfForLastCopy)
        clipboard.AddRawData(rtfForLastCopy(*gLastCopyStyle), QStringLiteral("RTF "));
    clipboard.setText(gLastCopyText);
    clipboard.Close();
    // The same copy is not converted again at the next switch.
    gLastCopyStyle.reset();
    setApplicationCursor(nullptr);
}

void QuovelleApp::onClose()
{
    // Quitting has closed the palette already, having stored its frame; one
    // still open (hidden, or left by a quit that closed no windows) stores it now.
    if (gStylePaletteOpen && styleDialog::exists())
        styleDialog::instance()->savePosition();
    if (gStatsWindowOpen && StatsDialog::exists())
        StatsDialog::instance()->savePosition();
    const QString problem = savePrefs();
    if (!problem.isEmpty())
        MsgBox(problem);
}

QString QuovelleApp::bugReportAddress()
{
    const QString value = pGetDirective(QString::fromLatin1(kBugReportAddressKey));
    return value.isEmpty() ? QString::fromLatin1(kDefaultBugReportAddress) : value;
}

QUrl QuovelleApp::bugReportLink()
{
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(bugReportAddress(), "@") + "?Subject=" +
                                 QUrl::toPercentEncoding(QStringLiteral("'Quovelle Bug Report'")),
                             QUrl::StrictMode);
}

bool QuovelleApp::onUnhandledException(const RuntimeException &error)
{
    MessageDialog dialog;
    Beep();
    QString kind;
    if (error.ClassName() == QLatin1String("NilObjectException"))
        kind = QStringLiteral("NilObject exception.");
    else if (error.ClassName() == QLatin1String("OutOfBoundsException"))
        kind = QStringLiteral("OutOfBounds exception.");
    else if (const auto *xml = dynamic_cast<const XmlException *>(&error))
        kind = QStringLiteral("XML exception Line (") + QString::number(xml->Line()) +
               QStringLiteral(") Node (") + xml->Node() + QStringLiteral(")");
    else
        kind = QStringLiteral("Unknown exception.");

    const QString eol = QStringLiteral("\n");
    const QString details =
        QStringLiteral("Version: ") + LongVersion() + eol + QStringLiteral("The Error: ") + kind + eol +
        QStringLiteral("Error #: ") + QString::number(error.ErrorNumber()) + eol +
        QStringLiteral("Error Message: \u201C") + error.Message() + QStringLiteral("\u201D");
    {
        Clipboard clipboard;
        clipboard.setText(QString(details).replace(eol, QStringLiteral("\r")));
        clipboard.Close();
    }
    const QString explanation =
        QStringLiteral("If you can, save any open files and quit Quovelle immediately.") + eol +
        QStringLiteral("You may have to force Quovelle to quit if it won't quit manually.") + eol +
        QStringLiteral(
            "Please report this error code to Vendaro Software (the details have been placed on the "
            "clipboard for you to paste into an email).") +
        eol + eol + details;

    dialog.setIcon(MessageDialog::Caution);
    dialog.setMessage(QStringLiteral("Severe Error Encountered!"));
    dialog.setExplanation(explanation);
    dialog.ActionButton().setCaption(QStringLiteral("Email Bug Report"));
    dialog.CancelButton().setVisible(true);
    dialog.CancelButton().setCaption(QStringLiteral("Attempt to continue"));
    dialog.AlternateActionButton().setVisible(true);
    dialog.AlternateActionButton().setCaption(QStringLiteral("Quit Quovelle"));

    const MessageDialog::Button *pressed = dialog.ShowModal();
    if (pressed == &dialog.ActionButton()) {
        if (openUrl && !openUrl(bugReportLink()))
            noOpener(QStringLiteral("Quovelle couldn't start a mail program: this desktop has none set up. "
                                    "Please send the details on the clipboard to ") +
                     bugReportAddress() + QStringLiteral("."));
        return true;
    }
    if (pressed == &dialog.AlternateActionButton())
        return false;
    return true;
}
