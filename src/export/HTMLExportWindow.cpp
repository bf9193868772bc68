/*
 * Runs the dialog that gathers the options of one HTML export and passes them through globals. On
 * opening, the template popup is filled from the templates folder, the stored option string is
 * spread over the controls, and updateButtons then enables those that make sense for the section
 * range. Accepting joins the control values back into that string in the order in which opening
 * reads them, so okButton_Action and onOpen must change together. The help strip is painted here,
 * with the text that the help area holds for the watched control.
 */
#include "export/HTMLExportWindow.h"

#include "core/brixLibrary.h"
#include "core/GlobalsModule.h"
#include "core/GlobalsModule_support.h"
#include "core/prefsModule.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Color.h"
#include "platform/EditField.h"
#include "platform/Graphics.h"
#include "platform/GroupBox.h"
#include "platform/HotHelpArea.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "storage/documentNames.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {

// Becomes null by itself when the window is destroyed, so instance() never looks at a dangling
// pointer.
QPointer<HTMLExportWindow> gHTMLExportWindow;

const QChar kComma = QLatin1Char(',');

// Field n (1 to 4) of the option string, or the template name for 5: all
// after the fourth comma, so a name that holds a comma comes back whole.
QString optionField(int n)
{
    // With "T,F,T,F,Blue, wide" field 2 is "F" and field 5 is "Blue, wide". A field that is not
    // there comes back empty.
    return n < 5 ? gHTMLExport.section(kComma, n - 1, n - 1) : gHTMLExport.section(kComma, 4);
}

// Anything but "T" or "t" counts as off, a missing field included.
bool optionOn(int n)
{
    return optionField(n).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

// Makes the control inside its slot, which owns it, and returns it so that the caption can be set
// in the same statement. The position is relative to content.
template <typename T> T &place(std::unique_ptr<T> &slot, QWidget *content, int l, int t, int w, int h)
{
    slot = std::make_unique<T>(content);
    slot->widget()->setGeometry(l, t, w, h);
    return *slot;
}

} // namespace

