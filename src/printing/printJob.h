#pragma once

#include "core/pSnippetClass.h"
#include "platform/Color.h"

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class Date;
class PrintMeasurer;
class PrintSurface;

// One laid-out page: its lines, 1-based, element 0 holding nothing.
struct pLineClass
{
    QList<std::shared_ptr<pSnippetClass>> lines{nullptr};
};

// The whole state of one print job, and the one layout both roads share: the
// preview keeps every page it lays out, direct printing draws each line as it
// ends. No widget here: the print window owns a job and shows its pages.
class PrintJob
{
public:
    explicit PrintJob(PrintMeasurer &measurer);

    // ---- Style bank and measuring (printJob.cpp)
    // From gTheStyledText; false (and the bank as it was) when there is none.
    bool buildStyleBank2();
    // Whole points in the style set last on the measurer, 2% wider when
    // bold or italic.
    int myStringWidth(QStringView text);
    int getMaxPointSize(int pageIndex, int lineIndex) const;
    static QString nthFieldFast(QString &text, QChar separator);
    // The style of run i on the measurer (and the surface, when given).
    void setRunStyle(int run, PrintSurface *surface = nullptr);

    // ---- Page layout (printJob_layout.cpp)
    void buildDoc();
    QString wrapText(QStringView text);
    void addPage();
    void addLine();
    void addSnippet(bool bold, const Color &color, bool italic, const QString &font, int size,
                    bool underline, const QString &text);

    // ---- Direct printing (printJob_print.cpp)
    // reallyPrint false: the counting pass, which only sets totalPages.
    void printDoc(PrintSurface &g, bool reallyPrint);
    bool withinPageRange(int page, const PrintSurface &g) const;

    // ---- Header, footer and line drawing (printJob_draw.cpp)
    void drawHeader(PrintSurface &g, int page);
    void drawFooter(PrintSurface &g, int page);
    static bool needTwoLoops();
    void drawLine(PrintSurface &g, int pageIndex, int lineIndex);
    // A header's (header true) or footer's text for page `page` at the
    // moment `now`, every token replaced in one left-to-right pass: what a
    // token inserts is not read again, so a section name stands as it is.
    QString expandTokens(const QString &text, int page, bool header, const Date &now) const;
    // A style on the surface and on the measurer myStringWidth reads.
    void applyDrawStyle(PrintSurface &g, const QString &font, int size, bool bold, bool italic,
                        bool underline, const Color &color);

    // The style bank, 1-based.
    QList<bool> STBold{false};
    QList<bool> STItalic{false};
    QList<bool> STUnderline{false};
    QStringList STFont{QString()};
    QList<int> STSize{0};
    QList<Color> STColor{Color()};
    QList<int> STStartChar{0};

    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int pageWidth = 0;
    int pageHeight = 0;

    QList<std::shared_ptr<pLineClass>> pages{nullptr};
    int currentPage = 0;
    int currentLine = 0;
    int currentSnippet = 0;
    int totalPages = 0;
    int x = 0;
    int y = 0;

    QStringList sectionList{QString()};
    QString defaultSection;
    int theSectionNumber = 0;
    int progValue = 0;
    bool doProgress = false;
    // The progress window's Stop was pressed: no preview opens, a print is
    // aborted.
    bool stopped = false;

private:
    PrintMeasurer &m_measurer;
};
