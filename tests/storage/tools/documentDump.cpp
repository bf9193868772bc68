#include "documentDump.h"

#include "core/docPrintingClass.h"
#include "core/HTMLPrefsClass.h"
#include "core/infoClass.h"
#include "core/prefsModule.h"
#include "core/pSnippetClass.h"
#include "docwindow/docWindow.h"
#include "platform/EditField.h"
#include "platform/Listbox.h"
#include "platform/StyleRun.h"
#include "platform/textFunctions.h"
#include "spelling/EFSpellingClass.h"
#include "storage/fileModule.h"

#include <QStringList>

namespace {

QString escaped(const QString &text)
{
    // The preferences file's escapes, and quotes and the other control
    // characters besides, so every value reads on one line.
    const QString plain = backslashEscaped(text, true);
    QString out;
    out.reserve(plain.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : plain) {
        if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c.unicode() < 32)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString flag(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

QString rgb(const Color &color)
{
    return QStringLiteral("%1,%2,%3").arg(color.Red()).arg(color.Green()).arg(color.Blue());
}

QString headFoot(const char *which, const std::shared_ptr<pSnippetClass> &part)
{
    QString line = QLatin1String(which) + QLatin1String(":");
    if (!part)
        return line + QLatin1String(" none");
    return line + QStringLiteral(
                      " bold=%1 color=%2 italic=%3 font=%4 size=%5 underline=%6 text=%7 line=%8 weight=%9")
                      .arg(flag(part->fontBold.value(0)), rgb(part->fontColor.value(0)),
                           flag(part->fontItalic.value(0)), escaped(part->fontName.value(0)),
                           QString::number(part->fontSize.value(0)), flag(part->fontUnderline.value(0)),
                           escaped(part->s.value(0)), flag(part->line))
                      .arg(part->lineWeight);
}

} // namespace

QString dumpDocument(const docWindow &w)
{
    QStringList lines;
    lines << QStringLiteral("defaultStyle: ") + escaped(w.defaultStyle);
    lines << QStringLiteral("sectionRange: ") + escaped(w.theSectionRange);
    lines << QStringLiteral("misc: background=%1 toolbar=%2 view=%3 width=%4 height=%5 column=%6 row=%7")
                 .arg(w.wpText->BackColor().ToHex(), flag(w.gToolbar))
                 .arg(w.toolbarCanvasView())
                 .arg(w.Width())
                 .arg(w.Height())
                 .arg(w.oldColumn)
                 .arg(w.topicsList->ListIndex());
    if (const auto &html = w.HTMLPrefs)
        lines << QStringLiteral("html: oneFile=%1 generateTOC=%2 lcase=%3 keepFonts=%4 template=%5")
                     .arg(flag(html->oneFile), flag(html->generateTOC), flag(html->lcase),
                          flag(html->keepFonts), escaped(html->templateName));
    else
        lines << QStringLiteral("html: none");
    if (const auto &p = w.docPrint)
        lines << QStringLiteral("print: top=%1 bottom=%2 left=%3 right=%4 autoResize=%5 lineSpacing=%6 "
                                "newPage=%7 footer=%8 header=%9")
                     .arg(p->topMargin)
                     .arg(p->bottomMargin)
                     .arg(p->leftMargin)
                     .arg(p->rightMargin)
                     .arg(p->autoResize)
                     .arg(Str(p->lineSpacing), flag(p->sectionsNewPage), flag(p->useFooter),
                          flag(p->useHeader));
    else
        lines << QStringLiteral("print: none");
    lines << headFoot("header", w.docHeadFoot[0]);
    lines << headFoot("footer", w.docHeadFoot[1]);

    for (qsizetype i = 1; i < w.theStylesheet.size(); ++i) {
        const auto &style = w.theStylesheet.at(i);
        if (!style)
            continue;
        lines << QStringLiteral("style %1 %2: font=%3 size=%4 color=%5 bold=%6 italic=%7 underline=%8 key=%9")
                     .arg(QString::number(i), escaped(style->name), escaped(style->textFont),
                          QString::number(style->textSize), rgb(style->textColor), flag(style->bold),
                          flag(style->italic), flag(style->underline))
                     .arg(style->fkey);
    }

    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        const auto &section = w.theText.at(i);
        if (!section) {
            lines << QStringLiteral("section %1: none").arg(i);
            continue;
        }
        lines << QStringLiteral("section %1 %2: sel=%3+%4 scroll=%5 tag=%6 text=%7")
                     .arg(QString::number(i), escaped(section->name), QString::number(section->selStart),
                          QString::number(section->selLength), QString::number(section->scrollPosition),
                          section->bgColor.ToHex(), escaped(section->text));
        if (section->sText) {
            const StyledText &runs = *section->sText;
            for (int j = 0; j < runs.StyleRunCount(); ++j) {
                const StyleRun run = runs.StyleRun(j);
                lines << QStringLiteral("  run %1: font=%2 size=%3 color=%4 biu=%5%6%7 text=%8")
                             .arg(QString::number(j), escaped(run.Font()), QString::number(run.Size()),
                                  run.TextColor().ToHex(), flag(run.Bold()), flag(run.Italic()),
                                  flag(run.Underline()), escaped(run.Text()));
            }
        }
        if (const auto &info = section->info)
            lines << QStringLiteral("  info: characters=%1 words=%2 paragraphs=%3 sentences=%4 pages=%5")
                         .arg(info->characterQuantity)
                         .arg(info->wordQuantity)
                         .arg(info->paragraphQuantity)
                         .arg(info->sentenceQuantity)
                         .arg(info->pageQuantity);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