QStringList htmlTemplateNames()
{
    QStringList names;
    const auto files =
        contents(returnSupportFileLocation(QStringLiteral("HTML Templates")), QStringLiteral(".html"), true);
    if (!files)
        return names;
    for (const FolderItem &file : *files) {
        if (file.Directory())
            continue;
        QString name = file.Name();
        // The two files of a pair come down to one name: "Sales-toc.html" and "sales-doc.html"
        // give "Sales" and "sales", and whichever is met second is dropped as a duplicate.
        for (const char *part : {".html", "-toc", "-doc"})
            name.remove(QLatin1String(part), Qt::CaseInsensitive);
        if (name.isEmpty() || bareTemplateName(name) != name || names.contains(name, Qt::CaseInsensitive))
            continue;
        names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

HTMLExportWindow *HTMLExportWindow::instance()
{
    // A closed window can still exist for a while, so the pointer alone does not tell whether the
    // dialog can be used again.
    if (!gHTMLExportWindow || gHTMLExportWindow->isClosed())
        gHTMLExportWindow = Window::create<HTMLExportWindow>();
    return gHTMLExportWindow;
}

HTMLExportWindow::HTMLExportWindow() : Window(Kind::MovableModal)
{
    setTitle(QStringLiteral("HTML Export"));
    setFixedSize(460, 200);
    QWidget *content = contentWidget();
    const QFont small = drawingFont(QStringLiteral("SmallSystem"), 0);

    // Made in this order, so that each control lies over the group that
    // frames it.
    place(m_prefsGroup, content, 225, 13, 215, 90).setCaption(QStringLiteral("HTML Preferences"));
    place(m_fontCheck, content, 238, 40, 180, 20).setCaption(QStringLiteral("Preserve Fonts and Sizes"));
    place(m_caseCheck, content, 238, 64, 190, 20).setCaption(QStringLiteral("Use lowercase HTML (i.e. <b>)"));
    place(m_okButton, content, 361, 120, 80, 20).setCaption(QStringLiteral("Export..."));
    m_okButton->setDefault(true);
    m_okButton->onAction = [this] { okButton_Action(); };
    place(m_cancelButton, content, 257, 120, 80, 20).setCaption(QStringLiteral("Cancel"));
    m_cancelButton->onAction = [this] { cancelButton_Action(); };
    place(m_fileGroup, content, 13, 13, 203, 125).setCaption(QStringLiteral("File Options"));
    place(m_onefileRadio, content, 22, 33, 70, 20).setCaption(QStringLiteral("One File"));
    // Set before the action is attached, so it cannot lead into updateButtons, which needs
    // controls that are only made further down.
    m_onefileRadio->setValue(true);
    m_onefileRadio->onAction = [this] { onefileRadio_Action(); };
    place(m_separateRadio, content, 22, 55, 111, 20).setCaption(QStringLiteral("Separate Files"));
    m_separateRadio->onAction = [this] { separateRadio_Action(); };
    place(m_generateCheck, content, 40, 76, 168, 18).setCaption(QStringLiteral("Generate Linked TOC"));

    const QRect strip(14, 151, 430, 36);
    m_hotHelp = std::make_unique<HotHelpArea>(content, strip, strip);
    // The strip draws its own sunken edge.
    m_hotHelp->frame().setVisible(false);
    m_hotHelp->canvas().onPaint = [this](Graphics &g) { hotHelp_Paint(g); };

    place(m_templatePopup, content, 90, 106, 110, 22);
    place(m_label, content, 22, 108, 60, 13).setText(QStringLiteral("Template:"));
    m_label->setTextFont(QStringLiteral("SmallSystem"));
    // This has to follow the last place() call, because a slot is null until its control is made.
    for (QWidget *control : {m_fontCheck->widget(), m_caseCheck->widget(), m_onefileRadio->widget(),
                             m_separateRadio->widget(), m_generateCheck->widget(), m_templatePopup->widget()})
        control->setFont(small);

    m_hotHelp->watch(m_prefsGroup->widget(), QStringLiteral("Control the appearance of the HTML generated."));
    m_hotHelp->watch(
        m_fontCheck->widget(),
        QStringLiteral("If you want Quovelle to include font tags in the HTML markup, check this option."));
    m_hotHelp->watch(
        m_caseCheck->widget(),
        QStringLiteral("The exported HTML codes can be either uppercase or lowercase, as you "
                       "prefer. This only affects readability of the HTML, not the performance."));
    m_hotHelp->watch(
        m_okButton->widget(),
        QStringLiteral("This button will export the text as HTML according to the options you've set."));
    m_hotHelp->watch(m_fileGroup->widget(), QStringLiteral("Specify if you want one or more files."));
    m_hotHelp->watch(m_onefileRadio->widget(),
                     QStringLiteral("This will combine all your Sections into one large HTML file. Sections "
                                    "will be divided by horizontal rules with Section names as <H1> codes."));
    m_hotHelp->watch(m_separateRadio->widget(),
                     QStringLiteral("This will generate each Section as a separate HTML file. The title and "
                                    "names of the files generate will be the Section names."));
    m_hotHelp->watch(m_generateCheck->widget(),
                     QStringLiteral("This option will generate a Table-Of-Contents HTML file, with hot-links "
                                    "to each Section of your document."));
    m_hotHelp->watch(m_hotHelp->canvas().widget(),
                     QStringLiteral("Point at items to learn about what they do."));
}

// Defaulted here and not in the header, which only forward-declares the control classes:
// unique_ptr needs the complete type to delete its object.
HTMLExportWindow::~HTMLExportWindow() = default;

QString HTMLExportWindow::helpText() const
{
    return m_hotHelp->Text();
}

void HTMLExportWindow::templatePopup_Open()
{
    m_templateNames = htmlTemplateNames();
    m_templatePopup->DeleteAllRows();
    for (const QString &name : m_templateNames)
        m_templatePopup->AddRow(name);
    if (m_templateNames.isEmpty())
        return;
    // A tName that is already set wins over the stored template name for the selection.
    if (tName.isEmpty())
        tName = optionField(5);
    // The search stops at the first match. Without one the row stays -1, and that is what the
    // popup is given.
    int row = -1;
    for (int i = 0; i < m_templateNames.size() && row < 0; ++i)
        if (m_templateNames[i].compare(tName, Qt::CaseInsensitive) == 0)
            row = i;
    m_templatePopup->setListIndex(row);
}

void HTMLExportWindow::onOpen()
{
    // Only Export... answers yes: a close by any other way is a Cancel.
    gDialogReturn = false;
    // The popup is filled first, while tName still holds what the caller put there; the stored
    // name replaces it below.
    templatePopup_Open();
    if (!gHTMLExport.isEmpty()) {
        if (optionOn(1))
            m_onefileRadio->setValue(true);
        else
            m_separateRadio->setValue(true);
        m_generateCheck->setValue(optionOn(2));
        m_fontCheck->setValue(optionOn(3));
        m_caseCheck->setValue(optionOn(4));
        tName = optionField(5);
    }
    // Comes last because it reads the radio button that the stored options have just set.
    updateButtons();
}

void HTMLExportWindow::updateButtons()
{
    // A tab in gSectionRange stands for more than one section. Without one the whole file group is
    // disabled, whatever the radio buttons say.
    const bool oneSection = !gSectionRange.contains(QChar(9));
    const bool separate = m_separateRadio->Value();
    m_fileGroup->widget()->setEnabled(!oneSection);
    m_label->widget()->setEnabled(!oneSection);
    m_onefileRadio->setEnabled(!oneSection);
    m_separateRadio->setEnabled(!oneSection);
    // Disabling leaves the value alone: a contents box ticked before One File was chosen stays
    // ticked, and okButton_Action still writes it as "T".
    m_generateCheck->setEnabled(!oneSection && separate);
    m_templatePopup->setEnabled(!oneSection && separate);
}

bool HTMLExportWindow::doesExist(const QString &name) const
{
    // The names are loaded by templatePopup_Open, so until that has run the answer is false for
    // any name.
    return m_templateNames.contains(name, Qt::CaseInsensitive);
}

void HTMLExportWindow::onefileRadio_Action()
{
    updateButtons();
}

void HTMLExportWindow::separateRadio_Action()
{
    updateButtons();
}

void HTMLExportWindow::okButton_Action()
{
    // Separate files with a contents page, no fonts, lowercase and the template "Blue" give
    // "F,T,F,T,Blue". The template name must stay last, since it is the one field that may hold a
    // comma.
    gHTMLExport = QStringList{bstr(m_onefileRadio->Value()), bstr(m_generateCheck->Value()),
                              bstr(m_fontCheck->Value()), bstr(m_caseCheck->Value()), m_templatePopup->Text()}
                      .join(kComma);
    // Set before Close, so the answer is already in place when the window goes.
    gDialogReturn = true;
    Close();
}

void HTMLExportWindow::cancelButton_Action()
{
    gDialogReturn = false;
    Close();
}

// A key string that is not exactly one character long becomes the null character, which matches
// neither code and is reported as not handled.
bool HTMLExportWindow::onKeyDown(const QString &key)
{
    // Return and Enter export; Cancel has no key of its own.
    const QChar c = key.size() == 1 ? key.at(0) : QChar();
    if (c == QChar(13) || c == QChar(3)) {
        m_okButton->Push();
        return true;
    }
    return false;
}

void HTMLExportWindow::hotHelp_Paint(Graphics &g)
{
    const int w = g.Width();
    const int h = g.Height();
    g.setForeColor(RGB(220, 220, 220));
    g.FillRect(0, 0, w, h);
    const QPalette palette = QApplication::palette();
    g.setPenWidth(2);
    // Dark along the left and top, light along the right and bottom, makes the strip look sunken.
    // The far lines are drawn 2 in to leave room for the pen: in a strip of 430 by 36 they run at
    // x 428 and y 34.
    g.setForeColor(Color::FromQColor(palette.color(QPalette::Dark)));
    g.DrawLine(0, h - 2, 0, 0);
    g.DrawLine(0, 0, w - 2, 0);
    g.setForeColor(Color::FromQColor(palette.color(QPalette::Light)));
    g.DrawLine(w - 2, 0, w - 2, h - 2);
    g.DrawLine(w - 2, h - 2, 0, h - 2);
    // Back to the default colour, or the text would be drawn in the light colour of the edge.
    g.setForeColor(Color());
    g.setTextFont(QStringLiteral("SmallSystem"));
    g.setTextSize(0);
    // The text starts 5 from the left and is given the width less 10, which leaves the same margin
    // on the right: 420 in a strip of 430.
    g.DrawString(m_hotHelp->Text(), 5, 16, w - 10);
}
