#pragma once

// A print job over a fixed-advance measurer (6 points a character at 12
// points) on Letter paper with inch margins, and the print state it reads.

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "platform/ModalAnswers.h"
#include "platform/StyledText.h"
#include "platform/StyleRun.h"
#include "printing/printJob.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"
#include "printing/printSurfaces.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>

inline StyleRun printRun(const QString &text, int size = 12, bool bold = false, bool italic = false)
{
    StyleRun r;
    r.setText(text);
    r.setFont(QStringLiteral("Geneva"));
    r.setSize(size);
    r.setBold(bold);
    r.setItalic(italic);
    return r;
}

// A page with the range the user chose, counting its new sheets.
class RangeSurface : public RecordingSurface
{
public:
    explicit RangeSurface(int first = 1, int last = 9999)
    {
        firstPage = first;
        lastPage = last;
    }
    // The NextPage calls.
    int sheets() const { return pageCount() - 1; }
};

class PrintJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetPrintGlobals();
        gTheLeading = 1.2;
        gAutoReduce = 0;
        gSectionRange = QStringLiteral("Intro");
        gPrintPreview = true;
        gUseHeader = true;
        gUseFooter = true;
        for (int i = 0; i < 2; ++i)
            gPrintHeadFoot[i] = std::make_shared<pSnippetClass>();
        job.leftMargin = 72;
        job.topMargin = 72;
        job.pageWidth = 468;
        job.pageHeight = 648;
        ModalAnswers::clear();
    }
    void TearDown() override
    {
        resetPrintGlobals();
        gSectionRange.clear();
        gPrintPreview = false;
        ModalAnswers::clear();
        // A progress window that closed goes now, while the application lives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The print text as the print window hands it over: the return appended
    // to the plain text only.
    void setText(std::initializer_list<StyleRun> runs) { setText(QList<StyleRun>(runs)); }
    void setText(const QList<StyleRun> &runs)
    {
        auto styled = std::make_shared<StyledText>();
        for (const StyleRun &r : runs)
            styled->AppendStyleRun(r);
        gTheStyledText = styled;
        gTheText = styled->Text() + QChar(13);
    }

    // Paragraphs "Line 1" to "Line n" in one 12-point run.
    void setLines(int n)
    {
        QStringList lines;
        for (int i = 1; i <= n; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        setText({printRun(lines.join(QChar(13)))});
    }

    // The pieces of a laid-out line joined by "|", a return shown as "~".
    QString lineText(int page, int line) const
    {
        const pSnippetClass &l = *job.pages[page]->lines[line];
        return l.s.mid(1).join(QLatin1Char('|')).replace(QChar(13), QLatin1Char('~'));
    }
    int lineCount(int page) const { return int(job.pages[page]->lines.size()) - 1; }

    // Every line of every page that holds text, as "PAGE TEXT".
    QStringList previewedText() const
    {
        QStringList out;
        for (int p = 1; p <= job.totalPages; ++p)
            for (int l = 1; l <= lineCount(p); ++l) {
                const QString text = lineText(p, l).remove(QLatin1Char('~')).remove(QLatin1Char('|'));
                if (!text.isEmpty())
                    out << QStringLiteral("%1 %2").arg(p).arg(text);
            }
        return out;
    }

    // The counting pass and then the printing pass, the trace of the second.
    QStringList printed(RangeSurface &surface)
    {
        QStringList trace;
        job.printDoc(surface, false);
        job.printTrace = &trace;
        job.printDoc(surface, true);
        job.printTrace = nullptr;
        return trace;
    }

    FixedAdvanceMeasurer measurer{0.5};
    PrintJob job{measurer};
};
