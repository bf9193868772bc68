// The controls of the application preferences window that act at once, and
// its help line.
#include "prefs/applicationPrefs.h"

#include "core/GlobalsModule.h"
#include "help/updateWindow.h"
#include "platform/BevelButton.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Color.h"
#include "platform/drawingFunctions.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/Graphics.h"
#include "platform/HoverWatch.h"
#include "platform/RadioButton.h"
#include "platform/regularFile.h"
#include "platform/StaticText.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString kSelectEditor = QStringLiteral("Select an HTML Editor...");

// The name a desktop entry gives its application, the file's name when it
// gives none.
QString applicationName(const FolderItem &file)
{
    QFile entry(file.AbsolutePath());
    if (openRegularFile(entry)) {
        bool inMainGroup = false;
        while (!entry.atEnd()) {
            const QString line = QString::fromUtf8(entry.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inMainGroup = line == QLatin1String("[Desktop Entry]");
            else if (inMainGroup && line.startsWith(QLatin1String("Name="))) {
                const QString name = line.mid(5).trimmed();
                if (!name.isEmpty())
                    return name;
            }
        }
    }
    return file.Name();
}

// Where the desktop keeps the entries of its installed applications: the
// first of its folders for them that holds any.
QString applicationsFolder()
{
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        if (!QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty())
            return folder;
    }
    return {};
}

} // namespace

void applicationPrefs::HTMLFileTypePopup_Open()
{
    PopupMenu &popup = *HTMLFileTypePopup;
    int chosen = -1;
    for (int i = 1; i < gHTMLCreatorList.size(); ++i) {
        popup.AddRow(gHTMLCreatorList.at(i));
        if (gHTMLCreatorList.at(i) == gHTMLCreator)
            chosen = i - 1;
    }
    // An application no longer listed is still the one in force.
    if (chosen < 0 && !gHTMLCreator.isEmpty()) {
        popup.AddRow(gHTMLCreator);
        chosen = popup.ListCount() - 1;
        popup.setRowTag(chosen, QStringLiteral("kept"));
    }
    popup.AddSeparator();
    popup.AddRow(kSelectEditor);
    popup.setListIndex(chosen < 0 ? 0 : chosen);
    m_htmlRowBefore = popup.ListIndex();
}

void applicationPrefs::HTMLFileTypePopup_Change()
{
    PopupMenu &popup = *HTMLFileTypePopup;
    const int last = popup.ListCount() - 1;
    if (popup.ListIndex() != last) {
        m_htmlRowBefore = popup.ListIndex();
        return;
    }
    const QString path = GetOpenFolderItemPath(QStringLiteral("Applications (*.desktop);;All files (*)"),
                                               applicationsFolder());
    const std::optional<FolderItem> chosen = path.isEmpty() ? std::nullopt : GetFolderItem(path);
    if (!chosen) {
        // The command row is no application: the row before it comes back.
        popup.setListIndex(m_htmlRowBefore);
        return;
    }
    QString creator = chosen->MacCreator();
    if (creator.isEmpty())
        creator = QStringLiteral("????");
    if (gHTMLCreatorList.isEmpty())
        gHTMLCreatorList.append(QString());
    gHTMLCreatorList.append(applicationName(*chosen) + QStringLiteral(" (") + creator + QLatin1Char(')'));
    // Just above the separator; selecting it runs this again, which stops
    // at once.
    const int row = popup.ListCount() - 2;
    popup.InsertRow(row, gHTMLCreatorList.last());
    popup.setListIndex(row);
}

void applicationPrefs::AutoBackLocButton_Action()
{
    const QString path = SelectFolderPath();
    if (!path.isEmpty())
        tempFolderitem = FolderItem(path);
    autoBackFolderLabel->setText(tempFolderitem ? tempFolderitem->AbsolutePath() : QString());
}

void applicationPrefs::displayLinesCheck_Action()
{
    const bool on = displayLinesCheck->Value();
    for (RadioButton *radio : {thinDotRadio.get(), thinSolidRadio.get(), thickSolidRadio.get()})
        radio->setEnabled(on);
}

void applicationPrefs::dateClockCheck_Action()
{
    secondsCheck->setEnabled(dateClockCheck->Value());
}

void applicationPrefs::checkNowButton_Action()
{
    updateWindow::instance()->ShowModal();
}

void applicationPrefs::sectionInsertVariableButton_Open()
{
    sectionInsertVariableButton->AddRow(QStringLiteral("Name of the next Section"));
    sectionInsertVariableButton->AddRow(QStringLiteral("Return (blank line)"));
}

void applicationPrefs::sectionInsertVariableButton_Action()
{
    // Into the divider's own selection, wherever the focus is.
    switch (sectionInsertVariableButton->MenuValue()) {
    case 0:
        sectionDividerEdit->setSelText(QStringLiteral("<Name>"));
        break;
    case 1:
        sectionDividerEdit->setSelText(QStringLiteral("<r>"));
        break;
    default:
        break;
    }
}

bool applicationPrefs::sectionDividerEdit_KeyDown(const QString &key)
{
    // The divider is one line: a Return becomes its code.
    if (key != QString(QChar(13)))
        return false;
    sectionDividerEdit->setSelText(QStringLiteral("<r>"));
    return true;
}

void applicationPrefs::hotHelp_Paint(Graphics &g)
{
    g.setForeColor(Color());
    g.setTextFont(QStringLiteral("SmallSystem"));
    g.setTextSize(0);
    DrawWrappedString(g, helpText, 5, 16, g.Width() - 10);
}

void applicationPrefs::setHelpText(const QString &text)
{
    helpText = text;
    hotHelp->Refresh();
}

QString applicationPrefs::hotHelpText(const QWidget *control) const
{
    const auto found = m_helpTexts.constFind(control);
    return found == m_helpTexts.constEnd() ? QString() : (*found)();
}

void applicationPrefs::bindHelp(QWidget *control, std::function<QString()> text, bool onExit)
{
    m_helpTexts.insert(control, text);
    // The desktop tells a control and the frame round it in its own order;
    // the line shows whatever the last of them said.
    m_hover->watch(
        control, [this, text] { setHelpText(text()); },
        onExit ? std::function<void()>([this] { setHelpText({}); }) : std::function<void()>());
}

void applicationPrefs::bindHelp(QWidget *control, const QString &text, bool onExit)
{
    bindHelp(
        control, [text] { return text; }, onExit);
}

void applicationPrefs::bindHelp(PopupMenu &popup, const QString &text, bool onExit)
{
    m_helpTexts.insert(popup.widget(), [text] { return text; });
    popup.onMouseEnter = [this, text] { setHelpText(text); };
    if (onExit)
        popup.onMouseExit = [this] { setHelpText({}); };
}
